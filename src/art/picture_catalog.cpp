/*
 * Holds the table of the game's pictures, each with a name, a nominal size and a paint function,
 * and turns an entry into an image at a requested scale. The table is built at compile time from
 * two parts: rows listed by hand, then rows generated for each pairing of surface look and piece.
 * Callers walk the table through Pictures() or look up one entry with FindPicture(), then hand it
 * to PaintPicture(), which sizes the image, scales a canvas to match and calls the entry's
 * function. The table never changes at run time, so spans and pointers into it stay valid.
 */
#include "art/picture_catalog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "art/blocker_art.h"
#include "art/bomb_art.h"
#include "art/chip_art.h"
#include "art/effect_art.h"
#include "art/field_art.h"
#include "art/map_art.h"
#include "art/marker_art.h"
#include "art/picture_names.h"
#include "art/surface_art.h"
#include "art/ui_art.h"

namespace cascade::art {
namespace {

using render::Canvas;
namespace n = names;

constexpr int kChip = kChipSize, kCell = kCellSize, kBorder = kBorderSize;

// The array's length is deduced from its rows, so a new picture needs only a new row. Names have
// to be unique, because FindPicture() stops at the first match and a later duplicate could not be
// reached by name. Painters that need an extra argument are wrapped in lambdas without captures,
// which convert to plain function pointers. Width and height must agree with the coordinates the
// painter uses: the vertical wall bar, for instance, swaps the two sizes because PaintWallBar
// swaps x and y for it.
constexpr std::array kPictures = {
    PictureSpec{n::kChipRed, kChip, kChip, [](Canvas& c) { PaintChip(c, ItemColor::Red); }},
    PictureSpec{n::kChipGreen, kChip, kChip, [](Canvas& c) { PaintChip(c, ItemColor::Green); }},
    PictureSpec{n::kChipBlue, kChip, kChip, [](Canvas& c) { PaintChip(c, ItemColor::Blue); }},
    PictureSpec{n::kChipYellow, kChip, kChip, [](Canvas& c) { PaintChip(c, ItemColor::Yellow); }},
    PictureSpec{n::kChipPurple, kChip, kChip, [](Canvas& c) { PaintChip(c, ItemColor::Purple); }},
    PictureSpec{n::kChipOrange, kChip, kChip, [](Canvas& c) { PaintChip(c, ItemColor::Orange); }},

    PictureSpec{n::kGenerator, kGeneratorWidth, kGeneratorHeight, PaintGenerator},
    PictureSpec{n::kWallBar, kWallLength, kWallThickness, [](Canvas& c) { PaintWallBar(c, false); }},
    PictureSpec{n::kWallBarVertical, kWallThickness, kWallLength, [](Canvas& c) { PaintWallBar(c, true); }},
    PictureSpec{n::kWallCap, kWallCapSize, kWallCapSize, PaintWallCap},

    PictureSpec{n::kFieldCell, kCell, kCell, [](Canvas& c) { PaintFieldCell(c, false); }},
    PictureSpec{n::kFieldCellAlt, kCell, kCell, [](Canvas& c) { PaintFieldCell(c, true); }},
    PictureSpec{n::kBorderTop, kBorder, kBorder, [](Canvas& c) { PaintBorderStrip(c, FieldSide::Top); }},
    PictureSpec{n::kBorderBottom, kBorder, kBorder,
                [](Canvas& c) { PaintBorderStrip(c, FieldSide::Bottom); }},
    PictureSpec{n::kBorderLeft, kBorder, kBorder, [](Canvas& c) { PaintBorderStrip(c, FieldSide::Left); }},
    PictureSpec{n::kBorderRight, kBorder, kBorder, [](Canvas& c) { PaintBorderStrip(c, FieldSide::Right); }},
    PictureSpec{n::kOuterTopLeft, kBorder, kBorder,
                [](Canvas& c) { PaintOuterCorner(c, FieldCorner::TopLeft); }},
    PictureSpec{n::kOuterTopRight, kBorder, kBorder,
                [](Canvas& c) { PaintOuterCorner(c, FieldCorner::TopRight); }},
    PictureSpec{n::kOuterBottomLeft, kBorder, kBorder,
                [](Canvas& c) { PaintOuterCorner(c, FieldCorner::BottomLeft); }},
    PictureSpec{n::kOuterBottomRight, kBorder, kBorder,
                [](Canvas& c) { PaintOuterCorner(c, FieldCorner::BottomRight); }},
    PictureSpec{n::kInnerTopLeft, kBorder, kBorder,
                [](Canvas& c) { PaintInnerCorner(c, FieldCorner::TopLeft); }},
    PictureSpec{n::kInnerTopRight, kBorder, kBorder,
                [](Canvas& c) { PaintInnerCorner(c, FieldCorner::TopRight); }},
    PictureSpec{n::kInnerBottomLeft, kBorder, kBorder,
                [](Canvas& c) { PaintInnerCorner(c, FieldCorner::BottomLeft); }},
    PictureSpec{n::kInnerBottomRight, kBorder, kBorder,
                [](Canvas& c) { PaintInnerCorner(c, FieldCorner::BottomRight); }},

    PictureSpec{n::kHint, kHintSize, kHintSize, PaintHintRing},
    PictureSpec{n::kParticle, kParticleSize, kParticleSize, PaintParticle},
    PictureSpec{n::kWhite, kWhiteSize, kWhiteSize, PaintWhite},

    PictureSpec{n::kBlastMark, kBombMarkSize, kBombMarkSize, PaintBlastMark},
    PictureSpec{n::kRayMark, kBombMarkSize, kBombMarkSize, PaintRayMark},
    PictureSpec{n::kRocketMark, kBombMarkSize, kBombMarkSize, PaintRocketMark},
    PictureSpec{n::kNodeOrb, kBombMarkSize, kBombMarkSize, PaintNodeOrb},
    PictureSpec{n::kDynamiteStick, kBombMarkSize, kBombMarkSize, PaintDynamiteStick},
    PictureSpec{n::kPearl, kBombMarkSize, kBombMarkSize, PaintPearl},
    PictureSpec{n::kLifeBuoy, kBombMarkSize, kBombMarkSize, PaintLifeBuoy},

    PictureSpec{n::kStone, kBlockerSize, kBlockerSize, PaintStone},
    PictureSpec{n::kLava, kBlockerSize, kBlockerSize, PaintLava},
    PictureSpec{n::kIngredient, kBlockerSize, kBlockerSize, PaintIngredient},
    PictureSpec{n::kIngredientHolder, kBlockerSize, kBlockerSize, PaintIngredientHolder},
    PictureSpec{n::kIce, kBlockerSize, kBlockerSize, PaintIce},
    PictureSpec{n::kIceIcon, kBlockerSize, kBlockerSize, PaintIceIcon},
    PictureSpec{n::kLock, kBlockerSize, kBlockerSize, PaintLock},
    PictureSpec{n::kSandwichLayer, kBlockerSize, kBlockerSize, PaintSandwichLayer},
    PictureSpec{n::kUndead, kBlockerSize, kBlockerSize, PaintUndead},
    PictureSpec{n::kDirt1, kBlockerSize, kBlockerSize, [](Canvas& c) { PaintDirt(c, 1); }},
    PictureSpec{n::kDirt2, kBlockerSize, kBlockerSize, [](Canvas& c) { PaintDirt(c, 2); }},
    PictureSpec{n::kDirt3, kBlockerSize, kBlockerSize, [](Canvas& c) { PaintDirt(c, 3); }},
    PictureSpec{n::kGlass1, kBlockerSize, kBlockerSize, [](Canvas& c) { PaintGlass(c, 1); }},
    PictureSpec{n::kGlass2, kBlockerSize, kBlockerSize, [](Canvas& c) { PaintGlass(c, 2); }},
    PictureSpec{n::kGlass3, kBlockerSize, kBlockerSize, [](Canvas& c) { PaintGlass(c, 3); }},
    PictureSpec{n::kRiver, kBlockerSize, kBlockerSize, PaintRiver},
    PictureSpec{n::kBoat, kBlockerSize, kBlockerSize, PaintBoat},
    PictureSpec{n::kWater, kBlockerSize, kBlockerSize, PaintWater},
    PictureSpec{n::kTeleportEnter, kBlockerSize, kBlockerSize, [](Canvas& c) { PaintTeleport(c, false); }},
    PictureSpec{n::kTeleportExit, kBlockerSize, kBlockerSize, [](Canvas& c) { PaintTeleport(c, true); }},
    PictureSpec{n::kShell, kShellSize, kShellSize, PaintShell},
    PictureSpec{n::kGummyBear, kBearWidth, kBearHeight, PaintGummyBear},
    PictureSpec{n::kUiPanel, kUiFrameSize, kUiFrameSize, PaintUiPanel},
    PictureSpec{n::kUiButton, kUiFrameSize, kUiFrameSize, PaintUiButton},
    PictureSpec{n::kUiTrack, kUiTrackWidth, kUiTrackHeight, PaintUiTrack},
    PictureSpec{n::kUiTrackFill, kUiTrackWidth, kUiTrackHeight, PaintUiTrackFill},
    PictureSpec{n::kUiKnob, kUiKnobSize, kUiKnobSize, PaintUiKnob},
    PictureSpec{n::kUiPill, kUiPillWidth, kUiPillHeight, PaintUiPill},
    PictureSpec{n::kUiStar, kUiIconSize, kUiIconSize, PaintUiStar},
    PictureSpec{n::kUiStarEmpty, kUiIconSize, kUiIconSize, PaintUiStarEmpty},
    PictureSpec{n::kUiHeart, kUiIconSize, kUiIconSize, PaintUiHeart},
    PictureSpec{n::kUiGaugeRing, kUiGaugeSize, kUiGaugeSize, PaintUiGaugeRing},
    PictureSpec{n::kUiGaugeFill, kUiGaugeSize, kUiGaugeSize, PaintUiGaugeFill},
    PictureSpec{n::kUiNotch, kUiNotchSize, kUiNotchSize, PaintUiNotch},
    PictureSpec{n::kUiCheck, kUiIconSize, kUiIconSize, PaintUiCheck},
    PictureSpec{n::kUiPause, kUiIconSize, kUiIconSize, PaintUiPause},
    PictureSpec{n::kUiGear, kUiIconSize, kUiIconSize, PaintUiGear},
    PictureSpec{n::kUiClose, kUiIconSize, kUiIconSize, PaintUiClose},

    PictureSpec{n::kMapMeadow, kMapBackgroundWidth, kMapBackgroundHeight,
                [](Canvas& c) { PaintMapBackground(c, MapGround::Meadow); }},
    PictureSpec{n::kMapBeach, kMapBackgroundWidth, kMapBackgroundHeight,
                [](Canvas& c) { PaintMapBackground(c, MapGround::Beach); }},
    PictureSpec{n::kMapSnow, kMapBackgroundWidth, kMapBackgroundHeight,
                [](Canvas& c) { PaintMapBackground(c, MapGround::Snow); }},
    PictureSpec{n::kMapTree, kMapScenerySize, kMapScenerySize, PaintMapTree},
    PictureSpec{n::kMapBush, kMapScenerySize, kMapScenerySize, PaintMapBush},
    PictureSpec{n::kMapFlowers, kMapScenerySize, kMapScenerySize, PaintMapFlowers},
    PictureSpec{n::kMapPalm, kMapScenerySize, kMapScenerySize, PaintMapPalm},
    PictureSpec{n::kMapShell, kMapScenerySize, kMapScenerySize, PaintMapShell},
    PictureSpec{n::kMapPine, kMapScenerySize, kMapScenerySize, PaintMapPine},
    PictureSpec{n::kMapSnowman, kMapScenerySize, kMapScenerySize, PaintMapSnowman},
    PictureSpec{n::kMapButton, kMapButtonSize, kMapButtonSize, [](Canvas& c) { PaintMapButton(c, MapButtonLook::Open); }},
    PictureSpec{n::kMapButtonCurrent, kMapButtonSize, kMapButtonSize,
                [](Canvas& c) { PaintMapButton(c, MapButtonLook::Current); }},
    PictureSpec{n::kMapButtonLocked, kMapButtonSize, kMapButtonSize,
                [](Canvas& c) { PaintMapButton(c, MapButtonLook::Locked); }},
    PictureSpec{n::kMapButtonWip, kMapButtonSize, kMapButtonSize,
                [](Canvas& c) { PaintMapButton(c, MapButtonLook::InPreparation); }},
    PictureSpec{n::kMapStars1, kMapStarsWidth, kMapStarsHeight, [](Canvas& c) { PaintMapStars(c, 1); }},
    PictureSpec{n::kMapStars2, kMapStarsWidth, kMapStarsHeight, [](Canvas& c) { PaintMapStars(c, 2); }},
    PictureSpec{n::kMapStars3, kMapStarsWidth, kMapStarsHeight, [](Canvas& c) { PaintMapStars(c, 3); }},
    PictureSpec{n::kMapPath, kMapPathSize, kMapPathSize, PaintMapPath},
};

template <std::size_t I>
void PaintSurface(Canvas& c) {
    // The index counts through the pieces of one look before moving to the next. With P pieces per
    // look, index 2P + 1 means look 2, piece 1. The casts need both enums to count up from 0
    // without gaps.
    PaintSurfacePiece(c, static_cast<SurfaceLook>(I / kSurfacePieces), static_cast<SurfacePiece>(I % kSurfacePieces));
}

// Every look's fill and rim pieces, after the hand-listed pictures.
template <std::size_t... I>
constexpr auto WithSurfaces(std::index_sequence<I...>) {
    constexpr std::size_t kHand = kPictures.size();
    // This splits the index exactly as PaintSurface does. The two must stay in step, or a picture
    // would carry the name and size of one surface and the painting of another.
    const auto surface = [](std::size_t i) {
        const auto look = static_cast<SurfaceLook>(i / kSurfacePieces);
        const auto piece = static_cast<SurfacePiece>(i % kSurfacePieces);
        // Fill pieces have a size of their own; the remaining pieces share the other one. Both
        // kinds are square.
        const int size = piece == SurfacePiece::Fill ? kSurfaceFillSize : kSurfacePieceSize;
        // The painter stays null here because `i` is an ordinary argument, and a template such as
        // PaintSurface needs a compile-time constant. The caller below sets it from the pack.
        return PictureSpec{SurfacePictureName(look, piece), size, size, nullptr};
    };
    // The empty braces give each entry a defined value before it is assigned, so PictureSpec has
    // to be default-constructible.
    std::array<PictureSpec, kHand + sizeof...(I)> all{};
    // Hand-listed rows keep their positions at the front. The fold after this loop then expands
    // once for each I, left to right: it stores the generated row at kHand + I, then replaces its
    // null painter with PaintSurface<I>. The order inside each step matters, since assigning the
    // row afterwards would wipe the painter out again.
    for (std::size_t i = 0; i < kHand; ++i) all[i] = kPictures[i];
    ((all[kHand + I] = surface(I), all[kHand + I].paint = &PaintSurface<I>), ...);
    return all;
}

// The sequence runs from 0 to looks times pieces minus 1, so raising either count adds rows with
// no edit here. As a compile-time constant, the table is ready before any start-up code could ask
// for it.
constexpr auto kAllPictures = WithSurfaces(std::make_index_sequence<kSurfaceLooks * kSurfacePieces>{});

}  // namespace

// The span views static storage, so it can be kept for the whole run. Hand-listed pictures come
// first, followed by the surfaces grouped by look.
std::span<const PictureSpec> Pictures() {
    return kAllPictures;
}

// Compares names one by one, with exact case, and returns null when none matches, so callers have
// to check before using the result. The pointer leads into the static table and must not be
// deleted.
const PictureSpec* FindPicture(std::string_view name) {
    for (const PictureSpec& spec : kAllPictures) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

render::Image PaintPicture(const PictureSpec& spec, float scale) {
    // The test is written as a negated range so that NaN is refused too: comparisons with NaN are
    // false, and the `!` turns that into a throw. Zero, negative and infinite scales fail as well,
    // while 16 itself is accepted. It runs before the image is created, so a bad scale allocates
    // no pixels.
    if (!(scale > 0.0f && scale <= 16.0f)) {
        throw std::invalid_argument("picture '" + std::string(spec.name) + "' cannot be painted at scale " +
                                    std::to_string(scale));
    }
    // Rounds to the nearest pixel but never below 1, so a tiny scale still gives a usable image:
    // 24 units at 0.02 come to 0.48, which rounds to 0 and is raised to 1.
    const auto pixels = [scale](int size) {
        return std::max(1, static_cast<int>(std::lround(size * scale)));
    };
    render::Image image(pixels(spec.width), pixels(spec.height));
    render::Canvas canvas(image);
    // The factors come from the rounded image size, not from `scale`, so the drawing fills the
    // image exactly to its edges. A wall bar of 128 by 24 at scale 0.1 becomes 13 by 2 pixels, and
    // is drawn with factors of about 0.102 across and 0.083 down.
    canvas.Scale(static_cast<float>(image.Width()) / static_cast<float>(spec.width),
                 static_cast<float>(image.Height()) / static_cast<float>(spec.height));
    // The painter works in nominal units and knows nothing of the scale. It is called without a
    // null check: table entries all have one, but a spec put together elsewhere must set it too.
    spec.paint(canvas);
    return image;
}

}  // namespace cascade::art
