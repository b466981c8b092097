// The session's save: the document a session is written to (ToXml) and rebuilt from (FromXml), and its
// place in the preference store with a checksum.
#include "session/session_info.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "content/slot_piece.h"
#include "core/checksum.h"
#include "core/content.h"
#include "field/slot.h"
#include "level/level_assistant.h"
#include "level/level_extension.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "rules/level_rule.h"
#include "session/level_goal.h"

namespace cascade {
namespace {

using ColorMask = std::vector<std::pair<ItemColor, ItemColor>>;
// The piece prototypes by name: saved pieces are elements named after their prototype.
using PieceIndex = std::map<std::string, ISlotContent*, std::less<>>;

// Being noreturn lets RequiredSaveInt end in its catch block without a return value. Load catches
// the exception and treats the save as absent.
[[noreturn]] void BadSave(const std::string& what) { throw LevelFormatError("session save: " + what); }

int RequiredSaveInt(pugi::xml_node root, const char* name) {
    const pugi::xml_attribute a = root.attribute(name);
    if (!a) BadSave(fmt::format("attribute \"{}\" is missing", name));
    // The parse error is caught and thrown again only to add the attribute's name to the message.
    try {
        return LevelXml::ParseInt(a.value());
    } catch (const LevelFormatError& e) {
        BadSave(fmt::format("attribute \"{}\": {}", name, e.what()));
    }
}

// "from:to" pairs of colour numbers, joined by ",".
std::string FormatColorMask(const ColorMask& mask) {
    // A mask of 1 to 3 and 2 to 1 becomes "1:3,2:1"; an empty mask becomes an empty text, which
    // ParseColorMask turns back into an empty mask.
    std::string text;
    for (const auto& [from, to] : mask) {
        if (!text.empty()) text += ",";
        text += fmt::format("{}:{}", static_cast<int>(from), static_cast<int>(to));
    }
    return text;
}

// Keeps the order of the pairs, which Colors relies on. For "1:3,2:1" the first piece ends at
// index 3 and the next starts at 4. One trailing comma is accepted, but an empty entry between two
// commas throws because it has no colon.
ColorMask ParseColorMask(const std::string& text) {
    ColorMask mask;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) BadSave(fmt::format("color_mask entry \"{}\" is not key:value", piece));
        mask.emplace_back(static_cast<ItemColor>(LevelXml::ParseInt(piece.substr(0, colon))),
                          static_cast<ItemColor>(LevelXml::ParseInt(piece.substr(colon + 1))));
        start = end + 1;
    }
    return mask;
}

// "True" / "False", in any case.
bool ParseSaveFlag(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    // Whatever is not "true" counts as false, including "1" and an empty text.
    return text == "true";
}

// Each slot of the field, and after it the big objects anchored on it.
void WriteSlots(const LevelDesign& design, pugi::xml_node slotsNode, pugi::xml_node bigNode) {
    // The design supplies only the positions and their order; the content comes from the live
    // slots. A position with no live slot is left out of the save.
    for (const SlotSettings& s : design.slots) {
        const Slot* slot = Slot::HasSlot(s.position);
        if (!slot) continue;
        slot->Serialize(slotsNode.append_child("slot"));
        for (ISlotContent* piece : ILiveContent::GetAll<ISlotContent>()) {
            auto* big = dynamic_cast<IBigObject*>(piece);
            // A big object can cover several slots. Writing it only under the first slot of its
            // list keeps it from being saved once for each slot it covers.
            if (!big || big->GetSlots().empty() || big->GetSlots().front() != slot) continue;
            pugi::xml_node element = bigNode.append_child(piece->name().c_str());
            element.append_attribute("position") = s.position.ToString().c_str();
            piece->Serialize(element);
        }
    }
}

// The numbers of the save's root; a save without the flags and the mask is not a save either.
struct SavedNumbers {
    int level = 0;
    int moves = 0;
    int score = 0;
    int deepIndex = 0;
};

// Runs before anything is built, so a save lacking one of these attributes is rejected early. The
// flag and the mask are only checked for presence here; FromXml parses them.
SavedNumbers ReadSavedNumbers(pugi::xml_node root) {
    SavedNumbers saved;
    saved.level = RequiredSaveInt(root, "level_number");
    saved.moves = RequiredSaveInt(root, "moves_count");
    saved.score = RequiredSaveInt(root, "score");
    saved.deepIndex = RequiredSaveInt(root, "deepIndex");
    if (!root.attribute("boosterSelected")) BadSave("attribute \"boosterSelected\" is missing");
    if (!root.attribute("color_mask")) BadSave("attribute \"color_mask\" is missing");
    return saved;
}

PieceIndex PiecesByName() {
    PieceIndex pieces;
    // When two prototypes share a name, emplace keeps the first.
    for (ISlotContent* p : Content::GetPrefabList<ISlotContent>()) pieces.emplace(p->node()->name(), p);
    return pieces;
}

// The record of a saved piece, filled by its prototype; absent for a name no prototype has.
std::optional<SlotContent> ReadPiece(pugi::xml_node element, const PieceIndex& pieces) {
    // The index's transparent comparator lets the element name be looked up without building a
    // temporary string.
    const auto it = pieces.find(element.name());
    if (it == pieces.end()) return std::nullopt;
    SlotContent content(element.name(), SlotContent::GetContentType(it->second));
    it->second->Deserialize(element, content);
    return content;
}

// A piece with an unknown name is dropped, but its slot stays. If the group is missing, pugixml
// gives an empty node with no children, so the result is an empty list; the other group readers
// behave the same way.
std::vector<SlotSettings> ReadSlots(pugi::xml_node group, const PieceIndex& pieces) {
    std::vector<SlotSettings> slots;
    for (pugi::xml_node slotNode : group.children()) {
        SlotSettings slot;
        slot.position = LevelXml::ParseCell(slotNode.attribute("position").value());
        for (pugi::xml_node child : slotNode.children())
            if (auto content = ReadPiece(child, pieces)) slot.content.push_back(std::move(*content));
        slots.push_back(std::move(slot));
    }
    return slots;
}

std::vector<BigObjectSettings> ReadBigObjects(pugi::xml_node group, const PieceIndex& pieces) {
    std::vector<BigObjectSettings> bigObjects;
    for (pugi::xml_node bigNode : group.children()) {
        // This check also makes the dereference below valid, since ReadPiece returns nothing only
        // for a name that is not in the index.
        if (pieces.find(bigNode.name()) == pieces.end()) continue;
        BigObjectSettings big;
        big.position = LevelXml::ParseCell(bigNode.attribute("position").value());
        big.content = *ReadPiece(bigNode, pieces);
        bigObjects.push_back(std::move(big));
    }
    return bigObjects;
}

// The records of goals or extensions: each child names its prototype, which fills the record;
// children naming no prototype are skipped.
template <typename Prototype, typename Record>
std::vector<Record> ReadRecords(pugi::xml_node group) {
    std::vector<Record> records;
    for (pugi::xml_node element : group.children()) {
        for (Prototype* prototype : Content::GetPrefabList<Prototype>()) {
            if (prototype->node()->name() != element.name()) continue;
            Record record(prototype);
            prototype->Deserialize(element, record);
            records.push_back(std::move(record));
            // The first prototype with a matching name wins, so one element yields at most one
            // record, and the records keep the order of the elements.
            break;
        }
    }
    return records;
}

// The listed design of the saved level with the saved moves and the saved field, goals and extensions.
LevelDesign SavedDesign(pugi::xml_node root, const SavedNumbers& saved) {
    // Only the moves, slots, big objects, goals and extensions come from the save. The rest, such
    // as the star scores and the rule type, is taken from the level list, so a change to the
    // listed level also reaches a resumed session.
    const LevelAssistant* levels = LevelAssistant::main();
    const std::shared_ptr<LevelDesign> listed = levels ? levels->GetDesign(saved.level) : nullptr;
    if (!listed) BadSave(fmt::format("level {} is not in the level list", saved.level));
    // Working on a clone keeps the saved moves and field out of the listed design, which is used
    // again for fresh attempts.
    LevelDesign design = listed->Clone();
    design.movesCount = saved.moves;
    const PieceIndex pieces = PiecesByName();
    design.slots = ReadSlots(root.child("slots"), pieces);
    // A new vector is assigned rather than the old one refilled, so nothing else that holds the
    // old pointer is affected.
    design.bigObjects =
        std::make_shared<std::vector<BigObjectSettings>>(ReadBigObjects(root.child("bigObjects"), pieces));
    design.goals = ReadRecords<ILevelGoal, LevelGoalInfo>(root.child("goals"));
    design.extensions = ReadRecords<ILevelExtension, LevelExtensionInfo>(root.child("extensions"));
    return design;
}

std::vector<std::unique_ptr<IReactionProvider>> ReadReactions(pugi::xml_node group) {
    std::vector<std::unique_ptr<IReactionProvider>> reactions;
    for (pugi::xml_node element : group.children()) {
        // The element name is the ClassName that ToXml wrote; a name for which Create gives no
        // provider is skipped.
        std::unique_ptr<IReactionProvider> provider = IReactionProvider::Create(element.name());
        if (!provider) continue;
        provider->Deserialize(element);
        reactions.push_back(std::move(provider));
    }
    return reactions;
}

}  // namespace

// Reads live slots, big objects and extensions, not just this object's fields, so it has to be
// called while this session's field is still in place.
std::string SessionInfo::ToXml() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("session");
    root.append_attribute("level_number") = design_.number;
    root.append_attribute("score") = score;
    root.append_attribute("moves_count") = design_.movesCount;
    root.append_attribute("color_mask") = FormatColorMask(colorMask).c_str();
    root.append_attribute("boosterSelected") = boosterSelected ? "True" : "False";
    root.append_attribute("deepIndex") = deepIndex;

    pugi::xml_node ruleNode = root.append_child("rule");
    // The rule node is written even without a rule; it is then left empty.
    if (const LevelRule* r = rule.get()) r->Serialize(ruleNode);
    pugi::xml_node slotsNode = root.append_child("slots");
    WriteSlots(design_, slotsNode, root.append_child("bigObjects"));
    pugi::xml_node goalsNode = root.append_child("goals");
    // The goal's name becomes the element name, and ReadRecords finds the prototype by it, so a
    // live goal must carry its prototype's name to be restored. The extensions below follow the
    // same rule.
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
    const SavedNumbers saved = ReadSavedNumbers(root);
    LevelDesign design = SavedDesign(root, saved);

    // Starts from an empty session, because the constructor that takes a design would compute a
    // new mask and bake at once.
    auto session = std::make_shared<SessionInfo>();
    session->design_ = std::move(design);
    session->activeArea_ = session->design_.area();
    // Set before Bake, although Bake(false) does not use it: the saved mask is kept as it was
    // rather than computed again from the design.
    session->colorMask = ParseColorMask(root.attribute("color_mask").value());
    session->Bake(false);
    // These values are restored after Bake because Bake chooses its own starting deepIndex and
    // creates the rule that is filled last. The score is assigned directly, so no score or star
    // event fires while loading.
    session->score = saved.score;
    session->deepIndex = saved.deepIndex;
    session->boosterSelected = ParseSaveFlag(root.attribute("boosterSelected").value());
    session->reactions = ReadReactions(root.child("reactions"));
    if (LevelRule* r = session->rule.get()) r->Deserialize(root.child("rule"));
    return session;
}

// Force overrides only this session's allowsToSave setting; with the global switch off nothing is
// written.
void SessionInfo::Save(bool force) const {
    if (!saveSessions()) return;
    if (!settings.allowsToSave && !force) return;
    const std::string text = ToXml();
    PreferenceStore& store = Preferences::store();
    store.SetString(sessionSaveKey, text);
    // The checksum is taken from the very text stored above. Both keys must change together, or
    // Load will refuse the save.
    store.SetString(sessionCheckSumKey, Utils::CheckSumText(text));
    store.Flush();
}

// Returns the rebuilt session without making it current; that is left to StartSession.
std::shared_ptr<SessionInfo> SessionInfo::Load() {
    if (!saveSessions()) return nullptr;
    PreferenceStore& store = Preferences::store();
    const std::optional<std::string> text = store.GetString(sessionSaveKey);
    if (!text || text->empty()) return nullptr;
    // A missing checksum compares as unequal, so a text stored without one is refused too.
    if (store.GetString(sessionCheckSumKey) != Utils::CheckSumText(*text)) {
        Log::Warning("The saved session does not match its checksum; it is not resumed");
        return nullptr;
    }
    try {
        auto session = FromXml(*text);
        // Done only after FromXml has succeeded, so a failed load leaves the selection as it was.
        // PlayNextLevel then counts on from the restored level.
        LevelDesign::selected() = std::make_shared<LevelDesign>(session->design());
        return session;
    } catch (const std::exception& e) {
        Log::Warning("The saved session cannot be read: {}", e.what());
        return nullptr;
    }
}

// Does not look at the save switch, so a save stored earlier can be removed even while saving is
// turned off.
void SessionInfo::RemoveSavedSession() {
    PreferenceStore& store = Preferences::store();
    store.DeleteKey(sessionSaveKey);
    store.DeleteKey(sessionCheckSumKey);
    store.Flush();
}

}  // namespace cascade
