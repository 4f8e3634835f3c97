// The game as a player meets it, with the real SDL platform in a real window: time from exec to
// the first presented frame, CPU time until the menu can be used, CPU per frame of the main menu
// and of a busy playing screen, the playing screen's frame rate on one core, and peak memory.
//   kelvora_startup_bench [runtime dir] [--runs N] [--driver software|opengl]
//                         [--compare OTHER_BENCH OTHER_RUNTIME_DIR]
// Needs a display (Xvfb will do). Every run is a fresh process; the figures are medians. With
// --compare, runs of another build of this bench (on its own data) alternate with this one's,
// so both see the same machine load.
#include "bench/ReachPlay.h"
#include "engine/XParticles.h"
#include "platform/ForwardingRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "shell/Unit1.h"
#include "tools/runner/GameRunner.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

double Monotonic() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Counts presented frames, noting when the first one went out.
class TPresentCounter final : public platform::ForwardingRenderer {
public:
    using ForwardingRenderer::ForwardingRenderer;
    long presents = 0;
    double firstPresent = 0;

    platform::PresentResult Present() override {
        const auto result = ForwardingRenderer::Present();
        if (presents++ == 0) firstPresent = Monotonic();
        return result;
    }
};

bool MenuUsable(TForm1& form) {
    const TScreen s = form.Game.ScreenState;
    return (s == TScreen::EnterName || s == TScreen::MainMenu) && form.StartupComplete();
}

// One measured start, printed as key=value pairs on one line.
int Child(const fs::path& dir, double exec) {
    std::error_code ec;
    fs::current_path(dir, ec);
    // Where the time before the first frame goes, on stderr.
    std::string phases;
    auto phase = [&](const char* name) {
        char text[64];
        std::snprintf(text, sizeof text, " %s %.0f", name, (Monotonic() - exec) * 1000);
        phases += text;
    };
    phase("main");
    auto platform = platform::sdl::CreateSdlPlatform();
    if (!platform) return 1;
    phase("sdl");
    platform::WindowConfig config;
    if (!platform->window().Open(config)) return 1;
    phase("window");
    TPresentCounter renderer(
        platform::sdl::CreateWindowRenderer(platform::sdl::NativeWindow(*platform)));
    auto audio = platform::sdl::CreateSdlAudio();
    phase("renderer");
    TForm1 form(*platform, renderer, *audio);
    if (!form.FormCreate()) return 1;
    phase("created");
    const double limit = Monotonic() + 60;
    while (renderer.presents == 0 && !form.Closed() && Monotonic() < limit) form.Run(1);
    const double firstFrame = renderer.firstPresent - exec;
    phase("presented");
    std::fprintf(stderr, "ms since exec:%s\n", phases.c_str());
    const double cpuFirst = CpuSeconds();
    while (!MenuUsable(form) && !form.Closed() && Monotonic() < limit) form.Run(1);
    const double cpuMenu = CpuSeconds();

    auto perFrame = [&](int frames) {
        const long p0 = renderer.presents;
        const double c0 = CpuSeconds();
        while (renderer.presents - p0 < frames && !form.Closed()) form.Run(1);
        return (CpuSeconds() - c0) / std::max(1L, renderer.presents - p0);
    };
    perFrame(50);
    const double menuFrame = perFrame(300);

    // A built board, the HUD and ten running effects.
    if (!ReachPlay(form, [&](int n) { perFrame(n); })) return 1;
    perFrame(400);
    for (int i = 0; form.Particles && i < 10; ++i) form.Particles->Spawn("Exampel.pss", 300 + 40 * i, 300);
    const double playFrame = perFrame(500);
    // The frame rate the playing screen holds on one core, the cap being 100.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof one, &one);
    for (int i = 0; form.Particles && form.Particles->Count() < 10 && i < 10; ++i)
        form.Particles->Spawn("Exampel.pss", 300 + 40 * i, 300);
    const long p0 = renderer.presents;
    const double w0 = Monotonic();
    while (Monotonic() - w0 < 3.0 && !form.Closed()) form.Run(1);
    const double fps = double(renderer.presents - p0) / (Monotonic() - w0);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first_frame_ms=%.1f cpu_first_ms=%.1f cpu_menu_ms=%.1f menu_frame_ms=%.3f "
                "play_frame_ms=%.3f play_fps=%.1f peak_rss_mib=%.1f\n",
                firstFrame * 1000, cpuFirst * 1000, cpuMenu * 1000, menuFrame * 1000,
                playFrame * 1000, fps, double(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    if (std::getenv("KELVORA_BENCH_EXIT")) {
        for (int i = 0; i < form.Images.Count(); ++i)
            for (auto t : form.Images.Items(i)->Textures) std::fprintf(stderr, "NAME %u %s\n", t, form.Images.Items(i)->Name.c_str());
        for (int i = 0; i < form.Fonts.Count(); ++i)
            for (auto t : form.Fonts.Items(i)->Image.Textures) std::fprintf(stderr, "NAME %u font:%s\n", t, form.Fonts.Items(i)->Name.c_str());
        std::exit(0);
    }
    std::_Exit(0); // the figures are out; tearing down is not measured
}

// A copy of the runtime folder with one player profile, so the intro leads to the main menu.
fs::path PrepareFolder(const fs::path& runtime, const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* entry : {"Data", "Sounds", "wdata", "play.url"})
        if (fs::exists(runtime / entry)) fs::create_symlink(fs::absolute(runtime / entry), dir / entry);
    TGameRunner runner(dir, 1, false);
    if (runner.Start()) {
        runner.RunFrames(300);
        TForm1& form = runner.Form();
        form.Game.Profiles[0] = "Bench";
        form.Game.ProfileCount = 1;
        form.Game.ProfileIndex = 0;
        if (form.Hooks.SaveSettings) form.Hooks.SaveSettings();
    }
    return dir;
}

std::map<std::string, double> RunOnce(const std::string& bench, const fs::path& dir) {
    char execArg[64];
    std::snprintf(execArg, sizeof execArg, "%.9f", Monotonic());
    std::string dirArg = dir.string();
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(bench.c_str()), const_cast<char*>("--child"),
                    dirArg.data(), execArg, nullptr};
    // The exec time is taken as close to the spawn as we can.
    std::snprintf(execArg, sizeof execArg, "%.9f", Monotonic());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, bench.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    if (rc != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    std::map<std::string, double> figures;
    const size_t line = text.rfind("first_frame_ms=");
    if (line == std::string::npos) return figures;
    for (char* tok = std::strtok(text.data() + line, " \n"); tok; tok = std::strtok(nullptr, " \n")) {
        if (char* eq = std::strchr(tok, '=')) {
            *eq = 0;
            figures[tok] = std::atof(eq + 1);
        }
    }
    return figures;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && !std::strcmp(argv[1], "--child")) return Child(argv[2], std::atof(argv[3]));
    fs::path runtime = KELVORA_RUNTIME_DIR;
    int runs = 5;
    std::string driver = "software";
    fs::path compare, compareRuntime;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--driver") && i + 1 < argc) driver = argv[++i];
        else if (!std::strcmp(argv[i], "--compare") && i + 2 < argc) {
            compare = argv[++i];
            compareRuntime = argv[++i];
        }
        else runtime = argv[i];
    }
    setenv("SDL_RENDER_DRIVER", driver.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> benches{fs::canonical("/proc/self/exe").string()};
    std::vector<fs::path> dirs{PrepareFolder(runtime, "kelvora-startup-bench")};
    if (!compare.empty()) {
        benches.push_back(fs::absolute(compare).string());
        dirs.push_back(PrepareFolder(compareRuntime, "kelvora-startup-bench-compared"));
    }
    std::vector<std::map<std::string, std::vector<double>>> all(benches.size());
    for (int r = 0; r < runs; ++r)
        for (size_t b = 0; b < benches.size(); ++b)
            for (const auto& [key, value] : RunOnce(benches[b], dirs[b])) all[b][key].push_back(value);
    const char* keys[] = {"first_frame_ms", "cpu_first_ms", "cpu_menu_ms", "menu_frame_ms",
                          "play_frame_ms", "play_fps", "peak_rss_mib"};
    std::printf("renderer %s, median of %d runs\n%-16s", driver.c_str(), runs, "figure");
    for (size_t b = 0; b < benches.size(); ++b) std::printf(" %14s", b == 0 ? "this build" : "compared");
    std::printf("\n");
    for (const char* key : keys) {
        std::printf("%-16s", key);
        for (auto& figures : all) std::printf(" %14.2f", Median(figures[key]));
        std::printf("\n");
    }
    for (const fs::path& dir : dirs) fs::remove_all(dir);
    return 0;
}
