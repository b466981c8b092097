// TextMeasure: how wide a line of text is at a pixel height, so the interface can fit texts to
// their boxes. The GLES renderer answers with its font; without one (headless) the estimate stands
// in, which errs on the wide side so a text fitted by it never spills out once really laid out.
#pragma once

#include <string>

namespace cascade::render {

// Width of a line at `pixelHeight` from its code points: 0.62 of the height each (the display face's
// widest capitals and digits are narrower than that), spaces 0.3.
float EstimatedTextWidth(const std::string& utf8, float pixelHeight);

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float TextWidth(const std::string& text, float pixelHeight) const { return EstimatedTextWidth(text, pixelHeight); }
};

}  // namespace cascade::render
