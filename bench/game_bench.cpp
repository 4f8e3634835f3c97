// Figures of the whole game, headless: start-up to the first frame, the CPU time of a frame
// on a busy playing screen (recording renderer and SDL software renderer), and peak memory.
//   kelvora_game_bench <runtime dir>
#include "bench/ReachPlay.h"
#include "engine/XParticles.h"
#include "shell/Unit1.h"
#include "tools/runner/GameRunner.h"
#include "platform/headless/RecordingRenderer.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/resource.h>

namespace {

// Counts CPU time across all of the process's threads, so time spent waiting does not count,
// unlike the wall clock.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A copy of the runtime folder, so the game's own files do not land in the build.
std::filesystem::path ScratchCopy(const std::filesystem::path& runtime) {
    // Any earlier scratch folder is removed first. Each runtime entry that exists gets an absolute
    // symlink so it resolves from the temp folder, and missing entries are skipped.
    const auto dir = std::filesystem::temp_directory_path() / "kelvora-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* entry : {"Data", "Sounds", "wdata", "play.url"})
        if (std::filesystem::exists(runtime / entry))
            std::filesystem::create_symlink(std::filesystem::absolute(runtime / entry), dir / entry);
    return dir;
}

// One full pass per renderer: the labels in main name what pixels false and true select. Each pass
// starts the game afresh in the same scratch folder.
void PlayingFrames(const std::filesystem::path& dir, bool pixels, const char* label) {
    TGameRunner runner(dir, 3, pixels);
    // Both clocks start before Start, so the start-up figures include loading and end after
    // exactly one frame.
    const double c0 = CpuSeconds();
    const auto w0 = std::chrono::steady_clock::now();
    if (!runner.Start()) {
        std::printf("%s: the game did not start\n", label);
        return;
    }
    runner.RunFrames(1);
    const double startCpu = CpuSeconds() - c0;
    const double startWall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    std::printf("%-24s start-up to the first frame: %.0f ms CPU, %.0f ms wall\n", label,
                startCpu * 1000, startWall * 1000);

    // The main menu, with its sprites and sparkles.
    runner.Form().Game.Profiles[0] = "Bench";
    runner.Form().Game.ProfileCount = 1;
    // 350 frames let the menu settle, then the next 500 are measured. The figure is CPU over 500,
    // in ms.
    runner.RunFrames(350);
    const double c0m = CpuSeconds();
    runner.RunFrames(500);
    std::printf("%-24s main menu: %.3f ms CPU a frame\n", label, (CpuSeconds() - c0m) / 500 * 1000);

    // A built board, the HUD and ten running effects.
    if (!ReachPlay(runner.Form(), [&](int n) { runner.RunFrames(n); })) {
        std::printf("%s: the level did not come\n", label);
        return;
    }
    // 400 frames let the level build before the effects are added.
    runner.RunFrames(400);
    TXParticleManager* fx = runner.Form().Particles.get();
    // If the form has no particle manager, nothing is spawned and the effect count prints as 0.
    // Spawns land at x = 300 to 660 in steps of 40.
    for (int i = 0; fx && i < 10; ++i) {
        TXParticleSystem* s = fx->Spawn("Exampel.pss", 300 + 40 * i, 300);
        if (s) s->Name = "bench";
    }
    const int frames = 500;
    const double c1 = CpuSeconds();
    runner.RunFrames(frames);
    // Mean CPU per frame across the 500 measured frames.
    const double perFrame = (CpuSeconds() - c1) / frames;
    std::printf("%-24s playing screen: %.3f ms CPU a frame (%d sprites, %d effects)\n", label,
                perFrame * 1000, runner.Form().SpriteEngine->Count(), fx ? fx->Count() : 0);
}

// Declared ahead because Overdraw calls it before its definition.
void OverdrawOfFrame(TGameRunner& runner, platform::headless::RecordingRenderer& r,
                     const char* label);

// Pixels a frame covers, in screens of 800x600, and the pictures that cover most: the main
// menu, then a busy playing screen.
void Overdraw(const std::filesystem::path& dir) {
    auto recording = std::make_unique<platform::headless::RecordingRenderer>();
    // The raw pointer is taken before ownership moves into the runner. It stays valid while runner
    // lives, which lets each frame's batches be read back.
    auto* renderer = recording.get();
    TGameRunner runner(dir, 3, std::move(recording));
    if (!runner.Start()) return;
    TForm1& form = runner.Form();
    form.Game.Profiles[0] = "Bench";
    form.Game.ProfileCount = 1;
    runner.RunFrames(300);
    OverdrawOfFrame(runner, *renderer, "main menu");
    if (!ReachPlay(form, [&](int n) { runner.RunFrames(n); })) return;
    runner.RunFrames(400);
    for (int i = 0; form.Particles && i < 10; ++i) form.Particles->Spawn("Exampel.pss", 300 + 40 * i, 300);
    // 20 frames give the new effects particles before the frame is recorded.
    runner.RunFrames(20);
    OverdrawOfFrame(runner, *renderer, "playing screen");
}

void OverdrawOfFrame(TGameRunner& runner, platform::headless::RecordingRenderer& r,
                     const char* label) {
    TForm1& form = runner.Form();
    auto* renderer = &r;
    // Both lists are cleared and exactly one frame is run, so only that frame's work is counted.
    renderer->batches.clear();
    renderer->clears.clear();
    runner.RunFrames(1);
    std::map<platform::TextureId, std::string> names;
    for (int i = 0; i < form.Images.Count(); ++i)
        for (platform::TextureId t : form.Images.Items(i)->Textures) names[t] = form.Images.Items(i)->Name;
    for (int i = 0; i < form.Fonts.Count(); ++i)
        for (platform::TextureId t : form.Fonts.Items(i)->Image.Textures) names[t] = "font " + form.Fonts.Items(i)->Name;
    std::map<std::string, double> area;
    // What kind of work each pixel is for a software renderer: plain, tinted (colour or alpha
    // changed by the vertices), scaled, blended otherwise than by alpha.
    std::map<std::string, double> kinds;
    // Each clear counts as one full 800x600 screen of pixels.
    double total = 800.0 * 600.0 * double(renderer->clears.size());
    if (!renderer->clears.empty()) area["(clear)"] = total;
    for (const auto& b : renderer->batches) {
        if (b.kind != platform::PrimitiveKind::Triangles) continue;
        const auto tex = renderer->textures.find(b.texture);
        for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
            const auto& p = b.vertices[b.indices[i]];
            const auto& q = b.vertices[b.indices[i + 1]];
            const auto& r = b.vertices[b.indices[i + 2]];
            // Triangle area is half the absolute cross product. For example, (0,0), (10,0), (0,10)
            // gives |10·10 − 0·0| / 2 = 50 pixels.
            const double a = std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
            // Texture 0 is an untextured fill, and an id with no known name is listed as "?".
            area[b.texture ? (names.count(b.texture) ? names[b.texture] : "?") : "(fill)"] += a;
            total += a;
            // drawFx values 0x0504 and 1 count as "blend", and every other value counts as "fx".
            std::string kind = b.drawFx == 0x0504 || b.drawFx == 1 ? "blend" : "fx";
            // Any vertex colour other than 0xFFFFFFFF marks the triangle as tinted.
            if (p.color != 0xFFFFFFFF || q.color != 0xFFFFFFFF || r.color != 0xFFFFFFFF) kind += "+tint";
            if (tex != renderer->textures.end()) {
                // Only the p→q edge in x and the p→r edge in y are compared as texel span against
                // screen span. For example, 64 texels over 64 pixels gives |64.5 − 64| = 0.5,
                // which is not scaled, while the same texels over 128 pixels is scaled. Spans of
                // one pixel or less are never flagged.
                const double du = std::abs(q.u - p.u) * tex->second.width, dx = std::abs(q.x - p.x);
                const double dv = std::abs(r.v - p.v) * tex->second.height, dy = std::abs(r.y - p.y);
                if ((dx > 1 && std::abs(du + 0.5 - dx) > 1) || (dy > 1 && std::abs(dv + 0.5 - dy) > 1))
                    kind += "+scaled";
            }
            kinds[kind] += a;
        }
    }
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [name, a] : area) sorted.push_back({a, name});
    // Sorting through reverse iterators gives largest area first; equal areas fall in reverse name
    // order.
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("%s covers %.2f screens a frame in %zu batches:", label, total / (800.0 * 600.0),
                renderer->batches.size());
    // At most the eight largest entries are printed, each in screens.
    for (size_t i = 0; i < sorted.size() && i < 8; ++i)
        std::printf(" %s %.2f,", sorted[i].second.c_str(), sorted[i].first / (800.0 * 600.0));
    std::printf("\n    by kind:");
    for (const auto& [kind, a] : kinds) std::printf(" %s %.2f,", kind.c_str(), a / (800.0 * 600.0));
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    // The runtime folder comes from the first argument, or else from the compiled-in default.
    const std::filesystem::path runtime = argc > 1 ? argv[1] : KELVORA_RUNTIME_DIR;
    const auto dir = ScratchCopy(runtime);
    PlayingFrames(dir, false, "recording renderer");
    PlayingFrames(dir, true, "SDL software renderer");
    Overdraw(dir);
    rusage usage{};
    // The peak covers all three passes, since they share this one process. On Linux, ru_maxrss is
    // in KiB, so dividing by 1024 gives MiB.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    std::filesystem::remove_all(dir);
    return 0;
}
