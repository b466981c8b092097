// An interface copied into a world from a small content set, on the fixed clock.
#pragma once

#include <string>
#include <vector>

#include "platform/log.h"
#include "support/world_fixture.h"
#include "ui/panel.h"
#include "ui/question.h"
#include "ui/ui_assistant.h"

namespace cascade::testing {

// Panels A, B, C, Keep (no clips), Pop (0.25 s show clip, 0.5 s hide clip) inside a group node,
// Loading, and Question with three answer buttons.
extern const char* const kUiContent;

class UiFixture : public WorldFixture {
protected:
    UiFixture();
    ~UiFixture() override;

    // Copies the "TestUI" prototype into the scene; with `start`, runs the frame that starts it.
    void MakeUi(bool start = true);
    Node* PanelNode(const std::string& name) const;
    bool Visible(const std::string& panel) const { return PanelNode(panel)->activeSelf(); }

    UIAssistant* ui = nullptr;
    std::vector<std::string> shown;  // pages announced by onShowPage
    std::vector<std::string> errors;  // error lines of the log
    int logId = 0;
};

}  // namespace cascade::testing
