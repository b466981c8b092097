// `cascade screenshot`: a level rendered offscreen to a PNG after the automatic player made some
// moves and the field came to rest. Needs no display (SDL's offscreen driver on Mesa's EGL).
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/language_option.h"
#include "app/window_size.h"
#include "platform/render/png_file.h"
#include "view/level_shot.h"

namespace cascade {
namespace {

struct ScreenshotOptions {
    ShotOptions shot;
    std::string size = "540x960";
    std::string out;
    std::optional<std::string> language;
};

int RunScreenshot(ScreenshotOptions& options) {
    const std::optional<PixelSize> size = ParsePixelSize(options.size);
    if (!size) {
        std::fprintf(stderr, "cascade screenshot: --size wants WxH, each side from 16 to 8192 (got '%s')\n",
                     options.size.c_str());
        return 2;
    }
    if (options.language) {
        std::string error;
        const std::optional<std::string> name = ResolveLanguageOption(*options.language, error);
        if (!name) {
            std::fprintf(stderr, "cascade screenshot: %s\n", error.c_str());
            return 2;
        }
        options.shot.language = *name;
    }
    options.shot.width = size->width;
    options.shot.height = size->height;
    try {
        const auto start = std::chrono::steady_clock::now();
        LevelShot shot(options.shot);
        std::string error;
        if (!shot.PlayToRest(error)) {
            std::fprintf(stderr, "cascade screenshot: level %d: %s\n", options.shot.level, error.c_str());
            return 1;
        }
        const render::Image image = shot.Render();
        render::WritePng(image, options.out);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("level %d after %d moves (seed %llu): %s, %dx%d, %d draw calls, %.2f s\n", options.shot.level,
                    options.shot.moves, static_cast<unsigned long long>(options.shot.seed), options.out.c_str(),
                    image.Width(), image.Height(), shot.drawCalls(), seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cascade screenshot: %s\n", e.what());
        return 1;
    }
}

}  // namespace

void RegisterScreenshotCommand(CLI::App& app) {
    auto options = std::make_shared<ScreenshotOptions>();
    CLI::App* cmd = app.add_subcommand("screenshot", "Render a level offscreen to a PNG (no display needed)");
    cmd->add_option("--level", options->shot.level, "Level number, from 1")->check(CLI::PositiveNumber);
    cmd->add_option("--moves", options->shot.moves, "Moves the automatic player makes first")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--then", options->shot.thenFrames,
                    "Frames (1/60 s) played on after the rest while the automatic player moves again")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--idle", options->shot.idleFrames,
                    "Frames (1/60 s) played on after that with nobody playing (a hint shows after 10 s)")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--seed", options->shot.seed, "Seed of the game");
    cmd->add_option("--size", options->size, "Picture size in pixels, WxH (default 540x960)");
    cmd->add_option("--lang", options->language, "Language of the texts: a code (en, de) or name (default English)");
    cmd->add_option("--out", options->out, "The PNG file to write")->required();
    AddCommandAction(cmd, [options] { return RunScreenshot(*options); });
}

}  // namespace cascade
