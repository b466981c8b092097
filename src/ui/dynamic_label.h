// DynamicLabel: a text whose template comes from a phrase (`localized`, by `key`) or from `text`,
// with placeholders filled from live values of the game. Each mask names a placeholder, written
// "{" + key + "}" in the template, and what replaces it: the word named `value` (a live value such
// as "CurrentScore"), or with `item` an inventory count named inside the key ("item:coin").
//
//   <part class="DynamicLabel" localized="1" key="hud/level">
//     <masks><item key="level" value="CurrentLevel"/></masks>
//   </part>
//
// The label writes into the text of its own node. It shows its text again each time it becomes
// active, on every ItemCounter::RefreshAll (a language switch among them), and with `update` every
// `delay` seconds of unscaled time, so timers run on while the game's time is frozen.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class WorldText;

class DynamicLabel : public Part {
    CASCADE_PART(DynamicLabel)
public:
    struct Mask {
        std::string key;
        std::string value;
        bool item = false;
        static void Describe(StructFields<Mask>& fields);
    };
    // A live value as text.
    using Word = std::function<std::string()>;

    // The text it writes into, found on the same node when the label is created.
    Handle<WorldText> textMesh;

    bool localized = false;
    std::string key;
    std::string text;
    bool update = false;
    float delay = 0.2f;
    double lastTime = 0.0;
    std::vector<Mask> masks;
    // At most this many characters are shown (0: no limit); a longer text ends in an ellipsis. A
    // translation can be much longer than the text a box was made for.
    int maxCharacters = 0;

    // Composes the text and shows it now. A mask whose word does not exist is an authoring error:
    // it is logged and the shown text stays as it was.
    void UpdateLabel();
    // Writes `value` (cut to maxCharacters) into every target there is.
    void Set(const std::string& value);
    // The template: the phrase for `key` when localized, else `text`.
    std::string GetText() const;
    // The text of an item placeholder: "{N/A}" unless the key reads "item:<name>", "{WrongKey}" when
    // the name is no item, else the count ("0" while there is no profile).
    static std::string GetItemWord(std::string_view maskKey);

    // The words every label shares, by name; filled once per game by the first label made.
    static const std::map<std::string, Word>& words();

protected:
    void OnCreate() override;
    void OnEnable() override { UpdateLabel(); }
    void Update() override;
    void OnDestroy() override;

private:
    int subscription_ = 0;
    bool missingWordLogged_ = false;
};

}  // namespace cascade
