/*
 * Holds the ordered level list in designs and moves it between XML text, memory and the level
 * being played. LoadLevels fills the list with header-only entries, and SelectDesign later has
 * loadOneLevel swap the chosen entry for its full design before publishing it as the selected one.
 * Level numbers start at 1 while the vector starts at 0, so lookups subtract one. The hooks are
 * optional links to the interface, the random seed and the saved session.
 */
#include "level/level_assistant.h"
#include "platform/scene/world_state.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "level/level_header.h"
#include "platform/log.h"
#include "platform/resources/resources.h"
#include "rules/rule_services.h"

namespace cascade {

CASCADE_REGISTER_PART(LevelAssistant, Part, CASCADE_NO_FIELDS)

namespace {

using namespace LevelXml;

LevelDesign ReadEntry(pugi::xml_node element) {
    LevelDesign design;
    ReadLevelHeader(element, LevelHeaderForm::ListEntry, design);
    return design;
}

}  // namespace

void LevelAssistant::loadLevelLowData() {
    const std::string text = Resources::LoadText(listResource);
    loadLevelLowData(text, std::string(listResource) + ".xml");
}

void LevelAssistant::loadLevelLowData(std::string_view text, std::string_view fileNameForMessages) {
    Log::Info("text = {}", text);
    const std::string context = fmt::format("list file {}", fileNameForMessages);
    pugi::xml_document document;
    Parse(document, text, context);
    std::vector<std::shared_ptr<LevelDesign>> list;
    WithContext(context, [&] {
        const pugi::xml_node root = RequiredChild(document, "LevelList");
        int index = 0;
        for (pugi::xml_node child : root.children()) {
            if (child.type() != pugi::node_element) continue;
            // Counts elements only, so a comment between two levels does not shift the position
            // given in error messages.
            ++index;
            list.push_back(std::make_shared<LevelDesign>(WithContext(ItemContext(index, root), [&] { return ReadEntry(child); })));
        }
    });
    // Entries are collected in a local list and moved in last, so an exception while parsing
    // cannot leave a half-filled list.
    designs = std::move(list);
}

void LevelAssistant::loadOneLevel(int n) {
    Log::Info("loadOneLevel = {}", n - 1);
    if (n < 1 || n > static_cast<int>(designs.size()))
        throw std::out_of_range(fmt::format("level {} is not in the level list ({} levels)", n, designs.size()));
    const std::string fileName = designs[static_cast<std::size_t>(n - 1)]->strFileName;
    const std::string shownName = levelFolder + fileName;
    // Guards the subtraction below, which is unsigned and would wrap for a shorter name. Only the
    // length is checked: "12.xml" loads "12", whatever its last four characters are.
    if (fileName.size() < 4)
        throw LevelFormatError(fmt::format("level {}: file name \"{}\" has no extension to remove", n, fileName));
    std::string text;
    try {
        text = Resources::LoadText(levelFolder + fileName.substr(0, fileName.size() - 4));
    } catch (const ResourceError& e) {
        throw ResourceError(fmt::format("level file {}: {}", shownName, e.what()));
    }
    auto design = std::make_shared<LevelDesign>(LevelDesign::LoadFromText(text, shownName));
    design->strFileName = fileName;
    // Replaces the pointer, not the object, so holders of the old entry keep the header-only
    // design.
    designs[static_cast<std::size_t>(n - 1)] = std::move(design);
}

std::shared_ptr<LevelDesign> LevelAssistant::GetDesign(int n) const {
    if (n <= 0 || n > static_cast<int>(designs.size())) return nullptr;
    return designs[static_cast<std::size_t>(n - 1)];
}

void LevelAssistant::UpdateNumbers() {
    for (std::size_t i = 0; i < designs.size(); ++i) designs[i]->number = static_cast<int>(i) + 1;
}

std::string LevelAssistant::LevelListToXmlText() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("LevelList");
    for (const auto& design : designs) WriteLevelHeader(root.append_child("Level"), LevelHeaderForm::ListEntry, *design);
    return ToText(document, true);
}

void LevelAssistant::saveLevelLowData(const std::filesystem::path& file) const {
    const std::string text = LevelListToXmlText();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the check after it also catches a write that fails only at
    // that point.
    out.close();
    if (!out) throw std::runtime_error(fmt::format("could not write the level list to {}", file.string()));
}

std::string LevelAssistant::SelectDesign(int n, bool hasLife) {
    const Hooks& h = hooks();
    // Without a hook of its own the list asks the interface, so no caller can pick a level mid-animation.
    if (h.isInterfaceAnimating ? h.isInterfaceAnimating() : RuleServices::InterfaceAnimating()) return {};
    LevelAssistant* assistant = main();
    // The lookup keeps an unlisted n from throwing in loadOneLevel. A level file that fails to
    // load still throws here, before the seed or the selection changes.
    if (assistant && assistant->GetDesign(n)) assistant->loadOneLevel(n);
    if (h.drawRandomSeed) h.drawRandomSeed();
    // Looked up again after loading, because loadOneLevel has put a new object in the entry.
    LevelDesign::selected() = assistant ? assistant->GetDesign(n) : nullptr;
    if (!LevelDesign::selected()) return pageMoreLevels;
    return hasLife ? pageLevelSelected : pageNotEnoughLives;
}

LevelAssistant::Hooks& LevelAssistant::hooks() { return WorldState::Of<Hooks>(); }

Routine LevelAssistant::LoadLevels() {
    co_yield NextFrame{};
    loadLevelLowData();
    const Hooks& h = hooks();
    if (h.resumeSavedSession && h.resumeSavedSession()) co_return;
    if (h.showPage) h.showPage("LevelList");
}

}  // namespace cascade
