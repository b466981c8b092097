/*
 * Keeps a remaining number for each wanted colour and lowers it as pieces of that colour are
 * collected. SetInfo turns the record's design colours into the session's colours and fills
 * colorTarget, whose order the counters and the saved text follow. OnPrepareToDestroy hands a
 * wanted piece to Collect, and the callback lowers the number later. A preview of the current goal
 * reads these live numbers, while the other previews work from the record and the design's mask.
 */
#include "session/goals/color_collection_goal.h"

#include <fmt/format.h>

#include "content/slot_piece.h"
#include "field/slot.h"
#include "level/level_goal_info.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(ColorCollectionGoal, ILevelGoal, [](auto& f) {
    f.Add("counter", &ColorCollectionGoal::counter).Add("collectionEffect", &ColorCollectionGoal::collectionEffect);
})

namespace {
// The pattern is a named constant that is parsed when called, hence fmt::runtime; `i` is the
// colour's index, counted from 0.
std::string SizeParameter(int i) { return fmt::format(fmt::runtime(ColorCollectionGoal::collectionSize_parameter), i); }
}  // namespace

// Gives 0 both for a finished colour and for one the goal never asked for, so callers treat the
// two alike.
int ColorCollectionGoal::Remaining(ItemColor color) const {
    for (const auto& [c, n] : colorTarget)
        if (c == color) return n;
    return 0;
}

// The pointer leads into colorTarget and holds only until that vector is changed, so use it at
// once and do not store it.
int* ColorCollectionGoal::Entry(ItemColor color) {
    for (auto& [c, n] : colorTarget)
        if (c == color) return &n;
    return nullptr;
}

TargetCounterColor* ColorCollectionGoal::CounterOf(ItemColor color) const {
    for (const auto& [c, counterOfColor] : colorCounters)
        if (c == color) return counterOfColor.get();
    return nullptr;
}

void ColorCollectionGoal::SetInfo(const LevelGoalInfo& record, SessionInfo* session) {
    StopListening();
    colorTarget.clear();
    const int n = RequiredInt(record, targetCount_parameter);
    const int levelColors = session ? static_cast<int>(session->colorMask.size()) : 0;
    // This also guards the session pointer: without a session levelColors is 0, so only n = 0
    // passes and the loop below never runs.
    if (n < 0 || n > levelColors)
        throw GoalSetupError(
            fmt::format("The goal ColorCollectionGoal asks for {} colours but the level has {}", n, levelColors));
    for (int i = 0; i < n; ++i) {
        const ItemColor designColor = ItemColorUtils::physiscalColors[static_cast<std::size_t>(i)];
        const std::optional<ItemColor> shown = session->MaskColor(designColor);
        if (!shown) throw GoalSetupError(fmt::format("The goal ColorCollectionGoal finds no mask colour for {}", i));
        const int wanted = RequiredInt(record, SizeParameter(i));
        // Two design colours may be shown as the same colour. The later number then replaces the
        // earlier one, so 5 followed by 8 leaves 8, and each colour keeps a single entry.
        if (int* existing = Entry(*shown)) *existing = wanted;
        else colorTarget.emplace_back(*shown, wanted);
    }
    Listen(Project::onSlotContentPrepareToDestroy(), [this](ISlotContent* piece) { OnPrepareToDestroy(piece); });
}

void ColorCollectionGoal::OnPrepareToDestroy(ISlotContent* piece) {
    if (!piece) return;
    const IColored* colored = piece->colored();
    if (!colored) return;
    const ItemColor color = colored->color();
    const int* remaining = Entry(color);
    const int key = static_cast<int>(color);
    // Pieces in flight are counted under their own colour's key, so red ones on their way do not
    // use up what blue still needs. With 2 red wanted and 2 red in flight, a third red piece is
    // not collected.
    if (!remaining || *remaining - InFlight(key) < 1) return;
    Collect(collectionEffect.get(), piece->node(), piece->node()->position(), CounterOf(color), color, true, key,
            [this, color] {
                // The entry is looked up again instead of keeping `remaining`, because SetInfo may
                // have refilled the vector before this runs. A colour that is gone by then is
                // ignored.
                if (int* r = Entry(color)) --*r;
            });
}

bool ColorCollectionGoal::IsComplete() {
    // A goal with no colours has nothing above 0 and is complete from the start.
    for (const auto& [c, n] : colorTarget)
        if (n > 0) return false;
    return true;
}

bool ColorCollectionGoal::IsFailed() { return false; }

std::vector<TargetCounter*> ColorCollectionGoal::GetCurrentCounters(SessionInfo*) {
    std::vector<TargetCounter*> out;
    // Dropped first so that CounterOf finds only the counters made by this call.
    colorCounters.clear();
    for (const auto& [color, n] : colorTarget) {
        auto* c = dynamic_cast<TargetCounterColor*>(MakeCounter(counter.get()));
        // A counter of another type fails the cast, and its colour goes without a counter;
        // collecting still works, with a null counter passed to Collect.
        if (!c) continue;
        c->SetColor(color);
        colorCounters.emplace_back(color, Handle<TargetCounterColor>(c));
        out.push_back(c);
    }
    return out;
}

std::vector<TargetCounter*> ColorCollectionGoal::GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                                    const LevelGoalInfo& record, PreviewType type) {
    std::vector<TargetCounter*> out;
    auto add = [&](ItemColor color, const std::function<void(TargetCounterColor*)>& show) {
        auto* c = dynamic_cast<TargetCounterColor*>(MakeCounter(counter.get()));
        if (!c) return;
        c->SetColor(color);
        show(c);
        out.push_back(c);
    };
    if (type == PreviewType::Current) {
        // A null goal means this object itself; a goal of another class yields no counters.
        auto* live = dynamic_cast<ColorCollectionGoal*>(goal ? goal : this);
        if (!live) return out;
        for (const auto& [color, n] : live->colorTarget)
            add(color, [live](TargetCounterColor* c) {
                c->SetGoal(live);
                live->ShowValue(c);
            });
        return out;
    }
    // The mask is stable within a run, so the preview shows the colours the session will show.
    const auto mask = SessionInfo::GetMask(design);
    const int n = OptionalInt(record, targetCount_parameter);
    // The mask's size bounds the loop, so a record asking for 5 colours on a design with 4
    // previews 4, where SetInfo would throw.
    for (int i = 0; i < n && i < static_cast<int>(mask.size()); ++i) {
        const int wanted = OptionalInt(record, SizeParameter(i));
        add(mask[static_cast<std::size_t>(i)].second, [type, wanted](TargetCounterColor* c) {
            if (type == PreviewType::Complete) c->Complete();
            else c->ShowValue(std::to_string(wanted));
        });
    }
    return out;
}

void ColorCollectionGoal::ShowValue(TargetCounter* shown) {
    auto* c = dynamic_cast<TargetCounterColor*>(shown);
    if (!c) return;
    // The counter's own colour selects the number, so one call refreshes one colour.
    const int remaining = Remaining(c->color());
    if (remaining <= 0) c->Complete();
    else c->ShowValue(std::to_string(remaining));
}

int ColorCollectionGoal::GetAssess(const Slot* slot) {
    if (!slot) return 0;
    const ItemColor color = slot->color();
    // A colour that is already finished rates 0, so destroying it adds nothing for this goal.
    if (!ItemColorUtils::IsPhysicalColor(color) || Remaining(color) <= 0) return 0;
    ISlotContent* content = slot->GetCurrentContent();
    const IDestroyable* destroyable = content ? content->destroyable() : nullptr;
    return destroyable ? destroyable->destroyReward() : 0;
}

// Writes only the remaining numbers, in colorTarget order, such as "4,0,7". A finished colour must
// keep its 0, since a number's place is all that ties it to a colour.
void ColorCollectionGoal::Serialize(pugi::xml_node element) const {
    std::string counts;
    for (const auto& [c, n] : colorTarget) {
        if (!counts.empty()) counts += ',';
        counts += std::to_string(n);
    }
    element.append_attribute(collectionSize_XMLattribute).set_value(counts.c_str());
}

void ColorCollectionGoal::Deserialize(pugi::xml_node element, LevelGoalInfo& record) const {
    const std::string text = LevelXml::RequiredAttribute(element, collectionSize_XMLattribute);
    int n = 0;
    // Empty text means no colours; without this test the loop would try to parse one empty piece
    // as a number.
    if (!text.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = text.find(',', start);
            // For "4,0,7" the pieces start at 0, 2 and 4, and the last one runs to the end because
            // no comma follows. A trailing comma leaves an empty last piece, which is handed to
            // the parser too.
            const std::string_view piece = std::string_view(text).substr(
                start, comma == std::string::npos ? std::string::npos : comma - start);
            const int value = LevelXml::ParseAttribute(element, collectionSize_XMLattribute, piece, LevelXml::ParseInt);
            record.Parameter(SizeParameter(n)).SetInt(value);
            ++n;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // The number of colours is not saved separately but follows from the pieces read, 3 in that
    // example; SetInfo requires it.
    record.Parameter(targetCount_parameter).SetInt(n);
}

}  // namespace cascade
