/*
 * Prints the state of a waiting board to standard output as lines of text that a program can read.
 * A line about the session comes first, then the chip colours, the plain coloured chips with their
 * screen positions and the possible moves, and "end" closes the report. The colours are measured
 * from the atlas pictures, so a reader can compare them with what it sees on the screen. Slots and
 * moves share one conversion from world to screen, so their coordinates can be matched directly.
 */
#include "app/web/board_report.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "art/picture_names.h"
#include "content/capabilities.h"
#include "content/item_color.h"
#include "field/slot.h"
#include "platform/render/image.h"
#include "platform/scene/node.h"
#include "rules/match_three_swap_rule.h"
#include "session/session_info.h"
#include "view/game_view.h"

namespace cascade {
namespace {

void Line(const std::string& text) {
    // Straight to the console (Module.print), whatever the log's level.
    std::printf("cascade-board: %s\n", text.c_str());
    // Flushed line by line, so a reader gets each one at once instead of when a buffer fills.
    std::fflush(stdout);
}

// The straight colour of a picture's centre: the mean of a patch a tenth of its size, weighted by alpha.
std::string CentreColour(const render::Atlas& atlas, std::string_view name) {
    const render::PixelRect& px = atlas.Get(name).pixels;
    const render::Image& image = atlas.GetImage();
    const int cx = px.x + px.width / 2, cy = px.y + px.height / 2;
    // Reaches this far to each side of the centre: a 60 by 80 picture gives 6 and so a patch of 13
    // by 13 pixels. The minimum of 1 keeps a tiny picture at 3 by 3.
    const int half = std::max(1, std::min(px.width, px.height) / 10);
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const render::Rgba8 p = image.At(x, y);
            r += p.r, g += p.g, b += p.b, a += p.a;
        }
    // A fully transparent patch has no colour, and the division below would be by zero.
    if (a <= 0) return "0,0,0";
    // Dividing by the summed alpha undoes colour values already multiplied by it: a sum of 100
    // over an alpha sum of 200 gives 0.5, which becomes 128. The clamp keeps rounding within a
    // byte.
    const auto channel = [a](double sum) { return std::clamp(static_cast<int>(sum / a * 255.0 + 0.5), 0, 255); };
    return fmt::format("{},{},{}", channel(r), channel(g), channel(b));
}

}  // namespace

void ReportBoard(const BoardWaiting& board) {
    const SessionInfo& session = board.session;
    const Vector2 pixels = board.pixels;
    // Subtracting from the height turns the vertical axis over: on a screen 960 high, a y of 900
    // is printed as 60.
    const auto screen = [&](const Slot& slot) {
        const Vector2 q = board.view.Camera().WorldToScreen(slot.node()->position().xy());
        return fmt::format("{:.1f},{:.1f}", q.x, pixels.y - q.y);
    };
    Line(fmt::format("waiting level={} moves={} score={} resumed={} screen={:.0f}x{:.0f}", session.level(),
                     session.GetMovesCount(), session.GetScore(), board.resumed ? 1 : 0, pixels.x, pixels.y));
    for (ItemColor color : ItemColorUtils::physiscalColors) {
        const std::string_view name = art::names::ChipPictureName(color);
        if (!name.empty()) Line(fmt::format("colour {} rgb={}", name, CentreColour(board.atlas, name)));
    }
    for (const Slot* slot : Slot::all()) {
        const IChip* chip = slot->chip();
        // A bomb's mark covers its centre, so only plain chips are reported.
        const auto* colored = chip && dynamic_cast<const IDefaultSlotContent*>(chip) ? dynamic_cast<const IColored*>(chip) : nullptr;
        // Also skips empty slots, for which the cast above yields null.
        if (!colored || !ItemColorUtils::IsPhysicalColor(colored->color())) continue;
        Line(fmt::format("slot {},{} {} at={}", slot->x(), slot->y(), art::names::ChipPictureName(colored->color()),
                         screen(*slot)));
    }
    // Under another kind of rule the report simply has no move lines.
    if (auto* rule = dynamic_cast<MatchThreeSwapRule*>(session.rule.get())) {
        for (const Move& move : rule->FindMoves()) {
            const Slot* from = Slot::HasSlot(move.from);
            const Slot* to = Slot::HasSlot(move.to);
            // A move is listed only if both of its cells have a slot, since each needs a screen
            // position.
            if (!from || !to) continue;
            Line(fmt::format("move {},{}>{},{} from={} to={}", move.from.x, move.from.y, move.to.x, move.to.y,
                             screen(*from), screen(*to)));
        }
    }
    // Tells the reader that the report is complete, even when no slot or move was listed.
    Line("end");
}

}  // namespace cascade
