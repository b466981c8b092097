// A Gaussian-like blur of a premultiplied image (three box passes each way), for soft shadows and glows.
// Outside the image counts as transparent, so the blur keeps the image's total colour and alpha as long as
// the spread (about 3 sigma) stays inside it.
#pragma once

#include "platform/render/image.h"

namespace cascade::render {

// Blurs in place; sigma is in pixels, and below half a pixel (or not a number) nothing changes.
void GaussianBlur(Image& image, float sigma);

}  // namespace cascade::render
