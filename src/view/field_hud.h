// FieldHud: the win or loss overlay with its two buttons, "next" and "retry", until the interface
// has its result pages (the top bar with moves, goals and score is the "FieldTopBar" canvas). It
// lays itself out over the camera's view before each drawn frame. Its texts are DynamicLabels, so a
// language switch shows at once.
#pragma once

#include <vector>

#include "platform/render/camera_view.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class DynamicLabel;
class Node;
class Sprite;
class WorldText;

class FieldHud : public Part {
    CASCADE_PART(FieldHud)
public:
    enum class Overlay { None, Won, Lost };
    enum class Button { None, Next, Retry };

    void ShowOverlay(Overlay overlay) { overlay_ = overlay; }
    Overlay overlay() const { return overlay_; }

    // Reads the session and places every element for this view.
    void Place(const render::CameraView& view);
    // The overlay's button under a world point.
    Button ButtonAt(Vector2 world) const;
    // A world point on an element that takes the press (the overlay's panel while it shows), so the
    // field under it never sees the press.
    bool IsOverUI(Vector2 world) const;

private:
    struct ButtonBox {
        Vector2 centre, size;
        bool Contains(Vector2 p) const;
    };

    void Build();
    void PlaceOverlay(const render::CameraView& view, float unit);
    WorldText* AddText(Node* parent, const char* name, int layer);
    // A text showing the phrase for `key` (with `masks` filled), or with an empty key the template
    // set on its label later.
    DynamicLabel* AddLabel(Node* parent, const char* name, int layer, const char* key);
    Sprite* AddSprite(Node* parent, const char* name, int layer, int order);

    Overlay overlay_ = Overlay::None;
    Handle<Node> overlayRoot_;
    Handle<Sprite> panel_, nextButton_, retryButton_;
    Handle<WorldText> title_, nextText_, retryText_;
    Handle<DynamicLabel> titleLabel_;
    ButtonBox nextBox_, retryBox_, panelBox_;
};

}  // namespace cascade
