/*
 * Sets up the world in which camera and deep level tests run: project settings, a session with a
 * chosen active area, a camera and a field rectangle. Tests call the Make methods they need and
 * then advance frames. The session is both kept by the fixture and made the current one.
 */
#include "camera_fixture.h"

namespace cascade::testing {

CameraFixture::CameraFixture() : WorldFixture(TestWorld("<content/>")) {
    project->slot_offset = 0.7f;
    Frames(1);  // frames from here on last 1/60 s, the first steps of movements included
}

void CameraFixture::MakeSession(int width, int height, area active, int deepHeight) {
    LevelDesign design;
    design.fieldSize = {width, height};
    design.deep = deepHeight > 0;
    // A flat level keeps the design's own default height.
    if (design.deep) design.deepHeight = deepHeight;
    session = std::make_shared<SessionInfo>(design);
    session->SetActiveArea(active);
    SessionInfo::SetCurrent(session);
}

int CameraFixture::FramesUntilStill(int limit) {
    int frames = 0;
    // Needs MakeCamera first. A camera already at rest gives 0, and one that never stops gives the
    // limit, so callers should choose a limit above the count they expect.
    while (camera->moving() && frames < limit) {
        Frames(1);
        ++frames;
    }
    return frames;
}

GameCamera* CameraFixture::MakeCamera() {
    camera = scene.CreateNode("Camera")->AddPart<GameCamera>();
    return camera;
}

FieldArea* CameraFixture::MakeRectangle(Margins margins) {
    Node* canvas = scene.CreateNode("Canvas");
    Node* node = canvas->AddChild("FieldArea");
    node->SetActive(false);  // enabled once its margins are set, as a copied prototype would be
    auto* rectangle = node->AddPart<FieldArea>();
    rectangle->marginLeft = margins.left;
    rectangle->marginRight = margins.right;
    rectangle->marginTop = margins.top;
    rectangle->marginBottom = margins.bottom;
    node->SetActive(true);
    return rectangle;
}

}  // namespace cascade::testing
