#include "session/session_info.h"
#include "platform/scene/world_state.h"

#include <algorithm>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "content/slot_piece.h"
#include "core/checksum.h"
#include "core/content.h"
#include "core/urandom.h"
#include "core/utils.h"
#include "field/slot.h"
#include "level/level_assistant.h"
#include "level/level_extension.h"
#include "physics/chip_physic.h"
#include "physics/reaction_provider.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "rules/level_rule.h"
#include "rules/rule_services.h"
#include "session/level_goal.h"
#include "session/project.h"

namespace cascade {
namespace {

struct CurrentSession {
    std::shared_ptr<SessionInfo> session;
    bool saveSessions = true;
};
CurrentSession& Current() { return WorldState::Of<CurrentSession>(); }

ItemColor RandomOf(const std::vector<ItemColor>& colors) {
    return Utils::GetRandom(colors).value_or(ItemColor::Red);
}

// The "color" parameter of the slot's current content (its block if any, else its chip).
LevelParameter* CurrentColor(SlotSettings& slot) {
    SlotContent* current = slot.current();
    if (!current || !current->HasParameter("color")) return nullptr;
    return &current->Parameter("color");
}

[[noreturn]] void BadSave(const std::string& what) { throw LevelFormatError("session save: " + what); }

int RequiredSaveInt(pugi::xml_node root, const char* name) {
    const pugi::xml_attribute a = root.attribute(name);
    if (!a) BadSave(fmt::format("attribute \"{}\" is missing", name));
    try {
        return LevelXml::ParseInt(a.value());
    } catch (const LevelFormatError& e) {
        BadSave(fmt::format("attribute \"{}\": {}", name, e.what()));
    }
}

}  // namespace

SessionInfo* SessionInfo::current() { return WorldState::HasCurrent() ? Current().session.get() : nullptr; }
std::shared_ptr<SessionInfo> SessionInfo::currentShared() { return Current().session; }
void SessionInfo::SetCurrent(std::shared_ptr<SessionInfo> session) { Current().session = std::move(session); }
bool& SessionInfo::saveSessions() { return Current().saveSessions; }

SessionInfo::SessionInfo() = default;
SessionInfo::~SessionInfo() = default;

SessionInfo::SessionInfo(const LevelDesign& design) : design_(design.Clone()) {
    activeArea_ = design_.area();
    SetMask();
    Bake(true);
}

std::shared_ptr<SessionInfo> SessionInfo::Unbaked(const LevelDesign& design) {
    auto session = std::make_shared<SessionInfo>();
    session->design_ = design.Clone();
    session->activeArea_ = session->design_.area();
    session->SetMask();
    return session;
}

void SessionInfo::SetDesign(const LevelDesign& design) {
    if (baked_) return;
    design_ = design.Clone();
    activeArea_ = design_.area();
}

void SessionInfo::SetMask() {
    if (!baked_) colorMask = GetMask(design_);
}

void SessionInfo::SetMask(std::vector<std::pair<ItemColor, ItemColor>> mask) {
    if (!baked_) colorMask = std::move(mask);
}

std::vector<std::pair<ItemColor, ItemColor>> SessionInfo::GetMask(const LevelDesign& design) {
    URandom random(static_cast<std::int64_t>(static_cast<std::int32_t>(design.number * Project::randomSeed())));
    const auto& physical = ItemColorUtils::physiscalColors;
    const int count = std::clamp(design.colorCount, 0, static_cast<int>(physical.size()));
    std::vector<ItemColor> values;
    if (design.randomizeColors) {
        values = Utils::Unsort(std::vector<ItemColor>(physical.begin(), physical.end()), &random);
    } else if (!design.Mask().empty()) {
        values = design.Mask();
    } else {
        values.assign(physical.begin(), physical.begin() + count);
    }
    for (ItemColor& v : values) {
        if (v != ItemColor::Unknown) continue;
        std::vector<ItemColor> unused;
        for (ItemColor c : physical)
            if (std::find(values.begin(), values.end(), c) == values.end()) unused.push_back(c);
        if (!unused.empty()) v = RandomOf(unused);
    }
    std::vector<std::pair<ItemColor, ItemColor>> mask;
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i)
        mask.emplace_back(physical[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]);
    return mask;
}

std::map<Side, ItemColor> SessionInfo::NeighbourColors(const std::map<int2, SlotSettings*>& slots, int2 cell) const {
    std::map<Side, ItemColor> nears;
    for (Side side : Utils::allSides) {
        const auto it = slots.find(cell + side);
        if (it == slots.end()) continue;
        const LevelParameter* color = CurrentColor(*it->second);
        if (color && ItemColorUtils::IsMatchableColor(color->itemColor)) nears.emplace(side, color->itemColor);
    }
    return nears;
}

void SessionInfo::ColorTheOpeningField() {
    std::vector<ItemColor> keys;
    for (const auto& [from, to] : colorMask) keys.push_back(from);
    std::map<int2, SlotSettings*> slots;
    for (SlotSettings& s : design_.slots) slots.emplace(s.position, &s);

    LevelRule* r = rule.get();
    if (r && !keys.empty()) {
        struct Pending {
            SlotSettings* slot;
            std::vector<ItemColor> options;
        };
        std::vector<Pending> pending;
        for (SlotSettings& s : design_.slots) {
            const LevelParameter* color = CurrentColor(s);
            if (!color || color->itemColor != ItemColor::Unknown) continue;
            pending.push_back({&s, r->ColorGeneration(keys, NeighbourColors(slots, s.position),
                                                      LevelRule::GenerationType::AllUnkonwn)});
        }
        for (int pass = 0; pass < 3; ++pass) {
            for (Pending& p : pending) {
                const bool even = (p.slot->position.x + p.slot->position.y) % 2 == 0;
                if (even != (pass == 1)) continue;
                const auto nears = NeighbourColors(slots, p.slot->position);
                const std::vector<ItemColor> candidates =
                    pass < 2 ? p.options : r->ColorGeneration(keys, nears, LevelRule::GenerationType::EvenFinal);
                ItemColor chosen;
                if (candidates.empty()) {
                    chosen = RandomOf(keys);
                } else {
                    const auto type = even ? LevelRule::GenerationType::EvenSlots : LevelRule::GenerationType::OddSlots;
                    const std::vector<ItemColor> pick = r->ColorGeneration(candidates, nears, type);
                    chosen = pick.empty() ? RandomOf(candidates) : pick.front();
                }
                if (LevelParameter* color = CurrentColor(*p.slot)) color->itemColor = chosen;
            }
        }
    }

    for (SlotSettings& s : design_.slots) {
        for (SlotContent& content : s.content) {
            if (!content.HasParameter("color")) continue;
            LevelParameter& p = content.Parameter("color");
            if (p.itemColor == ItemColor::Unknown) p.itemColor = RandomOf(keys);
        }
        for (SlotContent* content : {s.chip(), s.block()}) {
            if (!content || !content->HasParameter("color")) continue;
            LevelParameter& p = content->Parameter("color");
            if (ItemColorUtils::IsPhysicalColor(p.itemColor)) p.itemColor = MaskColor(p.itemColor).value_or(ItemColor::Red);
        }
    }
}

void SessionInfo::Bake(bool colorGeneration) {
    if (baked_) return;
    if (design_.type) rule = Content::Emit<LevelRule>(design_.type.get());
    activeArea_ = design_.area();
    if (colorGeneration) ColorTheOpeningField();

    goals.clear();
    for (LevelGoalInfo& record : design_.goals) {
        if (!record.prototype) continue;
        ILevelGoal* goal = Content::Emit<ILevelGoal>(record.prototype.get());
        if (!goal) continue;
        goal->SetInfo(record, this);
        goals.emplace_back(goal);
    }
    for (const Handle<ILevelGoal>& goal : goals)
        if (goal) goal->Initialize();

    if (design_.deep) {
        IDeepLevelGoal* deepGoal = nullptr;
        for (const Handle<ILevelGoal>& goal : goals)
            if (auto* d = dynamic_cast<IDeepLevelGoal*>(goal.get()); d && !deepGoal) deepGoal = d;
        deepIndex = deepGoal && deepGoal->GetDirection() == DeepLevelDirection::Up
                        ? 0
                        : design_.deepHeight - design_.height();
        activeArea_.position.y = deepIndex;
    }
    chipPhysic = IChipPhysic::Find(design_.chipPhysic);
    baked_ = true;
}

std::vector<ItemColor> SessionInfo::Colors() const {
    std::vector<ItemColor> out;
    for (const auto& [from, to] : colorMask) out.push_back(to);
    return out;
}

std::optional<ItemColor> SessionInfo::MaskColor(ItemColor designColor) const {
    for (const auto& [from, to] : colorMask)
        if (from == designColor) return to;
    return std::nullopt;
}

bool SessionInfo::BurnMove() {
    if (design_.movesCount <= 0) return false;
    --design_.movesCount;
    return true;
}

void SessionInfo::AddScorePoint(int count) {
    score += count;
    Project::onScoreChanged().Invoke();
    const int stars = GetStarCount();
    if (stars != starCount) {
        starCount = stars;
        Project::onReachedTheStar().Invoke();
    }
}

int SessionInfo::GetStarCount() const {
    if (score >= design_.thirdStarScore) return 3;
    if (score >= design_.secondStarScore) return 2;
    if (score >= design_.firstStarScore) return 1;
    return 0;
}

std::vector<ILevelGoal*> SessionInfo::GetGoals() const {
    std::vector<ILevelGoal*> out;
    for (const Handle<ILevelGoal>& g : goals)
        if (ILevelGoal* goal = g.get()) out.push_back(goal);
    return out;
}

bool SessionInfo::IsCompleteTarget() {
    if (isCompleteTarget_) return true;
    for (ILevelGoal* goal : GetGoals())
        if (!goal->IsComplete()) return false;
    isCompleteTarget_ = true;
    return true;
}

bool SessionInfo::IsFaildedTarget() const {
    for (ILevelGoal* goal : GetGoals())
        if (goal->IsFailed()) return true;
    return false;
}

bool SessionInfo::DeepIndexUpdate(bool force) {
    if (!design_.deep) return false;
    IDeepLevelGoal* deepGoal = nullptr;
    for (ILevelGoal* goal : GetGoals()) {
        if (goal->IsComplete()) continue;
        if (auto* d = dynamic_cast<IDeepLevelGoal*>(goal)) {
            deepGoal = d;
            break;
        }
    }
    if (!deepGoal) return false;
    const int top = std::max(0, design_.deepHeight - design_.height());
    const int next = std::clamp(deepIndex + deepGoal->ChangeDeepIndex(), 0, top);
    if (next == deepIndex && !force) return false;
    deepIndex = next;
    activeArea_ = area({0, deepIndex}, {design_.width(), design_.height()});
    Slot::CalculateActiveSlots();
    if (!force) RuleServices::CameraFollowField(3.0f);
    return true;
}

std::vector<std::string> SessionInfo::SessionEventKeys() const {
    const RuleServices::LevelStatistic stat = RuleServices::StatisticOf(level());
    return {fmt::format("Level Number:{}", level()),          fmt::format("Score:{}", score),
            fmt::format("Best Score:{}", stat.bestScore),      fmt::format("Total Session Count:{}", stat.sessionCount),
            fmt::format("Session Count:{}", stat.totalCount),  fmt::format("Successed Count:{}", stat.successedCount),
            fmt::format("Failed Count:{}", stat.failedCount),  fmt::format("Escaped Count:{}", stat.escapedCount)};
}

std::string SessionInfo::ToXml() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("session");
    root.append_attribute("level_number") = design_.number;
    root.append_attribute("score") = score;
    root.append_attribute("moves_count") = design_.movesCount;
    std::string mask;
    for (const auto& [from, to] : colorMask) {
        if (!mask.empty()) mask += ",";
        mask += fmt::format("{}:{}", static_cast<int>(from), static_cast<int>(to));
    }
    root.append_attribute("color_mask") = mask.c_str();
    root.append_attribute("boosterSelected") = boosterSelected ? "True" : "False";
    root.append_attribute("deepIndex") = deepIndex;

    pugi::xml_node ruleNode = root.append_child("rule");
    if (const LevelRule* r = rule.get()) r->Serialize(ruleNode);
    pugi::xml_node slotsNode = root.append_child("slots");
    pugi::xml_node bigNode = root.append_child("bigObjects");
    for (const SlotSettings& s : design_.slots) {
        const Slot* slot = Slot::HasSlot(s.position);
        if (!slot) continue;
        slot->Serialize(slotsNode.append_child("slot"));
        for (ISlotContent* piece : ILiveContent::GetAll<ISlotContent>()) {
            auto* big = dynamic_cast<IBigObject*>(piece);
            if (!big || big->GetSlots().empty() || big->GetSlots().front() != slot) continue;
            pugi::xml_node element = bigNode.append_child(piece->name().c_str());
            element.append_attribute("position") = s.position.ToString().c_str();
            piece->Serialize(element);
        }
    }
    pugi::xml_node goalsNode = root.append_child("goals");
    for (ILevelGoal* goal : GetGoals()) goal->Serialize(goalsNode.append_child(goal->name().c_str()));
    pugi::xml_node reactionsNode = root.append_child("reactions");
    for (const auto& provider : reactions) provider->Serialize(reactionsNode.append_child(provider->ClassName()));
    pugi::xml_node extensionsNode = root.append_child("extensions");
    for (ILevelExtension* extension : ILiveContent::GetAll<ILevelExtension>())
        extension->Serialize(extensionsNode.append_child(extension->name().c_str()));
    return LevelXml::ToText(doc);
}

std::shared_ptr<SessionInfo> SessionInfo::FromXml(const std::string& text) {
    pugi::xml_document doc;
    LevelXml::Parse(doc, text, "session save");
    const pugi::xml_node root = doc.document_element();
    const int number = RequiredSaveInt(root, "level_number");
    const int moves = RequiredSaveInt(root, "moves_count");
    const int savedScore = RequiredSaveInt(root, "score");
    const int savedDeepIndex = RequiredSaveInt(root, "deepIndex");
    if (!root.attribute("boosterSelected")) BadSave("attribute \"boosterSelected\" is missing");
    if (!root.attribute("color_mask")) BadSave("attribute \"color_mask\" is missing");
    const LevelAssistant* levels = LevelAssistant::main();
    const std::shared_ptr<LevelDesign> listed = levels ? levels->GetDesign(number) : nullptr;
    if (!listed) BadSave(fmt::format("level {} is not in the level list", number));
    LevelDesign design = listed->Clone();
    design.movesCount = moves;

    std::map<std::string, ISlotContent*, std::less<>> pieces;
    for (ISlotContent* p : Content::GetPrefabList<ISlotContent>()) pieces.emplace(p->node()->name(), p);

    design.slots.clear();
    for (pugi::xml_node slotNode : root.child("slots").children()) {
        SlotSettings slot;
        slot.position = LevelXml::ParseCell(slotNode.attribute("position").value());
        for (pugi::xml_node child : slotNode.children()) {
            const auto it = pieces.find(child.name());
            if (it == pieces.end()) continue;
            SlotContent content(child.name(), SlotContent::GetContentType(it->second));
            it->second->Deserialize(child, content);
            slot.content.push_back(std::move(content));
        }
        design.slots.push_back(std::move(slot));
    }
    design.bigObjects = std::make_shared<std::vector<BigObjectSettings>>();
    for (pugi::xml_node bigNode : root.child("bigObjects").children()) {
        const auto it = pieces.find(bigNode.name());
        if (it == pieces.end()) continue;
        BigObjectSettings big;
        big.position = LevelXml::ParseCell(bigNode.attribute("position").value());
        big.content = SlotContent(bigNode.name(), SlotContent::GetContentType(it->second));
        it->second->Deserialize(bigNode, big.content);
        design.bigObjects->push_back(std::move(big));
    }
    design.goals.clear();
    for (pugi::xml_node goalNode : root.child("goals").children()) {
        for (ILevelGoal* prototype : Content::GetPrefabList<ILevelGoal>()) {
            if (prototype->node()->name() != goalNode.name()) continue;
            LevelGoalInfo record(prototype);
            prototype->Deserialize(goalNode, record);
            design.goals.push_back(std::move(record));
            break;
        }
    }
    design.extensions.clear();
    for (pugi::xml_node extensionNode : root.child("extensions").children()) {
        for (ILevelExtension* prototype : Content::GetPrefabList<ILevelExtension>()) {
            if (prototype->node()->name() != extensionNode.name()) continue;
            LevelExtensionInfo info(prototype);
            prototype->Deserialize(extensionNode, info);
            design.extensions.push_back(std::move(info));
            break;
        }
    }

    auto session = std::make_shared<SessionInfo>();
    session->design_ = std::move(design);
    session->activeArea_ = session->design_.area();
    std::vector<std::pair<ItemColor, ItemColor>> mask;
    const std::string maskText = root.attribute("color_mask").value();
    std::size_t start = 0;
    while (start < maskText.size()) {
        std::size_t end = maskText.find(',', start);
        if (end == std::string::npos) end = maskText.size();
        const std::string piece = maskText.substr(start, end - start);
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) BadSave(fmt::format("color_mask entry \"{}\" is not key:value", piece));
        mask.emplace_back(static_cast<ItemColor>(LevelXml::ParseInt(piece.substr(0, colon))),
                          static_cast<ItemColor>(LevelXml::ParseInt(piece.substr(colon + 1))));
        start = end + 1;
    }
    session->colorMask = std::move(mask);
    session->Bake(false);
    session->score = savedScore;
    session->deepIndex = savedDeepIndex;
    std::string booster = root.attribute("boosterSelected").value();
    std::transform(booster.begin(), booster.end(), booster.begin(), [](unsigned char c) { return std::tolower(c); });
    session->boosterSelected = booster == "true";

    for (pugi::xml_node reactionNode : root.child("reactions").children()) {
        std::unique_ptr<IReactionProvider> provider = IReactionProvider::Create(reactionNode.name());
        if (!provider) continue;
        provider->Deserialize(reactionNode);
        session->reactions.push_back(std::move(provider));
    }
    if (LevelRule* r = session->rule.get()) r->Deserialize(root.child("rule"));
    return session;
}

void SessionInfo::Save(bool force) const {
    if (!saveSessions()) return;
    if (!settings.allowsToSave && !force) return;
    const std::string text = ToXml();
    PreferenceStore& store = Preferences::store();
    store.SetString(sessionSaveKey, text);
    store.SetString(sessionCheckSumKey, Utils::CheckSumText(text));
    store.Flush();
}

std::shared_ptr<SessionInfo> SessionInfo::Load() {
    if (!saveSessions()) return nullptr;
    PreferenceStore& store = Preferences::store();
    const std::optional<std::string> text = store.GetString(sessionSaveKey);
    if (!text || text->empty()) return nullptr;
    if (store.GetString(sessionCheckSumKey) != Utils::CheckSumText(*text)) {
        Log::Warning("The saved session does not match its checksum; it is not resumed");
        return nullptr;
    }
    try {
        auto session = FromXml(*text);
        LevelDesign::selected() = std::make_shared<LevelDesign>(session->design());
        return session;
    } catch (const std::exception& e) {
        Log::Warning("The saved session cannot be read: {}", e.what());
        return nullptr;
    }
}

void SessionInfo::RemoveSavedSession() {
    PreferenceStore& store = Preferences::store();
    store.DeleteKey(sessionSaveKey);
    store.DeleteKey(sessionCheckSumKey);
    store.Flush();
}

}  // namespace cascade
