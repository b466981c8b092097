#include "view/field_hud.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>


#include "art/picture_names.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene/node.h"
#include "ui/dynamic_label.h"
#include "view/draw_layers.h"

namespace cascade {

CASCADE_REGISTER_PART(FieldHud, Part, CASCADE_NO_FIELDS)

namespace {

constexpr Color kValue{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.86f, 0.35f, 1.0f};

void Show(Node* node, bool on) {
    if (node && node->activeSelf() != on) node->SetActive(on);
}

}  // namespace

bool FieldHud::ButtonBox::Contains(Vector2 p) const {
    return std::fabs(p.x - centre.x) <= size.x * 0.5f && std::fabs(p.y - centre.y) <= size.y * 0.5f;
}

WorldText* FieldHud::AddText(Node* parent, const char* name, int layer) {
    auto* text = parent->AddChild(name)->AddPart<WorldText>();
    text->sortingLayerID = layer;
    // After the pictures of its layer, so those go out in one call.
    text->sortingOrder = 1;
    return text;
}

Sprite* FieldHud::AddSprite(Node* parent, const char* name, int layer, int order) {
    auto* sprite = parent->AddChild(name)->AddPart<Sprite>();
    sprite->sortingLayerID = layer;
    sprite->sortingOrder = order;
    return sprite;
}

DynamicLabel* FieldHud::AddLabel(Node* parent, const char* name, int layer, const char* key) {
    WorldText* text = AddText(parent, name, layer);
    auto* label = text->node()->AddPart<DynamicLabel>();
    label->localized = key != nullptr;
    if (key) label->key = key;
    return label;
}

void FieldHud::Build() {
    Node* overlay = node()->AddChild("Overlay");
    overlayRoot_ = overlay;
    panel_ = AddSprite(overlay, "Panel", layers::kOverlay, 0);
    panel_->picture = std::string(art::names::kWhite);
    panel_->color = {0.08f, 0.06f, 0.18f, 0.86f};
    titleLabel_ = AddLabel(overlay, "Title", layers::kOverlay, "result/won/title");
    title_ = titleLabel_->textMesh;
    title_->sortingOrder = 2;
    nextButton_ = AddSprite(overlay, "NextButton", layers::kOverlay, 1);
    nextButton_->picture = std::string(art::names::kWhite);
    nextButton_->color = {0.25f, 0.70f, 0.35f, 1.0f};
    retryButton_ = AddSprite(overlay, "RetryButton", layers::kOverlay, 1);
    retryButton_->picture = std::string(art::names::kWhite);
    retryButton_->color = {0.85f, 0.45f, 0.20f, 1.0f};
    DynamicLabel* nextText = AddLabel(overlay, "NextText", layers::kOverlay, "result/next");
    nextText->maxCharacters = 12;
    nextText_ = nextText->textMesh;
    nextText_->sortingOrder = 2;
    DynamicLabel* retryText = AddLabel(overlay, "RetryText", layers::kOverlay, "result/retry");
    retryText->maxCharacters = 12;
    retryText_ = retryText->textMesh;
    retryText_->sortingOrder = 2;
    // The overlay is hidden until a level ends; its labels show their texts when it appears.
    overlay->SetActive(false);
}

void FieldHud::Place(const render::CameraView& view) {
    if (!overlayRoot_) Build();
    // One unit: a hundredth of the screen's height, in world units.
    const float unit = view.halfHeight * 0.02f;
    PlaceOverlay(view, unit);
}

void FieldHud::PlaceOverlay(const render::CameraView& view, float unit) {
    Show(overlayRoot_.get(), overlay_ != Overlay::None);
    if (overlay_ == Overlay::None) return;
    const Vector2 c = view.centre;
    panelBox_ = {c, {view.halfWidth() * 2.0f, view.halfHeight * 2.0f}};
    panel_->node()->SetPosition(c);
    panel_->size = panelBox_.size;
    const char* titleKey = overlay_ == Overlay::Won ? "result/won/title" : "result/lost/title";
    if (titleLabel_->key != titleKey) {
        titleLabel_->key = titleKey;
        titleLabel_->UpdateLabel();
    }
    title_->color = overlay_ == Overlay::Won ? kGold : kValue;
    title_->node()->SetPosition({c.x, c.y + 14.0f * unit, 0.0f});
    title_->height = 6.0f * unit;
    const Vector2 buttonSize{view.halfWidth() * 0.9f, 8.0f * unit};
    const bool won = overlay_ == Overlay::Won;
    Show(nextButton_->node(), won);
    Show(nextText_->node(), won);
    nextBox_ = {{c.x, c.y}, buttonSize};
    retryBox_ = {{c.x, c.y - (won ? 11.0f : 0.0f) * unit}, buttonSize};
    for (auto [sprite, text, box] : {std::tuple{nextButton_.get(), nextText_.get(), nextBox_},
                                     std::tuple{retryButton_.get(), retryText_.get(), retryBox_}}) {
        sprite->node()->SetPosition(box.centre);
        sprite->size = box.size;
        text->node()->SetPosition(box.centre);
        text->height = 4.5f * unit;
    }
}

FieldHud::Button FieldHud::ButtonAt(Vector2 world) const {
    if (overlay_ == Overlay::None) return Button::None;
    if (overlay_ == Overlay::Won && nextBox_.Contains(world)) return Button::Next;
    if (retryBox_.Contains(world)) return Button::Retry;
    return Button::None;
}

bool FieldHud::IsOverUI(Vector2 world) const { return overlay_ != Overlay::None && panelBox_.Contains(world); }

}  // namespace cascade
