/*
 * Drives TForm1 directly with a headless platform, a recording renderer and recording audio, each
 * test in a fresh temporary working folder. Some tests leave the data missing or write empty
 * archives and then break one file, checking the single message shown and that the window closes.
 * Others start the form and call its timer handlers, close query and Run by hand to check screen
 * states, clocks, the speed factor, input tables and the intro logo.
 */
#include "engine/ResDbWriter.h"
#include "screens/ShareScreen.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/headless/RecordingRenderer.h"
#include "shell/Unit1.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::Event;

namespace {

// A working folder of its own, with empty archives unless told otherwise.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // The folder name carries the process id so test processes running side by side do not
        // share it; leftovers from an earlier run are removed first.
        dir_ = fs::temp_directory_path() / ("kelvora-form-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Data");
        // The data paths are relative, so the test moves into its own folder for them to resolve
        // there.
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The previous folder is restored before the temporary one is deleted.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    // Empty archives and a form file without forms.
    static void WriteEmptyArchives() {
        for (const char* name : {"Data/data.fgg", "Data/gdata.fgg", "Data/data1.fgg"})
            ASSERT_TRUE(TResDbWriter().Save(name));
        std::ofstream("Data/gfx.fgg", std::ios::binary).write("\0\0\0\0", 4);
    }

    platform::headless::HeadlessPlatform platform;
    platform::headless::RecordingRenderer renderer;
    platform::headless::RecordingAudio audio;
    fs::path previous_, dir_;
};

} // namespace

TEST_F(Form1Test, WithoutItsDataTheDeviceFailsAndTheWindowCloses) {
    TForm1 form(platform, renderer, audio);
    // No archives were written, so the first data file is named as missing and the timer is never
    // started.
    EXPECT_FALSE(form.FormCreate());
    // The message says what is missing; the device itself was fine.
    EXPECT_EQ(platform.messages.shown, (std::vector<std::string>{"Data/data.fgg is missing"}));
    EXPECT_TRUE(form.Closed());
    EXPECT_FALSE(form.Timer.Enabled);
}

TEST_F(Form1Test, MissingOrDamagedDataIsNamedAndADeviceThatFailsIsSaidSo) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        bool failStart;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no form file", [] { fs::remove("Data/gfx.fgg"); }, false, "Data/gfx.fgg is missing"},
        {"a form file that is not one",
         [] { std::ofstream("Data/gfx.fgg", std::ios::binary) << "garbage"; }, false,
         "Data/gfx.fgg is damaged"},
        {"an archive that is not one",
         [] { std::ofstream("Data/gdata.fgg", std::ios::binary) << "not an archive"; }, false,
         "Data/gdata.fgg cannot be read"},
        {"a picture whose header is cut short",
         [] {
             TResDbWriter w;
             // A record whose bytes are too short for its picture header.
             w.Add("logo", 1, std::vector<uint8_t>{5, 1, 0});
             ASSERT_TRUE(w.Save("Data/data.fgg"));
         },
         false, "Data/data.fgg, record \"logo\": the record is damaged"},
        {"a device that does not start", [] {}, true, "Failed to initialize device!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a full set of empty archives and then breaks one thing.
        WriteEmptyArchives();
        c.damage();
        // A fresh platform and renderer per case keep each message list to one entry and let
        // failStart apply to that case alone.
        platform::headless::HeadlessPlatform fresh;
        platform::headless::RecordingRenderer device;
        device.failStart = c.failStart;
        TForm1 form(fresh, device, audio);
        EXPECT_FALSE(form.FormCreate());
        EXPECT_EQ(fresh.messages.shown, (std::vector<std::string>{c.message}));
        EXPECT_TRUE(form.Closed());
    }
}

TEST_F(Form1Test, StartUpEndsInTheIntroWithMusicAndKeySets) {
    WriteEmptyArchives();
    TForm1 form(platform, renderer, audio);
    ASSERT_TRUE(form.FormCreate());
    EXPECT_EQ(form.States.ScreenState, TScreen::Intro);
    EXPECT_TRUE(form.Timer.Enabled);
    // The music starts with the intro's first frame.
    EXPECT_EQ(audio.playingMusic, 0);
    form.Run(1);
    EXPECT_EQ(audio.playingMusic, 1);
    EXPECT_FALSE(platform.scriptedWindow.cursorShown);
    EXPECT_EQ(form.Game.KeyBindings, (std::vector<int>{39, 37, 32, 38}));
    // Bound special keys are taken out of the free set; letters stay free.
    EXPECT_FALSE(form.Game.FreeSpecialKeys.test(39));
    EXPECT_FALSE(form.Game.FreeSpecialKeys.test(32));
    EXPECT_TRUE(form.Game.FreeSpecialKeys.test(9));
    EXPECT_TRUE(form.Game.FreeLetterKeys.test('A'));
    // No letter is bound, so the free letter set keeps its starting size.
    EXPECT_EQ(form.Game.FreeLetterKeys.count(), TGameState::InitialLetterKeys().count());
    // The headless display lists 800x600: it is selected, windowed.
    EXPECT_EQ(form.Game.DisplayModes[size_t(form.Game.DisplayModeIndex)].text, "800x600");
    EXPECT_TRUE(form.Device.Windowed());
}

TEST_F(Form1Test, PulseCounterAndTheLevelClockFollowTheTimers) {
    WriteEmptyArchives();
    TForm1 form(platform, renderer, audio);
    ASSERT_TRUE(form.FormCreate());
    std::vector<int> pulses;
    for (int i = 0; i < 7; ++i) {
        // Each call lowers the counter by one from 5 to 0, and the next call wraps it back to 5.
        form.Timer3Timer();
        pulses.push_back(form.Game.PulseCounter);
    }
    EXPECT_EQ(pulses, (std::vector<int>{5, 4, 3, 2, 1, 0, 5}));

    form.Game.LevelTimeLeft = 1.0;
    form.Timer1Timer(); // not playing: the clock stands still
    EXPECT_DOUBLE_EQ(form.Game.LevelTimeLeft, 1.0);
    form.States.ScreenState = TScreen::Play;
    form.Timer1Timer();
    // In Play each tick takes 0.1 off, so 1.0 becomes 0.9.
    EXPECT_NEAR(form.Game.LevelTimeLeft, 0.9, 1e-9);
}

TEST_F(Form1Test, SpeedFactorIsCappedBeforeAnyFrameRate) {
    WriteEmptyArchives();
    TForm1 form(platform, renderer, audio);
    ASSERT_TRUE(form.FormCreate());
    // The first render, before any frame rate is measured, gives the cap of 1.2.
    form.DeviceRender();
    EXPECT_DOUBLE_EQ(form.Game.SpeedFactor, 1.2);
    // A hundred passes a second gives (70 / 100)^2.
    form.Run(300);
    EXPECT_NEAR(form.Game.SpeedFactor, 0.49, 0.02);
}

TEST_F(Form1Test, ClosingTheWindowAsksPerState) {
    WriteEmptyArchives();
    struct Case {
        TScreen state;
        TScreen after;
        bool closes;
    };
    using enum TScreen;
    const Case cases[] = {{MainMenu, ExitGame, false},        {ControlsOptions, ExitGame, false},
                          {Play, ExitToMenu, false},          {Pause, ExitToMenu, false},
                          {ExitToMenu, ExitToMenu, false},    {Intro, Intro, false}};
    // Each case builds a new form on the same platform; the close is refused in all of them, and
    // the state moves to a confirmation or, for the confirmation itself and the intro, stays as it
    // was.
    for (const Case& c : cases) {
        TForm1 form(platform, renderer, audio);
        ASSERT_TRUE(form.FormCreate());
        form.States.ScreenState = c.state;
        EXPECT_EQ(form.FormCloseQuery(), c.closes) << int(c.state);
        EXPECT_EQ(form.States.ScreenState, c.after) << int(c.state);
    }
    TForm1 form(platform, renderer, audio);
    ASSERT_TRUE(form.FormCreate());
    form.States.ScreenState = TScreen::ExitScreen;
    // On the exit screen, closing waits for the share screen's countdown to reach 0.
    form.ShareScreen->Countdown = 3;
    EXPECT_FALSE(form.FormCloseQuery()) << "the exit screen's countdown must end first";
    form.ShareScreen->Countdown = 0;
    EXPECT_TRUE(form.FormCloseQuery());
}

TEST_F(Form1Test, KeysAndMouseSetTheTablesThatPlayReads) {
    WriteEmptyArchives();
    TForm1 form(platform, renderer, audio);
    ASSERT_TRUE(form.FormCreate());
    auto& w = platform.scriptedWindow;
    w.PushKey(80, true);
    w.PushKey(80, false);
    w.PushMouse(Event::Type::MouseDown, 10, 10, platform::MouseButton::Right);
    // Both key events land in one Run, so after the tick the key is neither held nor marked
    // released; the right press sets both the general and the right mouse flags.
    form.Run(1);
    EXPECT_EQ(form.Game.KeyHeld[80], 0);
    EXPECT_EQ(form.Game.KeyReleased[80], 0) << "a release is seen by one tick, then cleared";
    EXPECT_EQ(form.Game.MouseHeld, 1);
    EXPECT_EQ(form.Game.RightButtonHeld, 1);

    // While a swap is being set up, the next press does not register, so after the release the
    // mouse is not held.
    form.Game.SwapLocked = 1;
    w.PushMouse(Event::Type::MouseUp, 10, 10);
    w.PushMouse(Event::Type::MouseDown, 10, 10);
    form.Run(1);
    EXPECT_EQ(form.Game.MouseHeld, 0) << "a press during a swap set-up is lost";
}

TEST_F(Form1Test, TheIntroLogoFadesThenTheFirstPlayerScreenFollows) {
    WriteEmptyArchives();
    TForm1 form(platform, renderer, audio);
    ASSERT_TRUE(form.FormCreate());
    // 81 frames in, the logo sprite has an alpha of 250; 300 more frames end the intro.
    form.Run(81);
    ASSERT_GE(form.SpriteEngine->Count(), 2);
    int alpha = -1;
    for (int i = 0; i < form.SpriteEngine->Count(); ++i)
        if (form.SpriteEngine->Items(i)->ImageName == "logo") alpha = form.SpriteEngine->Items(i)->Alpha;
    EXPECT_EQ(alpha, 250);
    form.Run(300);
    EXPECT_EQ(form.States.ScreenState, TScreen::EnterName) << "no profile: the name screen";
}
