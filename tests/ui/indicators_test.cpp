// The field page's indicators on a canvas of their own: the gauge's notches at the star thresholds,
// its stars lighting exactly as the score reaches each, the score counter's climb, the hearts.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/level_design.h"
#include "platform/animation/clip_player.h"
#include "platform/scene/node.h"
#include "session/session_info.h"
#include "support/world_fixture.h"
#include "ui/indicators/heart.h"
#include "ui/indicators/score_bar.h"
#include "ui/indicators/score_counter.h"
#include "ui/indicators/star_display.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_image.h"
#include "ui/toolkit/ui_text.h"

namespace cascade::testing {
namespace {

// The ring is 200 wide, which gives the radius of 100 used for the notches. Each star has a "Pop"
// clip that grows it from nothing to full size in 0.4 s, and the three nodes under "Stars" are
// switched by ScoreStar through their paths.
const char* const kGauge = R"x(<content>
  <prototype name="Gauge">
    <part class="UiCanvas"/>
    <node name="Ring">
      <part class="RectTransform" sizeDelta="200,200"/>
      <node name="Fill">
        <part class="RectTransform" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"/>
        <part class="UiImage" picture="ui_gauge_fill" type="2" fillAmount="0"/>
        <part class="ScoreBar"/>
      </node>
      <node name="Notch1"><part class="RectTransform" sizeDelta="20,20"/><part class="ScoreBarNotch" star="1"/>
        <node name="Star"><part class="RectTransform"/><part class="UiImage" picture="ui_star"/>
          <part class="ClipPlayer"><clips><item name="Pop" length="0.4"><tracks><item path="" property="scale" keys="0: 0,0,1; 0.4: 1,1,1"/></tracks></item></clips></part>
          <part class="ScoreBarStar" starType="1"/></node></node>
      <node name="Notch2"><part class="RectTransform" sizeDelta="20,20"/><part class="ScoreBarNotch" star="2"/>
        <node name="Star"><part class="RectTransform"/><part class="UiImage" picture="ui_star"/>
          <part class="ClipPlayer"><clips><item name="Pop" length="0.4"><tracks><item path="" property="scale" keys="0: 0,0,1; 0.4: 1,1,1"/></tracks></item></clips></part>
          <part class="ScoreBarStar" starType="2"/></node></node>
      <node name="Notch3"><part class="RectTransform" sizeDelta="20,20"/><part class="ScoreBarNotch" star="3"/>
        <node name="Star"><part class="RectTransform"/><part class="UiImage" picture="ui_star"/>
          <part class="ClipPlayer"><clips><item name="Pop" length="0.4"><tracks><item path="" property="scale" keys="0: 0,0,1; 0.4: 1,1,1"/></tracks></item></clips></part>
          <part class="ScoreBarStar" starType="3"/></node></node>
      <node name="Score"><part class="RectTransform"/><part class="UiText"/><part class="ScoreCounter"/></node>
      <node name="Stars">
        <part class="RectTransform"/>
        <part class="ScoreStar" star1="#Ring/Stars/One" star2="#Ring/Stars/Two" star3="#Ring/Stars/Three"/>
        <node name="One"/><node name="Two"/><node name="Three"/>
      </node>
    </node>
  </prototype>
</content>)x";

// Every test gets a gauge on its own canvas and a session with thresholds at 1000, 2000 and 3000.
// Tests write the score straight into the session, run frames and read the parts, so no level has
// to be played.
class IndicatorTest : public WorldFixture {
protected:
    IndicatorTest() : WorldFixture(TestWorld(kGauge)) {
        LevelDesign design;
        design.firstStarScore = 1000;
        design.secondStarScore = 2000;
        design.thirdStarScore = 3000;
        session = SessionInfo::Unbaked(design);
        // The session must be the current one before the gauge is made, because its parts take
        // score and thresholds from there.
        SessionInfo::SetCurrent(session);
        canvas = Content::GetItem("Gauge")->GetPart<UiCanvas>();
        // Lets the parts start and place themselves once at score 0.
        Frames(1);
    }
    // Takes a path from the canvas. It hides the fixture's At(x, y), which looks for slots.
    Node* At(const std::string& path) const { return canvas->node()->Find(path); }
    // A star is lit when its image is enabled; its node stays in place either way.
    bool Lit(int star) const {
        return At("Ring/Notch" + std::to_string(star) + "/Star")->GetPart<UiImage>()->enabled();
    }

    std::shared_ptr<SessionInfo> session;
    UiCanvas* canvas = nullptr;
};

TEST_F(IndicatorTest, NotchesStandClockwiseFromTheTopAtTheirThresholds) {
    struct Case {
        int star;
        float degrees;  // clockwise from the top
    };
    // Notches sit at 95 % of the ring's radius of 100, a little inside the edge.
    const float r = 100.0f * 0.95f;
    // The full turn stands for the third threshold, so 1000 of 3000 is 120 degrees and the last
    // notch is back at the top.
    for (const Case& c : {Case{1, 120.0f}, Case{2, 240.0f}, Case{3, 360.0f}}) {
        SCOPED_TRACE(c.star);
        const Vector2 at = At("Ring/Notch" + std::to_string(c.star))->GetPart<RectTransform>()->anchoredPosition;
        // Sine for x and cosine for y make the angle start at the top and grow clockwise. For 120
        // degrees this gives about (82.3, -47.5), the lower right.
        const float a = c.degrees * 3.14159265f / 180.0f;
        EXPECT_NEAR(at.x, r * std::sin(a), 0.01f);
        EXPECT_NEAR(at.y, r * std::cos(a), 0.01f);
    }
    session->score = 1000;
    Frames(1);
    // The fill uses the same scale as the notches, so it ends exactly at the first one.
    EXPECT_NEAR(At("Ring/Fill")->GetPart<UiImage>()->fillAmount, 1.0f / 3.0f, 1e-6f);
}

TEST_F(IndicatorTest, StarsLightExactlyWhenTheScoreReachesEachThreshold) {
    std::vector<StarType> notices;
    // Collects the notices over all steps, to show below that each star is announced once and in
    // order.
    ScoreBar::onStarGet().AddListener([&](StarType s) { notices.push_back(s); });
    struct Step {
        int score;
        std::vector<bool> lit;
    };
    // Each threshold is tried one point below and exactly on it, since reaching it is enough.
    const std::vector<Step> steps{
        {0, {false, false, false}},   {999, {false, false, false}}, {1000, {true, false, false}},
        {1999, {true, false, false}}, {2000, {true, true, false}},  {2999, {true, true, false}},
        {3000, {true, true, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.score);
        session->score = step.score;
        Frames(1);
        for (int star = 1; star <= 3; ++star) EXPECT_EQ(Lit(star), step.lit[static_cast<std::size_t>(star - 1)]) << star;
    }
    // Three notices for seven steps: a star that is already lit is not announced again.
    EXPECT_EQ(notices, (std::vector<StarType>{StarType::First, StarType::Second, StarType::Third}));
    // The third star was lit in the last frame, so its 0.4 s clip must still be running.
    EXPECT_TRUE(At("Ring/Notch3/Star")->GetPart<ClipPlayer>()->IsPlaying("Pop"));
}

TEST_F(IndicatorTest, AJumpPastTwoThresholdsLightsBothStars) {
    // Passes 1000 and 2000 between two frames, so the bar must check every threshold and not just
    // the next one.
    session->score = 2500;
    Frames(1);
    EXPECT_TRUE(Lit(1));
    EXPECT_TRUE(Lit(2));
    EXPECT_FALSE(Lit(3));
}

TEST_F(IndicatorTest, TheCounterClimbsSteadilyToTheScoreInOneSecondPer80PercentOfTheThirdStar) {
    UiText* label = At("Ring/Score")->GetPart<UiText>();
    EXPECT_EQ(label->text, "0");
    // The speed is 80 % of the third threshold per second: 0.8 * 3000 = 2400, or 40 points in a
    // frame of 1/60 s.
    session->score = 2400;
    std::vector<long long> shown;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        shown.push_back(std::stoll(label->text));
    }
    // The shown number may stand still between frames but never go back while climbing.
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    // 2400 at 2400 a second: one second of frames, not before.
    EXPECT_LT(shown[57], 2400);
    // Index 57 is the 58th frame, at most 58 * 40 = 2320. Index 60 is the 61st, one more than the
    // 60 needed, which leaves room for rounding.
    EXPECT_EQ(shown[60], 2400);
    EXPECT_EQ(shown.back(), 2400);
    // Down again when the score drops (a new session), never below it.
    session->score = 100;
    // Only the value it comes to rest at is checked, after two seconds.
    Frames(120);
    EXPECT_EQ(label->text, "100");
}

TEST_F(IndicatorTest, StarDisplaysCountAScoreOnTheThresholdAsEarned) {
    session->score = 2000;
    Node* stars = At("Ring/Stars");
    // The display reads the score as it becomes active. Switching it off and on does this without
    // running a frame.
    stars->SetActive(false);
    stars->SetActive(true);
    EXPECT_TRUE(At("Ring/Stars/One")->activeSelf());
    EXPECT_TRUE(At("Ring/Stars/Two")->activeSelf());
    EXPECT_FALSE(At("Ring/Stars/Three")->activeSelf());
}

TEST(HeartAlpha, FullAndHeldLivesAreOpaqueTheNextOneFillsTheRestAreClear) {
    // 5 of 5: all opaque. 2 while refilling at 40 %: 1 and 2 opaque, 3 at the progress, 4 and 5 clear.
    const float full[5] = {1, 1, 1, 1, 1};
    // The third life takes the refill progress itself as its alpha. Lives below it are held and
    // lives above it are empty, whatever the progress.
    const float two[5] = {1, 1, 0.4f, 0, 0};
    for (int n = 1; n <= 5; ++n) {
        // The arguments are the heart's number from 1, the lives held, whether they are full, and
        // the refill progress.
        EXPECT_FLOAT_EQ(Heart::Alpha(n, 5, true, 0.0f), full[n - 1]) << n;
        EXPECT_FLOAT_EQ(Heart::Alpha(n, 2, false, 0.4f), two[n - 1]) << n;
    }
}

}  // namespace
}  // namespace cascade::testing
