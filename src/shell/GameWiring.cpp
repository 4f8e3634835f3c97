// The window's hooks: which screen and level behaviour runs at each point of its states.
#include "board/tfing.h"
#include "board/tkombobar.h"
#include "board/tzadnik.h"
#include "objects/FinalPicture.h"
#include "objects/LevelClock.h"
#include "objects/LevelIntro.h"
#include "objects/Shop.h"
#include "objects/StoryDoctor.h"
#include "objects/StoryText.h"
#include "objects/TitleDoctor.h"
#include "engine/GuiButton.h"
#include "engine/GuiLabel.h"
#include "shell/ShellHooks.h"
#include "engine/GuiControls.h"
#include "engine/GuiEdit.h"
#include "platform/Platform.h"
#include "screens/Console.h"
#include "screens/HighScores.h"
#include "screens/HowToPlayPages.h"
#include "screens/OnlineScores.h"
#include "screens/ProfileScreens.h"
#include "screens/Profiles.h"
#include "screens/ScoreServer.h"
#include "screens/SettingsFile.h"
#include "screens/ShareScreen.h"
#include "shell/Unit1.h"

#include <cmath>
#include <filesystem>

namespace {
// Key codes passed to Released: Escape and Return.
constexpr int kEsc = 27, kEnter = 13;
}

// Wraps whatever BindScreens hook is set when it runs, so each further call would add another
// layer of the same button bindings.
void TForm1::WireHooks() {
    // World.Hooks is a plain pointer into shellHooks_, so it stays usable only while this window
    // keeps that object.
    shellHooks_ = std::make_unique<TShellHooks>(*this, World);
    World.Hooks = shellHooks_.get();

    Hooks.BuildLevel = [this] { BuildLevelBoard(World); };
    Hooks.DrawBonusCounts = [this] { tkombobar::DrawCounts(World); };
    Hooks.CreateShop = [this] {
        shellHooks_->CreateShop([this] { Go(TScreen::Shop, TScreen::LevelIntro); });
    };
    // State changes that the world starts go through the state machine, so their enter and leave
    // handlers run.
    World.OnEnterState = [this](TScreen state) { States.EnterState(state); };
    World.OnLeaveState = [this](TScreen state) { States.LeaveState(state); };
    Hooks.CreateTitleDoctor = [this] {
        if (SpriteEngine) new Ttitledoctor(World, 10, 150);
    };
    Hooks.CreateFinalPicture = [this] {
        if (SpriteEngine) new tfinal(World, 0, 0);
    };
    Hooks.EnterStory = [this] {
        if (SpriteEngine) new tlabdoctor1(World, 10, 150);
        for (int i = 1; i <= 5; ++i) SetLabel("story" + std::to_string(i), "");
        // The speech window shows these later; they are centred on its middle now.
        TGfxFont* font = Fonts.Items(11);
        // Labels 11 to 35 are hidden and centred on x 533 by their current text in font 11;
        // without that font they keep their place.
        for (int i = 11; i <= 35; ++i)
            if (auto* l = dynamic_cast<TGuiLabel*>(Control("Label" + std::to_string(i)))) {
                l->Hide();
                if (font) l->SetLeft(int(std::lround(533 - font->TextWidth(l->Text()) / 2)));
            }
        // The story controls start hidden, the next button reads "Start", and the checkbox frame
        // follows ShowStory.
        for (const char* name : {"l_story_dontshow", "b_story_next", "b_story_check", "b_story_skip"})
            if (TGuiControl* c = Control(name)) c->Hide();
        if (auto* next = dynamic_cast<TGuiButton*>(Control("b_story_next"))) next->Caption = "Start";
        SetCheckFrames("b_story_check", Game.ShowStory != 0);
    };
    Hooks.EnterLevelIntro = [this] {
        if (SpriteEngine) {
            new trazvertka(World, 250);
            new tlabdoctor2(World, 5, 150);
        }
        SetLabel("Label7", "");
        TGfxFont* font = Fonts.Items(1);
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "story" + std::to_string(i);
            SetLabel(name, "");
            // Each story label is emptied but centred on x 512 in font 1, using the width of the
            // line StoryLine gives for this level.
            if (TGuiControl* c = Control(name); c && font) {
                const std::string line(StoryLine(Game.LevelNumber, i));
                c->SetLeft(int(std::lround(512 - font->TextWidth(line) / 2)));
            }
        }
    };
    WireScreens();
    // The hook already set for BindScreens is kept in bind and called after the buttons below are
    // bound; an empty one is skipped.
    auto bind = Hooks.BindScreens;
    Hooks.BindScreens = [this, bind] {
        OnButton("G_help", [this] { HintButtonClick(World); });
        OnButton("NG_level", [this] { shellHooks_->ShopOk(); });
        OnButton("Cancel_buy", [this] { shellHooks_->ShopCancelPurchases(); });
        BindPersistenceButtons();
        if (bind) bind();
    };
}

void TForm1::WireScreens() {
    Hooks.ResetHighScores = [this] { ResetHighScores(Game); };
    Hooks.LoadSettings = [this] {
        LoadSettings(Game, InFolder(SettingsFileName));
        SyncPlayerName(Game);
    };
    Hooks.SaveSettings = [this] {
        // What the display really is, whatever path changed it.
        Game.FullScreen = Device.Windowed() ? 0 : 1;
        Game.Antialias = MyCanvas.Antialias ? 1 : 0;
        std::string reason;
        const std::string file = InFolder(SettingsFileName);
        // On success nothing more happens; on failure, reason holds the cause shown in the error
        // box.
        if (SaveSettings(Game, file, {}, &reason)) return;
        // The game goes on with the settings it has; the old file is still whole.
        Platform.messageBox().ShowError("Kelvora", "The settings could not be saved to \"" +
                                                       file + "\": " + reason +
                                                       ".\nThe settings saved before are kept.");
    };
    Hooks.OfferScore = [this] {
        return InsertHighScore(Game, Game.Difficulty, Game.PlayerName, Game.GetScore());
    };
    Hooks.SubmitScore = [this] {
        OnlineScores::SubmitScore(Platform.http(), Platform.messageBox(), LoadScoreServer(InFolder(TScoreServer::FileName)), Game);
    };
    Hooks.HowToPlayTick = [this] {
        if (GuiBase) ShowHowToPlayPage(GuiBase->Root(), Game.HowToPlayPage);
    };
    Hooks.FillHighScores = [this] {
        if (GuiBase) ShowHighScoreTable(GuiBase->Root(), Game, true);
    };

    // Name screens: the create button only for a name that is not all spaces.
    auto nameTick = [this](const char* edit, const char* button) {
        // Return clicks the create button only when UpdateNameScreen accepts the name.
        if (!GuiBase) return;
        if (UpdateNameScreen(GuiBase->Root(), edit, button) && Released(kEnter)) Click(button);
    };
    Hooks.EnterNameTick = [nameTick] { nameTick("edit_name1", "b_entername_create"); };
    Hooks.CreateNameTick = [nameTick] { nameTick("edit_name", "b_create_create"); };
    Hooks.CountryTick = [this] {
        // A control that is not an edit gives empty text, which keeps the next button disabled;
        // Return clicks it only while it is enabled.
        auto* edit = Control("e_ycountry");
        auto* next = Control("b_ycountry_next");
        if (!GuiBase || !edit || !next) return;
        std::string text;
        if (auto* e = dynamic_cast<TGuiEdit*>(edit)) text = e->Text();
        const bool ok = !TrimSpaces(text).empty();
        next->SetEnabled(ok);
        if (ok && Released(kEnter)) Click("b_ycountry_next");
    };
    Hooks.ScoreCountTick = [this] {
        const int score = Game.GetScore();
        // For the first 40 ticks the count counts as finished only for a score of 0; after that,
        // CountUp decides. StateTicks stops growing at score + 120, so a score of 50 holds it at
        // 170.
        const bool finished = StateTicks > 40 ? CountUp("yourscore", score) : score == 0;
        if (StateTicks > 100 && finished) ShowForm("b_yourscore_next");
        // Return need not wait for a long count-up to end.
        if (StateTicks > 100 && Released(kEnter)) Click("b_yourscore_next");
        if (StateTicks < score + 120) ++StateTicks;
    };

    // The developer console.
    Hooks.EnterConsole = [this] {
        Game.ScreenState = TScreen::Console;
        // StateTicks restarts at 0 because SlideConsole reads it.
        StateTicks = 0;
        if (GuiBase) EnterConsole(GuiBase->Root(), Game);
    };
    Hooks.TickConsole = [this] {
        if (!GuiBase) return Frame();
        SlideConsole(GuiBase->Root(), StateTicks);
        // Closing returns to Play by setting the state directly, so only Console's leave handler
        // runs and no enter handler for Play does.
        if (Released(kEsc) || Released(ConsoleKey)) {
            CloseConsole(GuiBase->Root());
            States.LeaveState(TScreen::Console);
            Game.ScreenState = TScreen::Play;
            return;
        }
        Frame();
        // Frame may already have changed the state, so a line is submitted only on a Return
        // release while still in the console.
        if (!Released(kEnter) || Game.ScreenState != TScreen::Console) return;
        const TConsoleReply reply = SubmitConsoleLine(GuiBase->Root(), Game, Timer.FrameRate());
        // EXIT ends at once without the exit screen: the countdown is switched off and the link
        // opened before Terminate, as on the other closing paths.
        if (reply.Exit) {
            Game.ScreenState = TScreen::ExitScreen;
            if (ShareScreen) ShareScreen->SwitchOff();
            ExitCountdown = 0;
            TShareScreen::OpenLink(Platform.shell(), Folder); // as every closing of the window does
            Terminate();
            return;
        }
        const int action = TakeConsoleAction(Game);
        // Actions 0 to 3 pick the next state from this table; any other value stays in the
        // console.
        const TScreen next[] = {TScreen::StageComplete, TScreen::GameOver, TScreen::Pause,
                                TScreen::HowToPlay};
        if (action >= 0 && action <= 3) Go(TScreen::Console, next[action]);
    };

    // The exit screen.
    Hooks.EnterExitScreen = [this] {
        Game.ScreenState = TScreen::ExitScreen;
        // Without a share screen, or when Enter fails, the link opens and the window ends at once;
        // otherwise Timer1 drives the countdown.
        if (!ShareScreen || !ShareScreen->Enter()) {
            TShareScreen::OpenLink(Platform.shell(), Folder);
            Terminate();
        } else Timer1.SetEnabled(true); // the countdown runs on the level clock's timer
    };
    Hooks.DrawExitScreen = [this] {
        if (!ShareScreen) return;
        int mx = 0, my = 0;
        Platform.window().GetMousePosition(mx, my);
        // The mouse is read every frame so the hover follows it.
        ShareScreen->UpdateHover(mx, my, Device.Width(), Device.Height());
        ShareScreen->DrawScreen(MyCanvas, &Fonts);
    };
    Hooks.ExitScreenPress = [this](int, int) {
        // Click runs first, so hovered links open even when FormCloseQuery then refuses the close;
        // the window ends only when both agree.
        if (ShareScreen && ShareScreen->Click(Platform.shell()) && FormCloseQuery()) {
            TShareScreen::OpenLink(Platform.shell(), Folder);
            Terminate();
        }
    };
    Hooks.OpenExitLink = [this] { TShareScreen::OpenLink(Platform.shell(), Folder); };
}

void TForm1::BindPersistenceButtons() {
    // check plays the click sound; the comma expressions below play it before Go.
    auto check = [this] { PlayEffect("check"); };
    auto root = [this]() -> TGuiControl& { return GuiBase->Root(); };
    OnButton("b_entername_create", [this, root] {
        // The screen moves on, with the sound, only when CreateProfileFromEdit accepts the name.
        if (CreateProfileFromEdit(root(), Game, "edit_name1")) {
            PlayEffect("check");
            Go(TScreen::EnterName, TScreen::MainMenu);
        }
    });
    OnButton("b_create_create", [this, root] {
        if (CreateProfileFromEdit(root(), Game, "edit_name")) {
            PlayEffect("check");
            Go(TScreen::CreatePlayer, TScreen::MainMenu);
        }
    });
    OnButton("b_change_back", [this, check] { check(), Go(TScreen::ChangePlayer, TScreen::MainMenu); });
    OnButton("b_change_delete", [this, check] { check(), Go(TScreen::ChangePlayer, TScreen::DeletePlayer); });
    OnButton("b_change_create", [this, check] { check(), Go(TScreen::ChangePlayer, TScreen::CreatePlayer); });
    OnButton("b_delete_yes", [this, check] {
        check();
        // DeleteProfile runs before Go, so the change-player screen is entered after the deletion.
        DeleteProfile(Game);
        Go(TScreen::DeletePlayer, TScreen::ChangePlayer);
    });
    OnButton("b_delete_no", [this, check] { check(), Go(TScreen::DeletePlayer, TScreen::ChangePlayer); });

    OnButton("b_highscore_back", [this, check] { check(), Go(TScreen::HighScores, TScreen::MainMenu); });
    OnButton("b_highscore_clear", [this, check] { check(), Go(TScreen::HighScores, TScreen::ClearScores); });
    OnButton("b_highscore_view", [this, check] {
        check();
        OnlineScores::OpenOnlineTable(Platform.shell(), LoadScoreServer(InFolder(TScoreServer::FileName)), Game.HighScoreView);
    });
    const char* tabs[] = {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard"};
    // Tab d stores 0, 1 or 2 in HighScoreView for easy, medium or hard; b_highscore_view passes
    // that value on to the online table.
    for (int d = 0; d < 3; ++d)
        OnButton(tabs[d], [this, check, root, d] {
            check();
            Game.HighScoreView = d;
            ShowHighScoreTable(root(), Game, false, d == 0);
        });
    OnButton("b_clear_yes", [this, check] {
        check();
        // Yes clears the table before going back to the high-score screen.
        ResetHighScores(Game);
        Go(TScreen::ClearScores, TScreen::HighScores);
    });
    OnButton("b_clear_no", [this, check] { check(), Go(TScreen::ClearScores, TScreen::HighScores); });
}
