/*
 * Builds prototype nodes from XML and hands them to the registry in stages. Read first creates an
 * empty node for every name in the file, then fills them in file order, and passes them to the
 * registry only when all have succeeded. Filling one prototype copies its base, builds the tree of
 * nodes and parts, and reads part fields last, so that references can find nodes written further
 * down. Errors in the content leave as ContentError with file and line.
 */
#include "core/prototype_reader.h"

#include <algorithm>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "core/content.h"
#include "core/xml_depth.h"
#include "platform/scene/field_traits.h"

namespace cascade {
namespace {

int LineOf(std::string_view text, std::ptrdiff_t offset) { return LineOfOffset(text, offset); }

// The returned document owns the memory behind each xml_node handle, so callers must keep it alive
// while they use its elements.
pugi::xml_document Parse(std::string_view text, std::string_view file) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result)
        throw ContentError(fmt::format("{}:{}: not valid XML: {}", file, LineOf(text, result.offset), result.description()));
    // Nodes are read recursively; no content file is nested anywhere near this deep.
    if (const pugi::xml_node deep = FirstTooDeep(doc))
        throw ContentError(fmt::format("{}:{}: elements nested more than {} deep", file,
                                       LineOf(text, deep.offset_debug()), maxXmlDepth));
    return doc;
}

}  // namespace

std::vector<std::string> ReadContentIndex(std::string_view text, std::string_view file) {
    const pugi::xml_document doc = Parse(text, file);
    const pugi::xml_node root = doc.document_element();
    std::vector<std::string> files;
    for (pugi::xml_node f : root.children("file")) {
        const std::string name = f.text().get();
        // An empty name stops the whole index, and the order of the elements is kept in the
        // result.
        if (name.empty()) throw ContentError(fmt::format("{}: a <file> element is empty", file));
        files.push_back(name);
    }
    return files;
}

PrototypeReader::PrototypeReader(Content& content) : content_(content) {
    for (const Content::Item& item : content_.cItems)
        if (item.item) {
            // Prototypes already in the registry count as known and filled, so a new file can both
            // refer to them and extend them.
            known_.emplace(item.item->name(), item.item.get());
            filled_[item.item->name()] = true;
        }
}

void PrototypeReader::Fail(pugi::xml_node at, const std::string& what) const {
    const int line = at ? LineOf(text_, at.offset_debug()) : 0;
    const std::string where = prototypeName_.empty() ? "" : fmt::format("prototype \"{}\": ", prototypeName_);
    throw ContentError(fmt::format("{}:{}: {}{}", file_, line, where, what));
}

void PrototypeReader::Read(std::string_view text, std::string_view file) {
    // Only a view is kept, for Fail to count lines in, so the caller's text must outlive the call.
    text_ = text;
    file_ = std::string(file);
    // A previous Read that threw leaves its prototype name behind, which would otherwise prefix
    // this file's errors.
    prototypeName_.clear();
    const pugi::xml_document doc = Parse(text, file);
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "content") Fail(root, "the root element must be <content>");

    // First every name, so prototypes may refer to ones defined later in the file.
    std::vector<std::pair<pugi::xml_node, std::unique_ptr<Node>>> prototypes;
    std::vector<Content::TreeFolder> folders;
    for (pugi::xml_node element : root.children()) {
        if (element.type() != pugi::node_element) continue;
        const std::string_view tag = element.name();
        if (tag == "folder") {
            folders.push_back({element.attribute("path").value(), element.attribute("name").value()});
            continue;
        }
        if (tag != "prototype") Fail(element, fmt::format("unknown element <{}>", tag));
        const std::string name = element.attribute("name").value();
        if (name.empty()) Fail(element, "a prototype needs a name");
        if (known_.count(name)) {
            // The current file is the default answer, because names from this file are not in the
            // registry yet; a match there replaces it.
            std::string first = file_;
            for (const Content::Item& item : content_.cItems)
                if (item.item && item.item->name() == name) first = item.file;
            Fail(element, fmt::format("Duplicate prototype name \"{}\" (already defined in {})", name, first));
        }
        auto node = std::make_unique<Node>(name);
        // The node lives on the heap, so this raw pointer stays valid when the vector grows and
        // the unique_ptr moves.
        known_.emplace(name, node.get());
        prototypes.emplace_back(element, std::move(node));
    }

    for (auto& [element, node] : prototypes) {
        prototypeName_ = node->name();
        FillPrototype(*node, element);
        // Marked only after filling, which is what lets FillPrototype refuse a base that is still
        // empty.
        filled_[node->name()] = true;
    }
    prototypeName_.clear();

    // Folders and prototypes reach the registry only from here on, so a Fail above leaves it
    // unchanged.
    for (auto& folder : folders) content_.categories.push_back(std::move(folder));
    for (auto& [element, node] : prototypes)
        content_.AddPrototype(std::move(node), element.attribute("path").value(), file_);
}

void PrototypeReader::FillPrototype(Node& root, pugi::xml_node element) {
    if (const pugi::xml_attribute extends = element.attribute("extends")) {
        const std::string baseName = extends.value();
        const auto it = known_.find(baseName);
        if (it == known_.end()) Fail(element, fmt::format("extends unknown prototype \"{}\"", baseName));
        // All names of the file are known by now, so being known is not enough: a base further
        // down is still an empty node and copying it would inherit nothing. If B extends A, A must
        // come first in the file or already be in the registry.
        if (!filled_.count(baseName) || it->second == &root)
            Fail(element, fmt::format("extends \"{}\", which must be defined before it", baseName));
        root.CopyFrom(*it->second);
    }
    // The order matters: the copied base comes first so the element's own attributes override it,
    // and fields wait until the whole tree exists.
    ReadNodeAttributes(root, element);
    std::vector<PendingFields> pending;
    ReadNodeBody(root, element, pending);
    for (const PendingFields& p : pending) ReadFields(root, p);
}

void PrototypeReader::ReadNodeAttributes(Node& node, pugi::xml_node element) {
    try {
        // Only attributes that are present are applied, so a node inherited from a base keeps its
        // other values. Parse errors carry no position and are turned into a Fail at this element.
        if (auto a = element.attribute("active")) node.SetActive(TextCodec<bool>::Parse(a.value()));
        if (auto a = element.attribute("position")) node.SetLocalPosition(TextCodec<Vector3>::Parse(a.value()));
        if (auto a = element.attribute("rotation")) node.SetLocalRotation(TextCodec<float>::Parse(a.value()));
        if (auto a = element.attribute("scale")) node.SetLocalScale(TextCodec<Vector3>::Parse(a.value()));
    } catch (const FieldError& e) {
        Fail(element, fmt::format("node \"{}\": {}", node.name(), e.what()));
    }
}

void PrototypeReader::ReadNodeBody(Node& node, pugi::xml_node element, std::vector<PendingFields>& pending) {
    // Both sets hold what this element has already used or made. With one inherited part of a
    // class, the first <part> of that class refines it and a second one adds a new part, instead
    // of both writing to the same one.
    std::set<const Part*> claimedParts;
    std::set<const Node*> createdChildren;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view tag = child.name();
        if (tag == "part") {
            const std::string className = child.attribute("class").value();
            const PartClass* cls = PartClass::Find(className);
            if (!cls) Fail(child, fmt::format("unknown part class \"{}\"", className));
            if (cls->isAbstract()) Fail(child, fmt::format("part class \"{}\" is abstract", className));
            // A part of the same class inherited from the base is refined, not added again.
            Part* part = nullptr;
            for (const auto& existing : node.parts()) {
                if (&existing->Class() == cls && !claimedParts.count(existing.get())) {
                    part = existing.get();
                    break;
                }
            }
            if (!part) part = node.AddPart(*cls);
            claimedParts.insert(part);
            // Fields are not read yet, because a reference in them may name a node that comes
            // later in the document.
            pending.push_back({part, child});
        } else if (tag == "node") {
            const std::string name = child.attribute("name").value();
            if (name.empty()) Fail(child, "a node needs a name");
            Node* target = nullptr;
            for (const auto& existing : node.children())
                if (existing->name() == name && !createdChildren.count(existing.get())) target = existing.get();
            if (!target) {
                target = node.AddChild(name);
                createdChildren.insert(target);
            }
            ReadNodeAttributes(*target, child);
            // Descendants add to the same pending list, so one pass in FillPrototype reads the
            // fields of the whole tree.
            ReadNodeBody(*target, child, pending);
        } else {
            Fail(child, fmt::format("unknown element <{}> (expected <part> or <node>)", tag));
        }
    }
}

void PrototypeReader::ReadFields(Node& root, const PendingFields& pending) {
    const PartClass& cls = pending.part->Class();
    ReadContext context;
    // References are resolved against the prototype's root, not the node that holds the part, so
    // "#name" means the same wherever it is written.
    context.resolve = [this, &root](std::string_view reference) { return Resolve(root, reference); };
    auto readOne = [&](std::string_view fieldName, const FieldSource& source, pugi::xml_node at) {
        const FieldInfo* field = cls.FindField(fieldName);
        if (!field) Fail(at, fmt::format("part {} has no field \"{}\"", cls.name(), fieldName));
        try {
            field->read(*pending.part, source, context);
        } catch (const FieldError& e) {
            Fail(at, fmt::format("part {}, field \"{}\": {}", cls.name(), fieldName, e.what()));
        }
    };
    // Attributes are read before child elements, so a field given in both forms is read from the
    // element last. "class" chose the part type and is not a field.
    for (pugi::xml_attribute attribute : pending.element.attributes()) {
        const std::string_view name = attribute.name();
        if (name == "class") continue;
        FieldSource source;
        source.text = attribute.value();
        readOne(name, source, pending.element);
    }
    for (pugi::xml_node child : pending.element.children()) {
        if (child.type() != pugi::node_element) continue;
        FieldSource source;
        source.element = child;
        readOne(child.name(), source, child);
    }
}

Node* PrototypeReader::Resolve(Node& root, std::string_view reference) const {
    if (!reference.empty() && reference.front() == '#') {
        reference.remove_prefix(1);
        // "#" alone is the root itself and "#name" is searched for under it. A text without "#"
        // names a prototype, which may be one of this file that is not filled yet. A name that is
        // not known gives null.
        return reference.empty() ? &root : root.Find(reference);
    }
    const auto it = known_.find(reference);
    return it == known_.end() ? nullptr : it->second;
}

}  // namespace cascade
