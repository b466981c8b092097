/*
 * Checks the scene-tree helpers: collecting descendants, resetting a local transform and removing
 * children. The walks are compared as lists of names, so one comparison covers both which nodes
 * were found and their order. Removal is deferred, so that test needs a live Scene and has to run
 * a frame before the children are gone.
 */
#include "core/scene_utils.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

namespace cascade {
namespace {

std::vector<std::string> Names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* n : nodes) out.push_back(n->name());
    return out;
}

TEST(SceneUtils, ChildWalksAreDepthFirstParentBeforeChildren) {
    Node root("r");
    Node* a = root.AddChild("a");
    a->AddChild("a1");
    a->AddChild("a2");
    root.AddChild("b");
    // Without the recursive flag the walk stops at direct children, so a1 and a2 are missing.
    EXPECT_EQ(Names(Utils::AllChild(root, false)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Names(Utils::AllChild(root, true)), (std::vector<std::string>{"a", "a1", "a2", "b"}));
    EXPECT_EQ(Names(Utils::AndAllChild(root, true)), (std::vector<std::string>{"r", "a", "a1", "a2", "b"}));
}

TEST(SceneUtils, ResetAndDestroyChilds) {
    Scene scene;
    FixedClock clock;
    Node* root = scene.CreateNode("r");
    root->AddChild("a");
    root->AddChild("b");
    Node* moved = root->AddChild("c");
    moved->SetLocalPosition({3, 4, 5});
    moved->SetLocalRotation(30);
    moved->SetLocalScale({2, 2, 2});
    Utils::Reset(*moved);
    EXPECT_EQ(moved->localPosition(), Vector3::zero());
    EXPECT_EQ(moved->localRotation(), 0.0f);
    EXPECT_EQ(moved->localScale(), Vector3::one());

    // The children stay attached until Frame runs, so a caller that counts or walks them in the
    // same frame still meets them.
    Utils::DestroyChilds(*root);
    EXPECT_EQ(root->childCount(), 3u) << "destruction waits for the end of the frame";
    scene.Frame(clock.NextFrameDelta());
    EXPECT_EQ(root->childCount(), 0u);
}

}  // namespace
}  // namespace cascade
