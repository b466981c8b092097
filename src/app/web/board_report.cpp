/*
 * Writes the state of the running game to the console as lines of text for a program to read.
 * ReportBoard prints its lines as it finds them, on each call. ReportScreen first gathers its
 * lines, compares them with the text the caller kept from the last report, and prints only on a
 * change. Both turn positions measured from the lower edge into positions from the top, and both
 * close with an "end" line that tells the reader the report is complete. Nothing is stored here
 * between calls; the one memory is the caller's `last`.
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
#include "level/level_design.h"
#include "map/level_map.h"
#include "map/map_view.h"
#include "platform/render/image.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "rules/match_three_swap_rule.h"
#include "session/goals/target_counter.h"
#include "session/level_goal.h"
#include "session/session_info.h"
#include "ui/indicators/heart.h"
#include "ui/indicators/target_panel.h"
#include "ui/page_action.h"
#include "ui/panel.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/toolkit/ui_image.h"
#include "ui/toolkit/ui_text.h"
#include "ui/ui_assistant.h"
#include "view/game_view.h"
#include "view/goal_summary.h"
#include "view/interface_view.h"

namespace cascade {
namespace {

void Print(const std::string& text, const char* kind = "board") {
    // Straight to the console (Module.print), whatever the log's level.
    std::printf("cascade-%s: %s\n", kind, text.c_str());
    // Flushed at each line, so a reader waiting for it is not held up by a buffer.
    std::fflush(stdout);
}

// "chip_red" names the colour "red"; a goal without a colour goes by its own name.
std::string GoalName(const TargetCounter& counter) {
    if (const auto* colored = dynamic_cast<const TargetCounterColor*>(&counter)) {
        const std::string_view picture = art::names::ChipPictureName(colored->color());
        // The 5 is the length of "chip_". Capping it at the name's size matters because substr
        // throws when the start lies past the end; a shorter name gives an empty text.
        return std::string(picture.substr(std::min<std::size_t>(picture.size(), 5)));
    }
    const ILevelGoal* goal = counter.mode.get();
    return goal ? ILevelGoal::GetName(goal->Class()) : "unknown";
}

// Spaces would split the report's fields.
std::string Word(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    std::replace(text.begin(), text.end(), '\n', '_');
    // An empty field would shift those after it, so "-" stands in its place.
    return text.empty() ? "-" : text;
}

// The node's path under the interface's root: "LevelSelectedPopup/Box/Play".
std::string PathUnder(const Node* node, const Node* root) {
    std::string path;
    // Climbs from the node and puts each parent's name in front. The root's own name is left out,
    // so the root itself gives an empty path.
    for (const Node* n = node; n && n != root; n = n->parent())
        path = path.empty() ? n->name() : n->name() + "/" + path;
    return path;
}

// A box of the interface (pixels from the lower-left corner) from the top-left corner.
std::string Box(const Rect& r, float height) {
    // The rectangle's y is its lower edge, so the top edge lies at y + height from below. On a
    // screen 960 high, a box with y 100 and height 50 starts at 960 - 100 - 50 = 810.
    return fmt::format("{:.0f},{:.0f},{:.0f},{:.0f}", r.x, height - r.y - r.height, r.width, r.height);
}

// The straight colour of a picture's centre: the mean of a patch a tenth of its size, weighted by alpha.
std::string CentreColour(const render::Atlas& atlas, std::string_view name) {
    const render::PixelRect& px = atlas.Get(name).pixels;
    const render::Image& image = atlas.GetImage();
    const int cx = px.x + px.width / 2, cy = px.y + px.height / 2;
    // Half the patch's side, at least 1: a picture of 60x80 gives 6, a patch of 13x13 pixels.
    const int half = std::max(1, std::min(px.width, px.height) / 10);
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const render::Rgba8 p = image.At(x, y);
            r += p.r, g += p.g, b += p.b, a += p.a;
        }
    // A fully transparent patch has no colour, and the division below would be by zero.
    if (a <= 0) return "0,0,0";
    // Dividing by the alpha sum takes the atlas's pixels as premultiplied. Two pixels with red 100
    // at alpha 128 and red 200 at alpha 255 give 300 / 383 * 255 = 199.7, rounded to 200.
    const auto channel = [a](double sum) {
        return std::clamp(static_cast<int>(sum / a * 255.0 + 0.5), 0, 255);
    };
    return fmt::format("{},{},{}", channel(r), channel(g), channel(b));
}

}  // namespace

void ReportBoard(const BoardWaiting& board) {
    const SessionInfo& session = board.session;
    const Vector2 pixels = board.pixels;
    // World position to pixels from the top: on a screen 1688 high, a slot whose camera y is 904
    // is reported at 784.0.
    const auto screen = [&](const Slot& slot) {
        const Vector2 q = board.view.Camera().WorldToScreen(slot.node()->position().xy());
        return fmt::format("{:.1f},{:.1f}", q.x, pixels.y - q.y);
    };
    Print(fmt::format("waiting level={} moves={} score={} resumed={} screen={:.0f}x{:.0f}", session.level(),
                      session.GetMovesCount(), session.GetScore(), board.resumed ? 1 : 0, pixels.x,
                      pixels.y));
    for (const GoalSummary& goal : SummarizeGoals(session))
        Print(fmt::format("goal {} {}", goal.name, Word(goal.text)));
    for (ItemColor color : ItemColorUtils::physiscalColors) {
        const std::string_view name = art::names::ChipPictureName(color);
        // A colour without a picture has nothing in the atlas to measure, so it gets no line.
        if (!name.empty()) Print(fmt::format("colour {} rgb={}", name, CentreColour(board.atlas, name)));
    }
    for (const Slot* slot : Slot::all()) {
        const IChip* chip = slot->chip();
        // A bomb's mark covers its centre, so only plain chips are reported.
        const auto* colored = chip && dynamic_cast<const IDefaultSlotContent*>(chip)
                                  ? dynamic_cast<const IColored*>(chip)
                                  : nullptr;
        if (!colored || !ItemColorUtils::IsPhysicalColor(colored->color())) continue;
        Print(fmt::format("slot {},{} {} at={}", slot->x(), slot->y(),
                          art::names::ChipPictureName(colored->color()), screen(*slot)));
    }
    // Under another kind of rule the report simply has no move lines.
    if (auto* rule = dynamic_cast<MatchThreeSwapRule*>(session.rule.get())) {
        for (const Move& move : rule->FindMoves()) {
            const Slot* from = Slot::HasSlot(move.from);
            const Slot* to = Slot::HasSlot(move.to);
            // A move is listed only when both its cells have slots, since the slots give the two
            // screen positions.
            if (!from || !to) continue;
            Print(fmt::format("move {},{}>{},{} from={} to={}", move.from.x, move.from.y, move.to.x,
                              move.to.y, screen(*from), screen(*to)));
        }
    }
    Print("end");
}

// An early return leaves `last` untouched, so a change that happens during an animation is
// reported on the first settled frame after it.
void ReportScreen(const FrameShown& frame, std::string& last) {
    // Boxes in motion are no place to aim at: only a settled screen is reported.
    if (UIAssistant::IsAnimation()) return;
    const LevelMapDisplayer* map = frame.map ? frame.map->displayer() : nullptr;
    // The map counts as still only when nobody drags it and both parts of its inertia are exactly
    // zero.
    if (map && (map->drag || map->inertion.x != 0.0f || map->inertion.y != 0.0f)) return;
    const UIAssistant* ui = frame.interface.ui();
    const Node* root = frame.interface.root();
    if (!ui || !root) return;
    const float height = frame.pixels.y;
    std::vector<std::string> lines;
    std::string panels;
    for (const CPanel* panel : root->GetPartsInChildren<CPanel>())
        panels += (panels.empty() ? "" : ",") + PathUnder(panel->node(), root);
    const UIAssistant::Page* page = ui->GetCurrentPage();
    lines.push_back(fmt::format("page {} world={} screen={:.0f}x{:.0f} panels={}", page ? page->name : "-",
                                frame.map ? "map" : "level", frame.pixels.x, frame.pixels.y, Word(panels)));
    if (const LevelDesign* selected = LevelDesign::selected().get())
        lines.push_back(fmt::format("selected level={}", selected->number));
    // Without a user the line is left out; with a user but no life system the timer reads "-".
    if (CurrentUser* user = CurrentUser::main())
        lines.push_back(fmt::format("lives count={} slots={} timer={}", (*user)[ItemID::life],
                                    (*user)[ItemID::lifeslot],
                                    Word(user->lifeSystem ? user->lifeSystem->GetTimer() : "")));
    // The hearts drawn (the level's top bar, the map's lives): those fully opaque.
    if (const Scene* scene = root->scene()) {
        int shown = 0, full = 0;
        // Goes through all the scene's trees, not just `root`, so hearts outside the interface's
        // tree count too.
        for (const auto& tree : scene->roots())
            for (const Heart* heart : tree->GetPartsInChildren<Heart>()) {
                ++shown;
                // The margin below 1 allows for rounding in a fade. A heart without an image
                // counts as shown but not as full.
                if (const UiImage* image = heart->image.get(); image && image->color.a >= 0.99f) ++full;
            }
        if (shown > 0) lines.push_back(fmt::format("hearts shown={} full={}", shown, full));
    }
    for (const UiButton* button : root->GetPartsInChildren<UiButton>()) {
        const RectTransform* box = button->GetPart<RectTransform>();
        // Only buttons that can be pressed and have a rectangle are listed, so each line names a
        // place worth clicking.
        if (!button->interactable || !box) continue;
        const PageAction* action = button->GetPart<PageAction>();
        lines.push_back(fmt::format("button {} action={} argument={} rect={}",
                                    PathUnder(button->node(), root), action ? Word(action->action) : "-",
                                    action ? Word(action->argument) : "-", Box(box->screenRect, height)));
    }
    for (const UiText* text : root->GetPartsInChildren<UiText>())
        if (!text->text.empty())
            lines.push_back(fmt::format("text {} {}", PathUnder(text->node(), root), Word(text->text)));
    // The search starts at each preview, so goal counters elsewhere in the interface do not appear
    // as popup goals.
    for (const TargetPanelPreview* preview : root->GetPartsInChildren<TargetPanelPreview>())
        for (const TargetCounter* counter : preview->node()->GetPartsInChildren<TargetCounter>())
            lines.push_back(fmt::format("popup-goal {} {}", GoalName(*counter), Word(counter->text)));
    if (map && map->content) {
        for (const LevelButton* button : map->content.get()->GetPartsInChildren<LevelButton>()) {
            const Node* at = button->node();
            // A button marked for destruction can still be found in the tree, but it is about to
            // go.
            if (at->isBeingDestroyed()) continue;
            const Vector2 centre = map->WorldToScreenPoint(at->position().xy());
            // The radius passes through the node's scale and then the map's own: 50 at scale 2 is
            // 100 world units, turned into pixels by the displayer. Only the horizontal part is
            // used.
            const float radius =
                map->WorldToScreenDelta({button->radius * std::abs(at->lossyScale().x), 0.0f}).x;
            lines.push_back(fmt::format("level-button {} at={:.0f},{:.0f} radius={:.0f} locked={} current={}",
                                        button->level, centre.x, height - centre.y, std::abs(radius),
                                        LevelButton::IsLocked(button->level) ? 1 : 0,
                                        LevelButton::IsItCurrentLevel(button->level) ? 1 : 0));
        }
    }
    if (frame.session)
        for (const GoalSummary& goal : SummarizeGoals(*frame.session))
            lines.push_back(fmt::format("goal {} {}", goal.name, Word(goal.text)));
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    // The whole text is compared, so any field that differs, even the lives timer, brings a full
    // new report.
    if (text == last) return;
    last = std::move(text);
    // Printed from `lines`, since `text` has been moved into `last`.
    for (const std::string& line : lines) Print(line, "screen");
    Print("end", "screen");
}

}  // namespace cascade
