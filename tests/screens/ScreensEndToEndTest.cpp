// The menu screens and what they keep on disk, through the whole game on the headless runner.
#include "engine/GuiButton.h"
#include "engine/GuiEdit.h"
#include "engine/GuiGauge.h"
#include "engine/GuiLabel.h"
#include "game/BitCodec.h"
#include "board/Cursor.h"
#include "screens/SettingsFile.h"
#include "screens/ShareScreen.h"
#include "shell/Unit1.h"
#include "support/GameFolder.h"
#include "tools/runner/GameRunner.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace BitCodec;

namespace {

// Reads the whole file as bytes. A file that cannot be opened yields an empty string instead of an
// error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own game folder and a headless runner over it. The helpers find controls by
// name on the form. When a control is missing or of another type, they return a marker (-1, or a
// "<no ...>" string), so the expectation fails instead of the test crashing.
class ScreensEndToEndTest : public ::testing::Test {
protected:
    void Start() {
        // Start must run before any helper, because every helper dereferences runner.
        runner = std::make_unique<TGameRunner>(folder.Path(), 7, false);
        ASSERT_TRUE(runner->Start());
    }
    void Restart() {
        // The old runner is destroyed before the new one starts on the same folder, so the new one
        // reads what the old one left on disk.
        runner.reset();
        Start();
    }
    // The whole scenario text is parsed before any step runs. A parse error fails the test with
    // the parser's message and executes nothing.
    void Script(const std::string& text) {
        std::istringstream in(text);
        std::vector<TScenarioStep> steps;
        std::string error;
        ASSERT_TRUE(ParseScenario(in, steps, error)) << error;
        ASSERT_TRUE(runner->Execute(steps, error)) << error;
    }
    TForm1& form() { return runner->Form(); }
    TGameState& game() { return runner->Form().Game; }
    TScreen state() { return game().ScreenState; }
    bool enabled(const std::string& name) {
        TGuiControl* c = form().Control(name);
        // A missing control records a failure and counts as disabled, so the test goes on.
        EXPECT_NE(c, nullptr) << name;
        return c && c->Enabled();
    }
    std::string editText(const std::string& name) {
        auto* e = dynamic_cast<TGuiEdit*>(form().Control(name));
        return e ? e->Text() : "<no edit " + name + ">";
    }
    int gauge(const std::string& name) {
        auto* g = dynamic_cast<TGuiGauge*>(form().Control(name));
        return g ? g->Theta : -1;
    }
    std::string label(const std::string& name) {
        auto* l = dynamic_cast<TGuiLabel*>(form().Control(name));
        return l ? l->Text() : "<no label " + name + ">";
    }
    std::array<int, 3> frames(const std::string& name) {
        auto* b = dynamic_cast<TGuiButton*>(form().Control(name));
        if (!b) return {-1, -1, -1};
        return {b->NormalGlyph, b->DisabledGlyph, b->ClickedGlyph};
    }
    long checks() {
        const auto played = runner->Audio().SoundsPlayed();
        // Counts the plays of the folder's check sound so far. Tests compare the count before and
        // after a click.
        return std::count(played.begin(), played.end(), (folder.Path() / "Sounds/check.wav").string());
    }
    auto& http() { return runner->Platform().scriptedHttp; }
    auto& messages() { return runner->Platform().messages; }
    // A player as the name screen would have made.
    void GivePlayer(const std::string& name) {
        // Fills the first profile slot directly, as if the name screen had created it, without
        // going through that screen.
        game().Profiles[0] = name;
        game().ProfileCount = 1;
        game().ProfileIndex = 0;
        game().PlayerName = name;
    }
    // From the playing field through game over, the score count-up and the country screen to
    // the send-score question.
    void PlayUntilSendScore(int difficulty, int score, const std::string& country) {
        // The playing field gets 20 frames to start before game over is forced with the given
        // score.
        game().Difficulty = uint8_t(difficulty);
        form().States.Go(TScreen::Play);
        runner->RunFrames(20);
        ASSERT_EQ(state(), TScreen::Play);
        game().SetScore(score);
        form().States.Go(TScreen::GameOver);
        // 260 waits carry game over to the score screen. 400 more let the count-up run before
        // Return moves on to the country screen.
        Script("wait 260");
        ASSERT_EQ(state(), TScreen::YourScore);
        Script("wait 400\nkey 13\nwait 2");
        ASSERT_EQ(state(), TScreen::Country);
        // The edit starts with the country of the last game.
        EXPECT_EQ(editText("e_ycountry"), game().Country);
        // Only the part beyond the prefilled country is typed. With an empty prefill the whole of
        // "Norway" is typed; on a second game that already has "Norway", nothing is typed.
        if (editText("e_ycountry") != country)
            Script("text " + country.substr(game().Country.size()) + "\nwait 2");
        Script("key 13\nwait 2");
        ASSERT_EQ(state(), TScreen::SendScore);
        EXPECT_EQ(game().Country, country);
    }
    // The middle of a control in window pixels, on a device drawn at sx, sy times 800x600.
    std::string Middle(const std::string& name, double sx = 1, double sy = 1) {
        // The centre is taken in 800x600 form coordinates and then scaled. For example, a control
        // from 100 to 300 across with sx 1.28 gives lround(200 * 1.28) = 256.
        const TGuiControl* c = form().Control(name);
        EXPECT_NE(c, nullptr) << name;
        if (!c) return "0 0";
        const TIntRect r = c->ScreenRect();
        return std::to_string(std::lround((r.Left + r.Right) / 2.0 * sx)) + " " +
               std::to_string(std::lround((r.Top + r.Bottom) / 2.0 * sy));
    }
    // A press at one point, the mouse dragged to another and released there.
    void Drag(const std::string& from, const std::string& to) {
        // The pointer passes through 790 590 between press and release, so it leaves the first
        // control before reaching the second.
        Script("move " + from + "\npress\nmove 790 590\nmove " + to + "\nrelease\nwait 2");
    }
    // The quit confirmation from the main menu.
    void Quit() {
        // Quitting always starts from the main menu, so any screen the test is on is left first.
        form().States.Go(TScreen::MainMenu);
        form().Click("b_mainmenu_exit");
        ASSERT_EQ(state(), TScreen::ExitGame);
        form().Click("b_exit_yes");
        ASSERT_EQ(state(), TScreen::ExitScreen);
    }

    // folder is declared before runner, so it is built first and destroyed last, and it outlives
    // the runner that uses its path.
    TGameFolder folder{"screens-e2e"};
    std::unique_ptr<TGameRunner> runner;
};

} // namespace

TEST_F(ScreensEndToEndTest, FirstRunProfileSurvivesQuittingAndRestarting) {
    Start();
    // 290 waits let the intro end. With no profile saved it leads to the name screen.
    Script("wait 290");
    ASSERT_EQ(state(), TScreen::EnterName);
    EXPECT_FALSE(enabled("b_entername_create")) << "nothing typed yet";
    // A name made only of spaces leaves create disabled, so Return is ignored.
    Script("text   \nwait 2\nkey 13\nwait 2");
    EXPECT_EQ(state(), TScreen::EnterName) << "a name of spaces cannot be confirmed";
    // The spaces around the name are trimmed when the profile is made.
    Script("text  Anna Lee  \nwait 2\nkey 13\nwait 2");
    ASSERT_EQ(state(), TScreen::MainMenu);
    EXPECT_EQ(game().ProfileCount, 1);
    EXPECT_EQ(game().Profiles[0], "Anna Lee");
    EXPECT_EQ(label("hello"), "Hello, Anna Lee!");
    EXPECT_FALSE(fs::exists(folder.Path() / "Config.cfg")) << "a new profile alone writes nothing";

    // Settings of every kind that the file keeps.
    game().MusicVolume = 125;
    game().SoundVolume = 0;
    game().ShowStory = 0;
    game().VSync = 1;
    game().Country = "Wales";
    game().KeyBindings = {65, 66, 9, 90};
    game().HighScoreTable[1][0] = {"Anna Lee", "4321"};
    game().Profiles[1] = "Bo";
    game().ProfileCount = 2;
    // Kept as a copy so the profiles, bindings and score tables can be compared after the restart.
    const TGameState before = game();

    Quit();
    ASSERT_TRUE(fs::exists(folder.Path() / "Config.cfg")) << "quitting writes the settings";
    EXPECT_FALSE(form().Closed());
    // After 600 waits on the exit screen, Escape closes the window.
    Script("wait 600\nkey 27\nwait 1");
    ASSERT_TRUE(form().Closed());

    Restart();
    Script("wait 290");
    ASSERT_EQ(state(), TScreen::MainMenu) << "with a profile the intro goes to the main menu";
    EXPECT_EQ(label("hello"), "Hello, Anna Lee!");
    EXPECT_EQ(game().ProfileCount, 2);
    EXPECT_EQ(game().Profiles, before.Profiles);
    EXPECT_EQ(game().PlayerName, "Anna Lee");
    EXPECT_EQ(game().MusicVolume, 125);
    EXPECT_EQ(game().SoundVolume, 0);
    EXPECT_EQ(game().ShowStory, 0);
    // ShowHowToPlay was never changed and reads back as 1.
    EXPECT_EQ(game().ShowHowToPlay, 1);
    EXPECT_EQ(game().VSync, 1);
    EXPECT_EQ(game().Country, "Wales");
    EXPECT_EQ(game().KeyBindings, before.KeyBindings);
    EXPECT_EQ(game().HighScoreTable, before.HighScoreTable);
}

TEST_F(ScreensEndToEndTest, TheExitScreenCountsDownBeforeTheWindowCloses) {
    Start();
    GivePlayer("Cy");
    Quit();
    ASSERT_TRUE(form().ShareScreen && form().ShareScreen->Valid) << "the built exit page";
    const TShareScreen& page = *form().ShareScreen;
    // The exit page starts its countdown at 6 seconds, and 100 waits take one second off it.
    EXPECT_EQ(page.ShownSeconds(), 6);
    const auto& exitButton = page.Buttons.back();
    // The click point is the centre of the page's last button, taken from the button's own
    // position and size.
    const std::string onExit = "click " + std::to_string(exitButton.X + exitButton.Width / 2) +
                               " " + std::to_string(exitButton.Y + exitButton.Height / 2) + "\n";

    Script("wait 100");
    EXPECT_EQ(page.ShownSeconds(), 5);
    // While the countdown runs, the exit button, Escape and a close request are all ignored.
    Script(onExit + "key 27\nclose\nwait 2");
    EXPECT_FALSE(form().Closed()) << "the exit button, Escape and the close box all wait";
    EXPECT_EQ(state(), TScreen::ExitScreen);

    // 420 more waits bring the countdown to zero, yet the window stays open until asked.
    Script("wait 420");
    ASSERT_EQ(page.Countdown, 0);
    EXPECT_FALSE(form().Closed()) << "the countdown running out does not close by itself";
    const auto& opened = runner->Platform().recordingShell.opened;
    EXPECT_TRUE(opened.empty());
    // Only now does the exit button close the window, and closing opens the link file exactly
    // once.
    Script(onExit + "wait 1");
    EXPECT_TRUE(form().Closed());
    EXPECT_EQ(opened.size(), 1u) << "closing opens the link file";
}

TEST_F(ScreensEndToEndTest, AFinishedGameEntersTheTableOfItsDifficulty) {
    Start();
    GivePlayer("Ben");
    const THighScoreTables defaults = game().HighScoreTable;

    // Difficulty 2 fills the Hard table. 950 goes below the top score of 1000 into row 1, which
    // the labels show as name2 and score2.
    PlayUntilSendScore(2, 950, "Norway");
    form().Click("b_sendscore_no");
    EXPECT_EQ(state(), TScreen::HighScores);
    EXPECT_EQ(game().HighScoreView, 2) << "the Hard tab";
    // The Hard tab shows frame 1 in its normal, disabled and clicked glyphs alike.
    EXPECT_EQ(frames("b_highscore_hard"), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(label("name2"), "Ben");
    EXPECT_EQ(label("score2"), "950");
    EXPECT_EQ(label("score1"), "1000");
    // The tables of the other difficulties are untouched.
    EXPECT_EQ(game().HighScoreTable[0], defaults[0]);
    EXPECT_EQ(game().HighScoreTable[1], defaults[1]);
    EXPECT_EQ((game().HighScoreTable[2][1]), (THighScoreEntry{"Ben", "950"}));
    EXPECT_EQ((game().HighScoreTable[2][9]), (THighScoreEntry{"Anonymous", "200"}));
    EXPECT_TRUE(http().requested.empty()) << "nothing goes online without asking";

    // A score below the table goes back to the main menu.
    PlayUntilSendScore(1, 99, "Norway");
    form().Click("b_sendscore_no");
    EXPECT_EQ(state(), TScreen::MainMenu);
    EXPECT_EQ(game().HighScoreTable[1], defaults[1]);
}

TEST_F(ScreensEndToEndTest, SendingTheScoreAsksForATokenThenSendsTheReport) {
    Start();
    GivePlayer("Ben");
    PlayUntilSendScore(2, 950, "Norway");
    // The first queued answer replies to the token request, and its fifth field, tok5, comes back
    // as p= in the report. The empty second answer replies to the report itself.
    http().PushAnswer("OK|1|2|3|tok5|6");
    http().PushAnswer("");
    form().Click("b_sendscore_yes");
    EXPECT_EQ(state(), TScreen::HighScores);
    ASSERT_EQ(http().requested.size(), 2u);
    const std::string server = "http://127.0.0.1:8080";
    EXPECT_EQ(http().requested[0], server + "/cgi/version.pl?version&prg=Kelvora");
    const std::string prefix = server + "/cgi/version.pl?hs&prg=Kelvora&inf=";
    ASSERT_EQ(http().requested[1].rfind(prefix, 0), 0u) << http().requested[1];
    const std::string letters = http().requested[1].substr(prefix.size());
    // The report travels as BitCodec letters in the inf parameter. Decoding the groups and then
    // the bytes gives the plain fields to compare.
    EXPECT_EQ(DecodeBytes(DecodeGroups(letters)),
              "type=2|name=Ben|score=950|key=K|p=tok5|add=Norway|z=000");
    // The encoded letters come in whole groups of eight, with nothing placed before them.
    EXPECT_EQ(letters.size() % 8, 0u) << "no digit put in front";
    EXPECT_TRUE(messages().shown.empty());
}

TEST_F(ScreensEndToEndTest, AnUnreachableScoreServerIsReportedAndTheGameGoesOn) {
    Start();
    GivePlayer("Ben");
    // Runs twice: first a failed request, then an answer starting with lowercase "ok". Both give
    // the same single info message, and only the token request is made.
    for (bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "a wrong answer" : "no server");
        messages().infos.clear();
        http().requested.clear();
        PlayUntilSendScore(0, 50, "Peru");
        if (answered)
            http().PushAnswer("ok|1|2|3|4|5");
        else
            http().PushFailure();
        form().Click("b_sendscore_yes");
        EXPECT_EQ(state(), TScreen::MainMenu);
        ASSERT_EQ(messages().infos.size(), 1u);
        EXPECT_EQ(messages().infos[0], "Can't connect to server!");
        EXPECT_EQ(http().requested.size(), 1u) << "no report without the token";
        Script("wait 10");
        EXPECT_EQ(state(), TScreen::MainMenu) << "the menu keeps running";
    }
}

TEST_F(ScreensEndToEndTest, TheConsoleRunsCommandsDuringPlay) {
    // console.ini is placed in the folder before start, and the console key then opens the console
    // during play.
    folder.Write("console.ini", "");
    Start();
    GivePlayer("Dee");
    game().SetLives(3);
    game().LevelNumber = 1;
    form().States.Go(TScreen::Play);
    runner->RunFrames(20);
    // Key 192 with 40 waits opens the console.
    Script("key 192\nwait 40");
    ASSERT_EQ(state(), TScreen::Console);

    struct Case {
        std::string typed, line;
    };
    // The echo keeps the typed spaces and case ("  Score") while the command is still recognised.
    // "addscore" without its space is unknown, and its answer has no space before the dash.
    const Case cases[] = {
        {"add score", "add score - you have 1000 points more!"},
        {"  Score", "  Score - your score is 1000"},
        {"lives", "lives - you have 3 lives"},
        {"name", "name - your name is Dee"},
        {"level", "level - current level is 1"},
        {"difficulty", "difficulty - current difficulty is EASY"},
        {"addscore", "addscore- unknown command"},
    };
    for (const Case& c : cases) {
        Script("text " + c.typed + "\nkey 13\nwait 1");
        // The newest line sits at index 0 and is shown on con_label1.
        EXPECT_EQ(game().ConsoleLines[0], c.line);
        EXPECT_EQ(label("con_label1"), c.line);
        EXPECT_EQ(state(), TScreen::Console);
    }
    EXPECT_EQ(game().GetScore(), 1000);
    // After seven commands, con_label5 shows the fifth newest line, "lives"; the two older lines
    // have scrolled off the labels.
    EXPECT_EQ(label("con_label5"), "lives - you have 3 lives") << "the oldest lines scroll out";

    Script("key 27\nwait 1");
    EXPECT_EQ(state(), TScreen::Play);
    EXPECT_FALSE(form().FormVisible("scr_console"));

    // "next level" completes the stage at once. The new line pushes the history down one, so the
    // "addscore" line is now at index 1.
    Script("key 192\nwait 40\ntext next level\nkey 13\nwait 1");
    EXPECT_EQ(state(), TScreen::StageComplete) << "the stage is complete at once";
    EXPECT_EQ(game().ConsoleLines[1], "addscore- unknown command") << "the history stays";
}

TEST_F(ScreensEndToEndTest, VolumeButtonsStopAtTheirLimits) {
    Start();
    // Volumes move in steps of 25 between 0 and 250, so music starts at its top and the effects
    // one step above silence.
    game().MusicVolume = 250;
    game().SoundVolume = 25;
    form().States.Go(TScreen::SoundOptions);
    EXPECT_FALSE(enabled("b_sound_musicmax"));
    EXPECT_TRUE(enabled("b_sound_musicmin"));
    EXPECT_TRUE(enabled("b_sound_fxmin"));

    form().Click("b_sound_musicmax");
    EXPECT_EQ(game().MusicVolume, 250) << "a disabled button ignores the click";
    auto& mixer = runner->Audio().musicVolume;
    // The mixer volume of song 1 at the loudest setting, kept to check that lowering the music
    // reaches the mixer at once.
    const int loudest = mixer[form().Sound.SongId(1)];
    form().Click("b_sound_musicmin");
    EXPECT_EQ(game().MusicVolume, 225);
    EXPECT_LT(mixer[form().Sound.SongId(1)], loudest) << "the songs follow at once";
    for (int song : {2, 3})
        EXPECT_EQ(mixer[form().Sound.SongId(song)], mixer[form().Sound.SongId(1)]);
    EXPECT_TRUE(enabled("b_sound_musicmax"));
    EXPECT_EQ(gauge("bar_music"), 225);

    form().Click("b_sound_fxmin");
    EXPECT_EQ(game().SoundVolume, 0);
    EXPECT_FALSE(enabled("b_sound_fxmin"));
    form().Click("b_sound_fxmin");
    EXPECT_EQ(game().SoundVolume, 0);
    EXPECT_EQ(game().MusicVolume, 225) << "the effects do not touch the music";
    // From 0, ten clicks reach 250. The last two clicks meet a disabled button and change nothing.
    for (int i = 0; i < 12; ++i) form().Click("b_sound_fxmax");
    EXPECT_EQ(game().SoundVolume, 250);
    EXPECT_FALSE(enabled("b_sound_fxmax"));
    Script("key 27");
    EXPECT_EQ(state(), TScreen::Options);
}

TEST_F(ScreensEndToEndTest, GraphicsTogglesShowTheirSettingByFrames) {
    Start();
    form().States.Go(TScreen::GraphicsOptions);
    struct Case {
        const char* button;
        // A pointer to member, so one loop reads and writes each flag on the game state.
        uint8_t TGameState::*flag;
    };
    for (Case c : {Case{"b_graphics_fullscreen", &TGameState::FullScreen},
                   Case{"b_graphics_antialias", &TGameState::Antialias},
                   Case{"b_graphics_vsync", &TGameState::VSync}}) {
        SCOPED_TRACE(c.button);
        const bool on = game().*c.flag != 0;
        // Frame 0 shows a setting that is on and frame 1 one that is off, in all three glyphs.
        const int f = on ? 0 : 1;
        EXPECT_EQ(frames(c.button), (std::array<int, 3>{f, f, f}));
        form().Click(c.button);
        EXPECT_EQ(game().*c.flag, on ? 0 : 1);
        EXPECT_EQ(frames(c.button), (std::array<int, 3>{1 - f, 1 - f, 1 - f}));
        form().Click(c.button);
        EXPECT_EQ(game().*c.flag, on ? 1 : 0);
    }
    // Each flag is toggled twice and ends where it began. FullScreen started at 0, so the scripted
    // window never went full screen.
    EXPECT_EQ(game().FullScreen, 0);
    EXPECT_FALSE(runner->Platform().scriptedWindow.config().fullScreen);

    // The screen size waits for the page to be left, by Escape as by the back button.
    ASSERT_EQ(label("resolution"), "800x600");
    // Stepping back from 800x600 shows 1024x768, but the device keeps its size until the page is
    // left.
    form().Click("b_graphics_resolution_prev");
    EXPECT_EQ(label("resolution"), "1024x768");
    EXPECT_EQ(form().Device.Width(), 800);
    Script("key 27");
    EXPECT_EQ(state(), TScreen::Options);
    EXPECT_EQ(form().Device.Width(), 1024);
    EXPECT_EQ(form().Device.Height(), 768);
}

TEST_F(ScreensEndToEndTest, DefaultKeysRestoreEveryBinding) {
    Start();
    // All four bindings are set to letters, so the first edit shows "A" before the defaults come
    // back.
    game().KeyBindings = {65, 66, 67, 68};
    form().States.Go(TScreen::ControlsOptions);
    EXPECT_EQ(editText("spec1"), "A");
    form().Click("b_controls_default");
    EXPECT_EQ(game().KeyBindings, game().DefaultKeyBindings);
    EXPECT_EQ(game().KeyBindings.size(), 4u) << "the fourth key too, which has no edit";
    EXPECT_EQ(editText("spec1"), "Right");
    EXPECT_EQ(editText("spec3"), "Space");
    Script("key 27");
    EXPECT_EQ(state(), TScreen::Options);
    EXPECT_EQ(game().KeyBindings, game().DefaultKeyBindings) << "leaving keeps them";
    // Bit 'A' of FreeLetterKeys is set again once the binding that held it is replaced.
    EXPECT_TRUE(game().FreeLetterKeys.test('A')) << "the old keys are free again";
}

TEST_F(ScreensEndToEndTest, HelpPagesStopAtBothEnds) {
    Start();
    form().States.Go(TScreen::Help);
    EXPECT_EQ(game().HelpPage, 0);
    long sounds = checks();
    // On the first page, previous keeps page 0 but still plays the check sound.
    form().Click("b_help_previous");
    EXPECT_EQ(game().HelpPage, 0);
    EXPECT_EQ(checks(), ++sounds) << "the sound plays all the same";
    // 15 clicks on next stop at page 12, and further clicks leave it there.
    for (int i = 0; i < 15; ++i) form().Click("b_help_next");
    EXPECT_EQ(game().HelpPage, 12);
    sounds = checks();
    form().Click("b_help_next");
    EXPECT_EQ(game().HelpPage, 12);
    EXPECT_EQ(checks(), sounds + 1);
    form().Click("b_help_previous");
    EXPECT_EQ(game().HelpPage, 11);
}

TEST_F(ScreensEndToEndTest, ADamagedSettingsFileIsKeptAsideAndItsUnreadablePartsStayDefault) {
    TGameState saved;
    saved.Profiles[0] = "Eve";
    saved.ProfileCount = 1;
    saved.MusicVolume = 50;
    saved.KeyBindings = {65, 66, 67, 68};
    // SettingsText gives the text a save would write for this state. Split into lines, it has 77.
    const std::string good = SettingsText(saved);
    std::vector<std::string> lines;
    {
        std::istringstream in(good);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 77u);
    auto join = [&](std::vector<std::string> ls) {
        std::string text;
        for (const auto& l : ls) text += l + "\n";
        return text;
    };
    auto withLine = [&](size_t i, std::string value) {
        auto ls = lines;
        ls[i] = std::move(value);
        return join(ls);
    };
    const size_t profileCountLine = 69, keyCountLine = 72;
    ASSERT_EQ(DecodeNumber(lines[profileCountLine]), 1);
    ASSERT_EQ(DecodeNumber(lines[keyCountLine]), 4);

    struct Case {
        const char* what;
        std::string text;
        // Damage to the key count comes after the profile section, so Eve is still read. The other
        // kinds of damage lose her.
        bool profileKept; // read before the damage
    };
    const Case cases[] = {
        {"cut in the middle of a line", good.substr(0, good.size() / 2), false},
        {"garbage", std::string("\x01\xff\x80 not a settings file\n%%%%\n\n"), false},
        {"a million profiles", withLine(profileCountLine, EncodeNumber(1000000)), false},
        {"a million keys", withLine(keyCountLine, EncodeNumber(1000000)), true},
        {"binary zeros", std::string(5000, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous runner is destroyed first. Then every file whose name starts with
        // Config.cfg is removed, including the kept-aside copy from the last round.
        runner.reset();
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename().string().rfind("Config.cfg", 0) == 0) fs::remove(entry);
        folder.Write("Config.cfg", c.text);
        Start();
        // At start the damaged file is moved aside byte for byte, and no Config.cfg is left in its
        // place.
        EXPECT_EQ(ReadFile(folder.Path() / "Config.cfg.damaged"), c.text) << "kept as it was";
        EXPECT_FALSE(fs::exists(folder.Path() / "Config.cfg"));
        EXPECT_EQ(game().KeyBindings, game().DefaultKeyBindings);
        // Bindings and score tables fall back to defaults completely, with nothing kept from a
        // half-read file.
        EXPECT_EQ(game().HighScoreTable, DefaultHighScores()) << "nothing half-read";
        EXPECT_EQ(game().ProfileCount, c.profileKept ? 1 : 0);
        Script("wait 290");
        if (c.profileKept) {
            EXPECT_EQ(state(), TScreen::MainMenu);
            EXPECT_EQ(label("hello"), "Hello, Eve!");
        } else {
            EXPECT_EQ(state(), TScreen::EnterName) << "a new player is asked for";
            // Without a profile, the name screen makes Eve again so the quit below has a profile
            // to save.
            Script("text Eve\nwait 2\nkey 13\nwait 2");
            ASSERT_EQ(state(), TScreen::MainMenu);
        }
        Quit();
        TGameState reread;
        // Quitting writes a new file that parses, with Eve as the only profile, while the damaged
        // copy stays.
        EXPECT_TRUE(ParseSettings(ReadFile(folder.Path() / "Config.cfg"), reread))
            << "quitting writes a sound file";
        EXPECT_EQ(reread.Profiles[0], "Eve");
        EXPECT_EQ(reread.ProfileCount, 1);
        EXPECT_EQ(ReadFile(folder.Path() / "Config.cfg.damaged"), c.text) << "and keeps the old";
    }
}

TEST_F(ScreensEndToEndTest, EveryWayOfClosingOpensTheLinkFile) {
    auto linkOpened = [&] { return runner->Platform().recordingShell.opened.size(); };

    // The console's EXIT skips the countdown.
    folder.Write("console.ini", "");
    Start();
    form().States.Go(TScreen::Play);
    runner->RunFrames(20);
    // The console command "exit" closes the window at once and opens the link file once.
    Script("key 192\nwait 40\ntext exit\nkey 13\nwait 1");
    EXPECT_TRUE(form().Closed());
    EXPECT_EQ(linkOpened(), 1u);

    // Without the exit page quitting closes at once.
    runner.reset();
    // Without the wdata folder there is no exit page, so quitting closes immediately. The new
    // runner counts from zero, so 1 means this close opened the link file.
    fs::remove(folder.Path() / "wdata");
    Start();
    GivePlayer("Gus");
    Quit();
    EXPECT_TRUE(form().Closed());
    EXPECT_EQ(linkOpened(), 1u);
}

TEST_F(ScreensEndToEndTest, HowToPlayTextsFollowThePage) {
    Start();
    form().States.Go(TScreen::Play);
    runner->RunFrames(20);
    // EnterState is used here instead of Go, and one wait lets the page draw its texts.
    form().States.EnterState(TScreen::HowToPlay);
    Script("wait 1");
    EXPECT_EQ(label("Label3"), "Compose the lines of three or more equal elements horizontally ");
    EXPECT_EQ(label("Label5"), "clicking the neighboring units.");
    form().Click("b_howtoplay_right");
    Script("wait 1");
    EXPECT_EQ(label("Label3"),
              "For passing every level you need to invent a special mistura and fill the flask.");
    // Three more clicks reach page 3. There the right button is hidden, and lines the page lacks
    // are blanked.
    for (int i = 0; i < 3; ++i) form().Click("b_howtoplay_right");
    Script("wait 1");
    EXPECT_EQ(game().HowToPlayPage, 3);
    EXPECT_EQ(label("Label3"), "\tArrange with this fish a group of three or more fishes of the "
                               "same colour to get the bonus.");
    EXPECT_EQ(label("Label4"), "") << "a line the page does not have is cleared";
    EXPECT_FALSE(form().Control("b_howtoplay_right")->Visible());
    // Return leaves the page and goes back to play.
    Script("key 13\nwait 1");
    EXPECT_EQ(state(), TScreen::Play);
}

// A click is a press and a release on one control: what the press began on decides.
TEST_F(ScreensEndToEndTest, APressAndAReleaseOnDifferentControlsClickNothing) {
    Start();
    GivePlayer("Ida");
    form().States.Go(TScreen::ExitGame);
    // The press starts on "no" and the release ends on "yes", so neither button counts as clicked.
    Drag(Middle("b_exit_no"), Middle("b_exit_yes"));
    EXPECT_EQ(state(), TScreen::ExitGame) << "neither no nor yes";
    EXPECT_FALSE(form().Closed());

    form().States.Go(TScreen::MainMenu);
    // The press starts on the background at 100 560 and ends on options, which opens nothing.
    Drag("100 560", Middle("b_mainmenu_options"));
    EXPECT_EQ(state(), TScreen::MainMenu) << "a press on the background opens nothing";
    Script("click " + Middle("b_mainmenu_options") + "\nwait 2");
    EXPECT_EQ(state(), TScreen::Options) << "a plain click does";
}

TEST_F(ScreensEndToEndTest, TheNameBoxKeepsTheFocusWhenTheGreyedButtonIsPressed) {
    Start();
    Script("wait 290");
    ASSERT_EQ(state(), TScreen::EnterName);
    ASSERT_FALSE(enabled("b_entername_create")) << "no name yet";
    // A click on the disabled create button leaves the focus in the name edit, so the typed text
    // lands there.
    Script("click " + Middle("b_entername_create") + "\ntext Ann\nwait 2");
    EXPECT_EQ(editText("edit_name1"), "Ann");
    Script("key 13\nwait 2");
    EXPECT_EQ(state(), TScreen::MainMenu);
    EXPECT_EQ(game().PlayerName, "Ann");
}

// Full screen or a chosen size scales the picture; the buttons must take clicks where they
// are drawn, and the pointer is drawn there too.
TEST_F(ScreensEndToEndTest, MenusTakeClicksWhereTheyAreDrawnAtEverySize) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Each size gets a fresh runner whose scripted desktop lists three modes, and the chosen
        // mode is applied before any click.
        runner = std::make_unique<TGameRunner>(folder.Path(), 7, false);
        runner->Platform().scriptedWindow.modes = {{1280, 1024}, {1024, 768}, {800, 600}};
        ASSERT_TRUE(runner->Start());
        GivePlayer("Ida");
        game().DisplayModeIndex =
            FindDisplayMode(game().DisplayModes, std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(form().ApplyDisplaySettings());
        // 1024x768 gives sx = sy = 1.28. 1280x1024 gives sx 1.6 and sy about 1.71.
        const double sx = width / 800.0, sy = height / 600.0;
        ASSERT_FLOAT_EQ(form().Device.ScaleX(), float(sx));
        form().States.Go(TScreen::MainMenu);

        // The unscaled centre lies beside the drawn button, so the click must miss.
        Script("click " + Middle("b_mainmenu_options") + "\nwait 2");
        EXPECT_EQ(state(), TScreen::MainMenu) << "the unscaled spot lies beside the drawn button";
        Script("move " + Middle("b_mainmenu_options", sx, sy) + "\nwait 1");
        ASSERT_TRUE(form().Cursor);
        const TIntRect r = form().Control("b_mainmenu_options")->ScreenRect();
        // The pointer is kept in 800x600 form coordinates, so it sits near the control's unscaled
        // centre.
        EXPECT_NEAR(form().Cursor->X, (r.Left + r.Right) / 2.0, 1.0) << "the pointer is drawn on it";
        Script("click " + Middle("b_mainmenu_options", sx, sy) + "\nwait 2");
        EXPECT_EQ(state(), TScreen::Options);
        Script("click " + Middle("b_options_back", sx, sy) + "\nwait 2");
        EXPECT_EQ(state(), TScreen::MainMenu);
    }
}

TEST_F(ScreensEndToEndTest, TheGraphicsPageShowsTheCurrentSizeAndLeavingItUnchangedChangesNothing) {
    // A desktop that does not list 800x600: the window keeps its own size at start-up.
    runner = std::make_unique<TGameRunner>(folder.Path(), 7, false);
    auto& window = runner->Platform().scriptedWindow;
    // The desktop lists no 800x600, yet the device starts at 800 wide.
    window.modes = {{1920, 1080}, {1280, 1024}, {1024, 768}, {640, 480}};
    ASSERT_TRUE(runner->Start());
    ASSERT_EQ(form().Device.Width(), 800);
    form().States.Go(TScreen::Options);
    // The window is moved so the test can check that leaving the page without a change does not
    // move it.
    window.SetPosition(40, 30); // where the player put the window
    Script("click " + Middle("b_options_graphics") + "\nwait 2");
    ASSERT_EQ(state(), TScreen::GraphicsOptions);
    EXPECT_EQ(label("resolution"), "800x600") << "the size in use, not the first listed";
    Script("key 27\nwait 2");
    EXPECT_EQ(state(), TScreen::Options);
    EXPECT_EQ(form().Device.Width(), 800);
    EXPECT_EQ(form().Device.Height(), 600);
    EXPECT_EQ(window.config().width, 800);
    EXPECT_EQ(window.left(), 40) << "the window stays where it was";
    EXPECT_EQ(window.top(), 30);

    // Stepping from the size in use goes through the listed ones, and a chosen one applies.
    form().Click("b_options_graphics");
    // Next from 800x600, which is not in the list, shows the first listed size. Previous then
    // wraps to the last (640x480), and previous again gives 1024x768.
    form().Click("b_graphics_resolution_next");
    EXPECT_EQ(label("resolution"), "1920x1080");
    form().Click("b_graphics_resolution_prev");
    EXPECT_EQ(label("resolution"), "640x480");
    form().Click("b_graphics_resolution_prev");
    EXPECT_EQ(label("resolution"), "1024x768");
    // Leaving by the back button applies the chosen size, just as Escape does.
    form().Click("b_graphics_back");
    EXPECT_EQ(state(), TScreen::Options);
    EXPECT_EQ(form().Device.Width(), 1024);
    form().Click("b_options_graphics");
    EXPECT_EQ(label("resolution"), "1024x768");
}

TEST_F(ScreensEndToEndTest, ReturnOnTheScoreScreenGoesOnWhileTheScoreStillCounts) {
    Start();
    game().SetScore(30000);
    form().States.Go(TScreen::YourScore);
    // Return after about 50 waits is ignored, because the first 100 ticks refuse it.
    Script("wait 50\nkey 13\nwait 2");
    EXPECT_EQ(state(), TScreen::YourScore) << "not in the first 100 ticks";
    // After more than 100 waits in all, Return moves on even though the count-up has not reached
    // 30000.
    Script("wait 60\nkey 13\nwait 2");
    EXPECT_EQ(state(), TScreen::Country);
    EXPECT_LT(std::stoi(label("yourscore")), 30000) << "the count had not ended";
}

TEST_F(ScreensEndToEndTest, TheLogoOpensTheAddressOfTheLinkFile) {
    auto opened = [this]() -> std::vector<std::string>& {
        return runner->Platform().recordingShell.opened;
    };
    Start();
    GivePlayer("Ida");
    form().States.Go(TScreen::MainMenu);
    Script("click " + Middle("b_mainmenu_logo") + "\nwait 2");
    // The logo opens the address from the URL= line of play.url, here a page inside the game
    // folder.
    EXPECT_EQ(opened(), std::vector<std::string>{(folder.Path() / "wdata/index.html").string()})
        << "its URL= line, a page of the game folder";
    EXPECT_EQ(state(), TScreen::MainMenu);

    // With play.url removed, the logo opens nothing new.
    fs::remove(folder.Path() / "play.url");
    Script("click " + Middle("b_mainmenu_logo") + "\nwait 2");
    EXPECT_EQ(opened().size(), 1u) << "without the file nothing opens";
}

TEST_F(ScreensEndToEndTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    Start();
    GivePlayer("Ida");
    form().States.Go(TScreen::Options);
    // Leaving the options page writes the settings, which gives a first file to compare against.
    form().Click("b_options_back");
    const std::string old = ReadFile(folder.Path() / "Config.cfg");
    ASSERT_FALSE(old.empty());

    // The temporary beside it cannot be made: a folder (with something in it) stands there.
    fs::create_directories(folder.Path() / "Config.cfg.tmp" / "x");
    game().MusicVolume = 100;
    form().Click("b_mainmenu_options");
    form().Click("b_options_back");
    EXPECT_EQ(state(), TScreen::MainMenu) << "the game goes on";
    ASSERT_EQ(messages().shown.size(), 1u);
    const std::string& box = messages().shown[0];
    EXPECT_NE(box.find("Config.cfg"), std::string::npos) << box;
    // The message names the file and carries the system's reason.
    EXPECT_NE(box.find("Is a directory"), std::string::npos) << "the reason: " << box;
    EXPECT_EQ(ReadFile(folder.Path() / "Config.cfg"), old);

    // Quitting says so too, and the exit screen still comes.
    form().Click("b_mainmenu_exit");
    form().Click("b_exit_yes");
    // Quitting reports the failed save a second time and still shows the exit screen.
    EXPECT_EQ(messages().shown.size(), 2u);
    EXPECT_EQ(state(), TScreen::ExitScreen);
    EXPECT_EQ(ReadFile(folder.Path() / "Config.cfg"), old);
}

TEST_F(ScreensEndToEndTest, FullScreenAndSmoothingAreSavedAsTheDeviceHasThem) {
    Start();
    GivePlayer("Ida");
    ASSERT_EQ(game().FullScreen, 0);
    ASSERT_EQ(game().Antialias, 1);
    // The device goes full screen and the canvas stops smoothing, while the state fields still say
    // 0 and 1.
    form().Device.SetWindowed(false);
    form().MyCanvas.Antialias = false;
    form().States.Go(TScreen::Options);
    form().Click("b_options_back");
    std::istringstream in(ReadFile(folder.Path() / "Config.cfg"));
    std::string fullScreen, antialias;
    // The first two lines of the file hold the full-screen and smoothing flags, written from the
    // device and canvas rather than from the state fields.
    std::getline(in, fullScreen);
    std::getline(in, antialias);
    EXPECT_EQ(DecodeFlag(fullScreen), 1);
    EXPECT_EQ(DecodeFlag(antialias), 0);
}
