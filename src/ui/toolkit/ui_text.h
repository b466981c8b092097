// UiText: text in its RectTransform's box: `fontSize` canvas units, lines and "<size=…>" runs as
// RichText reads them, placed by `alignment` (0..1 across and up the box). With `bestFit` a text
// that would not fit its box is drawn smaller, down to `minSize`, so a long translation stays
// inside; below that it is cut by characters with an ellipsis (`overflowed` then tells). With `wrap`
// lines are broken at spaces to the box's width first. Laying a text out costs time in proportion to
// its length, and only its first `maxLaidOutCharacters` are laid out (and drawn, with an ellipsis):
// far more than any label holds, so a runaway text cannot stall a frame.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/animation/tintable.h"
#include "platform/math.h"
#include "platform/render/text_measure.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"
#include "ui/toolkit/rich_text.h"

namespace cascade {

class UiText : public Part, public ITintable {
    CASCADE_PART(UiText)
public:
    std::string text;
    float fontSize = 60.0f;
    Color color = Color::white();
    Vector2 alignment{0.5f, 0.5f};
    bool bestFit = true;
    float minSize = 20.0f;
    float lineSpacing = 1.1f;
    // Breaks lines at spaces to fit the box's width before any shrinking.
    bool wrap = false;

    static constexpr std::size_t maxLaidOutCharacters = 2000;

    // One laid-out run: where its lower-left corner goes in canvas units and at which size.
    struct PlacedRun {
        std::string text;
        Vector2 at;
        float size = 0.0f;
    };
    // Lays the text out in a box (canvas units). Keeps the result for the drawer.
    const std::vector<PlacedRun>& Arrange(const Rect& box, const render::TextMeasure& measure);
    // The size the last arrangement used, its widest line and whether even `minSize` did not fit.
    float fittedSize() const { return fittedSize_; }
    float usedWidth() const { return usedWidth_; }
    float usedHeight() const { return usedHeight_; }
    bool overflowed() const { return overflowed_; }

    Color tint() const override { return color; }
    void SetTint(Color value) override { color = value; }

private:
    std::vector<PlacedRun> placed_;
    // What the kept arrangement was made from: the same text in the same box is not laid out again.
    std::string arrangedText_;
    Rect arrangedBox_;
    float arrangedSize_ = -1.0f;
    Vector2 arrangedAlignment_;
    float arrangedMin_ = 0.0f, arrangedSpacing_ = 0.0f;
    bool arrangedFit_ = false, arrangedWrap_ = false;
    const render::TextMeasure* arrangedWith_ = nullptr;
    float fittedSize_ = 0.0f, usedWidth_ = 0.0f, usedHeight_ = 0.0f;
    bool overflowed_ = false;
};

}  // namespace cascade
