// Reads content files (XML) into the registry's prototypes. The format is described in
// docs/content-format.md.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/scene/node.h"

namespace cascade {

class Content;

// The list of content files, in load order, from the text of content/index.xml.
std::vector<std::string> ReadContentIndex(std::string_view text, std::string_view file);

class PrototypeReader {
public:
    explicit PrototypeReader(Content& content);

    // Adds every prototype of the file to the registry; throws ContentError naming the file, the
    // line and what is wrong. On error nothing of the file is added.
    void Read(std::string_view text, std::string_view file);

private:
    struct PendingFields {
        Part* part;
        pugi::xml_node element;
    };

    void FillPrototype(Node& root, pugi::xml_node element);
    void ReadNodeAttributes(Node& node, pugi::xml_node element);
    void ReadNodeBody(Node& node, pugi::xml_node element, std::vector<PendingFields>& pending);
    void ReadFields(Node& root, const PendingFields& pending);
    Node* Resolve(Node& root, std::string_view reference) const;
    [[noreturn]] void Fail(pugi::xml_node at, const std::string& what) const;

    Content& content_;
    std::string_view text_;
    std::string file_;
    std::string prototypeName_;
    std::map<std::string, Node*, std::less<>> known_;  // every prototype readable so far, by name
    std::map<std::string, bool, std::less<>> filled_;  // prototypes of this file already read
};

}  // namespace cascade
