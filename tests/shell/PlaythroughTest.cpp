// Whole games through the headless runner, played with the mouse and keyboard from the intro.
#include "screens/SettingsFile.h"
#include "screens/ShareScreen.h"
#include "shell/Unit1.h"
#include "support/GameFolder.h"
#include "tools/runner/GameRunner.h"
#include "tools/runner/Playthrough.h"
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// True when the playthrough passed through the screen at any point of its recorded sequence of
// screens.
bool Saw(const TPlaythrough& play, TScreen screen) {
    return std::find(play.Screens.begin(), play.Screens.end(), screen) != play.Screens.end();
}

// Looks only at the table of the state's current difficulty. Scores are kept as text, so the
// number is compared as its decimal string, for example 1234 against "1234".
bool OnTable(const TGameState& s, const std::string& name, int score) {
    for (const THighScoreEntry& entry : s.HighScoreTable[size_t(s.Difficulty)])
        if (entry.Name == name && entry.Score == std::to_string(score)) return true;
    return false;
}

class PlaythroughTest : public ::testing::Test {
protected:
    void Start(uint64_t seed) {
        runner = std::make_unique<TGameRunner>(folder.Path(), seed, false);
        ASSERT_TRUE(runner->Start());
    }
    TGameState& game() { return runner->Form().Game; }
    static bool AtTable(const TGameState& s) { return s.ScreenState == TScreen::HighScores; }

    // The main menu's quit, its confirmation and the exit screen's own exit button after the
    // countdown, all with the mouse.
    void QuitThroughTheExitScreen(TPlaythrough& play) {
        // The three buttons are pressed in order, each only once it shows. The table's back button
        // leads to the main menu, whose exit asks for confirmation, and the yes button leads to
        // the exit screen.
        TForm1& form = runner->Form();
        for (const char* button : {"b_highscore_back", "b_mainmenu_exit", "b_exit_yes"}) {
            ASSERT_TRUE(play.Player.WaitFor([&] { return form.FormVisible(button); }, 200))
                << button;
            play.Player.PressControl(*form.Control(button));
        }
        ASSERT_EQ(game().ScreenState, TScreen::ExitScreen);
        ASSERT_TRUE(form.ShareScreen && form.ShareScreen->Valid);
        // The exit screen's exit button is the last of its buttons, and it is pressed at its
        // centre only after the countdown reaches zero.
        const auto& exit = form.ShareScreen->Buttons.back();
        ASSERT_TRUE(exit.IsExit());
        ASSERT_TRUE(play.Player.WaitFor([&] { return form.ShareScreen->Countdown == 0; }, 1000));
        play.Player.PressAt(exit.X + exit.Width / 2, exit.Y + exit.Height / 2);
        play.Player.WaitFor([&] { return form.Closed(); }, 10);
        EXPECT_TRUE(form.Closed());
    }

    TGameFolder folder{"playthrough"};
    std::unique_ptr<TGameRunner> runner;
};

} // namespace

TEST_F(PlaythroughTest, ANewGameGoesThroughAllSixteenLevelsToTheTableAndTheGameQuits) {
    folder.Write("console.ini", ""); // "NEXT LEVEL" where the clock runs short
    Start(3);
    TPlaythroughOptions options;
    options.playerName = "Ada";
    // With the console file present, a level whose clock drops below 20 seconds is ended from the
    // console and listed in LevelsSkipped rather than LevelsWon.
    options.skipBelowSeconds = 20;
    TPlaythrough play(*runner, options);
    ASSERT_TRUE(play.RunUntil(AtTable, 1'000'000)) << play.Reason;

    // Every level once, in order, each ended by clearing its board or by the console.
    std::vector<int> levels = play.LevelsWon;
    // Won and skipped levels together, once sorted, must be exactly 1 to 16. A level counted twice
    // or never would change the list.
    levels.insert(levels.end(), play.LevelsSkipped.begin(), play.LevelsSkipped.end());
    std::sort(levels.begin(), levels.end());
    std::vector<int> all(16);
    for (int i = 0; i < 16; ++i) all[size_t(i)] = i + 1;
    EXPECT_EQ(levels, all);
    EXPECT_GE(play.LevelsWon.size(), 3u) << "some levels are won by playing";
    EXPECT_FALSE(Saw(play, TScreen::GameOver)) << "never game over";

    // The screens a first game shows: name, menu, difficulty, story, level intro, play, stage
    // complete, shop, then the score screens after the final picture.
    using enum TScreen;
    for (TScreen screen : {EnterName, MainMenu, ChooseDifficulty, Story, LevelIntro, Play,
                           StageComplete, Shop, YourScore, Country, SendScore, HighScores})
        EXPECT_TRUE(Saw(play, screen)) << screen;
    EXPECT_EQ(game().FinalPictureDone, 1) << "the final picture was shown";
    EXPECT_GT(play.ItemsBought, 0);
    EXPECT_GT(play.Player.SuperBonusesUsed, 0);
    EXPECT_GT(play.Player.HintsUsed, 0);

    const int score = game().GetScore();
    EXPECT_GT(score, 0);
    EXPECT_TRUE(OnTable(game(), "Ada", score)) << "the game's score is on its difficulty's table";
    EXPECT_EQ(game().HighScoreView, game().Difficulty) << "the table opens on its tab";

    QuitThroughTheExitScreen(play);
    // What the table held is what the settings file keeps.
    TGameState reread;
    // A fresh state loads the file written on quitting, so the table is checked as stored, not as
    // held in memory.
    ASSERT_TRUE(fs::exists(folder.Path() / "Config.cfg"));
    LoadSettings(reread, (folder.Path() / "Config.cfg").string());
    EXPECT_TRUE(OnTable(reread, "Ada", score));
}

TEST_F(PlaythroughTest, AGameLeftFromPlayStillCountsItsScore) {
    Start(5);
    TPlaythrough play(*runner);
    TForm1& form = runner->Form();
    // With no options the playthrough plays as Robin, the name the table is checked for below.
    ASSERT_TRUE(play.RunUntil([](const TGameState& s) { return s.ScreenState == TScreen::Play; }, 20'000))
        << play.Reason;
    for (int i = 0; i < 6; ++i) play.Step();
    ASSERT_EQ(game().ScreenState, TScreen::Play);
    const int score = game().GetScore();
    ASSERT_GT(score, 0) << "moves were played";

    std::string error;
    // Escape, key code 27, is sent as one scenario step built by a lambda called in place; the
    // error text is not checked.
    runner->Execute({[] {
                        TScenarioStep escape;
                        escape.kind = TScenarioStep::Kind::Key;
                        escape.a = 27;
                        return escape;
                    }()},
                    error);
    runner->RunFrames(2);
    ASSERT_EQ(game().ScreenState, TScreen::ExitToMenu) << "Escape asks first";
    play.Player.PressControl(*form.Control("b_exitmm_yes"));
    // The yes button takes the game straight to the score screen, with no frames run in between.
    EXPECT_EQ(game().ScreenState, TScreen::YourScore) << "straight to the score";
    ASSERT_TRUE(play.RunUntil(AtTable, 20'000)) << play.Reason;
    EXPECT_EQ(game().GetScore(), score);
    EXPECT_TRUE(OnTable(game(), "Robin", score));
    EXPECT_FALSE(Saw(play, TScreen::StageComplete)) << "no level was finished";
}

TEST_F(PlaythroughTest, AGameLostOnTimeEndsAtTheTable) {
    Start(9);
    TPlaythrough play(*runner);
    ASSERT_TRUE(play.RunUntil([](const TGameState& s) { return s.ScreenState == TScreen::Play; }, 20'000))
        << play.Reason;
    play.Step();
    // One second is left after a single step, so the level is lost on time while the playthrough
    // runs on.
    game().LevelTimeLeft = 1;
    ASSERT_TRUE(play.RunUntil(AtTable, 20'000)) << play.Reason;
    // The screens from the first game over to the end. If no game over was seen, the list is empty
    // and the comparison fails.
    const std::vector<TScreen> after(std::find(play.Screens.begin(), play.Screens.end(), TScreen::GameOver),
                                 play.Screens.end());
    EXPECT_EQ(after, (std::vector<TScreen>{TScreen::GameOver, TScreen::YourScore, TScreen::Country, TScreen::SendScore, TScreen::HighScores})) << "game over, then the score screens";
    EXPECT_TRUE(OnTable(game(), "Robin", game().GetScore()));
}

TEST_F(PlaythroughTest, AScoreOffTheTableGoesBackToTheMenuAndTheNextGameStarts) {
    Start(9);
    // Every place of every difficulty's table holds 999999, so the game's score cannot enter any
    // table.
    for (auto& table : game().HighScoreTable)
        for (THighScoreEntry& place : table) place = {"Best", "999999"};
    TPlaythroughOptions options;
    // Two games, so the playthrough goes on from the menu into a second game after the first ends.
    options.games = 2;
    TPlaythrough play(*runner, options);
    // Builds a condition for being in play during the given game. The games count is copied into
    // the inner lambda, while play is taken by reference and read each time the condition runs.
    const auto inLevel = [&](int games) {
        return [&, games](const TGameState& s) {
            return play.GamesStarted == games && s.ScreenState == TScreen::Play;
        };
    };
    ASSERT_TRUE(play.RunUntil(inLevel(1), 20'000)) << play.Reason;
    play.Step();
    game().LevelTimeLeft = 1;
    ASSERT_TRUE(play.RunUntil(inLevel(2), 20'000)) << play.Reason;
    EXPECT_EQ(play.GamesEnded, 1);
    EXPECT_FALSE(Saw(play, TScreen::HighScores)) << "no table for a score that is not on it";
    const auto over = std::find(play.Screens.begin(), play.Screens.end(), TScreen::GameOver);
    ASSERT_NE(over, play.Screens.end());
    // The five screens from game over end at the main menu, where a score that made the table
    // would lead to HighScores.
    EXPECT_EQ(std::vector<TScreen>(over, over + 5), (std::vector<TScreen>{TScreen::GameOver, TScreen::YourScore, TScreen::Country, TScreen::SendScore, TScreen::MainMenu}));
}
