// LevelParameter: a named value of a level design that holds a number, a colour, a cell and a text at
// once. Also the error type and the text forms shared by every level record.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "content/item_color.h"
#include "core/int2.h"

namespace cascade {

// A level file (or level list) that cannot be read: names what is wrong and where.
class LevelFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text forms of level files. Parsers throw LevelFormatError with a message about the text alone;
// the attribute readers add which attribute of which element it was.
namespace LevelXml {

// Culture-invariant integer: surrounding blanks and one leading sign allowed.
int ParseInt(std::string_view text);
std::string FormatInt(int value);
// Culture-invariant float: surrounding blanks, a sign, a fraction and an exponent allowed.
float ParseFloat(std::string_view text);
// The shortest text that reads back to the same float, as .NET writes it: 1, 0.5, 2.25, 1E+07.
std::string FormatFloat(float value);
// The int2 text form "(x, y)"; a bad text fails with the message of int2::Parse.
int2 ParseCell(std::string_view text);
std::string FormatCell(int2 cell);
// Flags of level files: true exactly for "1"; written as "1" / "0".
bool ParseFlag(std::string_view text);
const char* FormatFlag(bool value);
// Colour values joined by ","; an empty text is an empty list.
std::vector<ItemColor> ParseColorList(std::string_view text);
std::string FormatColorList(const std::vector<ItemColor>& colors);

// "<name>" of an element ("the document" for the document node), for messages.
std::string Label(pugi::xml_node element);
// "item 3 of <slots>" (items counted from 1), the context of an error inside a list.
std::string ItemContext(int index, pugi::xml_node group);
std::optional<std::string> Attribute(pugi::xml_node element, const char* name);
// Fails with `attribute "NAME" of <ELEMENT> is missing`.
std::string RequiredAttribute(pugi::xml_node element, const char* name);
int RequiredInt(pugi::xml_node element, const char* name);
int2 RequiredCell(pugi::xml_node element, const char* name);
// Fails with `element <NAME> of <ELEMENT> is missing`.
pugi::xml_node RequiredChild(pugi::xml_node element, const char* name);
// The whole text content of an element (every text below it, in document order).
std::string TextContent(pugi::xml_node element);

// Runs `read` and prefixes the message of a LevelFormatError it throws with `context` + ": ".
template <typename F>
auto WithContext(std::string_view context, F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const LevelFormatError& e) {
        throw LevelFormatError(std::string(context) + ": " + e.what());
    }
}

// Parses an attribute's text, naming the attribute and element when the text is bad.
template <typename F>
auto ParseAttribute(pugi::xml_node element, const char* name, std::string_view text, F&& parse)
    -> decltype(parse(text)) {
    return WithContext("attribute \"" + std::string(name) + "\" of " + Label(element), [&] { return parse(text); });
}

// The text of an indented element tree (two blanks a level), optionally with an XML declaration.
std::string ToText(const pugi::xml_document& document, bool declaration = false);
// Parses a whole document; `what` names the text in the message of a parse error.
void Parse(pugi::xml_document& document, std::string_view text, std::string_view what);

}  // namespace LevelXml

struct LevelParameter {
    std::string name;
    float Float = 0.0f;
    ItemColor itemColor = ItemColor::Unknown;  // attribute "color"
    int2 Coordinate{0, 0};
    std::string Text;

    LevelParameter() = default;
    explicit LevelParameter(std::string parameterName) : name(std::move(parameterName)) {}

    // Float rounded to the nearest integer, a halfway value to the even neighbour.
    int Int() const;
    void SetInt(int value) { Float = static_cast<float>(value); }
    // True exactly when Float is 1.
    bool Bool() const { return Float == 1.0f; }
    void SetBool(bool value) { Float = value ? 1.0f : 0.0f; }

    // Writes the attributes (and text) into `element`.
    void Serialize(pugi::xml_node element) const;
    // Appends a child `elementName` to `parent` and writes into it.
    pugi::xml_node Serialize(pugi::xml_node parent, const char* elementName) const;
    static LevelParameter Deserialize(pugi::xml_node element);
    LevelParameter Clone() const { return *this; }

    bool operator==(const LevelParameter& other) const;
};

using LevelParameterList = std::vector<LevelParameter>;

// The name indexer of the records: the parameter of that name, appended empty when missing. The
// reference stays valid until the list next grows.
LevelParameter& FindOrAddParameter(LevelParameterList& list, std::string_view name);
const LevelParameter* FindParameter(const LevelParameterList& list, std::string_view name);
bool ContainsParameter(const LevelParameterList& list, std::string_view name);
// One child `elementName` per parameter, in order.
void SerializeParameters(pugi::xml_node parent, const LevelParameterList& list, const char* elementName);
// Every child named `elementName`, in document order; errors name the item.
LevelParameterList DeserializeParameters(pugi::xml_node element, const char* elementName);

}  // namespace cascade
