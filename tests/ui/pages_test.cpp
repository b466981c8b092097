/*
 * Drives a UIAssistant set up by UiFixture and checks what a page change does to panels, clips,
 * history, time scale, soundtrack and events. Tests call ShowPage, ShowPreviousPage or the
 * RuleServices functions, step the scene with Frames where a clip or an event needs time, then
 * read Visible, HistoryNames and the shown list. Passing true to ShowPage ends clips at once.
 * Without it a clip may start, and page changes requested before it ends are dropped, so a test
 * that chains pages through Pop passes true or waits for the clip. The animation count, events and
 * hooks are static, so several tests check that they are released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/rule_services.h"
#include "ui/screen.h"
#include "ui_fixture.h"

namespace cascade::testing {
namespace {

using Names = std::vector<std::string>;

// Keeps the order of ui.panels, so comparing the result checks order as well as membership.
// Handles are dereferenced unchecked, so each panel must still exist.
Names PanelNames(const UIAssistant& ui) {
    Names names;
    for (const Handle<CPanel>& panel : ui.panels) names.push_back(panel->node()->name());
    return names;
}

TEST_F(UiFixture, StartGathersPanelsInSceneOrderAndShowsTheDefaultPageAtOnce) {
    MakeUi(false);
    Node* module = scene.CreateNode("Module");
    // The module is switched off and Extra is still expected in the list, so gathering has to
    // reach panels below inactive nodes. The module is also registered before the frame is run,
    // since panels are gathered at the start.
    module->SetActive(false);
    module->AddChild("Extra")->AddPart<CPanel>();
    ui->UImodules.emplace_back(module);
    Frames(1);

    EXPECT_EQ(PanelNames(*ui), (Names{"A", "B", "C", "Keep", "Pop", "Loading", "Question", "Extra"}));
    EXPECT_EQ(shown, Names{"A"});
    EXPECT_EQ(ui->HistoryNames(), Names{"A"});
    EXPECT_TRUE(Visible("A"));
    for (const char* hidden : {"B", "C", "Keep", "Pop", "Loading", "Question"}) EXPECT_FALSE(Visible(hidden)) << hidden;
    EXPECT_EQ(ui->GetCurrentPage()->name, "A");
    EXPECT_EQ(ui->GetDefaultPage()->name, "A");
}

TEST_F(UiFixture, PagesOfTheCopyReferToTheCopiedPanels) {
    MakeUi();
    for (const UIAssistant::Page& page : ui->pages)
        for (const Handle<CPanel>& panel : page.panels) {
            ASSERT_TRUE(panel) << page.name;
            // A handle still pointing into the source of the copy would be non-null too, so the
            // scene and the ancestry are checked as well.
            EXPECT_EQ(panel->scene(), &scene) << page.name;
            EXPECT_TRUE(panel->node()->IsChildOf(ui->node())) << page.name;
        }
}

TEST_F(UiFixture, TagsAreTrimmedAndUpperCasedAndMatchedInAnyCase) {
    MakeUi();
    const UIAssistant::Page* page = ui->FindPage("A");
    // The stored tags are compared exactly, which pins both the trimming and the upper case.
    // HasTag then has to fold the case of its argument: "popup" and "Save" match POPUP and SAVE.
    EXPECT_EQ(page->tags, (Names{"POPUP", "SAVE"}));
    EXPECT_TRUE(page->HasTag("popup"));
    EXPECT_TRUE(page->HasTag("Save"));
    EXPECT_FALSE(page->HasTag("ADS"));
    EXPECT_FALSE(ui->FindPage("B")->HasTag("POPUP"));
}

TEST_F(UiFixture, BackActionReturnsToThePreviousPageAndTrimsTheHistory) {
    MakeUi();
    ui->ShowPage("B");
    ui->ShowPage("C");
    EXPECT_EQ(ui->HistoryNames(), (Names{"A", "B", "C"}));

    // Going back from A, B, C drops C and leaves B as the last entry. If B were appended like a
    // newly shown page, the history would grow and the next step back would return to C.
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->GetCurrentPage()->name, "B");
    EXPECT_EQ(ui->HistoryNames(), (Names{"A", "B"}));
    EXPECT_TRUE(Visible("B"));
    EXPECT_FALSE(Visible("C"));

    ui->ShowPreviousPage();
    EXPECT_EQ(ui->HistoryNames(), Names{"A"});
    EXPECT_TRUE(Visible("A"));

    shown.clear();
    ui->ShowPreviousPage();  // a single page: nowhere to go back to
    EXPECT_EQ(ui->HistoryNames(), Names{"A"});
    EXPECT_TRUE(shown.empty());
}

TEST_F(UiFixture, ShowingTheCurrentPageOrAnUnknownOneDoesNothing) {
    MakeUi();
    int reports = 0;
    UIAssistant::reportShowPage() = [&](const UIAssistant::Page&) { ++reports; };
    ui->ShowPage("B");
    // Proves that the hook counts a real change. Without it, an unchanged count after the ignored
    // calls would show nothing.
    ASSERT_EQ(reports, 1);
    shown.clear();

    ui->ShowPage("B");
    ui->ShowPage("Nowhere");
    ui->SetPanelVisible("Nowhere", true, true);
    ui->FreezPanel("Nowhere", true);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ui->HistoryNames(), (Names{"A", "B"}));
}

TEST_F(UiFixture, PageShowsItsPanelsHidesOthersAndLeavesIgnoredAndFrozenOnes) {
    MakeUi();
    // Keep and Loading are opened by hand first, because only a visible panel can show whether the
    // page left it alone.
    ui->SetPanelVisible("Keep", true, true);
    ui->SetPanelVisible("Loading", true, true);
    ui->FreezPanel("Loading", true);
    ui->ShowPage("Pop", true);
    EXPECT_TRUE(Visible("B"));
    EXPECT_TRUE(Visible("Pop"));
    EXPECT_TRUE(Visible("Keep")) << "ignored by the page";
    EXPECT_TRUE(Visible("Loading")) << "frozen";
    EXPECT_FALSE(Visible("A"));

    ui->ShowPage("C", true);
    EXPECT_FALSE(Visible("Keep")) << "only Pop ignores it";
    EXPECT_TRUE(Visible("Loading")) << "still frozen";

    // Once the freeze is lifted, the next page change hides Loading like other panels that are not
    // part of the page.
    ui->FreezPanel("Loading", false);
    ui->ShowPage("B", true);
    EXPECT_FALSE(Visible("Loading"));
}

TEST_F(UiFixture, ActivatingAPanelClearsItsFreeze) {
    MakeUi();
    CPanel* loading = ui->FindPanel("Loading");
    // The field is written directly to get a freeze on a hidden panel. Showing the panel must
    // clear it, or the change to B would leave Loading open.
    loading->freez = true;  // frozen while hidden
    ui->SetPanelVisible("Loading", true, false);
    EXPECT_FALSE(loading->freez);
    ui->ShowPage("B");
    EXPECT_FALSE(Visible("Loading"));
}

TEST_F(UiFixture, PanelWithoutHideClipVanishesAtOnceAndOneWithAClipAtItsEnd) {
    MakeUi();
    ui->ShowPage("Pop", true);
    ASSERT_TRUE(Visible("Pop"));
    // A clip still running here would make the next ShowPage call be dropped, and the checks after
    // it would fail for the wrong reason.
    ASSERT_FALSE(UIAssistant::IsAnimation());

    ui->ShowPage("A");  // not immediate
    EXPECT_FALSE(Visible("B")) << "no hide clip: gone at once";
    EXPECT_TRUE(Visible("A"));
    EXPECT_TRUE(Visible("Pop")) << "its hide clip plays first";
    EXPECT_EQ(CPanel::uiAnimation(), 1);
    EXPECT_EQ(ui->FindPanel("Pop")->currentClip, "Close");

    // A frame is 1/60 s, so the 0.5 s clip needs 30 frames: the panel is still open after 29 and
    // gone after one more.
    Frames(29);
    EXPECT_TRUE(Visible("Pop"));
    EXPECT_TRUE(UIAssistant::IsAnimation());
    Frames(1);  // 0.5 s of frames
    EXPECT_FALSE(Visible("Pop"));
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    EXPECT_FLOAT_EQ(PanelNode("Pop")->localScale().x, 0.5f) << "the clip's last keys were applied";
}

TEST_F(UiFixture, ImmediateChangeJumpsTheClipToItsEnd) {
    MakeUi();
    ui->ShowPage("Pop", true);
    // No frame is run in this test. The scale must still reach 1 at the end of the show clip and
    // 0.5 at the end of the hide clip, so an immediate change has to apply the last keys and not
    // merely skip the clip.
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    EXPECT_FLOAT_EQ(PanelNode("Pop")->localScale().x, 1.0f);
    ui->ShowPage("A", true);
    EXPECT_FALSE(Visible("Pop"));
    EXPECT_FLOAT_EQ(PanelNode("Pop")->localScale().x, 0.5f);
    EXPECT_EQ(CPanel::uiAnimation(), 0);
}

TEST_F(UiFixture, PageChangesDuringAnAnimationAreDroppedNotQueued) {
    MakeUi();
    ui->ShowPage("Pop");  // Pop's show clip runs 0.25 s
    ASSERT_TRUE(UIAssistant::IsAnimation());
    shown.clear();
    ui->ShowPage("C");
    ui->ShowPreviousPage();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui->HistoryNames(), (Names{"A", "Pop"}));

    // 0.25 s is 15 frames of 1/60 s: still animating after 14, finished after the next. Pop is
    // then still the current page, which shows that the request for C was not kept for later.
    Frames(14);
    EXPECT_TRUE(UIAssistant::IsAnimation());
    Frames(1);
    EXPECT_FALSE(UIAssistant::IsAnimation());
    EXPECT_EQ(ui->GetCurrentPage()->name, "Pop");
    EXPECT_FALSE(Visible("C"));

    ui->ShowPage("C", true);
    EXPECT_EQ(ui->GetCurrentPage()->name, "C");
}

TEST_F(UiFixture, PageTimeScaleZeroStopsGameTimeWhileItsPanelsAnimate) {
    MakeUi();
    ui->ShowPage("Pause");
    EXPECT_EQ(scene.time().timeScale, 0.0f);
    // Taken after the scale became 0, so any later advance shows up. The clip must run on unscaled
    // time: on game time it would never end, and the running animation would block further page
    // changes.
    const double gameTime = scene.time().time;
    Frames(15);  // the 0.25 s show clip, on unscaled time
    EXPECT_FALSE(UIAssistant::IsAnimation());
    EXPECT_FLOAT_EQ(PanelNode("Pop")->localScale().x, 1.0f);
    EXPECT_EQ(scene.time().time, gameTime);
}

TEST_F(UiFixture, TimeScaleFollowsPagesThatSetIt) {
    MakeUi();
    struct Case {
        const char* page;
        float scale;
    };
    // The order of the cases matters. Unscaled sets no scale and keeps the one before it, 0.5
    // after Slow and 0 after Pause, while B and C bring it back to 1.
    for (const Case& c : {Case{"Slow", 0.5f}, Case{"Unscaled", 0.5f}, Case{"B", 1.0f}, Case{"Pause", 0.0f},
                          Case{"Unscaled", 0.0f}, Case{"C", 1.0f}}) {
        ui->ShowPage(c.page, true);
        EXPECT_EQ(ui->GetCurrentPage()->name, c.page);
        EXPECT_EQ(scene.time().timeScale, c.scale) << c.page;
    }
}

TEST_F(UiFixture, SoundtrackIsPlayedUnlessItIsADash) {
    MakeUi();
    std::vector<std::string> tracks;
    UIAssistant::playSoundtrack() = [&](const std::string& track) { tracks.push_back(track); };
    // Every call of the hook is recorded, so a dash handed on by B or C would appear beside
    // "Theme".
    ui->ShowPage("B", true);
    ui->ShowPage("Music", true);
    ui->ShowPage("C", true);
    EXPECT_EQ(tracks, Names{"Theme"});
}

TEST_F(UiFixture, HistoryKeepsTheLastHundredPages) {
    MakeUi();  // history: A
    // B and C alternate because showing the current page again does nothing. Even steps show B, so
    // the last one, i = 99, shows C.
    for (int i = 0; i < 100; ++i) ui->ShowPage(i % 2 == 0 ? "B" : "C", true);
    // 101 pages shown: the first, A, was dropped.
    const Names history = ui->HistoryNames();
    ASSERT_EQ(history.size(), UIAssistant::kHistoryLimit);
    EXPECT_EQ(history.front(), "B");
    EXPECT_EQ(history.back(), "C");

    ui->ShowPreviousPage();  // at the limit, back still leaves the history ending with the page shown
    EXPECT_EQ(ui->GetCurrentPage()->name, "B");
    // The 100 entries run B, C and so on up to B, C. Dropping only the final C would leave 99;
    // since the names alternate, 98 entries ending in B mean that the oldest one went too.
    EXPECT_EQ(ui->HistoryNames().size(), UIAssistant::kHistoryLimit - 2);
    EXPECT_EQ(ui->HistoryNames().back(), "B");
}

TEST_F(UiFixture, DeactivatingAnAnimatingPanelReleasesTheAnimationCount) {
    MakeUi();
    ui->ShowPage("Pop");
    ASSERT_EQ(CPanel::uiAnimation(), 1);
    PanelNode("Pop")->SetActive(false);  // its clip routine is dropped with it
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    // 20 frames outlast the 15 of the show clip, so a second release at the clip's normal end
    // would show as a count of -1. The change to C then works only if the count really is back at
    // 0.
    Frames(20);
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    ui->ShowPage("C");
    EXPECT_EQ(ui->GetCurrentPage()->name, "C");
}

TEST_F(UiFixture, HideAllHidesEveryPanel) {
    MakeUi();
    ui->ShowPage("Pop", true);
    ui->SetPanelVisible("Loading", true, true);
    // A page change leaves a frozen panel open, but HideAll must close it too. The loop reads each
    // node's own active flag, so a hidden parent cannot mask a panel left on.
    ui->FreezPanel("Loading", true);
    ui->HideAll(true);
    for (const Handle<CPanel>& panel : ui->panels) EXPECT_FALSE(panel->node()->activeSelf()) << panel->node()->name();
}

TEST_F(UiFixture, ScreenResizeIsAnnouncedOncePerChange) {
    MakeUi();
    int resizes = 0;
    UIAssistant::onScreenResize().AddListener([&] { ++resizes; });
    // Frames without a change come first: the initial size must not be announced as a resize.
    Frames(3);
    EXPECT_EQ(resizes, 0);
    Screen::SetSize({1920.0f, 1080.0f});
    // Several frames follow the one change, so the new size has to be remembered or each frame
    // would announce it again.
    Frames(3);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(ui->screenSize, (Vector2{1920.0f, 1080.0f}));
}

TEST_F(UiFixture, DestroyingTheInterfaceEmptiesItsEvents) {
    MakeUi();
    // Gives the event a listener to lose; otherwise a count of zero after the destruction would
    // prove little.
    UIAssistant::onScreenResize().AddListener([] {});
    ui->node()->Destroy();
    Frames(1);
    EXPECT_EQ(UIAssistant::onShowPage().listenerCount(), 0u);
    EXPECT_EQ(UIAssistant::onScreenResize().listenerCount(), 0u);
    EXPECT_EQ(CPanel::uiAnimation(), 0);
}

TEST_F(UiFixture, LevelRuleRequestsReachTheInterfaceWhileItExists) {
    EXPECT_FALSE(RuleServices::hooks().showPage) << "installed when the interface starts";
    MakeUi();
    RuleServices::ShowPage("Pop");
    EXPECT_EQ(ui->GetCurrentPage()->name, "Pop");
    EXPECT_TRUE(RuleServices::InterfaceAnimating());
    Frames(15);
    EXPECT_FALSE(RuleServices::InterfaceAnimating());
    RuleServices::SetPanelVisible("Loading", true);
    RuleServices::FreezePanel("Loading", true);
    EXPECT_TRUE(Visible("Loading"));
    EXPECT_TRUE(ui->FindPanel("Loading")->freez);

    // The hooks lead to this interface, so each has to be empty once it is gone, or a level rule
    // could call into a destroyed object.
    ui->node()->Destroy();
    Frames(1);
    EXPECT_FALSE(RuleServices::hooks().showPage);
    EXPECT_FALSE(RuleServices::hooks().interfaceAnimating);
    EXPECT_FALSE(RuleServices::hooks().setPanelVisible);
    EXPECT_FALSE(RuleServices::hooks().freezePanel);
}

}  // namespace
}  // namespace cascade::testing
