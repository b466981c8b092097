// `cascade sounds --out DIR`: writes every sound the game synthesises as DIR/NAME.wav (16-bit
// stereo, 44.1 kHz), to listen to, and prints each one's length, levels and the time it took.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/commands.h"
#include "art/sound_catalog.h"
#include "platform/audio/pcm_clip.h"

namespace cascade {
namespace {

struct SoundsOptions {
    std::string out;
    std::vector<std::string> names;
};

// Converts an amplitude to decibels relative to 1.0: 1.0 gives 0, 0.5 about -6 and 0.1 gives -20.
// Silence gets a fixed -120, since the logarithm of zero would print as minus infinity.
double Decibels(float level) { return level > 0.0f ? 20.0 * std::log10(level) : -120.0; }

// Returns 1 if the folder cannot be made, a file cannot be written or any name was unknown,
// otherwise 0.
int RunSounds(const SoundsOptions& o) {
    std::error_code error;
    std::filesystem::create_directories(o.out, error);
    if (error || !std::filesystem::is_directory(o.out)) {
        std::fprintf(stderr, "cascade sounds: cannot make the folder %s\n", o.out.c_str());
        return 1;
    }
    std::vector<std::string> names = o.names;
    // With no --name given, the effects come first and the music after them.
    if (names.empty()) {
        names = art::EffectClipNames();
        for (const std::string& music : art::MusicClipNames()) names.push_back(music);
    }
    std::printf("%-18s %7s %9s %9s %9s %8s\n", "sound", "seconds", "peak dB", "rms dB", "dc", "ms");
    int failed = 0;
    for (const std::string& name : names) {
        // The time covers the synthesis alone, not the measuring or the writing below.
        const auto start = std::chrono::steady_clock::now();
        const std::optional<PcmClip> clip = art::SynthesiseSound(name);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!clip) {
            std::fprintf(stderr, "cascade sounds: no sound is called %s\n", name.c_str());
            // An unknown name is counted and the rest still get their files; the count only
            // decides the exit code.
            ++failed;
            continue;
        }
        const PcmLevels levels = MeasureLevels(*clip);
        try {
            // The ending is appended to the name instead of set as the path's extension, because
            // in a name such as "ChipCrush.1" the ".1" would be taken for an extension and
            // replaced. A failed write ends the command at once, leaving the files already
            // written.
            WriteWav((std::filesystem::path(o.out) / (name + ".wav")).string(), *clip);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cascade sounds: %s\n", e.what());
            return 1;
        }
        // The line is left open here so that a looping clip can add its loop figures; the line
        // break follows for both kinds.
        std::printf("%-18s %7.2f %9.1f %9.1f %9.5f %8.1f", name.c_str(), clip->seconds(), Decibels(levels.peak),
                    Decibels(levels.rms), levels.dcOffset, ms);
        if (clip->loops)
            std::printf("  loops: jump %.4f at the loop point, steps up to %.4f", levels.loopJump, levels.largestStep);
        std::printf("\n");
    }
    return failed ? 1 : 0;
}

}  // namespace

void RegisterSoundsCommand(CLI::App& app) {
    auto options = std::make_shared<SoundsOptions>();
    CLI::App* cmd = app.add_subcommand("sounds", "Write the game's synthesised music and sounds as WAV files");
    cmd->add_option("--out", options->out, "Folder for the NAME.wav files")->required();
    cmd->add_option("--name", options->names, "Only these sounds (e.g. ChipCrush.1, Music.Field); repeatable");
    // The action's shared pointer keeps alive the fields that the parser fills after this function
    // returns.
    AddCommandAction(cmd, [options] { return RunSounds(*options); });
}

}  // namespace cascade
