/*
 * Tests two parts that act on their nodes: one keeps an index from tag text to nodes, the other
 * removes its node when a required symbol is absent. Both run in a real Scene, and a frame is run
 * before looking at what has been destroyed.
 */
#include "core/object_tag.h"

#include <gtest/gtest.h>

#include "core/content.h"
#include "platform/scene/scene.h"

namespace cascade {
namespace {

TEST(ObjectTag, IndexesTaggedNodesAndForgetsDestroyedOnes) {
    Scene scene;
    Node* counter = scene.CreateNode("Moves");
    counter->AddPart<ObjectTag>()->tag = "MovesCounter";  // indexed under its tag at creation: ""
    Node* hidden = scene.CreateNode("Hidden");
    hidden->SetActive(false);
    auto* late = hidden->AddPart<ObjectTag>();
    late->tag = "BottomDeep";
    // Parts made by code get their tag after creation; Initialize indexes what is not indexed yet.
    counter->GetPart<ObjectTag>()->Remove();
    // Remove takes the part out of the index but leaves it on its node, so Initialize can find it
    // again and file it under the tag it has now.
    late->Remove();
    ObjectTag::Initialize(scene);
    EXPECT_EQ(ObjectTag::GetFirst("MovesCounter"), counter);
    EXPECT_EQ(ObjectTag::GetFirst("BottomDeep"), hidden) << "inactive nodes are indexed too";
    EXPECT_EQ(ObjectTag::GetFirst("Unknown"), nullptr);

    std::vector<Node*> list = ObjectTag::Get("Unknown");
    EXPECT_TRUE(list.empty());
    list.push_back(counter);
    EXPECT_TRUE(ObjectTag::Get("Unknown").empty()) << "the caller's copy does not touch the index";

    counter->Destroy();
    scene.Frame(1.0f / 60);
    EXPECT_EQ(ObjectTag::GetFirst("MovesCounter"), nullptr);
}

TEST(SDSMask, RemovesItsNodeWhenAModuleIsMissing) {
    Scene scene;
    Content* content = scene.CreateNode("Content")->AddPart<Content>();
    // ONLINE alone is defined, so the first prototype meets its requirement and the second lacks
    // ADMOB.
    content->SDSymbols = {"ONLINE"};
    content->LoadFile(R"x(<content>
      <prototype name="Online"><part class="SDSMask"><requirements><item>ONLINE</item></requirements></part></prototype>
      <prototype name="Ads"><part class="SDSMask"><requirements><item>ONLINE</item><item>ADMOB</item></requirements></part></prototype>
    </content>)x", "mask.xml");
    content->Initialize();
    // Handles turn false once their node is gone, where a plain pointer would dangle after the
    // frame.
    Handle<Node> online(Content::GetItem("Online"));
    Handle<Node> ads(Content::GetItem("Ads"));
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(online);
    EXPECT_FALSE(ads);
}

}  // namespace
}  // namespace cascade
