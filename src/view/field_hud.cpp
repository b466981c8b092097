/*
 * Builds the overlay on first use and afterwards only switches its parts between the won and lost
 * looks. Clicks are polled, not called back: the button listeners store the latest one in
 * `clicked_`, and TakeClicked reads and clears it.
 */
#include "view/field_hud.h"

#include "core/content.h"
#include "platform/log.h"
#include "platform/scene/node.h"
#include "ui/dynamic_label.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/toolkit/ui_text.h"

namespace cascade {

CASCADE_REGISTER_PART(FieldHud, Part, CASCADE_NO_FIELDS)

namespace {
constexpr Color kGold{1.0f, 0.86f, 0.35f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void FieldHud::Build() {
    // Set before the lookup, so a missing prototype is logged once and not searched for again on
    // every call.
    built_ = true;
    Node* overlay = Content::GetItem("ResultOverlay");
    if (!overlay) {
        Log::Warning("no ResultOverlay prototype: the end of a level shows no overlay");
        return;
    }
    overlay->SetActive(false);
    canvas_ = overlay->GetPart<UiCanvas>();
    if (Node* title = overlay->Find("Panel/Title")) title_ = title->GetPart<DynamicLabel>();
    next_ = overlay->Find("Panel/Next");
    // The listeners belong to the overlay's buttons, not to this part, so they reach it through a
    // handle.
    Handle<FieldHud> self(this);
    const auto listen = [&](const char* path, Button button) {
        Node* n = overlay->Find(path);
        UiButton* b = n ? n->GetPart<UiButton>() : nullptr;
        if (b) b->onClick().AddListener([self, button] {
            if (FieldHud* hud = self.get()) hud->clicked_ = button;
        });
    };
    listen("Panel/Next", Button::Next);
    listen("Panel/Retry", Button::Retry);
}

UiCanvas* FieldHud::canvas() {
    if (!built_) Build();
    return canvas_.get();
}

void FieldHud::ShowOverlay(Overlay overlay) {
    if (!built_) Build();
    // Repeating the current state does nothing, so a caller may pass it every frame without the
    // canvas being switched off and on.
    if (overlay == overlay_) return;
    // Recorded even when there is no canvas, so IsOverUI follows the state asked for.
    overlay_ = overlay;
    UiCanvas* c = canvas_.get();
    if (!c) return;
    if (DynamicLabel* title = title_.get()) {
        title->key = overlay == Overlay::Won ? "result/won/title" : "result/lost/title";
        if (UiText* text = title->GetPart<UiText>()) text->color = overlay == Overlay::Won ? kGold : kWhite;
    }
    // None takes the lost settings as well, which goes unseen because the canvas stays inactive at
    // the end.
    const bool won = overlay == Overlay::Won;
    if (Node* next = next_.get()) next->SetActive(won);
    // A lost level shows no stars; its one button takes the place of "next".
    for (const char* star : {"Panel/Star1", "Panel/Star2", "Panel/Star3"})
        if (Node* n = c->node()->Find(star)) n->SetActive(won);
    if (Node* retry = c->node()->Find("Panel/Retry"))
        if (auto* rt = retry->GetPart<RectTransform>()) rt->anchoredPosition.y = won ? 50.0f : 210.0f;
    // Shown anew, so its labels and stars read the result as it is now.
    c->node()->SetActive(false);
    if (overlay != Overlay::None) c->node()->SetActive(true);
}

void FieldHud::Place(const render::CameraView& view) {
    if (!built_) Build();
    if (UiCanvas* c = canvas_.get(); c && c->node()->activeSelf()) c->LayOut(view);
}

FieldHud::Button FieldHud::TakeClicked() {
    // Two clicks between calls leave just the later one.
    const Button b = clicked_;
    clicked_ = Button::None;
    return b;
}

void FieldHud::OnDestroy() {
    // Build does not put the overlay under this part's node, so it is destroyed here explicitly.
    if (UiCanvas* c = canvas_.get()) c->node()->Destroy();
}

}  // namespace cascade
