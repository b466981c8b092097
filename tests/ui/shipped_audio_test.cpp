// The sounds and music the shipped content names, against the clips the game synthesises.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "art/sound_catalog.h"
#include "platform/time/time.h"
#include "session/game_world.h"
#include "ui/audio_assistant.h"

namespace cascade {
namespace {

// Sets drop repeats, so a name used in many places is looked up once.
struct Named {
    std::set<std::string> sounds;
    std::set<std::string> tracks;
};

// Every sound and track name in data/content: the clips of the pieces' ContentSound parts and of
// the rules' score bonuses, the rules' soundTrack and the pages' soundtrack.
Named NamesInTheContent() {
    Named named;
    const std::filesystem::path folder = std::filesystem::path(CASCADE_SOURCE_DATA_DIR) / "content";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".xml") continue;
        pugi::xml_document document;
        // A failed load is recorded without leaving the function, because gtest's ASSERT macros
        // need a void return type. The remaining files are still read.
        EXPECT_TRUE(document.load_file(entry.path().c_str())) << entry.path();
        // The filter on the clip attribute skips items that lack it, which would otherwise add an
        // empty name.
        for (const pugi::xpath_node& n : document.select_nodes("//part[@class='ContentSound']//item[@clip]"))
            named.sounds.insert(n.node().attribute("clip").value());
        for (const pugi::xpath_node& n : document.select_nodes("//scoreBonus/item[@clip]"))
            named.sounds.insert(n.node().attribute("clip").value());
        for (const pugi::xpath_node& n : document.select_nodes("//part[@soundTrack]"))
            named.tracks.insert(n.node().attribute("soundTrack").value());
        // A dash means that the page asks for no track, so it must not be looked up as one.
        for (const pugi::xpath_node& n : document.select_nodes("//pages/item[@soundtrack]"))
            if (std::string name = n.node().attribute("soundtrack").value(); name != "-") named.tracks.insert(name);
    }
    // What the game's code fires by name.
    for (const char* name : {"SwapBegin", "SwapFailed", "YouWin", "YouLose", "TargetIsReached", "UIButton"})
        named.sounds.insert(name);
    return named;
}

// The comparison is exact, so a clip name that differs only in case counts as missing.
bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(ShippedAudio, EverySoundAndTrackTheContentNamesIsSynthesised) {
    const Named named = NamesInTheContent();
    // If the queries matched nothing, the loops over the names would pass without checking
    // anything. The lower limit and the two known tracks guard against that.
    ASSERT_GE(named.sounds.size(), 20u) << "the reader found the content's sounds";
    ASSERT_TRUE(named.tracks.count("Field"));
    ASSERT_TRUE(named.tracks.count("Map"));
    GameWorld world;
    FixedClock clock;
    world.scene().RunFrames(1, clock);
    const AudioAssistant* audio = AudioAssistant::main();
    ASSERT_NE(audio, nullptr) << "data/content has the AudioAssistant";
    for (const std::string& name : named.sounds) {
        // A name is followed in two steps, from the content to a Sound and from its clips to the
        // synthesised effects. The pointer is asserted because it is dereferenced next, so the
        // test ends at the first unknown sound. The check for an empty clip list is needed because
        // the inner loop would accept such a sound silently.
        const AudioAssistant::Sound* sound = audio->FindSound(name);
        ASSERT_NE(sound, nullptr) << "the content plays \"" << name << "\", which the AudioAssistant has not";
        EXPECT_FALSE(sound->clips.empty()) << name;
        for (const std::string& clip : sound->clips)
            EXPECT_TRUE(Has(art::EffectClipNames(), clip)) << name << ": no synthesised clip " << clip;
    }
    for (const std::string& name : named.tracks) {
        // A track holds a single clip name, and it is track->track, not the name used by the
        // content, that must be among the synthesised music.
        const AudioAssistant::MusicTrack* track = audio->FindTrack(name);
        ASSERT_NE(track, nullptr) << "the content plays the track \"" << name << "\", which the AudioAssistant has not";
        EXPECT_TRUE(Has(art::MusicClipNames(), track->track)) << name << ": no synthesised music " << track->track;
    }
    // And nothing authored points at a clip the game cannot make.
    for (const AudioAssistant::Sound& sound : audio->sounds)
        for (const std::string& clip : sound.clips) EXPECT_TRUE(Has(art::EffectClipNames(), clip)) << clip;
}

}  // namespace
}  // namespace cascade
