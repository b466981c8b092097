/*
 * Provides the level text and the built field that the field tests share. The text helpers write
 * XML, SetUp prepares content, project and field assistant in a fresh scene, and Build turns a
 * level text into a session and runs frames until the field stands. Much of the state is global,
 * so it is cleared both before and after each test.
 */
#include "field_fixture.h"

#include <fmt/format.h>

namespace cascade::testing {

std::string LevelText(const std::string& size, const std::string& slots, const std::string& extensions,
                      const std::string& physic, const std::string& goals) {
    // The arguments follow the placeholders, not the parameter list: goals come before extensions
    // and slots. Texts are inserted as they are and must already be valid XML.
    return fmt::format(
        R"x(<Level type="SwapRule" bonus="" number="1" deep="0" deepHeight="12" color="4" r_colors="0" size="{}" )x"
        R"x(star1="100" star2="200" star3="300" moves="20" path="" physic="{}" mask="">)x"
        R"x(<parameters/><goals>{}</goals><extensions>{}</extensions><slots>{}</slots></Level>)x",
        size, physic, goals, extensions, slots);
}

std::string ChipSlot(int x, int y, int color, const std::string& more) {
    return fmt::format(R"x(<slot position="({}, {})"><c name="SimpleChip" type="0"><p name="color" value="0" color="{}"/></c>{}</slot>)x",
                       x, y, color, more);
}

void FieldFixture::SetUp() {
    ILiveContent::all().clear();
    ISlotContent::gravityLockers().clear();
    Project::ClearDelegates();
    content = scene.CreateNode("Content")->AddPart<Content>();
    content->LoadFile(kFieldContent, "field-test.xml");
    content->Initialize();
    project = scene.CreateNode("Project")->AddPart<Project>();
    field = scene.CreateNode("FieldAssistant")->AddPart<FieldAssistant>();
}

void FieldFixture::TearDown() {
    SessionInfo::SetCurrent(nullptr);
    // The rule belongs to the session, so the global pointer is dropped while the fixture still
    // holds the session.
    LevelRule::SetCurrent(nullptr);
    Slot::ClearAll();
    Project::ClearDelegates();
}

void FieldFixture::Build(const std::string& levelText) {
    const LevelDesign design = LevelDesign::LoadFromText(levelText, "test level");
    session = std::make_shared<SessionInfo>(design);
    SessionInfo::SetCurrent(session);
    // A plain pointer into the session, valid until the next Build replaces it.
    rule = session->rule.get();
    LevelRule::SetCurrent(rule);
    bool done = false;
    // The routine and the flag are parameters because a coroutine keeps its parameters in its own
    // frame. The flag refers to done and is set only after the field routine has finished.
    auto drive = [](Routine r, bool& flag) -> Routine {
        co_yield std::move(r);
        flag = true;
    };
    scene.CreateNode("Builder")->AddPart<RoutineHost>()->StartRoutine(drive(field->CreateField(), done));
    scene.RunUntil([&] { return done; }, 600, clock);
    ASSERT_TRUE(done) << "the field was not built";
}

}  // namespace cascade::testing

namespace cascade {
using testing::TestDirt;
using testing::TestIce;
// The content text names these classes, so they have to be registered before a prototype can
// create them.
CASCADE_REGISTER_PART(TestIce, IBlock, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(TestDirt, ISlotModifier, CASCADE_NO_FIELDS)
}  // namespace cascade
