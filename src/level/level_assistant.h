// LevelAssistant: the ordered list of the game's levels. At start-up it reads the list file holding
// only each level's header; a level's full design is read from its own file when the level is chosen.
#pragma once

#include "platform/routine/routine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton_assistant.h"
#include "level/level_design.h"

namespace cascade {

class LevelAssistant : public SingletonAssistant<LevelAssistant> {
    CASCADE_PART(LevelAssistant)
public:
    // The text resource of the level list, and the folder of the design files.
    static constexpr const char* listResource = "level/leveldata";
    static constexpr const char* levelFolder = "Levels/";

    // The pages SelectDesign may ask for.
    static constexpr const char* pageLevelSelected = "LevelSelectedPopup";
    static constexpr const char* pageNotEnoughLives = "NotEnoughLifes";
    static constexpr const char* pageMoreLevels = "MoreLevels";

    // Level n is entry n - 1: its header until the level is loaded, then its full design. Entries are
    // shared so that `LevelDesign::selected()` stays valid when an entry is replaced.
    std::vector<std::shared_ptr<LevelDesign>> designs;

    // Reads the list resource into `designs`. A malformed list throws and leaves `designs` as it was.
    void loadLevelLowData();
    // The same from a list text; `fileNameForMessages` names it in errors.
    void loadLevelLowData(std::string_view text, std::string_view fileNameForMessages);
    // Replaces entry n - 1 by the full design read from its file, keeping its strFileName. A file that
    // is missing or malformed throws (naming the file) and leaves the entry as it was.
    void loadOneLevel(int n);
    // Entry n - 1; absent when n <= 0 or n > the number of levels.
    std::shared_ptr<LevelDesign> GetDesign(int n) const;
    // Sets every entry's number to its position + 1.
    void UpdateNumbers();

    // The list file's text ("LevelList" with one "Level" header per entry).
    std::string LevelListToXmlText() const;
    // Authoring: writes the list file to `file` (the shipped one is the data folder's level/leveldata.xml).
    void saveLevelLowData(const std::filesystem::path& file) const;

    // The reaction to choosing level n: loads it when it is in the list, draws a fresh random seed,
    // sets LevelDesign::selected() and returns the page to show — pageLevelSelected, pageNotEnoughLives
    // (found, but `hasLife` is false) or pageMoreLevels (not in the list). Returns an empty text and does
    // nothing while a panel animates (`isInterfaceAnimating`, or the interface's own when it is unset).
    static std::string SelectDesign(int n, bool hasLife);

    // What the level list asks of the interface, the global settings and the session; each is skipped
    // while unset (the interface is asked whether a panel animates, no seed is drawn, no session
    // resumes, no page is shown).
    struct Hooks {
        std::function<bool()> isInterfaceAnimating;
        std::function<void()> drawRandomSeed;
        std::function<bool()> resumeSavedSession;
        std::function<void(const std::string&)> showPage;
    };
    static Hooks& hooks();

    // The start-up routine: one frame later, reads the list; then resumes a saved session when there is
    // one (`resumeSavedSession` reports whether it did) or shows the page "LevelList" (`showPage`).
    Routine LoadLevels();
};

}  // namespace cascade
