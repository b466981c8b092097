/*
 * Runs small scenes frame by frame and checks transforms, hook order, destruction, lookup, cloning
 * and the registry of part classes. HookRecorder parts write into one log shared by all tests,
 * while FieldCarrier supplies authored fields to copy and parse. Hooks depend on belonging to a
 * scene: a prototype built outside one logs nothing until Instantiate makes a live copy. Destroy
 * only marks its target, so tests run one more frame before they expect handles to read absent or
 * the closing hooks to appear.
 */
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include "test_parts.h"

namespace cascade {
namespace {

using test::FieldCarrier;
using test::HookLog;
using test::HookRecorder;

class SceneTest : public ::testing::Test {
protected:
    // The log is a static that outlives each scene, and a scene's teardown writes to it too, so
    // without this the exact comparisons would see entries of earlier tests.
    void SetUp() override { HookLog().clear(); }
    Scene scene;
    FixedClock clock;
};

TEST_F(SceneTest, WorldTransformComposesThroughParents) {
    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({2, 2, 1});
    Node* child = parent->AddChild("child");
    child->SetLocalPosition({1, 0, 0});

    // The local point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by
    // the parent's position to (10, 2). Another order of these steps would give a different point.
    const Vector3 world = child->position();
    EXPECT_NEAR(world.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child->rotation(), 90.0f);
    EXPECT_FLOAT_EQ(child->lossyScale().x, 2.0f);

    // The same path backwards: (10, 4) less the parent's position is (0, 4), turned back it is (4,
    // 0), and divided by the scale of 2 it is (2, 0).
    child->SetPosition({10, 4, 0});
    EXPECT_NEAR(child->localPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child->localPosition().y, 0.0f, 1e-5f);

    // Re-parenting with worldPositionStays keeps the world position.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->localPosition().x, 10.0f, 1e-5f);
    EXPECT_NEAR(child->localPosition().y, 4.0f, 1e-5f);
    // The detached child now counts as a root beside its former parent.
    EXPECT_EQ(scene.roots().size(), 2u);
}

TEST_F(SceneTest, HooksRunInLifecycleOrder) {
    Node* node = scene.CreateNode("n");
    auto* part = node->AddPart<HookRecorder>();
    // Both hooks run inside AddPart, while Start is held back until the first frame.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"part:OnCreate", "part:OnEnable"}));

    scene.Frame(clock.NextFrameDelta());
    EXPECT_EQ(HookLog().back(), "part:Start");
    // The frame that runs Start also gives the part its first Update and LateUpdate.
    EXPECT_EQ(part->updates, 1);
    EXPECT_EQ(part->lateUpdates, 1);

    node->SetActive(false);
    EXPECT_EQ(HookLog().back(), "part:OnDisable");
    scene.Frame(clock.NextFrameDelta());
    EXPECT_EQ(part->updates, 1) << "an inactive node's parts are not updated";

    node->SetActive(true);
    EXPECT_EQ(HookLog().back(), "part:OnEnable");
    scene.Frame(clock.NextFrameDelta());
    EXPECT_EQ(part->updates, 2);
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "part:Start"), 1) << "Start runs once";

    node->Destroy();
    EXPECT_EQ(HookLog().back(), "part:OnEnable") << "destruction waits for the end of the frame";
    // The part is gone once the coming frame ends, so its own counter could not be read
    // afterwards; the static total survives it.
    const int updatesBefore = HookRecorder::allUpdates;
    scene.Frame(clock.NextFrameDelta());
    EXPECT_EQ(HookRecorder::allUpdates, updatesBefore) << "a part being destroyed gets no more updates";
    const std::vector<std::string> tail(HookLog().end() - 2, HookLog().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"part:OnDisable", "part:OnDestroy"}));
}

TEST_F(SceneTest, DisabledPartIsNotUpdatedButItsNodeIs) {
    Node* node = scene.CreateNode("n");
    auto* a = node->AddPart<HookRecorder>();
    auto* b = node->AddPart<HookRecorder>();
    // This switches off one part only; its sibling on the same node still gets its update.
    b->SetEnabled(false);
    scene.Frame(clock.NextFrameDelta());
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 0);
}

TEST_F(SceneTest, HandlesReadAbsentOnlyAfterTheFrameEnds) {
    Node* node = scene.CreateNode("n");
    Node* child = node->AddChild("c");
    Handle<Node> nodeHandle(node);
    Handle<Node> childHandle(child);
    Handle<HookRecorder> partHandle(child->AddPart<HookRecorder>());
    // A handle converted to the base class must turn absent together with the handle it came from.
    Handle<Part> asBase = partHandle;

    scene.Destroy(node);
    // Until the frame ends the node can still be reached, and only isBeingDestroyed tells that it
    // is on its way out.
    EXPECT_TRUE(nodeHandle);
    EXPECT_TRUE(nodeHandle->isBeingDestroyed());
    scene.Frame(clock.NextFrameDelta());
    EXPECT_FALSE(nodeHandle);
    // Only the parent was passed to Destroy; its child and the child's part go with it.
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(partHandle);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(SceneTest, DestroyingOnePartKeepsTheNode) {
    Node* node = scene.CreateNode("n");
    Handle<HookRecorder> a(node->AddPart<HookRecorder>());
    Handle<HookRecorder> b(node->AddPart<HookRecorder>());
    scene.Destroy(a.get());
    scene.Frame(clock.NextFrameDelta());
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(node->parts().size(), 1u);
    // The frame that removes one part still updates the other.
    EXPECT_EQ(b->updates, 1);
}

TEST_F(SceneTest, FindsPartsByClassOnNodeAndSubtree) {
    Node* root = scene.CreateNode("root");
    Node* a = root->AddChild("a");
    Node* b = a->AddChild("b");
    Node* hidden = root->AddChild("hidden");
    root->AddPart<FieldCarrier>();
    auto* inA = a->AddPart<HookRecorder>();
    auto* inB = b->AddPart<HookRecorder>();
    auto* inHidden = hidden->AddPart<HookRecorder>();
    hidden->SetActive(false);

    // GetPart looks at this node alone, and the recorders sit further down.
    EXPECT_EQ(root->GetPart<HookRecorder>(), nullptr);
    EXPECT_NE(root->GetPart<Part>(), nullptr) << "a query by base class finds derived parts";
    EXPECT_EQ(root->GetPartInChildren<HookRecorder>(), inA);
    EXPECT_EQ(root->GetPartsInChildren<HookRecorder>(), (std::vector<HookRecorder*>{inA, inB}));
    // Passing true includes inactive nodes. The order shows a depth-first walk: b, a grandchild,
    // comes before hidden, a direct child of the root.
    EXPECT_EQ(root->GetPartsInChildren<HookRecorder>(true), (std::vector<HookRecorder*>{inA, inB, inHidden}));
    EXPECT_EQ(b->GetPartInParent<FieldCarrier>(), root->GetPart<FieldCarrier>());
    EXPECT_EQ(scene.Find("root/a/b"), b);
    // A scene path begins with the root's name, whereas a path given to a node starts at its
    // children.
    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(root->Find("a/x"), nullptr);
}

TEST_F(SceneTest, CloneCopiesAuthoredFieldsAndRemapsInnerReferences) {
    // A prototype outside the scene: no hooks run on it.
    Node prototype("proto");
    Node* inner = prototype.AddChild("inner");
    auto* recorder = inner->AddPart<HookRecorder>();
    recorder->label = "copied";
    auto* carrier = prototype.AddPart<FieldCarrier>();
    carrier->count = 7;
    carrier->speed = 2.5f;
    carrier->flag = true;
    carrier->title = "chip";
    carrier->offset = {1, 2, 3};
    carrier->numbers = {4, 5};
    carrier->target = inner;
    carrier->recorder = recorder;
    // This field is not registered, so the copy is expected to keep its default of 0 instead of
    // 99.
    carrier->runtimeOnly = 99;
    carrier->links = {{"in", Handle<Node>(inner)}};
    Node outside("outside");
    EXPECT_TRUE(HookLog().empty());

    Node* copy = scene.Instantiate(prototype);
    auto* c = copy->GetPart<FieldCarrier>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 7);
    EXPECT_FLOAT_EQ(c->speed, 2.5f);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->title, "chip");
    EXPECT_EQ(c->offset, (Vector3{1, 2, 3}));
    EXPECT_EQ(c->numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(c->runtimeOnly, 0);
    // Copying the handle unchanged would leave it pointing at the prototype's inner node, so it
    // has to be redirected to the matching node of the copy.
    EXPECT_EQ(c->target.get(), copy->Find("inner")) << "a reference inside the tree follows the copy";
    EXPECT_EQ(c->recorder.get(), copy->Find("inner")->GetPart<HookRecorder>());
    EXPECT_EQ(c->recorder->label, "copied");
    ASSERT_EQ(c->links.size(), 1u);
    EXPECT_EQ(c->links[0].label, "in");
    EXPECT_EQ(c->links[0].target.get(), copy->Find("inner")) << "references inside records follow the copy too";
    // The "copied" prefix shows that fields are filled in before OnCreate runs; otherwise the
    // entries would carry the default label "part".
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"copied:OnCreate", "copied:OnEnable"}));

    // A reference to something outside the copied tree is kept as it is.
    carrier->target = &outside;
    Node* second = scene.Instantiate(prototype);
    EXPECT_EQ(second->GetPart<FieldCarrier>()->target.get(), &outside);
}

TEST_F(SceneTest, InactivePrototypeCopiesStayInactiveAndSilent) {
    Node prototype("proto");
    prototype.AddPart<HookRecorder>()->label = "p";
    prototype.SetActive(false);
    Node* copy = scene.Instantiate(prototype);
    EXPECT_FALSE(copy->activeSelf());
    // An inactive copy still gets OnCreate; OnEnable waits until the node is switched on.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"p:OnCreate"}));
    copy->SetActive(true);
    EXPECT_EQ(HookLog().back(), "p:OnEnable");
}

TEST_F(SceneTest, PartClassRegistryKnowsNamesBasesAndFields) {
    // Lookup by text works because test_parts.cpp registers the class under this name.
    const PartClass* cls = PartClass::Find("FieldCarrier");
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->IsA(Part::StaticClass()));
    // Both classes derive directly from Part, so neither is a kind of the other.
    EXPECT_FALSE(cls->IsA(HookRecorder::StaticClass()));
    EXPECT_TRUE(Part::StaticClass().isAbstract());
    ASSERT_NE(cls->FindField("speed"), nullptr);
    EXPECT_EQ(cls->FindField("runtimeOnly"), nullptr);

    Node* node = scene.CreateNode("n");
    Part* made = node->AddPart(*cls);
    EXPECT_NE(dynamic_cast<FieldCarrier*>(made), nullptr);
}

TEST_F(SceneTest, FieldsReadFromAuthoredText) {
    const PartClass& cls = FieldCarrier::StaticClass();
    // Fields can be read into a part that belongs to no node or scene.
    FieldCarrier part;
    ReadContext context;
    FieldSource text;
    text.text = "12";
    cls.FindField("count")->read(part, text, context);
    text.text = "0.25";
    cls.FindField("speed")->read(part, text, context);
    text.text = "1,2,3";
    cls.FindField("offset")->read(part, text, context);
    EXPECT_EQ(part.count, 12);
    EXPECT_FLOAT_EQ(part.speed, 0.25f);
    EXPECT_EQ(part.offset, (Vector3{1, 2, 3}));

    text.text = "twelve";
    // Text that is not a number must raise an error instead of quietly storing some value.
    EXPECT_THROW(cls.FindField("count")->read(part, text, context), FieldError);
}

TEST_F(SceneTest, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Thrower : HookRecorder {
        void Update() override { throw std::runtime_error("broken"); }
    };
    Node* node = scene.CreateNode("n");
    node->AddPart<Thrower>();
    // Added after the throwing part, so its update shows that the exception did not cut the frame
    // short.
    auto* after = node->AddPart<HookRecorder>();
    scene.Frame(clock.NextFrameDelta());
    EXPECT_EQ(after->updates, 1);
}

TEST_F(SceneTest, SceneTeardownEndsEveryPart) {
    {
        Scene local;
        local.CreateNode("n")->AddPart<HookRecorder>()->label = "t";
        // Drops the creation hooks, which were logged under the default label before "t" was
        // assigned. No frame runs here, so Start never appears.
        HookLog().clear();
    }
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"t:OnDisable", "t:OnDestroy"}));
}

}  // namespace
}  // namespace cascade
