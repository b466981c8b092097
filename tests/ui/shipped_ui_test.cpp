// The interface as shipped in data/content/ui.xml.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/content.h"
#include "field/deep_level_edges.h"
#include "field/field_area.h"
#include "field/game_camera.h"
#include "platform/resources/resources.h"
#include "support/world_fixture.h"
#include "ui/question.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/toolkit/ui_image.h"
#include "ui/ui_assistant.h"

namespace cascade {
namespace {

// Loads the interface content, copies its "UI" prototype into a scene and checks the names, tags
// and references that code depends on. SetUp fills ui and runs one frame, so the tests start from
// a running interface. They then look up pages, panels and nodes by string, so a rename in the
// content must be matched here. The last test copies two further prototypes that are separate from
// the UI node.
class ShippedUi : public testing::WorldFixture {
protected:
    ShippedUi() : WorldFixture(testing::TestWorld(Resources::LoadText("content/ui"), 0, "ui.xml")) {}

    void SetUp() override {
        // Prototypes are parts too, but never the instance that code reaches.
        EXPECT_EQ(Question::main(), nullptr);
        EXPECT_EQ(GameCamera::main(), nullptr);
        Node* prototype = Content::GetPrefab("UI");
        ASSERT_NE(prototype, nullptr);
        ui = scene.Instantiate(*prototype)->GetPart<UIAssistant>();
        ASSERT_NE(ui, nullptr);
        // The copied parts start in this frame, which is why the first test can expect LevelList
        // to be current already.
        scene.RunFrames(1, clock);
    }

    UIAssistant* ui = nullptr;
};

TEST_F(ShippedUi, EveryPageTheGameShowsByNameExistsAndShowsItsOwnPanel) {
    EXPECT_EQ(ui->GetCurrentPage()->name, "LevelList");
    for (const char* name : {"LevelList", "LevelSelectedPopup", "NotEnoughLifes", "MoreLevels", "Field",
                             "BoostersMenu", "YouWin", "YouLose", "TargetIsReached", "Store", "PigInAPoke",
                             "PigInAPoke_1", "PigInAPoke_2", "Tornado", "Pause", "Settings"}) {
        const UIAssistant::Page* page = ui->FindPage(name);
        ASSERT_NE(page, nullptr) << name;
        ui->ShowPage(name, true);
        EXPECT_EQ(ui->GetCurrentPage()->name, name);
        // Pages and panels are looked up separately, so each listed page needs a panel of the same
        // name that is active once the page is shown.
        CPanel* own = ui->FindPanel(name);
        ASSERT_NE(own, nullptr) << name;
        EXPECT_TRUE(own->node()->activeSelf()) << name;
        // The scene's time scale is compared only for pages that set one.
        if (page->setTimeScale) {
            EXPECT_EQ(scene.time().timeScale, page->timeScale) << name;
        }
    }
}

TEST_F(ShippedUi, TheMusicSwitchesLookOffWhenOff) {
    for (const char* path : {"Settings/Box/Music", "Pause/Box/Music"}) {
        SCOPED_TRACE(path);
        Node* node = ui->node()->Find(path);
        ASSERT_NE(node, nullptr);
        UiToggle* toggle = node->GetPart<UiToggle>();
        ASSERT_NE(toggle, nullptr);
        ASSERT_TRUE(toggle->target);
        ASSERT_TRUE(toggle->knob);
        const auto looks = [&](bool on) {
            toggle->SetIsOn(on);
            // The pair holds copies, so the values taken when on survive turning the switch off
            // next.
            return std::pair{toggle->target->color, toggle->knob->anchorMin.x};
        };
        const auto [onColor, onKnob] = looks(true);
        const auto [offColor, offKnob] = looks(false);
        EXPECT_GT(onKnob, offKnob) << "the knob stands right when on";
        // On is green; off has no hue of its own and is darker.
        EXPECT_GT(onColor.g - std::max(onColor.r, onColor.b), 0.2f);
        // The gap between the strongest and weakest channel stands for hue: (0.5, 0.5, 0.55) gives
        // 0.05 and passes as grey.
        EXPECT_LT(
            std::max({offColor.r, offColor.g, offColor.b}) - std::min({offColor.r, offColor.g, offColor.b}),
            0.1f);
        EXPECT_LT(offColor.g, onColor.g - 0.2f);
    }
}

TEST_F(ShippedUi, TagsThatCodeReads) {
    struct Case {
        const char* page;
        const char* tag;
        bool has;
    };
    // The two false cases catch a HasTag that answers yes to everything.
    for (const Case& c : {Case{"Field", "SOUNDTRACK", true}, Case{"YouWin", "ADS", true},
                          Case{"YouLose", "ADS", true}, Case{"LevelList", "POPUP", true},
                          Case{"Field", "ADS", false}, Case{"LevelList", "SOUNDTRACK", false}}) {
        EXPECT_EQ(ui->FindPage(c.page)->HasTag(c.tag), c.has) << c.page << " " << c.tag;
    }
}

TEST_F(ShippedUi, PanelsShownByNameExist) {
    for (const char* name : {"Loading", "Question"}) {
        CPanel* panel = ui->FindPanel(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_FALSE(panel->node()->activeSelf()) << name;
    }
    // main() must be set although the question's panel is hidden, and must be the copy inside this
    // interface.
    ASSERT_NE(Question::main(), nullptr);
    EXPECT_EQ(Question::main()->node(), ui->FindPanel("Question")->node());
    EXPECT_EQ(Question::main()->answerButtons.size(), 3u);
}

TEST_F(ShippedUi, CameraAndDeepLevelEdgesPrototypes) {
    Node* cameraNode = scene.Instantiate(*Content::GetPrefab("GameCamera"));
    // No frame runs after the copying, so main() has to be set by then.
    ASSERT_EQ(GameCamera::main(), cameraNode->GetPart<GameCamera>());
    EXPECT_EQ(GameCamera::camera(), cameraNode->GetPart<OrthographicCamera>());
    EXPECT_EQ(cameraNode->position().z, GameCamera::kDepth);

    DeepLevelEdges* edges = Content::Emit<DeepLevelEdges>("DeepLevelEdges");
    ASSERT_NE(edges, nullptr);
    ASSERT_TRUE(edges->top);
    ASSERT_TRUE(edges->bottom);
    // The references must lead to children of this copy, not to nodes of the prototype.
    EXPECT_EQ(edges->top->parent(), edges->node());
    EXPECT_EQ(edges->bottom->parent(), edges->node());
    edges->Kill();
}

}  // namespace
}  // namespace cascade
