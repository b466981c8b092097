/*
 * Converts level values to and from their text, reads attributes with errors that name them, and
 * builds parameter records on top of both. The number parsers accept the whole text or throw
 * LevelFormatError, and the Required readers add the check that the attribute exists. Parse loads
 * a document and limits its nesting before the recursive readers walk it. Parameter lists keep
 * their order and are searched by name from the front, so the first match wins.
 */
#include "level/level_parameter.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "core/xml_depth.h"

#include "core/number_text.h"
#include "platform/float_chars.h"

namespace cascade {

namespace LevelXml {

namespace {

// The blanks the invariant number parsers skip around a number.
constexpr std::string_view kBlanks = " \t\n\v\f\r";

// The result is a view into the caller's text and lives no longer than it. For "  12 " first is 2
// and last is 3, giving "12"; a text of blanks alone gives an empty view, which the number parsers
// refuse.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Drops one leading "+"; from_chars takes "-" itself but refuses "+".
bool StripPlus(std::string_view& text) {
    // False means the text cannot be a number: a lone "+", or a second sign as in "+-5", which
    // from_chars would otherwise read as -5 once the plus is gone. An empty text returns true, so
    // callers check for that themselves.
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return !text.empty() && text.front() != '-' && text.front() != '+';
}

}  // namespace

int ParseInt(std::string_view text) {
    std::string_view body = Trim(text);
    int value = 0;
    bool ok = StripPlus(body) && !body.empty();
    if (ok) {
        // The end pointer must reach the end of the body, or "12abc" would pass as 12. A value too
        // large for int sets ec, so it is refused and not clamped.
        const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
        ok = ec == std::errc() && end == body.data() + body.size();
    }
    if (!ok) throw LevelFormatError(fmt::format("\"{}\" is not an integer", text));
    return value;
}

std::string FormatInt(int value) { return std::to_string(value); }

float ParseFloat(std::string_view text) {
    std::string_view body = Trim(text);
    float value = 0.0f;
    bool ok = StripPlus(body) && !body.empty();
    if (ok) {
        // The same whole-text rule as in ParseInt: "1.5x" is refused, not read as 1.5.
        const auto [end, ec] = FloatFromChars(body.data(), body.data() + body.size(), value);
        ok = ec == std::errc() && end == body.data() + body.size();
    }
    if (!ok) throw LevelFormatError(fmt::format("\"{}\" is not a number", text));
    return value;
}

std::string FormatFloat(float value) { return ToInvariantString(value); }

int2 ParseCell(std::string_view text) {
    // Other exceptions from int2::Parse become LevelFormatError, so callers meet one error type
    // for a bad cell. A LevelFormatError passes through unchanged.
    try {
        return int2::Parse(text);
    } catch (const LevelFormatError&) {
        throw;
    } catch (const std::exception& e) {
        throw LevelFormatError(e.what());
    }
}

std::string FormatCell(int2 cell) { return cell.ToString(); }

// Strict and without errors: "true", " 1" and an empty text all read as false.
bool ParseFlag(std::string_view text) { return text == "1"; }
const char* FormatFlag(bool value) { return value ? "1" : "0"; }

std::vector<ItemColor> ParseColorList(std::string_view text) {
    std::vector<ItemColor> colors;
    // An empty text means no colours. Without this return the loop would hand an empty piece to
    // ParseInt, which throws.
    if (text.empty()) return colors;
    std::size_t start = 0;
    while (true) {
        // For "1,3" the comma is at 1, the piece is "1" and start becomes 2; the next search finds
        // no comma, so the rest, "3", is the last piece. A trailing comma leaves an empty last
        // piece, so "1," throws.
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.size() - start : comma - start);
        colors.push_back(static_cast<ItemColor>(ParseInt(piece)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return colors;
}

std::string FormatColorList(const std::vector<ItemColor>& colors) {
    std::string out;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(static_cast<int>(colors[i]));
    }
    return out;
}

std::string Label(pugi::xml_node element) {
    // A document node has no name, so the general form would print empty brackets.
    if (element.type() == pugi::node_document) return "the document";
    return fmt::format("<{}>", element.name());
}

std::string ItemContext(int index, pugi::xml_node group) { return fmt::format("item {} of {}", index, Label(group)); }

std::optional<std::string> Attribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    // Missing and empty differ: a missing attribute gives no value, an empty one gives an empty
    // string, which RequiredAttribute accepts.
    if (!attribute) return std::nullopt;
    return std::string(attribute.value());
}

std::string RequiredAttribute(pugi::xml_node element, const char* name) {
    auto value = Attribute(element, name);
    if (!value) throw LevelFormatError(fmt::format("attribute \"{}\" of {} is missing", name, Label(element)));
    return *value;
}

int RequiredInt(pugi::xml_node element, const char* name) {
    // The attribute is fetched before it is parsed, so a missing one and a malformed one give
    // different messages.
    return ParseAttribute(element, name, RequiredAttribute(element, name), ParseInt);
}

int2 RequiredCell(pugi::xml_node element, const char* name) {
    return ParseAttribute(element, name, RequiredAttribute(element, name), ParseCell);
}

pugi::xml_node RequiredChild(pugi::xml_node element, const char* name) {
    const pugi::xml_node child = element.child(name);
    if (!child) throw LevelFormatError(fmt::format("element <{}> of {} is missing", name, Label(element)));
    return child;
}

namespace {
void AppendText(pugi::xml_node node, std::string& out) {
    // Collects text depth first, in document order and without separators: "x", a child element
    // holding "y", then "z" gives "xyz". Comments are skipped. The recursion goes as deep as the
    // elements do, which Parse limits for the documents it loads.
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
        else if (child.type() == pugi::node_element) AppendText(child, out);
    }
}
}  // namespace

std::string TextContent(pugi::xml_node element) {
    std::string out;
    AppendText(element, out);
    return out;
}

std::string ToText(const pugi::xml_document& document, bool declaration) {
    std::ostringstream out;
    unsigned flags = pugi::format_indent;
    // Saving adds an XML declaration by default when the document has none, so leaving it out
    // takes a flag.
    if (!declaration) flags |= pugi::format_no_declaration;
    document.save(out, "  ", flags, pugi::encoding_utf8);
    return out.str();
}

// Use the document only when this returns normally: the root and depth checks run after loading,
// so on their failure it already holds content.
void Parse(pugi::xml_document& document, std::string_view text, std::string_view what) {
    // load_buffer works on its own copy, so the text need not outlive the document. The offsets it
    // reports are turned into line numbers with the original text.
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result)
        throw LevelFormatError(
            fmt::format("{}: not well-formed XML ({} at line {}, offset {})", what, result.description(),
                        LineOfOffset(text, result.offset), result.offset));
    if (!document.document_element()) throw LevelFormatError(fmt::format("{}: no root element", what));
    // The readers walk elements recursively; no level file is nested anywhere near this deep.
    if (const pugi::xml_node deep = FirstTooDeep(document))
        throw LevelFormatError(fmt::format("{}: line {}: elements nested more than {} deep", what,
                                           LineOfOffset(text, deep.offset_debug()), maxXmlDepth));
}

}  // namespace LevelXml

int LevelParameter::Int() const {
    const double value = Float;
    // NaN would fail every comparison below and reach the cast, whose result is undefined for it.
    if (std::isnan(value)) return 0;
    double rounded = std::floor(value);
    // Halves go to the even neighbour: 2.5 has floor 2, which is even, and stays 2; 3.5 has floor
    // 3 and becomes 4; -2.5 has floor -3 and becomes -2. fmod gives -1 for -3, hence the test
    // against zero and not against 1. For an infinity the fraction is NaN, so nothing is added and
    // the range checks below saturate it.
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    // Out-of-range values saturate rather than overflow.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

void LevelParameter::Serialize(pugi::xml_node element) const {
    if (!name.empty()) element.append_attribute("name").set_value(name.c_str());
    element.append_attribute("value").set_value(LevelXml::FormatFloat(Float).c_str());
    // A coordinate of (0, 0) is written as no attribute, so in the file it looks the same as one
    // that was not set.
    if (Coordinate.x != 0 || Coordinate.y != 0)
        element.append_attribute("coord").set_value(LevelXml::FormatCell(Coordinate).c_str());
    element.append_attribute("color").set_value(LevelXml::FormatInt(static_cast<int>(itemColor)).c_str());
    if (!Text.empty()) element.append_child(pugi::node_pcdata).set_value(Text.c_str());
}

pugi::xml_node LevelParameter::Serialize(pugi::xml_node parent, const char* elementName) const {
    pugi::xml_node element = parent.append_child(elementName);
    Serialize(element);
    return element;
}

LevelParameter LevelParameter::Deserialize(pugi::xml_node element) {
    using namespace LevelXml;
    // A missing attribute keeps the value of a new parameter; one that is present but malformed
    // throws, naming the attribute.
    LevelParameter p;
    if (auto v = Attribute(element, "name")) p.name = *v;
    if (auto v = Attribute(element, "value")) p.Float = ParseAttribute(element, "value", *v, ParseFloat);
    if (auto v = Attribute(element, "coord")) p.Coordinate = ParseAttribute(element, "coord", *v, ParseCell);
    if (auto v = Attribute(element, "color"))
        p.itemColor = static_cast<ItemColor>(ParseAttribute(element, "color", *v, ParseInt));
    // Takes the text of nested elements too, not just the element's own.
    p.Text = TextContent(element);
    return p;
}

bool LevelParameter::operator==(const LevelParameter& other) const {
    // NaN is unequal to itself, so without the second test a parameter holding NaN would differ
    // from its own copy.
    const bool sameFloat = Float == other.Float || (std::isnan(Float) && std::isnan(other.Float));
    return name == other.name && sameFloat && itemColor == other.itemColor && Coordinate.x == other.Coordinate.x &&
           Coordinate.y == other.Coordinate.y && Text == other.Text;
}

// Asking for a missing name changes the list, and with it what is saved and compared; use
// FindParameter to look without adding.
LevelParameter& FindOrAddParameter(LevelParameterList& list, std::string_view name) {
    for (LevelParameter& p : list)
        if (p.name == name) return p;
    return list.emplace_back(std::string(name));
}

const LevelParameter* FindParameter(const LevelParameterList& list, std::string_view name) {
    for (const LevelParameter& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

bool ContainsParameter(const LevelParameterList& list, std::string_view name) {
    return FindParameter(list, name) != nullptr;
}

void SerializeParameters(pugi::xml_node parent, const LevelParameterList& list, const char* elementName) {
    for (const LevelParameter& p : list) p.Serialize(parent, elementName);
}

LevelParameterList DeserializeParameters(pugi::xml_node element, const char* elementName) {
    LevelParameterList list;
    int index = 0;
    // Visits and counts only children of the given name, so the number in an error is not the
    // position among all children: a first "level" element after three "slot" elements is item 1.
    for (pugi::xml_node child : element.children(elementName)) {
        ++index;
        list.push_back(LevelXml::WithContext(LevelXml::ItemContext(index, element),
                                             [&] { return LevelParameter::Deserialize(child); }));
    }
    return list;
}

}  // namespace cascade
