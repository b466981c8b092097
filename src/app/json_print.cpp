/*
 * Turns JSON values into indented text and level designs into JSON trees. The printer walks a
 * value recursively and appends to one string that is passed down by reference. The describer
 * fills an object field by field, with shared helpers for the parameter and content lists that
 * recur inside goals, extensions, slots and big objects. The two halves meet only in JsonValue, so
 * a caller describes first and prints the result afterwards.
 */
#include "app/json_print.h"

#include "level/level_extension.h"
#include "rules/level_rule.h"
#include "session/complete_bonus.h"
#include "session/level_goal.h"

namespace cascade {
namespace {

// Writes no indentation before the value itself and no newline after it: the caller has already
// placed the text after a key or an inner indent. At depth 1 the items get 4 spaces and the
// closing bracket 2.
void Print(const JsonValue& value, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    if (value.IsObject()) {
        const JsonObject& object = value.AsObject();
        // Without this case an empty object would come out as two braces with a blank line between
        // them.
        if (object.Empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto& [key, item] : object) {
            // The separator goes before each item except the first, so no comma trails the last
            // one, which JSON forbids.
            if (!first) out += ",\n";
            first = false;
            // Wrapping the key in a JsonValue gives it the same quoting as a string value.
            out += inner + JSONUtility::Serialize(JsonValue(key)) + ": ";
            Print(item, depth + 1, out);
        }
        out += "\n" + indent + "}";
    } else if (value.IsArray()) {
        const JsonArray& array = value.AsArray();
        if (array.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i) out += ",\n";
            out += inner;
            Print(array[i], depth + 1, out);
        }
        out += "\n" + indent + "]";
    } else {
        out += JSONUtility::Serialize(value);
    }
}

// A null prototype gives an empty string, so the key still appears in the output. A non-null one
// must have a node.
std::string NameOf(const Part* prototype) { return prototype ? prototype->node()->name() : ""; }

JsonValue Parameters(const LevelParameterList& list) {
    JsonArray out;
    for (const LevelParameter& p : list) {
        JsonObject o;
        o.Set("name", p.name);
        o.Set("value", p.Float);
        o.Set("color", static_cast<int>(p.itemColor));
        o.Set("coord", p.Coordinate.ToString());
        // Written only when there is text, so a reader has to take a missing "text" as empty.
        if (!p.Text.empty()) o.Set("text", p.Text);
        out.push_back(std::move(o));
    }
    return out;
}

JsonValue Contents(const std::vector<SlotContent>& contents) {
    JsonArray out;
    for (const SlotContent& c : contents) {
        JsonObject o;
        o.Set("name", c.name);
        o.Set("type", static_cast<int>(c.type));
        o.Set("parameters", Parameters(c.parameters));
        out.push_back(std::move(o));
    }
    return out;
}

}  // namespace

std::string PrintJson(const JsonValue& value) {
    std::string out;
    Print(value, 0, out);
    return out;
}

JsonValue DescribeDesign(const LevelDesign& d) {
    JsonObject o;
    o.Set("type", NameOf(d.type.get()));
    o.Set("bonus", NameOf(d.bonus.get()));
    o.Set("number", d.number);
    o.Set("deep", d.deep);
    o.Set("deepHeight", d.deepHeight);
    o.Set("colorCount", d.colorCount);
    o.Set("randomizeColors", d.randomizeColors);
    o.Set("size", d.fieldSize.ToString());
    o.Set("firstStarScore", d.firstStarScore);
    o.Set("secondStarScore", d.secondStarScore);
    o.Set("thirdStarScore", d.thirdStarScore);
    o.Set("movesCount", d.movesCount);
    o.Set("path", d.path);
    o.Set("chipPhysic", d.chipPhysic);
    JsonArray mask;
    // Colours go out as their enum numbers, so renumbering ItemColor changes this output.
    for (ItemColor c : d.Mask()) mask.push_back(static_cast<int>(c));
    o.Set("mask", mask);
    o.Set("parameters", Parameters(d.Parameters()));
    JsonArray goals;
    for (const LevelGoalInfo& g : d.goals) {
        JsonObject goal;
        goal.Set("type", NameOf(g.prototype.get()));
        // A goal holds its parameters through a pointer that must be set; extensions hold theirs
        // by value.
        goal.Set("parameters", Parameters(*g.parameters));
        goals.push_back(std::move(goal));
    }
    o.Set("goals", goals);
    JsonArray extensions;
    for (const LevelExtensionInfo& e : d.extensions) {
        JsonObject ext;
        ext.Set("type", NameOf(e.prototype.get()));
        ext.Set("levelParameters", Parameters(e.levelParameters));
        JsonArray cells;
        for (const SlotExtension& s : e.slotParameters) {
            JsonObject cell;
            cell.Set("coord", s.coord.ToString());
            cell.Set("parameters", Parameters(s.parameters));
            cells.push_back(std::move(cell));
        }
        ext.Set("slots", cells);
        extensions.push_back(std::move(ext));
    }
    o.Set("extensions", extensions);
    o.Set("slotCount", static_cast<int>(d.slots.size()));
    JsonArray slots;
    for (const SlotSettings& s : d.slots) {
        JsonObject slot;
        slot.Set("position", s.position.ToString());
        slot.Set("content", Contents(s.content));
        slots.push_back(std::move(slot));
    }
    o.Set("slots", slots);
    JsonArray bigObjects;
    for (const BigObjectSettings& b : d.BigObjects()) {
        JsonObject big;
        big.Set("position", b.position.ToString());
        // A big object has a single content; the braces make it a one-element list, so it prints
        // in the same array shape as a slot's.
        big.Set("content", Contents({b.content}));
        bigObjects.push_back(std::move(big));
    }
    o.Set("bigObjects", bigObjects);
    return o;
}

}  // namespace cascade
