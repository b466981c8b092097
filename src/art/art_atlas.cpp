/*
 * Paints each catalogue picture at the given scale and hands the named results to the packer in
 * catalogue order.
 */
#include "art/art_atlas.h"

#include <string>
#include <vector>

#include "art/picture_catalog.h"

namespace cascade::art {

render::Atlas BuildAtlas(float scale) {
    std::vector<render::AtlasPicture> pictures;
    for (const PictureSpec& spec : Pictures())
        pictures.push_back({std::string(spec.name), PaintPicture(spec, scale)});
    return render::PackAtlas(std::move(pictures));
}

}  // namespace cascade::art
