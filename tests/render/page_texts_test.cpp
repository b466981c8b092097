// Every page drawn in every language the game ships, with the renderer's own font: no text may
// overflow its box (shrunk below its smallest size and cut) or spill out of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/map_shot.h"
#include "platform/scene/node.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_text.h"
#include "session/session_info.h"
#include "ui/ui_assistant.h"
#include "view/interface_view.h"
#include "view/level_shot.h"

namespace cascade {
namespace {

// Checks the visible texts under the pages; returns how many had something to show.
int ExpectTextsFit(Node& root, const std::string& where) {
    int texts = 0;
    for (UiText* text : root.GetPartsInChildren<UiText>()) {
        if (text->text.empty()) continue;
        ++texts;
        const RectTransform* rt = text->node()->GetPart<RectTransform>();
        SCOPED_TRACE(where + ": " + text->node()->name() + " \"" + text->text + "\"");
        EXPECT_FALSE(text->overflowed());
        EXPECT_LE(text->usedWidth(), rt->rect.width + 0.01f);
        EXPECT_LE(text->usedHeight(), rt->rect.height + 0.01f);
    }
    return texts;
}

const char* const kLanguages[] = {"English", "German"};

TEST(PageTexts, EveryMapPageFitsItsTextsInEveryLanguage) {
    for (const char* language : kLanguages) {
        MapShotOptions options;
        options.width = 390;
        options.height = 844;
        options.language = language;
        MapShot shot(options);
        for (const char* page : {"LevelList", "Settings", "LevelSelectedPopup", "NotEnoughLifes", "MoreLevels"}) {
            const std::string where = std::string(language) + " " + page;
            std::string error;
            ASSERT_TRUE(shot.ShowPage(page, 20, error)) << where << ": " << error;
            shot.Render();
            EXPECT_GE(ExpectTextsFit(*shot.pages().root(), where), 2) << where;
        }
    }
}

TEST(PageTexts, EveryLevelPageFitsItsTextsInEveryLanguage) {
    for (const char* language : kLanguages) {
        ShotOptions options;
        options.level = 20;
        options.width = 390;
        options.height = 844;
        options.language = language;
        LevelShot shot(options);
        std::string error;
        ASSERT_TRUE(shot.PlayToRest(error)) << error;
        for (const char* page : {"Field", "Pause", "TargetIsReached", "YouWin", "YouLose", "Loading", "Question"}) {
            const std::string where = std::string(language) + " " + page;
            ASSERT_TRUE(shot.ShowPage(page, error)) << where << ": " << error;
            shot.Render();
            ExpectTextsFit(*shot.pages().root(), where);
        }
    }
}

// Asked for more moves than the level lasts, the picture rests on the end the level reaches by
// itself: the rule's own result page, with the session's score on it.
TEST(PageTexts, ALevelThatEndsBeforeTheMovesAskedForRestsOnItsResultPage) {
    ShotOptions options;
    options.level = 1;
    options.moves = 60;
    LevelShot shot(options);
    std::string error;
    ASSERT_TRUE(shot.PlayToRest(error)) << error;
    const UIAssistant::Page* page = shot.pages().ui()->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->name == "YouWin" || page->name == "YouLose") << page->name;
    shot.Render();
    Node* score = shot.pages().root()->Find(page->name + "/Box/Score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetPart<UiText>()->text, "score " + std::to_string(shot.session().GetScore()));
}

}  // namespace
}  // namespace cascade
