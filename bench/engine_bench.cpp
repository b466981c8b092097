// Engine costs: stepping many live routines, copying a prototype tree.
#include <benchmark/benchmark.h>

#include "platform/scene/scene.h"

namespace cascade {
namespace {

class Holder : public Part {
    CASCADE_PART(Holder)
public:
    int value = 0;
    float speed = 1.0f;
    Handle<Node> target;
};

}  // namespace

CASCADE_REGISTER_PART(Holder, Part, [](auto& f) {
    f.Add("value", &Holder::value).Add("speed", &Holder::speed).Add("target", &Holder::target);
})

namespace {

Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_yield NextFrame{};
    }
}

Routine Waiting() {
    for (;;) co_yield WaitSeconds{0.25};
}

// 10 000 live routines (half stepping every frame, half in timed waits), one frame per iteration.
void BM_RoutineFrame(benchmark::State& state) {
    Scene scene;
    Part* owner = scene.CreateNode("owner")->AddPart<Holder>();
    int counter = 0;
    for (int i = 0; i < 10000; ++i) owner->StartRoutine(i % 2 ? Forever(&counter) : Waiting());
    FixedClock clock;
    for (auto _ : state) scene.Frame(clock.NextFrameDelta());
    state.counters["routines"] = static_cast<double>(scene.routines().runningCount());
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RoutineFrame);

// A 20-node tree with a part on every node, copied into the scene and destroyed again.
void BM_NodeCopy20(benchmark::State& state) {
    Node prototype("chip");
    std::vector<Node*> nodes{&prototype};
    for (int i = 1; i < 20; ++i) {
        Node* parent = nodes[static_cast<std::size_t>(i - 1) / 3];
        Node* child = parent->AddChild("n" + std::to_string(i));
        nodes.push_back(child);
    }
    for (Node* n : nodes) {
        auto* h = n->AddPart<Holder>();
        h->value = 3;
        h->target = nodes[nodes.size() - 1];
    }
    Scene scene;
    FixedClock clock;
    for (auto _ : state) {
        Node* copy = scene.Instantiate(prototype);
        benchmark::DoNotOptimize(copy);
        copy->Destroy();
        scene.Frame(clock.NextFrameDelta());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeCopy20);

}  // namespace
}  // namespace cascade
