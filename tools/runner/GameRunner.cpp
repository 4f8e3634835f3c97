/*
 * Drives the game's form on the headless platform frame by frame. The constructors pick a
 * renderer. Start builds the form and seeds its random source, and RunFrames then advances it one
 * frame at a time while counting frames. Execute turns scenario steps into events on the scripted
 * window, each followed by at least one frame, and hands autoplay, hints and item pick-ups to a
 * fresh TAutoPlayer. StateJson and Screenshot report what the game holds and shows. Start must
 * succeed before any other call, because every other method dereferences the form.
 */
#include "tools/runner/GameRunner.h"
#include "tools/runner/AutoPlay.h"
#include "engine/GuiControls.h"
#include "engine/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/RecordingRenderer.h"
#include "shell/Unit1.h"
#include <nlohmann/json.hpp>
#include <fstream>

namespace fs = std::filesystem;
using platform::Event;

TGameRunner::TGameRunner(fs::path workDir, uint64_t seed, bool pixels)
    : workDir_(fs::absolute(workDir)), seed_(seed) {
    if (pixels) {
        renderer_ = platform::sdl::CreateSoftwareRenderer();
    } else {
        auto recording = std::make_unique<platform::headless::RecordingRenderer>();
        recording->keepBatches = false;
        renderer_ = std::move(recording);
    }
}

TGameRunner::TGameRunner(fs::path workDir, uint64_t seed,
                         std::unique_ptr<platform::Renderer> renderer)
    : workDir_(fs::absolute(workDir)), seed_(seed), renderer_(std::move(renderer)) {}

TGameRunner::~TGameRunner() = default;

bool TGameRunner::Start() {
    // The second constructor may have been given an empty pointer; the form cannot be built
    // without a renderer.
    if (!renderer_) return false;
    form_ = std::make_unique<TForm1>(platform_, *renderer_, audio_, workDir_);
    form_->FixedSeed = true;
    // Seeding before FormCreate makes anything random during start-up follow the seed. Seeding
    // again afterwards means play starts from the same generator state however many draws start-up
    // took.
    form_->Random.Seed(seed_);
    if (!form_->FormCreate()) return false;
    form_->Random.Seed(seed_);
    return true;
}

void TGameRunner::RunFrames(int frames) {
    // Stops as soon as the form is closed, so frame_ counts only frames that ran. For example, if
    // the window closes during the second of five frames, frame_ grows by 2.
    for (int i = 0; i < frames && !form_->Closed(); ++i) {
        form_->Run(1);
        ++frame_;
        // The fake clock notes every sleep for the timer tests; a long run would keep them all.
        platform_.fakeClock.sleeps.clear();
    }
}

bool TGameRunner::Screenshot(const fs::path& png) {
    // Under std::filesystem's operator/, an absolute png path replaces the folder entirely.
    const fs::path out = (OutputDir.empty() ? workDir_ : OutputDir) / png;
    return SaveScreenshot(form_->Device, out.string());
}

bool TGameRunner::Execute(const std::vector<TScenarioStep>& steps, std::string& error) {
    using K = TScenarioStep::Kind;
    auto& w = platform_.scriptedWindow;
    auto button = [](const TScenarioStep& s) {
        return s.right ? platform::MouseButton::Right : platform::MouseButton::Left;
    };
    // Once the window has closed, the remaining steps are dropped and the result is still true.
    // Only a file that cannot be written makes it false.
    for (const TScenarioStep& s : steps) {
        if (form_->Closed()) break;
        switch (s.kind) {
        case K::Wait: RunFrames(s.a); break;
        case K::Move: w.PushMouse(Event::Type::MouseMove, s.a, s.b); RunFrames(1); break;
        // Press and Release act at the pointer's last position, which is the one set by the latest
        // Move or Click.
        case K::Press: w.PushMouse(Event::Type::MouseDown, w.mouseX, w.mouseY, button(s)); RunFrames(1); break;
        case K::Release: w.PushMouse(Event::Type::MouseUp, w.mouseX, w.mouseY, button(s)); RunFrames(1); break;
        case K::Click:
            w.PushMouse(Event::Type::MouseMove, s.a, s.b);
            RunFrames(1);
            w.PushMouse(Event::Type::MouseDown, s.a, s.b);
            RunFrames(1);
            w.PushMouse(Event::Type::MouseUp, s.a, s.b);
            RunFrames(1);
            break;
        case K::KeyDown: w.PushKey(s.a, true); RunFrames(1); break;
        case K::KeyUp: w.PushKey(s.a, false); RunFrames(1); break;
        // Down and up go in separate frames, so the game sees the key held for one frame.
        case K::Key:
            w.PushKey(s.a, true);
            RunFrames(1);
            w.PushKey(s.a, false);
            RunFrames(1);
            break;
        case K::Text:
            // All characters are queued before one frame runs, so the whole text arrives in the
            // same frame.
            for (unsigned char c : s.text) {
                Event e;
                e.type = Event::Type::Char;
                e.ch = c;
                w.Push(e);
            }
            RunFrames(1);
            break;
        case K::Close: {
            Event e;
            e.type = Event::Type::CloseRequest;
            w.Push(e);
            RunFrames(1);
            break;
        }
        case K::Minimize: {
            Event e;
            e.type = Event::Type::Minimized;
            w.Push(e);
            RunFrames(1);
            break;
        }
        case K::Goto: form_->States.Go(TScreen(uint8_t(s.a))); RunFrames(1); break;
        // Only sets the number; no frame runs, so the game first sees it on the next step.
        case K::Level: form_->Game.LevelNumber = s.a; break;
        case K::Autoplay: {
            // A fresh player per step, so its Recorded steps and counters are discarded
            // afterwards. At most s.a moves are played, stopping at the first result that is
            // neither a move nor a shuffle.
            TAutoPlayer player(*this);
            for (int i = 0; i < s.a; ++i)
                if (const TAutoPlayResult r = player.PlayMove();
                    r != TAutoPlayResult::Moved && r != TAutoPlayResult::Shuffled)
                    break;
            break;
        }
        case K::Hint:
            if (TGuiControl* help = form_->Control("G_help")) {
                // Only presses the help button. The swap the hint shows is not played here.
                TAutoPlayer(*this).PressControl(*help);
            }
            break;
        case K::Item: {
            int& stock = form_->Game.SuperBonusCount[size_t(s.a)];
            // An empty stock is raised to one so the pick-up has something to take. A stock
            // already above zero is left as it is.
            if (stock == 0) stock = 1;
            TAutoPlayer(*this).PickUpSuperBonus(s.a);
            break;
        }
        case K::Shot:
            if (!Screenshot(s.text)) {
                error = "line " + std::to_string(s.line) + ": cannot write " + s.text;
                return false;
            }
            break;
        case K::Dump: {
            const fs::path out = (OutputDir.empty() ? workDir_ : OutputDir) / s.text;
            std::ofstream file(out);
            file << StateJson() << "\n";
            // Checked after writing, so it catches both a file that failed to open and a write
            // that failed.
            if (!file) {
                error = "line " + std::to_string(s.line) + ": cannot write " + s.text;
                return false;
            }
            break;
        }
        }
    }
    return true;
}

std::string TGameRunner::StateJson() const {
    const TGameState& g = form_->Game;
    // ordered_json keeps the keys in the order they are set here.
    nlohmann::ordered_json j;
    j["frame"] = frame_;
    j["ScreenState"] = int(g.ScreenState);
    j["score"] = g.GetScore();
    j["level"] = g.LevelNumber;
    j["lives"] = g.GetLives();
    j["coins"] = g.Coins;
    j["BoardPhase"] = g.BoardPhase;
    j["LevelTimeLeft"] = g.LevelTimeLeft;
    j["StateTicks"] = form_->StateTicks;
    j["AdvanceRequested"] = int(g.AdvanceRequested);
    j["ScrollDone"] = int(g.ScrollDone);
    j["UnderlayCount"] = g.UnderlayCount;
    j["UnderlayCleared"] = int(g.UnderlayCleared);
    j["LevelDone"] = int(g.LevelDone);
    j["sprites"] = form_->SpriteEngine ? form_->SpriteEngine->Count() : 0;
    j["closed"] = form_->Closed();
    nlohmann::json grid = nlohmann::json::array();
    for (int r = 1; r <= BoardSize; ++r) {
        // One text per row, a digit per cell: the board reads as it looks.
        std::string row;
        // The grid is indexed column first and 1-based. % 10 keeps one digit, so colour 12 would
        // print as '2'.
        for (int c = 1; c <= BoardSize; ++c) row += char('0' + g.ColourGrid[c][r] % 10);
        grid.push_back(row);
    }
    j["ColourGrid"] = grid;
    nlohmann::json forms = nlohmann::json::array();
    if (form_->GuiBase) {
        TGuiTaskbar& root = form_->GuiBase->Root();
        for (int i = 0; i < root.ChildCount(); ++i)
            if (TGuiControl* c = root.Child(i); c && c->Visible()) forms.push_back(c->Name);
    }
    j["forms"] = forms;
    j["timer1"] = form_->Timer1.Enabled();
    j["audio"] = audio_.log;
    return j.dump(1);
}
