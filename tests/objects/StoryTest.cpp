/*
 * Tests the title, story and level-intro screens' scripted objects, the story text table and the
 * closing firework picture, each on a WorldRig that has no window or sound card. Each test builds
 * a world set to one screen state, creates the object under test with a bare new, and drives it
 * either with rig.Frame (remove dead, draw, move) or with single engine.Move calls of 0.001. It
 * then reads back sprite fields, GUI label text and visibility, recorded audio, particle effects
 * and the recorded enter/leave transitions. A test ends by checking that the engine list is empty,
 * so that everything the object made has died with it.
 */
#include "objects/Branches.h"
#include "objects/FinalPicture.h"
#include "objects/LevelIntro.h"
#include "objects/StoryDoctor.h"
#include "objects/StoryText.h"
#include "objects/TitleDoctor.h"
#include "objects/WorldRig.h"
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <set>

namespace {

// Returns how many frames it ran: 0 when the condition already holds, and limit when the condition
// never comes true. Callers compare the result against an expected count rather than just waiting.
int Frames(WorldRig& rig, const std::function<bool()>& until, int limit = 5000) {
    int n = 0;
    while (!until() && n < limit) {
        rig.Frame();
        ++n;
    }
    return n;
}

} // namespace

TEST(StoryTextTest, EveryLevelHasItsLinesWithinTheWidth) {
    // Filled lines per level, in level order; level 1 has 5, level 2 has 4 and so on, and these
    // counts are matched exactly below.
    const int counts[kStoryLevels] = {5, 4, 5, 3, 3, 3, 4, 4, 5, 4, 5, 4, 3, 5, 4, 3};
    for (int level = 1; level <= kStoryLevels; ++level) {
        int filled = 0;
        bool gap = false;
        for (int line = 1; line <= kStoryLinesPerLevel; ++line) {
            const std::string_view text = StoryLine(level, line);
            // 47 characters is the widest a story line may be.
            EXPECT_LE(text.size(), 47u) << level << "." << line;
            EXPECT_EQ(text.find('\''), std::string_view::npos)
                << level << "." << line << " uses the typewriter apostrophe";
            // Only printable ASCII or byte 146 may appear; reading through unsigned char keeps 146
            // from turning negative.
            for (unsigned char ch : text) EXPECT_TRUE(ch >= 32 && (ch < 127 || ch == 146)) << level;
            // Empty lines may only trail, so once one is seen every later line of that level must
            // be empty too.
            if (text.empty()) {
                gap = true;
            } else {
                EXPECT_FALSE(gap) << "level " << level << ": a line after an empty one";
                ++filled;
            }
        }
        EXPECT_EQ(filled, counts[level - 1]) << "level " << level;
    }
    EXPECT_TRUE(StoryLine(1, 1).starts_with("First virus samples have just been"));
    EXPECT_TRUE(StoryLine(16, 3).ends_with("horrible viruses off!"));
    EXPECT_NE(StoryLine(1, 4).find('\x92'), std::string_view::npos);
    EXPECT_TRUE(StoryLine(0, 1).empty());
    EXPECT_TRUE(StoryLine(17, 1).empty());
    EXPECT_TRUE(StoryLine(3, 6).empty());
}

TEST(TitleDoctorTest, FadesOutAndLeadsToTheStoryOrStraightToTheLevelIntro) {
    struct Case {
        uint8_t showStory;
        const char* next;
    };
    // ShowStory 1 leads into screen 34 and ShowStory 0 skips it for screen 36, the numbers being
    // ScreenNumber values that WorldRig records.
    for (const Case c : {Case{1, "enter 34"}, Case{0, "enter 36"}}) {
        WorldRig rig;
        rig.state.ScreenState = TScreen::MainMenu;
        rig.state.ShowStory = c.showStory;
        // The test never deletes the doctor; it relies on the engine's list, which the final count
        // check expects to be emptied.
        auto* doctor = new Ttitledoctor(rig.world, 10, 150);
        EXPECT_EQ(doctor->ImageName, "nothing");
        EXPECT_EQ(doctor->Backdrop()->ImageName, "entrance");
        EXPECT_EQ(doctor->Backdrop()->Z, -3);
        EXPECT_FLOAT_EQ(doctor->Face().Eyelids->ScaleX, 1.5f);
        EXPECT_FLOAT_EQ(doctor->Face().Eyepiece->X, 304);
        // Fifty frames with no advance request must leave him idle, with the menu music still on.
        for (int i = 0; i < 50; ++i) rig.Frame();
        EXPECT_TRUE(rig.transitions.empty()) << "he waits for a new game";
        EXPECT_EQ(rig.audio.playingMusic, 1);

        // Choosing a difficulty leaves state 15 with no form; the hall fades from 256.
        rig.state.ScreenState = TScreen::ChooseDifficulty;
        // The doctor consumes the request, since it is expected back at 0 once the transition is
        // made.
        rig.state.AdvanceRequested = 1;
        rig.Frame();
        EXPECT_EQ(doctor->Backdrop()->Alpha, 252);
        // Counts only the frames after the one already run above, until the first transition is
        // recorded.
        const int frames = Frames(rig, [&] { return !rig.transitions.empty(); });
        EXPECT_EQ(frames, 51) << "(256 - 100) / 3 frames";
        EXPECT_EQ(rig.transitions, std::vector<std::string>{c.next});
        EXPECT_EQ(rig.state.AdvanceRequested, 0);
        EXPECT_EQ(rig.audio.playingMusic, 2) << "the game's song takes over";
        EXPECT_TRUE(doctor->IsDead);
        EXPECT_TRUE(doctor->Backdrop()->IsDead);
        EXPECT_TRUE(doctor->Face().Eyelids->IsDead);
        EXPECT_TRUE(doctor->Face().Eyepiece->IsDead);
        // The branches go in their own move once the next screen is on.
        rig.Frame();
        rig.Frame();
        EXPECT_EQ(rig.engine.Count(), 0);
    }
}

TEST(TitleDoctorTest, BlinksAndSparklesOnlyInTheMainMenu) {
    WorldRig rig;
    rig.state.ScreenState = TScreen::MainMenu;
    rig.state.PulseCounter = 3;
    auto* doctor = new Ttitledoctor(rig.world, 10, 150);
    std::vector<int> shown;
    // One tick is one Move of 0.001; the eyelids must show for exactly ticks 1000 to 1199, 200
    // ticks, and at no other time in 1300.
    for (int tick = 1; tick <= 1300; ++tick) {
        rig.engine.Move(0.001f);
        if (doctor->Face().Eyelids->Visible) shown.push_back(tick);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 1000);
    EXPECT_EQ(shown.back(), 1199);
    EXPECT_EQ(shown.size(), 200u);

    // Outside the main menu no sparkle effect is started even with the pulse counter at 0.
    rig.state.PulseCounter = 0;
    rig.state.ScreenState = TScreen::HighScores;
    rig.engine.Move(0.001f);
    EXPECT_TRUE(rig.Effects("exampel.pss").empty());
    // Back in the menu, two moves start exactly one sparkle, and the counter is left at -1.
    rig.state.ScreenState = TScreen::MainMenu;
    rig.engine.Move(0.001f);
    rig.engine.Move(0.001f);
    EXPECT_EQ(rig.Effects("exampel.pss").size(), 1u);
    EXPECT_EQ(rig.state.PulseCounter, -1);
}

TEST(BranchesTest, SwayWithinTheirRangeAndGoWithTheTitle) {
    WorldRig rig;
    rig.state.ScreenState = TScreen::MainMenu;
    // At SpeedFactor 1.2 the fastest branch turns back after pi / 0.0012, about 2618 ticks, so
    // 6000 ticks cover a full swing out and back.
    rig.state.SpeedFactor = 1.2;
    auto* branches = new tvetki(rig.world, 10, 30);
    const auto& b = branches->Branches();
    EXPECT_EQ(b[0].Sprite->ImageName, "vetka");
    EXPECT_FLOAT_EQ(b[0].Sprite->X, -5);
    EXPECT_FLOAT_EQ(b[0].Sprite->Y, 80);
    EXPECT_EQ(b[3].Sprite->ImageName, "vetka2");
    EXPECT_FLOAT_EQ(b[3].Sprite->X, 810);
    EXPECT_FLOAT_EQ(b[3].Sprite->Y, 230);
    float lowest = 10, highest = -10;
    // The fastest branch turns back after pi / 0.0012 ticks.
    for (int i = 0; i < 6000; ++i) {
        rig.engine.Move(0.001f);
        lowest = std::min(lowest, b[1].Sprite->Angle);
        highest = std::max(highest, b[1].Sprite->Angle);
        // DrawMode must stay 1 for every branch on every tick, not just at the start.
        for (const auto& branch : b) EXPECT_EQ(branch.Sprite->DrawMode, 1);
    }
    // With tilt = pi / 10 the swing must reach 0.5 + tilt at the top and come back down to tilt,
    // while the phase stays within 0 to pi.
    const float tilt = float(std::numbers::pi / 10);
    EXPECT_NEAR(highest, 0.5f + tilt, 1e-3);
    EXPECT_NEAR(lowest, tilt, 1e-2);
    EXPECT_LT(b[1].Phase, std::numbers::pi + 0.01);
    EXPECT_GT(b[1].Phase, -0.01);

    // Leaving the main menu is all it takes to kill the branches and each of their sprites.
    rig.state.ScreenState = TScreen::LevelIntro;
    rig.engine.Move(0.001f);
    EXPECT_TRUE(branches->IsDead);
    for (const auto& branch : b) EXPECT_TRUE(branch.Sprite->IsDead);
}

TEST(StoryDoctorTest, TheWindowShowsItsControlsOnlyOnceFadedIn) {
    WorldRig rig;
    rig.state.ScreenState = TScreen::Story;
    std::vector<TGuiLabel*> controls;
    // The story window's controls start hidden; only the doctor's window may show them.
    for (const char* name :
         {"Label11", "Label23", "Label35", "l_story_dontshow", "b_story_next", "b_story_check"}) {
        controls.push_back(rig.AddLabel(name));
        controls.back()->Hide();
    }
    auto* doctor = new tlabdoctor1(rig.world, 10, 150);
    EXPECT_EQ(doctor->Alpha, 0);
    EXPECT_EQ(doctor->Face().Mouth->Alpha, 0);
    EXPECT_EQ(doctor->Backdrop()->Alpha, 255);
    EXPECT_EQ(doctor->Backdrop()->ImageName, "zad");

    // The window only appears once the doctor himself has faded in to at least 250.
    Frames(rig, [&] { return doctor->Window() != nullptr; });
    EXPECT_GE(doctor->Fade(), 250);
    tspeakingwindow* window = doctor->Window();
    EXPECT_FLOAT_EQ(window->X, 325);
    EXPECT_FLOAT_EQ(window->ScaleX, 1.2f);
    // While the window fades in, every control must still be hidden; they all show once its fade
    // reaches 250.
    while (window->Fade() < 250) {
        for (TGuiLabel* c : controls) ASSERT_FALSE(c->Visible()) << c->Name;
        rig.Frame();
    }
    for (TGuiLabel* c : controls) EXPECT_TRUE(c->Visible()) << c->Name;
    EXPECT_GE(window->Alpha, 250);

    // He talks while the player reads.
    std::set<float> speeds;
    // The mouth's animation speed keeps changing while he talks, so 1000 frames must see at least
    // four distinct values.
    for (int i = 0; i < 1000; ++i) {
        rig.Frame();
        speeds.insert(doctor->Face().Mouth->AnimSpeed);
    }
    EXPECT_GE(speeds.size(), 4u);
    EXPECT_TRUE(rig.transitions.empty());

    // Advancing hides the controls on that very frame, then leaves screen 34 for screen 36.
    rig.state.AdvanceRequested = 1;
    rig.Frame();
    for (TGuiLabel* c : controls) EXPECT_FALSE(c->Visible()) << c->Name;
    Frames(rig, [&] { return !rig.transitions.empty(); });
    EXPECT_EQ(rig.transitions, (std::vector<std::string>{"leave 34", "enter 36"}));
    EXPECT_EQ(rig.state.AdvanceRequested, 0);
    EXPECT_TRUE(doctor->IsDead);
    EXPECT_TRUE(doctor->Backdrop()->IsDead);
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(rig.engine.Count(), 0) << "the window goes with the story screen";
}

TEST(LevelIntroTest, ReadsTheLevelsLinesOnceTheScrollIsDownAndStartsTheLevel) {
    WorldRig rig;
    rig.state.ScreenState = TScreen::LevelIntro;
    rig.state.LevelNumber = 2;
    // Mirrors the intro's GUI: a G_history group holding story1 to story5 and the Label7 title.
    TGuiControl* history = new TGuiControl(&rig.gui.Root());
    history->Name = "G_history";
    std::vector<TGuiLabel*> lines;
    for (int i = 1; i <= 5; ++i) lines.push_back(new TGuiLabel(history));
    for (int i = 0; i < 5; ++i) lines[i]->Name = "story" + std::to_string(i + 1);
    TGuiLabel* title = new TGuiLabel(history);
    title->Name = "Label7";

    auto* scroll = new trazvertka(rig.world, 250);
    auto* doctor = new tlabdoctor2(rig.world, 5, 150);
    // The scroll starts a full 580 pixels above the screen (the razvertka image is 580 high in
    // WorldRig) and sits behind its tube.
    EXPECT_FLOAT_EQ(scroll->Y, -580);
    EXPECT_EQ(scroll->Z, -4);
    EXPECT_EQ(scroll->Tube()->Z, -1);
    EXPECT_EQ(doctor->Molecule()->ImageName, "molek2");
    EXPECT_EQ(rig.audio.SoundsPlayed(), std::vector<std::string>{"Sounds/gotabl.wav"});

    // Before the scroll is down, the molecule, hand and mouth stay still and no text is filled.
    rig.Frame();
    EXPECT_FALSE(doctor->Molecule()->Visible);
    EXPECT_FALSE(doctor->Hand()->DoAnimate);
    EXPECT_FALSE(doctor->Face().Mouth->DoAnimate);
    EXPECT_TRUE(title->Text().empty());

    const int frames = Frames(rig, [&] { return rig.state.ScrollDone != 0; });
    // The scroll travels from -580 to -5, which is 575 pixels; at 4 a frame that is 143 frames by
    // integer division, allowed to be off by 2.
    EXPECT_NEAR(frames, 575 / 4, 2);
    rig.Frame();
    EXPECT_TRUE(doctor->Molecule()->Visible);
    EXPECT_TRUE(doctor->Hand()->DoAnimate);
    EXPECT_TRUE(doctor->Face().Mouth->DoAnimate);
    EXPECT_EQ(title->Text(), "Level 2");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i]->Text(), StoryLine(2, i + 1));
    EXPECT_TRUE(lines[4]->Text().empty()) << "level 2 has four lines";

    // Advancing hides the history at once and starts the scroll back up, with the hand fading in
    // step with the doctor.
    rig.state.AdvanceRequested = 1;
    rig.Frame();
    EXPECT_FALSE(history->Visible());
    EXPECT_FALSE(doctor->Molecule()->Visible);
    EXPECT_TRUE(title->Text().empty());
    EXPECT_LT(scroll->Y, -5);
    EXPECT_EQ(doctor->Hand()->Alpha, doctor->Alpha);
    Frames(rig, [&] { return !rig.transitions.empty(); });
    EXPECT_EQ(rig.transitions, (std::vector<std::string>{"leave 36", "enter 13"}));
    // 255 falls by 3 a frame until it is 20 or less: after 78 steps it is 21, and after 79 it is
    // 18.
    EXPECT_EQ(doctor->Alpha, 18) << "255 in steps of 3 down to 20 or less";
    EXPECT_EQ(rig.state.AdvanceRequested, 0);
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(rig.engine.Count(), 0) << "scroll, tube, doctor and his parts are gone";
}

TEST(FinalPictureTest, ElevenFireworksInsideTheMarginThenDone) {
    // Three frame-rate factors, the slowest being 0.35, so the gap timing is checked at both ends.
    for (double speed : {1.2, 1.0, 0.35}) {
        WorldRig rig;
        rig.state.SpeedFactor = speed;
        auto* picture = new tfinal(rig.world, 0, 0);
        EXPECT_EQ(picture->Z, 50);
        EXPECT_EQ(rig.state.FinalPictureShown, 1);
        std::vector<int> at;
        int tick = 0;
        // The 20000-tick cap is well above the need; at 0.35, ten gaps of about 229 ticks come to
        // roughly 2300.
        while (!rig.state.FinalPictureDone && tick < 20000) {
            // A new firework is detected as a rise in the effect count across one move.
            const size_t before = rig.Effects("vdfvd.pss").size();
            rig.engine.Move(0.001f);
            ++tick;
            if (rig.Effects("vdfvd.pss").size() > before) at.push_back(tick);
        }
        ASSERT_EQ(at.size(), 11u) << speed;
        EXPECT_EQ(at.front(), 1) << "the first goes off at once";
        // The first comes a little early: it goes off as the counter leaves 100.
        for (size_t i = 2; i + 1 < at.size(); ++i)
            EXPECT_NEAR(at[i] - at[i - 1], 80 / speed, 5 / speed) << speed << " #" << i;
        // Each firework must go off at least 10 pixels inside the screen's left and top edges,
        // with x at most 799 and y at most 599.
        for (TXParticleSystem* e : rig.Effects("vdfvd.pss")) {
            EXPECT_GE(e->X, 10);
            EXPECT_LE(e->X, 799);
            EXPECT_GE(e->Y, 10);
            EXPECT_LE(e->Y, 599);
        }
        EXPECT_LE(picture->Counter(), 0);
    }
}
