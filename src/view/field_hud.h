// FieldHud: the win or loss overlay over the field, until the interface has its result pages: the
// "ResultOverlay" canvas (data/content/ui.xml) with a veil, the title, the stars the score earned
// and two buttons, "next" and "retry". Its texts are DynamicLabels, so a language switch shows at
// once; the buttons click through ButtonSound like any button of the interface.
#pragma once

#include "platform/render/camera_view.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class DynamicLabel;
class UiCanvas;

class FieldHud : public Part {
    CASCADE_PART(FieldHud)
public:
    enum class Overlay { None, Won, Lost };
    enum class Button { None, Next, Retry };

    void ShowOverlay(Overlay overlay);
    Overlay overlay() const { return overlay_; }

    // Lays the overlay out for this view.
    void Place(const render::CameraView& view);
    // The button clicked since the last call, once.
    Button TakeClicked();
    // While the overlay shows it covers the screen, so the field never sees a press.
    bool IsOverUI() const { return overlay_ != Overlay::None; }
    // The overlay's canvas, absent without the prototype.
    UiCanvas* canvas();

protected:
    void OnDestroy() override;

private:
    void Build();

    Overlay overlay_ = Overlay::None;
    Button clicked_ = Button::None;
    bool built_ = false;
    Handle<UiCanvas> canvas_;
    Handle<DynamicLabel> title_;
    Handle<Node> next_;
};

}  // namespace cascade
