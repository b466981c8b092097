// A world with the project settings, a session of a given active area, the game camera and a field
// rectangle, on the fixed clock.
#pragma once

#include <memory>

#include "core/area.h"
#include "field/field_area.h"
#include "field/game_camera.h"
#include "session/session_info.h"
#include "support/world_fixture.h"

namespace cascade::testing {

struct Margins {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class CameraFixture : public WorldFixture {
protected:
    CameraFixture();

    // A session over a design `width` × `height` (deep when deepHeight > 0) with this active area.
    void MakeSession(int width, int height, area active, int deepHeight = 0);
    GameCamera* MakeCamera();
    FieldArea* MakeRectangle(Margins margins = {});
    // Frames until the camera stops moving (at most `limit`); how many ran.
    int FramesUntilStill(int limit);
    Vector3 CameraPosition() const { return camera->node()->position(); }

    GameCamera* camera = nullptr;
    std::shared_ptr<SessionInfo> session;
};

}  // namespace cascade::testing
