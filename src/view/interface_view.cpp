#include "view/interface_view.h"

#include "core/content.h"
#include "platform/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "session/game_world.h"
#include "ui/page_action.h"
#include "ui/question.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/ui_assistant.h"

namespace cascade {

InterfaceView::InterfaceView(GameWorld& world, const render::Atlas& atlas, std::string_view firstPage)
    : atlas_(atlas), drawer_(atlas, estimate_) {
    Node* root = Content::GetItem("UI");
    if (!root) {
        Log::Warning("no UI prototype: the game shows no pages or popups");
        return;
    }
    ui_ = root->GetPart<UIAssistant>();
    canvas_ = root->GetPart<UiCanvas>();
    if (UIAssistant* ui = ui_.get()) {
        bool found = false;
        for (UIAssistant::Page& page : ui->pages) {
            page.default_page = page.name == firstPage;
            found = found || page.default_page;
        }
        if (!found) Log::Warning("no page \"{}\" to start on", firstPage);
    }
    handlerWorld_ = &world.scene().state();
    PageAction::handlerIn(*handlerWorld_) = [this](const std::string& action, const std::string& argument) {
        if (onAction)
            onAction(action, argument);
        else
            Log::Warning("the button's action \"{}\" has nobody to carry it out here", action);
    };
}

InterfaceView::~InterfaceView() {
    // The world's buttons may be pressed after this view is gone (a page left open in a test, the
    // next view not made yet): they must find no handler rather than this one.
    if (handlerWorld_) PageAction::handlerIn(*handlerWorld_) = nullptr;
}

void InterfaceView::SetTextMeasure(const render::TextMeasure& measure) {
    drawer_ = UiDrawer(atlas_, measure);
}

UIAssistant* InterfaceView::ui() const {
    return ui_.get();
}

Node* InterfaceView::root() const {
    return ui_ ? ui_->node() : nullptr;
}

void InterfaceView::LayOut(const render::CameraView& view) {
    if (UiCanvas* canvas = canvas_.get()) canvas->LayOut(view);
}

void InterfaceView::Draw(const render::CameraView& view, render::DrawList& out) {
    UiCanvas* canvas = canvas_.get();
    if (!canvas) return;
    canvas->LayOut(view);
    drawer_.Draw(*canvas, view, out);
}

bool InterfaceView::Route(const PointerState& pointer, const render::CameraView& view) {
    UiCanvas* canvas = canvas_.get();
    if (!canvas) return false;
    // A panel on its way in or out is no place for a press: neither its controls nor what lies under
    // it get one until it has settled.
    if (UIAssistant::IsAnimation() && !input_.capturing())
        return pointer.began || pointer.pressed || pointer.released;
    // No press, no release, nothing held: nothing to hit, and the frame's drawing lays it out anyway.
    if (!pointer.began && !pointer.pressed && !pointer.released && !input_.capturing()) return false;
    canvas->LayOut(view);
    return input_.Route(*canvas, pointer);
}

bool InterfaceView::IsOverUI(Vector2 pixel) const {
    const UiCanvas* canvas = canvas_.get();
    if (!canvas) return false;
    return UIAssistant::IsAnimation() || input_.capturing() || CanvasInput::IsOverUI(*canvas, pixel);
}

bool InterfaceView::Back() {
    UIAssistant* ui = ui_.get();
    // The key counts as handled while a panel animates or when there are no pages, so the caller
    // does not take it as a wish to leave.
    if (!ui || UIAssistant::IsAnimation()) return true;
    if (Question* question = Question::main(); question && question->Wait()) {
        // Answers are numbered from 0, so three answers give result 2.
        question->SetResult(static_cast<int>(question->answerLabels.size()) - 1);
        return true;
    }
    if (AndroidBackButton::PressLast(*ui->node())) return true;
    // A history of one holds just the page on show, with nothing behind it.
    if (ui->historySize() <= 1) return false;
    ui->ShowPreviousPage();
    return true;
}

}  // namespace cascade
