#include "view/field_hud.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>


#include "art/picture_names.h"
#include "core/object_tag.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene/node.h"
#include "session/session_info.h"
#include "ui/dynamic_label.h"
#include "view/draw_layers.h"
#include "view/goal_summary.h"

namespace cascade {

CASCADE_REGISTER_PART(FieldHud, Part, CASCADE_NO_FIELDS)

namespace {

constexpr int kMaxGoals = 6;
constexpr Color kLabel{0.80f, 0.84f, 1.0f, 1.0f};
constexpr Color kValue{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.86f, 0.35f, 1.0f};

void Show(Node* node, bool on) {
    if (node && node->activeSelf() != on) node->SetActive(on);
}

// A goal's count, "done" once it is reached, or the name of a goal that counts nothing.
void ShowGoal(DynamicLabel* label, const GoalSummary& goal) {
    if (goal.done) {
        label->localized = true;
        label->key = "hud/goal-done";
    } else if (goal.picture.empty()) {
        label->localized = true;
        label->key = "goal/" + goal.name;
        label->key.erase(std::remove(label->key.begin(), label->key.end(), ' '), label->key.end());
    } else {
        label->localized = false;
        label->text = goal.text;
    }
    label->UpdateLabel();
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

namespace {

// A label showing one live value, refreshed every frame.
void ShowWord(DynamicLabel* label, const char* word) {
    label->text = "{value}";
    label->masks = {{"value", word, false}};
    label->update = true;
    label->delay = 0.0f;
    label->SetUpdating(true);
    label->UpdateLabel();
}

}  // namespace

void FieldHud::Build() {
    Node* root = node()->AddChild("Hud");
    root_ = root;
    DynamicLabel* movesLabel = AddLabel(root, "MovesLabel", layers::kInterface, "hud/moves");
    movesLabel_ = movesLabel->textMesh;
    movesLabel_->color = kLabel;
    movesLabel->maxCharacters = 10;
    DynamicLabel* moves = AddLabel(root, "Moves", layers::kInterface, nullptr);
    moves_ = moves->textMesh;
    // Bonuses fly from the moves counter.
    moves_->node()->AddPart<ObjectTag>()->SetTag("MovesCounter");
    ShowWord(moves, "CurrentMoves");
    DynamicLabel* scoreLabel = AddLabel(root, "ScoreLabel", layers::kInterface, "hud/score");
    scoreLabel_ = scoreLabel->textMesh;
    scoreLabel_->color = kLabel;
    scoreLabel->maxCharacters = 10;
    DynamicLabel* score = AddLabel(root, "Score", layers::kInterface, nullptr);
    score_ = score->textMesh;
    ShowWord(score, "CurrentScore");
    DynamicLabel* level = AddLabel(root, "Level", layers::kInterface, "hud/level");
    level->masks = {{"level", "CurrentLevel", false}};
    level->maxCharacters = 14;
    level_ = level->textMesh;
    level_->color = kLabel;
    for (int i = 0; i < kMaxGoals; ++i) {
        Goal goal;
        goal.icon = AddSprite(root, "GoalIcon", layers::kInterface, 0);
        DynamicLabel* label = AddLabel(root, "GoalCount", layers::kInterface, nullptr);
        label->maxCharacters = 8;
        goal.label = label;
        goal.count = label->textMesh;
        goals_.push_back(goal);
    }
    for (const Handle<WorldText>& text : {movesLabel_, scoreLabel_, level_}) text->GetPart<DynamicLabel>()->UpdateLabel();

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
    if (!root_) Build();
    const SessionInfo* session = SessionInfo::current();
    Show(root_.get(), session != nullptr);
    // One unit: a hundredth of the screen's height, in world units.
    const float unit = view.halfHeight * 0.02f;
    if (session) PlaceCounters(view, unit);
    PlaceOverlay(view, unit);
}

void FieldHud::PlaceCounters(const render::CameraView& view, float unit) {
    const SessionInfo& session = *SessionInfo::current();
    const float top = view.centre.y + view.halfHeight;
    const float left = view.centre.x - view.halfWidth(), right = view.centre.x + view.halfWidth();
    const auto place = [](WorldText* text, Vector2 at, float height, Vector2 anchor) {
        text->node()->SetPosition(at);
        text->height = height;
        text->anchor = anchor;
    };
    const float labelY = top - 4.0f * unit, valueY = top - 8.5f * unit;
    place(movesLabel_.get(), {left + 12.0f * unit, labelY}, 3.0f * unit, {0.5f, 0.5f});
    moves_->color = session.GetMovesCount() <= 3 ? kGold : kValue;
    place(moves_.get(), {left + 12.0f * unit, valueY}, 5.5f * unit, {0.5f, 0.5f});
    place(scoreLabel_.get(), {right - 12.0f * unit, labelY}, 3.0f * unit, {0.5f, 0.5f});
    place(score_.get(), {right - 12.0f * unit, valueY}, 5.0f * unit, {0.5f, 0.5f});
    place(level_.get(), {view.centre.x, labelY}, 3.0f * unit, {0.5f, 0.5f});

    // Goals across the middle: a chip and its remaining count per colour, or the goal's name.
    const std::vector<GoalSummary> entries = SummarizeGoals(session);
    const float spacing = 13.0f * unit;
    const std::size_t shownCount = std::min<std::size_t>(entries.size(), kMaxGoals);
    const float first = view.centre.x - spacing * 0.5f * static_cast<float>(shownCount > 0 ? shownCount - 1 : 0);
    const float goalY = top - 16.5f * unit;
    for (std::size_t i = 0; i < goals_.size(); ++i) {
        Sprite* icon = goals_[i].icon.get();
        WorldText* count = goals_[i].count.get();
        const bool shown = i < shownCount;
        const bool withIcon = shown && !entries[i].picture.empty();
        Show(icon->node(), withIcon);
        Show(count->node(), shown);
        if (!shown) continue;
        const float x = first + spacing * static_cast<float>(i);
        icon->picture = entries[i].picture;
        icon->size = {6.0f * unit, 6.0f * unit};
        icon->node()->SetPosition({x - 2.5f * unit, goalY, 0.0f});
        ShowGoal(goals_[i].label.get(), entries[i]);
        count->color = entries[i].done ? kGold : kValue;
        if (withIcon) place(count, {x + 1.0f * unit, goalY}, 3.8f * unit, {0.0f, 0.5f});
        else place(count, {x, goalY}, 3.8f * unit, {0.5f, 0.5f});
    }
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
