// kelvora_play: plays a whole game headless, from the intro to the high-score table, as a
// person would, and says how it went.
//   kelvora_play <working dir> [--seed N] [--skip SECONDS] [--shots DIR] [--frames N]
//                [--renderer recording|software|opengl] [--draw-every N]
// --skip ends a level by the console's "NEXT LEVEL" once its clock falls below SECONDS (the
// working folder needs a console.ini); --shots saves a picture of every screen as it comes.
// --renderer picks what draws: frames only recorded (the default, fastest), SDL's software
// renderer in memory (the default with --shots), or an OpenGL renderer in a window of its own
// (needs a display). --draw-every N hands only every Nth frame's drawing to the renderer (every
// picture is still made when it is first used), so a slow renderer can play a whole game for its
// memory figure. The last line says the peak resident memory.
#include "platform/ForwardingRenderer.h"
#include "platform/headless/RecordingRenderer.h"
#include "platform/sdl/SdlRenderer.h"
#include "shell/Unit1.h"
#include "tools/runner/GameRunner.h"
#include "tools/runner/Playthrough.h"
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

// Hands the renderer one frame in `every`; textures are made and dropped as asked.
class TSampledRenderer final : public platform::ForwardingRenderer {
public:
    TSampledRenderer(std::unique_ptr<platform::Renderer> inner, int every)
        : ForwardingRenderer(std::move(inner)), every_(every) {}
    void Clear(uint32_t c) override {
        if (Drawn()) inner().Clear(c);
    }
    void SetClip(const platform::DeviceRect& r) override {
        if (Drawn()) inner().SetClip(r);
    }
    void Draw(const platform::DrawBatch& b) override {
        if (Drawn()) inner().Draw(b);
    }
    platform::PresentResult Present() override {
        const bool drawn = Drawn();
        ++frame_;
        return drawn ? inner().Present() : platform::PresentResult::Ok;
    }

private:
    bool Drawn() const { return frame_ % every_ == 0; }
    int every_;
    long frame_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelvora_play <working dir> [--seed N] [--skip SECONDS] "
                             "[--shots DIR] [--frames N] [--renderer recording|software|opengl]\n");
        return 2;
    }
    uint64_t seed = 1;
    long maxFrames = 2'000'000;
    TPlaythroughOptions options;
    std::filesystem::path shots;
    std::string renderer;
    int drawEvery = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--skip")) options.skipBelowSeconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--shots")) shots = std::filesystem::absolute(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--frames")) maxFrames = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--renderer")) renderer = argv[i + 1];
        else if (!std::strcmp(argv[i], "--draw-every")) drawEvery = std::max(1, std::atoi(argv[i + 1]));
    }
    if (renderer.empty()) renderer = shots.empty() ? "recording" : "software";
    std::unique_ptr<platform::Renderer> drawer;
    if (renderer == "software") drawer = platform::sdl::CreateSoftwareRenderer();
    else if (renderer == "opengl") drawer = platform::sdl::CreateOwnWindowRenderer("opengl");
    else if (renderer == "recording") drawer = std::make_unique<platform::headless::RecordingRenderer>();
    if (!drawer) {
        std::fprintf(stderr, "kelvora_play: no %s renderer here\n", renderer.c_str());
        return 2;
    }
    if (auto* recording = dynamic_cast<platform::headless::RecordingRenderer*>(drawer.get()))
        recording->keepBatches = false;
    if (drawEvery > 1) drawer = std::make_unique<TSampledRenderer>(std::move(drawer), drawEvery);
    TGameRunner runner(argv[1], seed, std::move(drawer));
    if (!runner.Start()) {
        std::fprintf(stderr, "kelvora_play: the game did not start in %s\n", argv[1]);
        return 1;
    }
    if (!shots.empty()) std::filesystem::create_directories(shots);
    TPlaythrough play(runner, options);
    const TGameState& s = runner.Form().Game;
    size_t shown = 0;
    int picture = 0;
    const bool done = play.RunUntil(
        [&](const TGameState& state) {
            for (; shown < play.Screens.size(); ++shown) {
                std::printf("frame %8ld: screen %2d, level %2d, score %d\n", runner.Frame(),
                            play.Screens[shown], state.LevelNumber, state.GetScore());
                if (!shots.empty()) {
                    char name[64];
                    std::snprintf(name, sizeof name, "%03d-screen%02d-level%02d.png", picture++,
                                  play.Screens[shown], state.LevelNumber);
                    runner.Screenshot(shots / name);
                }
            }
            std::fflush(stdout);
            return state.ScreenState == TScreen::HighScores;
        },
        maxFrames);
    std::printf("%s after %ld frames: %zu levels won, %zu skipped, %d items bought, %d used, "
                "%d hints, final score %d\n",
                done ? "table reached" : play.Reason.c_str(), runner.Frame(),
                play.LevelsWon.size(), play.LevelsSkipped.size(), play.ItemsBought,
                play.Player.SuperBonusesUsed, play.Player.HintsUsed, s.GetScore());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.1f MiB (%s renderer)\n", double(usage.ru_maxrss) / 1024.0,
                renderer.c_str());
    return done ? 0 : 1;
}
