// Faults of object lifetime: nothing the engine frees is read afterwards (run under the asan preset
// these fail loudly if it is).
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/singleton_assistant.h"
#include "platform/log.h"
#include "platform/scene/part_class.h"
#include "platform/scene/scene.h"

namespace cascade {
namespace {

// A routine whose local guard reads its part when the frame is freed.
class GuardedWorker : public Part {
    CASCADE_PART(GuardedWorker)
public:
    int value = 7;
    int* seen = nullptr;

    // Reads the part's memory from a destructor, so freeing the part before the routine's frame
    // would be a use after free. `seen` must be set before the frame is destroyed.
    struct Guard {
        GuardedWorker* owner;
        ~Guard() { *owner->seen = owner->value; }
    };
    Routine Work() {
        Guard guard{this};
        // The loop never finishes by itself, so the guard is destroyed only when someone frees the
        // suspended frame.
        for (;;) co_yield NextFrame{};
    }
};

// Both hooks throw, and the counter goes up before the throw so that failed calls are counted too.
class ThrowingEnable : public Part {
    CASCADE_PART(ThrowingEnable)
public:
    int enables = 0;

protected:
    void OnEnable() override {
        ++enables;
        throw std::runtime_error("broken enable");
    }
    void OnDisable() override { throw std::runtime_error("broken disable"); }
};

class TestManager : public SingletonAssistant<TestManager> {
    CASCADE_PART(TestManager)
};

}  // namespace

CASCADE_REGISTER_PART(GuardedWorker, Part, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(ThrowingEnable, Part, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(TestManager, Part, CASCADE_NO_FIELDS)

namespace {

TEST(Lifetime, MovingANodeToAnotherSceneIsRefusedAndLeavesItWhereItWas) {
    Scene first("first");
    Node* node = first.CreateNode("mover");
    node->AddPart<GuardedWorker>();
    {
        // The second scene ends while the node lives on. Had the refused move left the node half
        // attached, the checks after this block would meet a freed node or a dead scene.
        Scene second("second");
        Node* target = second.CreateNode("target");
        EXPECT_THROW(node->SetParent(target), std::logic_error);
        EXPECT_EQ(target->childCount(), 0u);
    }
    EXPECT_EQ(node->scene(), &first);
    EXPECT_EQ(first.partCount(), 1u);
    node->Destroy();
    FixedClock clock;
    // Destruction is carried out by the frame, so the part count is checked after running one.
    first.Frame(clock.NextFrameDelta());
    EXPECT_EQ(first.partCount(), 0u);
}

TEST(Lifetime, RoutineFramesAreFreedBeforeTheirPart) {
    struct Case {
        const char* name;
        bool destroyNode;  // else the scene ends
    };
    // The frame can be freed in two ways, by destroying the node or by ending the scene with the
    // routine still suspended.
    for (const Case c : {Case{"node destroyed", true}, Case{"scene ended", false}}) {
        SCOPED_TRACE(c.name);
        int seen = 0;
        {
            Scene scene;
            FixedClock clock;
            auto* worker = scene.CreateNode("worker")->AddPart<GuardedWorker>();
            worker->seen = &seen;
            worker->StartRoutine(worker->Work());
            // The guard exists only once the routine's body has been entered, so a frame is run
            // before anything is torn down.
            scene.Frame(clock.NextFrameDelta());
            if (c.destroyNode) {
                worker->node()->Destroy();
                scene.Frame(clock.NextFrameDelta());
                EXPECT_EQ(seen, 7) << "the guard ran by the end of the frame the part died in";
                EXPECT_EQ(scene.routines().runningCount(), 0u);
            }
        }
        // `seen` is declared outside the scene's block because the guard may write to it while the
        // scene is being destroyed.
        EXPECT_EQ(seen, 7);
    }
}

TEST(Lifetime, ThrowingEnableAndDisableHooksAreLoggedNotThrown) {
    Scene scene;
    std::vector<std::string> errors;
    const auto token = Log::AddCallback([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    Node* node = scene.CreateNode("n");
    ThrowingEnable* part = nullptr;
    // The error must not cost the caller the part: AddPart still returns it, and it is used below.
    EXPECT_NO_THROW(part = node->AddPart<ThrowingEnable>());
    EXPECT_NO_THROW(node->SetActive(false));
    EXPECT_NO_THROW(node->SetActive(true));
    Log::RemoveCallback(token);
    EXPECT_EQ(part->enables, 2);
    // Adding, deactivating and reactivating each log one error, in that order, and two of the
    // three are enables.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("ThrowingEnable.OnEnable"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("broken disable"), std::string::npos) << errors[1];
}

TEST(Lifetime, ManagersBecomeMainOnlyInAScene) {
    Scene scene;
    // Built on its own, outside any scene, so its manager must not register itself.
    Node prototype("prototype");
    prototype.AddPart<TestManager>();
    EXPECT_EQ(TestManager::main(), nullptr) << "a prototype is never main";
    auto* live = scene.Instantiate(prototype)->GetPart<TestManager>();
    EXPECT_EQ(TestManager::main(), live);
    {
        Scene other("other");
        // The first manager is still alive here; the answer changes merely because a newer scene
        // exists.
        EXPECT_EQ(TestManager::main(), nullptr) << "each game has its own managers";
        auto* second = other.CreateNode("m")->AddPart<TestManager>();
        EXPECT_EQ(TestManager::main(), second);
    }
    EXPECT_EQ(TestManager::main(), live) << "the first game's manager again once the second ends";
}

}  // namespace
}  // namespace cascade
