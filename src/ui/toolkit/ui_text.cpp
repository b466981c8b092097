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
        .Add("lineSpacing", &UiText::lineSpacing)
        .Add("wrap", &UiText::wrap);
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

// Breaks lines at spaces so that each fits `width` at `size`; a word wider than the box keeps a line
// of its own (and is cut later if it must be).
std::vector<RichLine> WrapLines(const std::vector<RichLine>& lines, float size, float width,
                                const render::TextMeasure& measure) {
    std::vector<RichLine> out;
    for (const RichLine& line : lines) {
        RichLine current;
        float used = 0.0f;
        // A space before the next word, which may come in the next run.
        bool spaced = false;
        for (const RichRun& run : line.runs) {
            const float runSize = size * run.scale;
            std::size_t begin = 0;
            while (begin <= run.text.size()) {
                std::size_t end = run.text.find(' ', begin);
                if (end == std::string::npos) end = run.text.size();
                const std::string word = run.text.substr(begin, end - begin);
                if (!word.empty()) {
                    std::string piece = (spaced && used > 0.0f ? " " : "") + word;
                    float w = measure.TextWidth(piece, runSize);
                    if (spaced && used > 0.0f && used + w > width) {
                        out.push_back(std::move(current));
                        current = RichLine{};
                        used = 0.0f;
                        piece = word;
                        w = measure.TextWidth(piece, runSize);
                    }
                    if (!current.runs.empty() && current.runs.back().scale == run.scale) current.runs.back().text += piece;
                    else current.runs.push_back({piece, run.scale});
                    used += w;
                    spaced = false;
                }
                if (end >= run.text.size()) break;
                spaced = true;
                begin = end + 1;
            }
        }
        out.push_back(std::move(current));
    }
    return out;
}

}  // namespace

const std::vector<UiText::PlacedRun>& UiText::Arrange(const Rect& box, const render::TextMeasure& measure) {
    if (arrangedWith_ == &measure && arrangedSize_ == fontSize && arrangedBox_ == box && arrangedText_ == text &&
        arrangedAlignment_ == alignment && arrangedMin_ == minSize && arrangedSpacing_ == lineSpacing && arrangedFit_ == bestFit && arrangedWrap_ == wrap)
        return placed_;
    arrangedAlignment_ = alignment;
    arrangedMin_ = minSize;
    arrangedSpacing_ = lineSpacing;
    arrangedFit_ = bestFit;
    arrangedWrap_ = wrap;
    arrangedWith_ = &measure;
    arrangedSize_ = fontSize;
    arrangedBox_ = box;
    arrangedText_ = text;
    placed_.clear();
    overflowed_ = false;
    const std::vector<RichLine> parsed =
        ParseRichText(Utils::CharacterCount(text) > maxLaidOutCharacters
                          ? Utils::TruncateCharacters(text, maxLaidOutCharacters)
                          : text,
                      fontSize);
    std::vector<RichLine> lines = parsed;
    float size = std::max(1.0f, fontSize);
    // Wrapped text is broken anew at every size tried: a smaller size fits more words on a line.
    const auto layOut = [&](float at) {
        if (wrap) lines = WrapLines(parsed, at, box.width, measure);
        return MeasureLines(lines, at, lineSpacing, measure);
    };
    Measured m = layOut(size);
    const auto fits = [&](const Measured& x) { return x.width <= box.width + 0.01f && x.height <= box.height + 0.01f; };
    if (bestFit && !fits(m)) {
        const float floor = std::min(std::max(1.0f, minSize), size);
        // Widths and heights grow in proportion to the size, so one ratio gets close; a few steps
        // down absorb the font's rounding.
        const float ratio = std::min(m.width > 0.0f ? box.width / m.width : 1.0f, m.height > 0.0f ? box.height / m.height : 1.0f);
        // Wrapping trades width for height, so one ratio says little: step down from the full size.
        if (!wrap) {
            size = std::max(floor, size * std::min(1.0f, ratio));
            m = layOut(size);
        }
        for (int step = 0; step < (wrap ? 24 : 8) && !fits(m) && size > floor; ++step) {
            size = std::max(floor, size * 0.95f);
            m = layOut(size);
        }
    }
    if (!fits(m)) {
        // Still too wide at the smallest size: cut each long line's last run by characters.
        overflowed_ = true;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<RichRun>& runs = lines[i].runs;
            float width = m.widths[i];
            while (width > box.width + 0.01f && !runs.empty()) {
                // The longest cut of the last run (its first characters and an ellipsis) that fits
                // beside the runs before it, found by halving: a long line costs a few measures of
                // itself, not one per character dropped. A run of which not even one character fits
                // goes, and the one before it is cut.
                float before = 0.0f;
                for (std::size_t r = 0; r + 1 < runs.size(); ++r)
                    before += measure.TextWidth(runs[r].text, size * runs[r].scale);
                const std::string whole = std::move(runs.back().text);
                const float runSize = size * runs.back().scale;
                const std::size_t count = Utils::CharacterCount(whole);
                std::size_t low = 1, high = count > 0 ? count - 1 : 0, best = 0;
                while (low <= high) {
                    const std::size_t middle = low + (high - low) / 2;
                    if (before + measure.TextWidth(Utils::TruncateCharacters(whole, middle), runSize) <=
                        box.width + 0.01f) {
                        best = middle;
                        low = middle + 1;
                    } else {
                        high = middle - 1;
                    }
                }
                if (best == 0) {
                    runs.pop_back();
                    width = before;
                } else {
                    runs.back().text = Utils::TruncateCharacters(whole, best);
                    break;
                }
            }
        }
        m = MeasureLines(lines, size, lineSpacing, measure);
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
