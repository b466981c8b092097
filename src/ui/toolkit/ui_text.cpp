#include "ui/toolkit/ui_text.h"
#include "platform/scene/node.h"

#include <algorithm>

#include "core/text_utils.h"

namespace cascade {

CASCADE_REGISTER_PART(UiText, Part, [](auto& fields) {
    fields.Add("text", &UiText::text)
        .Add("fontSize", &UiText::fontSize)
        .Add("color", &UiText::color)
        .Add("alignment", &UiText::alignment)
        .Add("bestFit", &UiText::bestFit)
        .Add("minSize", &UiText::minSize)
        .Add("lineSpacing", &UiText::lineSpacing);
})

namespace {

struct Measured {
    std::vector<float> widths, heights;
    float width = 0.0f, height = 0.0f;
};

Measured MeasureLines(const std::vector<RichLine>& lines, float size, float spacing, const render::TextMeasure& measure) {
    Measured m;
    for (const RichLine& line : lines) {
        float w = 0.0f, h = 0.0f;
        for (const RichRun& run : line.runs) {
            w += measure.TextWidth(run.text, size * run.scale);
            h = std::max(h, size * run.scale);
        }
        if (line.runs.empty()) h = size;
        m.widths.push_back(w);
        m.heights.push_back(h * spacing);
        m.width = std::max(m.width, w);
        m.height += h * spacing;
    }
    return m;
}

}  // namespace

const std::vector<UiText::PlacedRun>& UiText::Arrange(const Rect& box, const render::TextMeasure& measure) {
    if (arrangedWith_ == &measure && arrangedSize_ == fontSize && arrangedBox_ == box && arrangedText_ == text &&
        arrangedAlignment_ == alignment && arrangedMin_ == minSize && arrangedSpacing_ == lineSpacing && arrangedFit_ == bestFit)
        return placed_;
    arrangedAlignment_ = alignment;
    arrangedMin_ = minSize;
    arrangedSpacing_ = lineSpacing;
    arrangedFit_ = bestFit;
    arrangedWith_ = &measure;
    arrangedSize_ = fontSize;
    arrangedBox_ = box;
    arrangedText_ = text;
    placed_.clear();
    overflowed_ = false;
    std::vector<RichLine> lines = ParseRichText(text, fontSize);
    float size = std::max(1.0f, fontSize);
    Measured m = MeasureLines(lines, size, lineSpacing, measure);
    const auto fits = [&](const Measured& x) { return x.width <= box.width + 0.01f && x.height <= box.height + 0.01f; };
    if (bestFit && !fits(m)) {
        const float floor = std::min(std::max(1.0f, minSize), size);
        // Widths and heights grow in proportion to the size, so one ratio gets close; a few steps
        // down absorb the font's rounding.
        const float ratio = std::min(m.width > 0.0f ? box.width / m.width : 1.0f, m.height > 0.0f ? box.height / m.height : 1.0f);
        size = std::max(floor, size * std::min(1.0f, ratio));
        m = MeasureLines(lines, size, lineSpacing, measure);
        for (int step = 0; step < 8 && !fits(m) && size > floor; ++step) {
            size = std::max(floor, size * 0.95f);
            m = MeasureLines(lines, size, lineSpacing, measure);
        }
    }
    if (!fits(m)) {
        // Still too wide at the smallest size: cut each long line's last run by characters.
        overflowed_ = true;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            while (m.widths[i] > box.width + 0.01f && !lines[i].runs.empty()) {
                RichRun& last = lines[i].runs.back();
                const std::size_t count = Utils::CharacterCount(last.text);
                if (count <= 1) lines[i].runs.pop_back();
                else last.text = Utils::TruncateCharacters(last.text, count - 1);
                m = MeasureLines(lines, size, lineSpacing, measure);
            }
        }
    }
    fittedSize_ = size;
    usedWidth_ = m.width;
    usedHeight_ = m.height;
    // Lines top to bottom; the block sits in the box by the alignment.
    float y = box.y + (box.height - m.height) * alignment.y + m.height;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        y -= m.heights[i];
        float x = box.x + (box.width - m.widths[i]) * alignment.x;
        for (const RichRun& run : lines[i].runs) {
            const float runSize = size * run.scale;
            placed_.push_back({run.text, {x, y + (m.heights[i] - runSize * lineSpacing) * 0.5f}, runSize});
            x += measure.TextWidth(run.text, runSize);
        }
    }
    return placed_;
}

}  // namespace cascade
