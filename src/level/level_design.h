// LevelDesign: everything that describes one level — its rule, bonus, field size, colours, moves,
// stars, parameters, goals, extensions, and the pieces placed in every slot — and its XML file form.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "content/item_color.h"
#include "core/area.h"
#include "core/int2.h"
#include "level/big_object_settings.h"
#include "level/level_extension.h"
#include "level/level_goal_info.h"
#include "level/level_parameter.h"
#include "level/slot_settings.h"
#include "platform/scene/handle.h"

namespace cascade {

class LevelRule;
class CompleteBonus;

// Copying a design (copy construction or assignment) shares the same lists that Clone shares and
// copies the slots as they are; use Clone for a session's copy.
class LevelDesign {
public:
    // Authoring limits: a side of the field, and the total height of a deep field.
    static constexpr int minSize = 4;
    static constexpr int maxSize = 12;
    static constexpr int maxDeepHeight = 50;

    // Prototypes of the registry; absent for an unknown name (written back as an empty name).
    Handle<LevelRule> type;
    Handle<CompleteBonus> bonus;
    std::string chipPhysic;  // empty: the default falling behaviour
    bool randomizeColors = true;
    // The colours to use when randomizeColors is false. Never null; shared with clones.
    std::shared_ptr<std::vector<ItemColor>> mask = std::make_shared<std::vector<ItemColor>>();
    std::string strFileName;  // set by the level list, not stored in the design file
    int number = 0;
    bool deep = false;
    int deepHeight = 12;
    int colorCount = 4;
    int firstStarScore = 100;
    int secondStarScore = 200;
    int thirdStarScore = 300;
    // Never null; shared with clones.
    std::shared_ptr<LevelParameterList> parameters = std::make_shared<LevelParameterList>();
    std::vector<LevelGoalInfo> goals;
    std::vector<LevelExtensionInfo> extensions;
    int movesCount = 30;
    // One entry per existing slot.
    std::vector<SlotSettings> slots;
    // Never null; shared with clones.
    std::shared_ptr<std::vector<BigObjectSettings>> bigObjects = std::make_shared<std::vector<BigObjectSettings>>();
    int2 fieldSize{5, 5};
    std::string path;

    // The design chosen to be played next.
    static std::shared_ptr<LevelDesign>& selected();

    int width() const { return fieldSize.x; }
    int height() const { return fieldSize.y; }
    void SetWidth(int value) { fieldSize.x = value; }
    void SetHeight(int value) { fieldSize.y = value; }
    // The visible part: at (0,0), of size fieldSize.
    cascade::area activeArea() const;
    // The whole field: as activeArea, but deepHeight rows tall when deep.
    cascade::area area() const;

    // The stars a score gives: every threshold it reaches is one (the map, the result page and the
    // profile all count them so).
    int StarsFor(int score) const {
        return (score >= firstStarScore) + (score >= secondStarScore) + (score >= thirdStarScore);
    }

    // The shared lists, as references.
    std::vector<ItemColor>& Mask() { return *mask; }
    const std::vector<ItemColor>& Mask() const { return *mask; }
    LevelParameterList& Parameters() { return *parameters; }
    const LevelParameterList& Parameters() const { return *parameters; }
    std::vector<BigObjectSettings>& BigObjects() { return *bigObjects; }
    const std::vector<BigObjectSettings>& BigObjects() const { return *bigObjects; }

    // The level parameter of that name, appended empty when missing.
    LevelParameter& Parameter(std::string_view name) { return FindOrAddParameter(*parameters, name); }

    // Appends the design as a child `elementName` of `parent`.
    pugi::xml_node Serialize(pugi::xml_node parent, const char* elementName = "Level") const;
    // Reads a whole design from its root element (whatever its name), or throws LevelFormatError naming
    // `fileNameForMessages` and what is wrong.
    static LevelDesign Deserialize(pugi::xml_node element, std::string_view fileNameForMessages = {});
    // A design file's text, parsed and read.
    static LevelDesign LoadFromText(std::string_view xml, std::string_view fileNameForMessages = {});
    // The design file's text, indented.
    std::string ToXmlText() const;

    // Scalars copied; slots, goals and extensions cloned (goals keep sharing their parameters);
    // parameters, mask and bigObjects shared with this design.
    LevelDesign Clone() const;

    // Field by field, comparing the contents of the lists (not whether they are shared).
    bool operator==(const LevelDesign& other) const;
};

}  // namespace cascade
