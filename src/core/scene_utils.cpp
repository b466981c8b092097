#include "core/scene_utils.h"

namespace cascade::Utils {
namespace {

void Collect(const Node& node, bool all, std::vector<Node*>& out) {
    for (const auto& child : node.children()) {
        out.push_back(child.get());
        if (all) Collect(*child, all, out);
    }
}

}  // namespace

void DestroyChilds(Node& node) {
    // Snapshot first: outside a scene destruction is immediate and changes the child list.
    std::vector<Node*> children;
    for (const auto& child : node.children()) children.push_back(child.get());
    for (Node* child : children) child->Destroy();
}

std::vector<Node*> AllChild(const Node& node, bool all) {
    std::vector<Node*> out;
    Collect(node, all, out);
    return out;
}

std::vector<Node*> AndAllChild(Node& node, bool all) {
    std::vector<Node*> out{&node};
    Collect(node, all, out);
    return out;
}

}  // namespace cascade::Utils
