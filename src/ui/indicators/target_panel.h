// The goal panel: TargetPanel rebuilds its children from the session's goals each time it is shown
// (live counters, subscribed to their goals' updates); TargetPanelPreview shows the selected level's
// goals as the level-start and result pages want them (`type`: the design's numbers, done, or the
// live values). Counters are laid out side by side across the panel. CounterText shows a counter's
// text on the UiText of its text node.
#pragma once

#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"
#include "session/level_goal.h"

namespace cascade {

class TargetCounter;

class TargetPanel : public Part {
    CASCADE_PART(TargetPanel)
public:
    // Canvas units between the centres of neighbouring counters.
    float spacing = 190.0f;

    virtual std::vector<TargetCounter*> EmitCounters();
    // Destroys the counters shown and makes them anew.
    void Rebuild();

protected:
    void OnEnable() override { Rebuild(); }
};

class TargetPanelPreview : public TargetPanel {
    CASCADE_PART(TargetPanelPreview)
public:
    PreviewType type = PreviewType::Target;

    std::vector<TargetCounter*> EmitCounters() override;
};

class CounterText : public Part {
    CASCADE_PART(CounterText)
public:
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
};

}  // namespace cascade
