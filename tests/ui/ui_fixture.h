// An interface copied into a scene from a small content set, on the fixed clock.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/content.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "ui/panel.h"
#include "ui/question.h"
#include "ui/ui_assistant.h"

namespace cascade::testing {

// Panels A, B, C, Keep (no clips), Pop (0.25 s show clip, 0.5 s hide clip) inside a group node,
// Loading, and Question with three answer buttons.
extern const char* const kUiContent;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the "TestUI" prototype into the scene; with `start`, runs the frame that starts it.
    void MakeUi(bool start = true);
    void Frames(int n) { scene.RunFrames(n, clock); }
    Node* PanelNode(const std::string& name) const;
    bool Visible(const std::string& panel) const { return PanelNode(panel)->activeSelf(); }

    Scene scene;
    FixedClock clock;
    Content* content = nullptr;
    UIAssistant* ui = nullptr;
    std::vector<std::string> shown;  // pages announced by onShowPage
    std::vector<std::string> errors;  // error lines of the log
    int logId = 0;
};

}  // namespace cascade::testing
