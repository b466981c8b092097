// Parts used by the engine tests: they record their hooks and carry authored fields.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/part_class.h"

namespace cascade::test {

// Every hook of every HookRecorder, in call order, as "name:Hook".
std::vector<std::string>& HookLog();

class HookRecorder : public Part {
    CASCADE_PART(HookRecorder)
public:
    std::string label = "part";
    int updates = 0;
    int lateUpdates = 0;
    static inline int allUpdates = 0;

protected:
    void OnCreate() override { Record("OnCreate"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        ++updates;
        ++allUpdates;
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* hook) { HookLog().push_back(label + ":" + hook); }
};

// A record authored as an element, holding a reference.
struct Link {
    std::string label;
    Handle<Node> target;
    static void Describe(StructFields<Link>& fields) { fields.Add("label", &Link::label).Add("target", &Link::target); }
};

// Authored fields of several kinds, including references into its own tree and outside it.
class FieldCarrier : public Part {
    CASCADE_PART(FieldCarrier)
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string title;
    Vector3 offset;
    std::vector<int> numbers;
    Handle<Node> target;
    Handle<HookRecorder> recorder;
    std::vector<Link> links;
    int runtimeOnly = 0;  // not authored: never copied
};

}  // namespace cascade::test
