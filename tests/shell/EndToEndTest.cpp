// The whole game through the headless runner: real start-up, real frames, scripted input.
#include "board/tfing.h"
#include "engine/GfxDb.h"
#include "board/Cursor.h"
#include "shell/Unit1.h"
#include "support/GameFolder.h"
#include "tools/runner/GameRunner.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using platform::Event;

namespace {

// Each test gets its own game folder and starts the game itself through Start; form() and state()
// read the live game, and Script runs scenario text through ParseScenario and the runner.
class EndToEndTest : public ::testing::Test {
protected:
    void Start() {
        // The runner is made here rather than in the fixture, so a test can write files into the
        // folder first, or reset it and start again.
        runner = std::make_unique<TGameRunner>(folder.Path(), 7, false);
        ASSERT_TRUE(runner->Start());
    }
    void Script(const std::string& text) {
        std::istringstream in(text);
        std::vector<TScenarioStep> steps;
        std::string error;
        // Parsing and running are asserted separately, so a bad scenario line and a failing step
        // report different errors.
        ASSERT_TRUE(ParseScenario(in, steps, error)) << error;
        ASSERT_TRUE(runner->Execute(steps, error)) << error;
    }
    TForm1& form() { return runner->Form(); }
    TScreen state() { return form().Game.ScreenState; }
    // Straight into a level, as the level intro would hand over.
    void Play() {
        form().States.Go(TScreen::Play);
        runner->RunFrames(20); // the level-start pause
        ASSERT_EQ(state(), TScreen::Play);
    }
    // Until every chip has grown in and the board takes presses.
    void WaitForBoard() {
        TGameState& g = form().Game;
        // Gives up after 3000 frames; the board counts as ready when nothing is still growing, the
        // phase is 0, cell (8,8) holds a chip and the game is still in play.
        for (int i = 0; i < 3000; ++i) {
            if (g.GrowingCount == 0 && g.BoardPhase == 0 && g.ColourGrid[8][8] != 0 &&
                g.ScreenState == TScreen::Play)
                return;
            runner->RunFrames(1);
        }
        FAIL() << "the board never took input";
    }
    // The middle of a board cell, in window pixels.
    std::string CellMiddle(int c, int r) {
        // Cells are 64 pixels square and numbered from 1, so the middle is 32 pixels in: with the
        // board origin at 0, column 5 gives 4 * 64 + 32 = 288.
        return std::to_string(form().Game.BoardOriginX + (c - 1) * 64 + 32) + " " +
               std::to_string(form().Game.BoardOriginY + (r - 1) * 64 + 32);
    }
    // A sound file of the game folder, by its name there.
    bool Played(const std::string& file) {
        const auto played = runner->Audio().SoundsPlayed();
        const std::string path = (folder.Path() / file).string();
        // The audio log holds full paths, so the name is joined to this folder's path before the
        // search.
        return std::find(played.begin(), played.end(), path) != played.end();
    }

    TGameFolder folder{"e2e"};
    std::unique_ptr<TGameRunner> runner;
};

} // namespace

TEST_F(EndToEndTest, WithoutAProfileTheIntroEndsOnTheNameScreen) {
    Start();
    // With no profile, 270 frames still show the intro and 20 more reach the name screen, the main
    // menu never shown.
    Script("wait 270");
    EXPECT_EQ(state(), TScreen::Intro);
    Script("wait 20");
    EXPECT_EQ(state(), TScreen::EnterName);
    EXPECT_FALSE(form().FormVisible("scr_mainmenu"));
}

TEST_F(EndToEndTest, ADamagedPictureIsNamedBeforeTheMenuCanBeUsed) {
    // A copy of the data with one bit of a level's molecule picture flipped: its header reads,
    // so the game starts, but the check during the intro finds it.
    namespace fs = std::filesystem;
    const fs::path data = folder.Path() / "Data";
    // The data folder is replaced by a copy of the runtime data, so the damage touches only this
    // test's folder.
    fs::remove(data);
    fs::copy(fs::path(KELVORA_RUNTIME_DIR) / "Data", data);
    TResDb db;
    db.SetFileName((data / "data.fgg").string());
    db.OpenMode = opReadOnly;
    ASSERT_TRUE(db.Update());
    const int record = db.IndexOf("molek5");
    ASSERT_GE(record, 0);
    const TResDbEntry entry = db.Entries()[size_t(record)];
    // The database is pointed away from the file before the byte is written through a separate
    // stream.
    db.SetFileName("");
    {
        std::fstream f(data / "data.fgg", std::ios::in | std::ios::out | std::ios::binary);
        // Offset plus header size plus half the packed size puts the written byte in the middle of
        // the packed data, leaving the record header untouched.
        f.seekp(entry.Offset + TResDb::kRecordHeaderSize + entry.PackedSize / 2);
        f.put(char(0x55));
    }
    Start();
    // With a profile the intro would lead to the main menu, so reaching it would mean the damage
    // went unnoticed.
    form().Game.ProfileCount = 1;
    // Each of up to 400 frames asserts the menu has not appeared; the loop stops early once the
    // window closes.
    for (int frame = 0; frame < 400 && !form().Closed(); ++frame) {
        runner->RunFrames(1);
        ASSERT_NE(state(), TScreen::MainMenu) << "the menu came up";
    }
    EXPECT_TRUE(form().Closed());
    EXPECT_EQ(runner->Platform().messages.shown,
              (std::vector<std::string>{"Data/data.fgg, record \"molek5\": the record is damaged"}));
}

TEST_F(EndToEndTest, ClosingTheWindowAsksFirst) {
    Start();
    form().Game.ProfileCount = 1;
    Script("wait 290");
    ASSERT_EQ(state(), TScreen::MainMenu);
    // From the main menu, close asks to quit the game instead of closing.
    Script("close");
    EXPECT_EQ(state(), TScreen::ExitGame) << "the quit confirmation";
    EXPECT_FALSE(form().Closed());

    form().States.Go(TScreen::MainMenu);
    // Back to the menu and into a level, where close asks about leaving for the menu instead.
    Play();
    Script("close");
    EXPECT_EQ(state(), TScreen::ExitToMenu) << "the exit-to-menu confirmation";
    // The clock is read once the confirmation shows; the further closes and 50 frames must leave
    // both the state and the clock as they were.
    const double left = form().Game.LevelTimeLeft;
    Script("close\nwait 50\nclose");
    EXPECT_EQ(state(), TScreen::ExitToMenu) << "closing again while it shows changes nothing";
    EXPECT_EQ(form().Game.LevelTimeLeft, left) << "the level clock stands still";
    EXPECT_FALSE(form().Closed());
}

TEST_F(EndToEndTest, ThePauseStopsTheLevelClock) {
    Start();
    Play();
    Script("wait 30");
    const double running = form().Game.LevelTimeLeft;
    Script("key 80");
    ASSERT_EQ(state(), TScreen::Pause);
    const double paused = form().Game.LevelTimeLeft;
    // Some time ran before the pause, so the clock is below its total and no higher than the
    // reading taken while running.
    EXPECT_LT(paused, form().Game.LevelTimeTotal);
    EXPECT_LE(paused, running);
    Script("wait 100");
    EXPECT_EQ(form().Game.LevelTimeLeft, paused);
    Script("key 112"); // F1 ends the pause as P does
    EXPECT_EQ(state(), TScreen::Play);
    Script("wait 100");
    // After resuming, 100 frames take about one second off the clock, within a quarter second
    // either way.
    EXPECT_NEAR(form().Game.LevelTimeLeft, paused - 1.0, 0.25);
}

TEST_F(EndToEndTest, MinimisingWhilePlayingPauses) {
    Start();
    Play();
    Script("minimize");
    EXPECT_EQ(state(), TScreen::Pause);
}

TEST_F(EndToEndTest, TheConsoleKeyNeedsTheSwitchFile) {
    Start();
    Play();
    Script("key 192\nwait 2");
    EXPECT_EQ(state(), TScreen::Play) << "no console.ini: the key does nothing";

    // The first game is dropped and a new one started after console.ini is written, so the second
    // start finds the switch file.
    runner.reset();
    folder.Write("console.ini", "");
    Start();
    Play();
    Script("key 192\nwait 2");
    EXPECT_EQ(state(), TScreen::Console);
    EXPECT_TRUE(Played("Sounds/check.wav"));
}

TEST_F(EndToEndTest, GameOverSwitchesTheMusicAndStopsTheLevelClock) {
    Start();
    Play();
    ASSERT_TRUE(form().Timer1.Enabled());
    // The log is cleared so the searches below see only what entering GameOver does.
    runner->Audio().log.clear();
    form().States.EnterState(TScreen::GameOver);
    EXPECT_FALSE(form().Timer1.Enabled());
    const auto& log = runner->Audio().log;
    // rfind at position 0 is a prefix test, finding the first stop-music entry and below the first
    // play-music entry.
    const auto stop2 = std::find_if(log.begin(), log.end(), [](const std::string& e) {
        return e.rfind("stop music", 0) == 0;
    });
    const auto play3 = std::find_if(log.begin(), log.end(), [](const std::string& e) {
        return e.rfind("play music", 0) == 0;
    });
    ASSERT_NE(stop2, log.end());
    ASSERT_NE(play3, log.end());
    EXPECT_LT(stop2, play3) << "the level song stops before the game-over song starts";
    EXPECT_EQ(runner->Audio().playingMusic, runner->Form().Sound.SongId(3));
    Script("wait 260");
    EXPECT_EQ(state(), TScreen::YourScore) << "the score screen follows";
}

TEST_F(EndToEndTest, EscapeLeavesThePlayForTheConfirmationAndBack) {
    Start();
    Play();
    ASSERT_TRUE(form().FormVisible("L_form"));
    Script("key 27");
    // Escape from play opens the exit-to-menu confirmation and hides the level form.
    ASSERT_EQ(state(), TScreen::ExitToMenu);
    EXPECT_TRUE(form().FormVisible("scr_exittomm"));
    EXPECT_FALSE(form().FormVisible("L_form"));
    Script("key 27"); // Escape is the "no" button
    EXPECT_EQ(state(), TScreen::Play);
    EXPECT_TRUE(form().FormVisible("L_form"));
    EXPECT_FALSE(form().FormVisible("scr_exittomm"));

    // From the pause, "no" returns to the pause as it was.
    Script("key 80\nclose");
    // Pausing and then closing reaches the same confirmation; the level form stays hidden on the
    // way back to the pause.
    ASSERT_EQ(state(), TScreen::ExitToMenu);
    Script("key 27");
    EXPECT_EQ(state(), TScreen::Pause);
    EXPECT_FALSE(form().FormVisible("L_form"));
}

TEST_F(EndToEndTest, MusicFollowsTheGame) {
    Start();
    auto& audio = runner->Audio();
    const auto song = [&](int n) { return form().Sound.SongId(n); };
    EXPECT_EQ(audio.playingMusic, song(1)) << "the menu song from start-up";

    form().Sound.StopSong(1); // as the title doctor does when a game begins
    form().Sound.PlaySong(2);
    Play();
    Script("key 27");
    ASSERT_EQ(state(), TScreen::ExitToMenu);
    // Yes to leaving ends on the score screen with the menu song back.
    form().Click("b_exitmm_yes");
    EXPECT_EQ(audio.playingMusic, song(1)) << "leaving a game goes back to the menu song";
    EXPECT_EQ(state(), TScreen::YourScore);

    // The score song is set by hand; saying no to sending must still bring back the menu song, and
    // either menu screen may follow.
    form().Sound.PlaySong(3);
    form().States.Go(TScreen::SendScore);
    Script("key 27"); // "no" to sending
    EXPECT_EQ(audio.playingMusic, song(1));
    EXPECT_TRUE(state() == TScreen::MainMenu || state() == TScreen::HighScores) << state();
}

TEST_F(EndToEndTest, ScenariosCanPlayMovesBuyAHintAndCarryAnItem) {
    Start();
    Script("level 5");
    Play();
    EXPECT_EQ(form().Game.LevelNumber, 5);
    Script("autoplay 2");
    const int score = form().Game.GetScore();
    EXPECT_GT(score, 0) << "two moves scored";

    // The score is raised by exactly the hint price, so buying the hint brings it back to the
    // score after the two moves.
    form().Game.SetScore(score + HintPrice);
    Script("hint\nwait 2");
    EXPECT_EQ(form().Game.GetScore(), score) << "the hint was bought";

    // Taking item 3 puts it on the pointer and leaves its stock at 0; the next test shows giving
    // it back makes it 1 again.
    Script("item 3\nwait 2");
    ASSERT_TRUE(form().Cursor);
    EXPECT_EQ(form().Cursor->ImageName, "itemz3") << "the pointer carries the item";
    EXPECT_EQ(form().Game.SuperBonusCount[3], 0) << "taken from the stock";
}

TEST_F(EndToEndTest, APressOnAChipReleasedOnTheShuffleTrayUsesNoShuffle) {
    Start();
    form().Game.ShowHowToPlay = 0;
    Play();
    WaitForBoard();
    // The tray's middle is the centre of the shuffle control's screen rectangle.
    const TIntRect r = form().Control("G_mix1")->ScreenRect();
    const std::string tray =
        std::to_string((r.Left + r.Right) / 2) + " " + std::to_string((r.Top + r.Bottom) / 2);
    // Press on cell (5,1), drag onto the tray and release there: a drag that began on a chip must
    // not count as using the shuffle.
    Script("move " + CellMiddle(5, 1) + "\npress\nmove " + tray + "\nrelease\nwait 5");
    EXPECT_TRUE(form().FormVisible("G_mix1")) << "the shuffle is still there";
    EXPECT_NE(form().Game.BoardPhase, -1) << "and the board does not shuffle";
    EXPECT_FALSE(Played("Sounds/mixgo.wav"));
}

// The right button gives a carried item back; keeping it held must not then pick a chip.
TEST_F(EndToEndTest, GivingAnItemBackWithTheRightButtonSelectsNoChip) {
    Start();
    form().Game.ShowHowToPlay = 0;
    Play();
    WaitForBoard();
    Script("item 3\nwait 2");
    ASSERT_EQ(form().CursorImage(), "itemz3");
    // The right press over cell (4,4) gives item 3 back while the button is still held.
    Script("move " + CellMiddle(4, 4) + "\npress right\nwait 10");
    EXPECT_EQ(form().CursorImage(), "cursor") << "given back";
    EXPECT_EQ(form().Game.SuperBonusCount[3], 1);
    EXPECT_EQ(form().Game.FirstSelected, 0) << "no chip selected while the button is held";
    EXPECT_EQ(form().Game.MouseHeld, 0);
    // Once the right button is released, a plain left click on the same cell selects it.
    Script("release right\nwait 2\nclick " + CellMiddle(4, 4) + "\nwait 2");
    EXPECT_EQ(form().Game.FirstSelected, 1) << "a left click still selects";
}
