/*
 * Builds a game around an offscreen window, steps it on a fixed clock and reads the drawn frame
 * back as an image. The constructor leaves a session already started. PlayToRest and PlayOn are
 * what move time on, through the scene's Frame, while Stage and ShowPage change the field or the
 * pages and call PlayOn to let the change show. Render draws the state as it stands. They all work
 * on the same world, session and automatic player, and after construction a failure comes back as
 * false with a text in `error`.
 */
#include "view/level_shot.h"

#include "rules/level_rule.h"
#include "rules/rule_services.h"
#include "ui/question.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/ui_assistant.h"
#include "view/interface_view.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/art_atlas.h"
#include "art/picture_names.h"
#include "content/chip_mix.h"
#include "content/effect.h"
#include "content/hit_context.h"
#include "content/slot_piece.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/game_camera.h"
#include "field/slot.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/window/window.h"
#include "rules/level_rule.h"
#include "session/game_world.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "ui/localization_assistant.h"
#include "view/field_effects.h"
#include "view/game_view.h"
#include "view/level_start.h"

namespace cascade {

// Find gives null for a picture the atlas lacks; that tile option then keeps its default.
render::RendererOptions GameRendererOptions(const render::Atlas& atlas) {
    render::RendererOptions options;
    options.fonts = render::DefaultFonts();
    if (const render::AtlasRegion* tile = atlas.Find(art::names::kFieldCell)) options.surfaceTile = *tile;
    if (const render::AtlasRegion* alt = atlas.Find(art::names::kFieldCellAlt)) options.surfaceTileAlt = *alt;
    return options;
}

LevelShot::LevelShot(const ShotOptions& options) : options_(options), atlas_(art::BuildAtlas()) {
    WindowOptions window = WindowOptions::Offscreen(options.width, options.height);
    window.title = "Cascade screenshot";
    // GL calls need a context, so the window is made before the renderer.
    window_ = std::make_unique<Window>(window);
    renderer_ = std::make_unique<render::GlesRenderer>(atlas_.GetImage(), GameRendererOptions(atlas_));

    GameWorld::Options worldOptions;
    auto store = std::make_shared<MemoryStore>();
    // The language goes into the store before the world is made on that store, so it is there from
    // the world's first read.
    store->SetString(LocalizationAssistant::kLanguageKey, options.language);
    worldOptions.WithName("Screenshot").WithSeed(options.seed).WithStore(std::move(store));
    world_ = std::make_unique<GameWorld>(worldOptions);
    world_->sessions().save_sessions = false;
    view_ = std::make_unique<GameView>(
        *world_, atlas_, Vector2{static_cast<float>(options.width), static_cast<float>(options.height)});
    view_->SetTextMeasure(*renderer_);
    interface_ = std::make_unique<InterfaceView>(*world_, atlas_, "Field");
    interface_->SetTextMeasure(*renderer_);
    // Render draws the pages itself, after the field; without this skip the view would draw them
    // as part of the scene too.
    view_->SkipInScene(interface_->root());
    // Nobody answers in a picture: every question (the automatic player's first) takes its last
    // answer, as a game without a question panel does.
    Question::autoAnswer() = [](const std::string&, const std::string&,
                                const std::vector<std::string>& answers) {
        // Answers count from 0: of three the last is 2, and an empty list gives -1.
        return std::optional<int>(static_cast<int>(answers.size()) - 1);
    };
    // A throw from here skips the destructor's body, but the members are still destroyed in
    // reverse order of declaration: pages, view, world, renderer, then window.
    LevelStart start = StartLevel(*world_, options.level);
    if (!start.session) throw std::runtime_error(start.error);
    session_ = start.session;
}

LevelShot::~LevelShot() {
    // The world's parts go before the GL objects they were drawn with.
    interface_.reset();
    // The view, like the pages, was built on a reference to the world, so both must be gone before
    // it.
    view_.reset();
    world_.reset();
    // The window is left to the member destruction that follows this body, so it outlives the
    // renderer.
    renderer_.reset();
}

// Steps the scene one frame at a time and, after each, decides whether the player must start or
// stop and whether the field is at rest. Moves are counted by how far the session's counter has
// dropped: from 30 to 27 is 3 made.
bool LevelShot::PlayToRest(std::string& error) {
    Scene& scene = world_->scene();
    const int startMoves = session_->GetMovesCount();
    bool started = false;
    int restingFrames = 0;
    // Thirty simulated minutes at most.
    for (std::int64_t frame = 0; frame < 60LL * 60 * 30; ++frame) {
        scene.Frame(clock_.NextFrameDelta());
        LevelRule* rule = session_->rule.get();
        const int made = startMoves - session_->GetMovesCount();
        // The first frames still build the field, so the player waits for the session to be in
        // play. With no moves asked for it is never started, and `ended` stays false.
        if (!started && options_.moves > 0 && session_->isPlaying && rule) {
            if (!autoplay_.Start(*session_)) {
                error = "no automatic player for this level's rule";
                return false;
            }
            started = true;
        }
        // Once the moves are made the player has to stop, or its next move would keep the field
        // from resting.
        if (started && made >= options_.moves) autoplay_.Stop();
        const GameCamera* camera = GameCamera::main();
        const FieldEffects* effects = view_->effects();
        // A missing camera or effects layer counts as still, so neither can hold up the rest.
        const bool still = (!camera || !camera->moving()) && (!effects || effects->playing() == 0);
        const PlayingMode mode = rule ? rule->GetMode() : PlayingMode::NA;
        const bool over = mode == PlayingMode::YouWin || mode == PlayingMode::YouLose;
        // A level that ends before the moves asked for rests on its result (its rule goes with it).
        const bool ended = started && (!rule || (over && !rule->sessionRunning()));
        // With `moves` at 0 this is true from the start, and the picture shows the level's first
        // rest.
        const bool done = made >= options_.moves || ended;
        // One frame that fails a test puts the count back to 0, so the twenty must follow each
        // other. A finished level waits for no move, hence `over` and `ended` beside WaitsForMove.
        restingFrames = done && still && (WaitsForMove(*session_) || over || ended) ? restingFrames + 1 : 0;
        // A few frames at rest, so the last landing clips have ended.
        if (restingFrames >= 20) {
            // The result page's stars pop in after it opens.
            if (ended) PlayOn(80, false);
            // The order matters: the player acts during `thenFrames`, and the idle frames then run
            // without it.
            PlayOn(options_.thenFrames, true);
            PlayOn(options_.idleFrames, false);
            return true;
        }
    }
    error = "the field never came to rest";
    return false;
}

// Stops a player that is still running before it begins and leaves none running at the end. Zero
// or fewer frames return before the player is touched. Start's result is ignored, so a level
// without an automatic player just runs on.
void LevelShot::PlayOn(int frames, bool autoplay) {
    if (frames <= 0) return;
    autoplay_.Stop();
    if (autoplay) autoplay_.Start(*session_);
    Scene& scene = world_->scene();
    for (int i = 0; i < frames; ++i) scene.Frame(clock_.NextFrameDelta());
    autoplay_.Stop();
}

// Question, Leave and Loading need steps of their own; other names must be in the fixed list at
// the end, so a misspelt page is an error and not an empty picture.
bool LevelShot::ShowPage(const std::string& page, std::string& error) {
    UIAssistant* ui = interface_->ui();
    if (!ui) {
        error = "the game has no pages";
        return false;
    }
    if (page == "Question") {
        const LevelRule* rule = session_->rule.get();
        Question* question = Question::main();
        if (!rule || !question) {
            error = "the level has no question to ask";
            return false;
        }
        const LevelRule::Offer offer = rule->MovesOffer();
        // Left open for the picture.
        Question::autoAnswer() = nullptr;
        question->Ask(offer.title, offer.description, offer.answers);
        // The panel comes in with its clip, on unscaled time.
        for (int frame = 0; frame < 120 && UIAssistant::IsAnimation(); ++frame) PlayOn(1, false);
        return true;
    }
    if (page == "Leave") {
        // The pause's own leave button asks, as a player's press does; the question is left open.
        ui->ShowPage("Pause", true);
        PlayOn(1, false);  // the buttons listen from their first frame on
        Node* leave = interface_->root()->Find("Pause/Box/Leave");
        UiButton* button = leave ? leave->GetPart<UiButton>() : nullptr;
        if (!button) {
            error = "the pause has no leave button";
            return false;
        }
        // Cleared before the click: under the constructor's setting the question would be answered
        // at once and never be seen.
        Question::autoAnswer() = nullptr;
        button->Click();
        // Waits first for the question to be asked and then for its clip to end, for at most 120
        // frames.
        for (int frame = 0; frame < 120 && (!RuleServices::QuestionWaiting() || UIAssistant::IsAnimation());
             ++frame)
            PlayOn(1, false);
        return true;
    }
    if (page == "Loading") {
        ui->SetPanelVisible(page, true, true);
        return true;
    }
    // PlayToRest may have ended on another page, so even Field is asked for by name.
    for (const char* name : {"Field", "Pause", "TargetIsReached", "YouWin", "YouLose"})
        if (page == name) {
            ui->ShowPage(page, true);
            // The result's stars pop in one after the other.
            if (page == "YouWin") PlayOn(80, false);
            return true;
        }
    error = "no page '" + page + "' of a level";
    return false;
}

// The field goes into the list before the pages, which therefore lie over it. The list is kept, so
// drawList() and drawCalls() tell of the last picture rendered.
render::Image LevelShot::Render() {
    view_->BuildDrawList(list_);
    interface_->Draw(view_->Camera(), list_);
    renderer_->Render(list_);
    return renderer_->ReadPixels(options_.width, options_.height);
}

// Two passes over the stages: all the pieces are placed first, then hits and effects follow in the
// order given. A hit listed before the bomb it should set off still finds it. The first stage that
// fails ends the work, and what earlier stages did stays.
bool LevelShot::Stage(std::string& error) {
    using Kind = ShotStage::Kind;
    const auto slotAt = [&](const ShotStage& stage) -> Slot* {
        Slot* s = Slot::HasSlot(stage.x, stage.y);
        if (!s) error = "no slot at " + std::to_string(stage.x) + "," + std::to_string(stage.y);
        return s;
    };
    // Unknown for an empty slot and for a chip without a colour.
    const auto colorAt = [](const Slot* s) {
        const IChip* chip = s->chip();
        const IColored* colored = chip ? chip->colored() : nullptr;
        return colored ? colored->color() : ItemColor::Unknown;
    };
    for (const ShotStage& stage : options_.stages) {
        if (stage.kind != Kind::Place) continue;
        Slot* s = slotAt(stage);
        if (!s) return false;
        const auto* piece = Content::GetPrefab<ISlotContent>(stage.name);
        if (!piece) {
            error = "no piece prototype named " + stage.name;
            return false;
        }
        // The colour is read before Add runs, so the new piece takes the colour of the chip that
        // was in the cell.
        world_->field().Add(piece, s, colorAt(s));
    }
    for (const ShotStage& stage : options_.stages) {
        if (stage.kind == Kind::Place) continue;
        Slot* s = slotAt(stage);
        if (!s) return false;
        if (stage.kind == Kind::Hit) {
            s->Hit(HitContext(HitReason::Matching, s));
            continue;
        }
        const Node* prototype = Content::GetPrefab(stage.name);
        const Vector3 at = s->node()->position();
        // A prototype with a mix part is run as a mix; only the others are tried as effects.
        if (const auto* mixPrototype = prototype ? prototype->GetPart<IChipMix>() : nullptr) {
            // A mix of the cell's chip with itself, as the swap rule runs one.
            IChip* chip = s->chip();
            auto* mix = Content::Emit<IChipMix>(mixPrototype);
            if (!mix) continue;
            mix->node()->SetPosition(at);
            try {
                mix->Prepare(chip, chip);
            } catch (const ContentError& e) {
                // The mix is already in the scene when Prepare refuses the chips, so it is killed
                // before returning.
                error = stage.name + ": " + e.what();
                mix->Kill();
                return false;
            }
            mix->Activate();
            s->Hit(HitContext(HitReason::Matching, s));
        } else if (IEffect* effect = IEffect::Emit(prototype, at)) {
            // The effect takes the colour of the chip in its cell, and takes it before it plays.
            effect->Repaint(colorAt(s));
            effect->Play();
        } else {
            error = "no effect or mix prototype named " + stage.name;
            return false;
        }
    }
    // Rounded, not cut, so a quotient just under a whole number loses no frame: at a step of 1/60
    // s, 0.5 s is 30 frames. Zero seconds play none.
    PlayOn(static_cast<int>(std::lround(options_.afterSeconds / FixedClock::kDefaultStep)), false);
    return true;
}

int LevelShot::drawCalls() const {
    return renderer_->lastDrawCalls();
}

}  // namespace cascade
