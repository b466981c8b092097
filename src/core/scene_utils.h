// Helpers over scene nodes shared by the game code.
#pragma once

#include <vector>

#include "platform/scene/node.h"

namespace cascade::Utils {

// Puts a node at its parent's origin: no offset, no rotation, unit scale.
inline void Reset(Node& node) {
    node.SetLocalPosition(Vector3::zero());
    node.SetLocalRotation(0.0f);
    node.SetLocalScale(Vector3::one());
}

// Destroys every child (at the end of the frame, inside a scene).
void DestroyChilds(Node& node);

// The children in child order; with `all`, each child is followed at once by its own subtree
// (depth first, parent before children).
std::vector<Node*> AllChild(const Node& node, bool all);
// The node itself first, then the same sequence as AllChild.
std::vector<Node*> AndAllChild(Node& node, bool all);

}  // namespace cascade::Utils
