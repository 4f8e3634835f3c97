/*
 * Defines every screen of the shell as a state with enter, tick and leave handlers, and holds the
 * per-frame logic of play and of the stage-complete tally. Menu screens mostly show a form on
 * enter, map Escape to a back button through Click, draw with Frame and hide the form on leave.
 * Play screens reset Game fields and show or hide the level form "L_form". Screens move either
 * through LeaveState and EnterState or by writing Game.ScreenState directly, which skips the enter
 * handler. StateTicks is shared by every timed state, and each one resets it on enter.
 */
#include "engine/GuiControls.h"
#include "engine/GuiEdit.h"
#include "engine/GuiLabel.h"
#include "engine/TextUtil.h"
#include "board/Cursor.h"
#include "objects/MenuSprite.h"
#include "platform/VirtualKeys.h"
#include "screens/ProfileScreens.h"
#include "shell/Unit1.h"
#include <algorithm>

namespace {

// Virtual key codes tested with Released.
constexpr int kEsc = 27, kEnter = 13, kF1 = 112, kP = 80, kConsoleKey = 192;

// Hooks are optional, and an unset hook is skipped without error.
void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

} // namespace

void TForm1::DefineStates() {
    // Menu states are defined first and play states second.
    DefineMenuStates();
    DefinePlayStates();
}

void TForm1::DefineMenuStates() {
    using H = TStateMachine::THandlers;
    // A screen that shows its form, lets Escape act as its back button and draws its frame.
    auto screen = [this](TScreen state, const char* form, const char* escButton) {
        // form and escButton are string literals captured as pointers. A null escButton turns off
        // Escape for that screen.
        States.Define(state, H{[this, form] { ShowForm(form); },
                               [this, escButton] {
                                   if (escButton && Released(kEsc)) Click(escButton);
                                   Frame();
                               },
                               [this, form] { HideForm(form); }});
    };

    // 3: the intro logo fades in and out, then the menu or the first-player screen.
    States.Define(TScreen::Intro, H{[this] {
                           // The alpha check runs before the increment, so the first tick sees 0.
                           // Alpha rises by 5 on ticks 31 to 80 up to 250, then falls on ticks 221
                           // to 270 until it is 5, and the intro ends on the tick where the count
                           // reaches 280.
                           StateTicks = 0;
                           // Without a sprite engine there is no logo, and the intro only counts
                           // ticks and draws.
                           logo_ = SpriteEngine ? new TMenuSprite(SpriteEngine.get(), 270, 250, "logo")
                                                : nullptr;
                           if (logo_) logo_->SetAlpha(0);
                       },
                       [this] {
                           if (logo_) {
                               if (StateTicks > 30 && StateTicks <= 80 && logo_->Alpha < 250)
                                   logo_->SetAlpha(logo_->Alpha + 5);
                               if (StateTicks > 220 && StateTicks <= 270 && logo_->Alpha > 5)
                                   logo_->SetAlpha(logo_->Alpha - 5);
                           }
                           ++StateTicks;
                           RenderAndPresent();
                           if (StateTicks >= 280) {
                               States.LeaveState(TScreen::Intro);
                               // The leave handler runs FinishStartup. When the window has closed
                               // by then, no further state is entered.
                               if (Closed()) return;
                               if (Game.ProfileCount > 0) {
                                   States.EnterState(TScreen::MainMenu);
                               } else {
                                   States.EnterState(TScreen::EnterName);
                                   // With no profiles saved, the name screen opens instead of the
                                   // menu, and the menu form is kept hidden.
                                   HideForm("scr_mainmenu");
                               }
                           }
                       },
                       [this] {
                           // What follows waits for the archives' check and the sound, which
                           // are done well before the intro ends on any machine fit to play.
                           FinishStartup();
                           if (logo_) logo_->Dead();
                           // The logo is released with Dead and the pointer is cleared, so a later
                           // intro cannot touch it.
                           logo_ = nullptr;
                           Game.AdvanceRequested = 0;
                           Call(Hooks.CreateTitleDoctor);
                       }});

    // 1: the first player's name.
    States.Define(TScreen::EnterName, H{[this] {
                           ShowForm("scr_entername");
                           if (auto* edit = dynamic_cast<TGuiEdit*>(Control("edit_name1"))) {
                               // The name box is emptied and focused so typing starts at once.
                               edit->SetText("");
                               edit->SetFocus();
                           }
                       },
                       [this] {
                           Call(Hooks.EnterNameTick);
                           Frame();
                       },
                       [this] { HideForm("scr_entername"); }});

    States.Define(TScreen::MainMenu, H{[this] {
                           // AdvanceRequested is cleared so a request left over from the title or
                           // a game does not act on the menu.
                           Game.AdvanceRequested = 0;
                           ShowForm("scr_mainmenu");
                           SetLabel("hello", "Hello, " + Game.PlayerName + "!");
                       },
                       [this] {
                           Keyboard.Update();
                           if (Released(kEsc)) Click("b_mainmenu_exit");
                           Frame();
                       },
                       [this] {
                           // Leaving the menu records LeftMainMenu in ScreenState, whatever screen
                           // comes next.
                           Game.ScreenState = TScreen::LeftMainMenu;
                           HideForm("scr_mainmenu");
                       }});

    States.Define(TScreen::Help, H{[this] {
                           Game.HelpPage = 0;
                           // Each visit starts at page 0 of 13.
                           Game.HelpPageCount = 13;
                           ShowForm("scr_help");
                       },
                       [this] {
                           if (Released(kEsc)) Click("b_help_back");
                           Frame();
                       },
                       [this] { HideForm("scr_help"); }});
    States.Define(TScreen::Options, H{[this] {
                           ShowForm("scr_options");
                           UpdateOptionFrames();
                       },
                       [this] {
                           if (Released(kEsc)) Click("b_options_back");
                           Frame();
                       },
                       [this] {
                           HideForm("scr_options");
                           // Settings are saved whenever Options is left, which includes opening
                           // the graphics, sound or controls page through Go.
                           Call(Hooks.SaveSettings);
                       }});
    States.Define(TScreen::HighScores, H{[this] {
                           ShowForm("scr_highscore");
                           Call(Hooks.FillHighScores);
                       },
                       [this] {
                           if (Released(kEsc)) Click("b_highscore_back");
                           Frame();
                       },
                       [this] { HideForm("scr_highscore"); }});
    screen(TScreen::ClearScores, "scr_clear", "b_clear_no");
    screen(TScreen::ExitGame, "scr_exitgame", "b_exit_no");
    States.Define(TScreen::ChooseDifficulty, H{[this] { ShowForm("scr_choosedif"); },
                        [this] {
                            // Escape is ignored once a difficulty has been picked and
                            // AdvanceRequested is set.
                            if (Game.AdvanceRequested == 0 && Released(kEsc))
                                Click("b_choosedif_back");
                            Frame();
                        },
                        [this] { HideForm("scr_choosedif"); }});
    States.Define(TScreen::CreatePlayer, H{[this] {
                            ShowForm("scr_create");
                            if (auto* edit = dynamic_cast<TGuiEdit*>(Control("edit_name"))) {
                                edit->SetText("");
                                edit->SetFocus();
                            }
                        },
                        [this] {
                            Call(Hooks.CreateNameTick);
                            if (Released(kEsc)) {
                                // Escape goes straight back to the player list without a back
                                // button and without the click sound.
                                States.LeaveState(TScreen::CreatePlayer);
                                States.EnterState(TScreen::ChangePlayer);
                            }
                            Frame();
                        },
                        [this] { HideForm("scr_create"); }});
    States.Define(TScreen::ChangePlayer, H{[this] {
                            ShowForm("scr_change");
                            if (GuiBase) FillPlayerList(GuiBase->Root(), Game);
                        },
                        [this] {
                            // Escape works only when a profile exists, so a first player cannot
                            // back out of choosing one.
                            if (Game.ProfileCount > 0 && Released(kEsc)) Click("b_change_back");
                            Frame();
                        },
                        [this] {
                            HideForm("scr_change");
                            // The chosen player is taken from the list on leaving, whatever button
                            // caused the leave.
                            if (GuiBase) TakeChosenPlayer(GuiBase->Root(), Game);
                        }});
    States.Define(TScreen::DeletePlayer, H{[this] {
                            // The name is filled in before the form is shown.
                            if (GuiBase) ShowDeleteName(GuiBase->Root(), Game);
                            ShowForm("scr_delete");
                        },
                        [this] {
                            if (Released(kEsc)) Click("b_delete_no");
                            Frame();
                        },
                        [this] { HideForm("scr_delete"); }});
    States.Define(TScreen::SoundOptions, H{[this] {
                            ShowForm("scr_sound");
                            UpdateSoundControls();
                        },
                        [this] {
                            if (Released(kEsc)) Click("b_sound_back");
                            Frame();
                        },
                        [this] { HideForm("scr_sound"); }});
    States.Define(TScreen::GraphicsOptions, H{[this] {
                            ShowForm("scr_graphics");
                            // The page starts from the size in use (-1 when the display does
                            // not list it), so leaving it unchanged changes nothing.
                            Game.DisplayModeIndex = FindDisplayMode(
                                Game.DisplayModes, std::to_string(Device.Width()) + "x" +
                                                       std::to_string(Device.Height()));
                            UpdateGraphicsControls();
                        },
                        [this] {
                            if (Released(kEsc)) Click("b_graphics_back");
                            Frame();
                        },
                        [this] { HideForm("scr_graphics"); }});
    States.Define(TScreen::ControlsOptions, H{[this] {
                            ShowForm("scr_controls");
                            // The edits and KeySets are loaded from Game on enter and written back
                            // to Game by StoreKeyEdits on leave.
                            LoadKeyEdits();
                        },
                        [this] {
                            Keyboard.Update();
                            if (Released(kEsc)) Click("b_controls_back");
                            Frame();
                        },
                        [this] {
                            StoreKeyEdits();
                            HideForm("scr_controls");
                        }});

    // 32: the exit screen; the window closes once its countdown is over.
    States.Define(TScreen::ExitScreen, H{[this] { Call(Hooks.EnterExitScreen); },
                        [this] {
                            // Escape ends the program only when FormCloseQuery agrees. This state
                            // has no leave handler, so the link hook runs just before the loop is
                            // terminated.
                            if (Released(kEsc) && FormCloseQuery()) {
                                Call(Hooks.OpenExitLink);
                                loop_.Terminate();
                            }
                            Frame();
                        },
                        nullptr});
}

void TForm1::DefinePlayStates() {
    using H = TStateMachine::THandlers;

    // 0: leave the game for the main menu?
    States.Define(TScreen::ExitToMenu, H{[this] {
                           // The enter handler has made 0 current; the interrupted state is the
                           // one the machine was in before.
                           Game.PreviousState = States.PreviousState;
                           // From the pause the field stays hidden too, so "no" returns to
                           // the pause as it was.
                           if (Game.PreviousState == TScreen::Play || Game.PreviousState == TScreen::Pause)
                               HideForm("L_form");
                           // The mouse cursor is shown so the dialog's buttons can be clicked.
                           SetCursorVisible(true);
                           ShowForm("scr_exittomm");
                       },
                       [this] {
                           if (Released(kEsc)) Click("b_exitmm_no");
                           Frame();
                       },
                       [this] { HideForm("scr_exittomm"); }});

    // Entering Play runs LevelStart and each tick runs PlayTick. Leaving marks every sprite for
    // removal except the cursor, and then the engine itself.
    States.Define(TScreen::Play, H{[this] { LevelStart(); }, [this] { PlayTick(); },
                        [this] {
                            if (!SpriteEngine) return;
                            for (int i = 0; i < SpriteEngine->Count(); ++i) {
                                TSprite* s = SpriteEngine->Items(i);
                                // Sprites are skipped both by the name "cursor" and by pointer, so
                                // the cursor survives either way.
                                if (s && s->Name != "cursor" && s != Cursor) s->Dead();
                            }
                            SpriteEngine->Dead();
                        }});

    States.Define(TScreen::GameOver, H{[this] {
                            HideForm("L_form");
                            StateTicks = 0;
                            Sound.StopSong(2);
                            Sound.PlaySong(3);
                            PlayEffect("gameover");
                            // The game timer is stopped while the game-over sequence plays.
                            Timer1.SetEnabled(false);
                        },
                        [this] {
                            // The panel appears at tick 60, and the score screen follows when the
                            // count reaches 250.
                            if (StateTicks == 60) ShowForm("scr_gameover");
                            Frame();
                            ++StateTicks;
                            if (StateTicks == 250) {
                                States.LeaveState(TScreen::GameOver);
                                States.EnterState(TScreen::YourScore);
                            }
                        },
                        [this] { HideForm("scr_gameover"); }});

    States.Define(TScreen::StageComplete, H{[this] {
                            ResetCursor();
                            HideForm("L_form");
                            PlayEffect("stagecomplete");
                            // LevelDone is cleared so PlayTick does not enter this state again.
                            // The tally label starts from "0".
                            Game.LevelDone = 0;
                            StateTicks = 0;
                            SetLabel("sc_score", "0");
                        },
                        [this] { StageCompleteTick(); },
                        [this] {
                            HideForm("b_stagecomplete_next");
                            HideForm("scr_stagecomplete");
                        }});

    States.Define(TScreen::Pause, H{[this] {
                            // The level form is hidden while paused and shown again by the leave
                            // handler.
                            Game.GamePaused = 1;
                            HideForm("L_form");
                            SetCursorVisible(true);
                        },
                        [this] {
                            Frame();
                            if (Released(kF1) || Released(kP)) {
                                PlayEffect("check");
                                States.LeaveState(TScreen::Pause);
                                // ScreenState is set directly after leaving, so Play resumes
                                // without LevelStart running again.
                                Game.ScreenState = TScreen::Play;
                                Game.GamePaused = 0;
                            }
                        },
                        [this] { ShowForm("L_form"); }});

    States.Define(TScreen::YourScore, H{[this] {
                            SetCursorVisible(true);
                            StateTicks = 0;
                            SetLabel("yourscore", "0");
                            // The next button stays hidden until the score count has been shown.
                            HideForm("b_yourscore_next");
                            ShowForm("scr_yourscoreis");
                        },
                        [this] {
                            Call(Hooks.ScoreCountTick);
                            Frame();
                        },
                        [this] { HideForm("scr_yourscoreis"); }});

    States.Define(TScreen::SendScore, H{[this] { ShowForm("scr_sendscore"); },
                        [this] {
                            if (Released(kEsc)) Click("b_sendscore_no");
                            Frame();
                        },
                        [this] { HideForm("scr_sendscore"); }});

    States.Define(TScreen::LevelStartPause, H{[this] { StateTicks = 0; },
                        [this] {
                            RenderAndPresent();
                            // The count moves by 2 from 0, so Play resumes after 10 ticks. The
                            // exact test against 20 relies on the count starting at 0.
                            StateTicks += 2;
                            // Only ScreenState changes here and no leave handler is set for this
                            // state.
                            if (StateTicks == 20) Game.ScreenState = TScreen::Play;
                        },
                        nullptr});

    States.Define(TScreen::Country, H{[this] {
                            ShowForm("scr_ycountry");
                            if (auto* edit = dynamic_cast<TGuiEdit*>(Control("e_ycountry"))) {
                                edit->SetText(Game.Country);
                                edit->SetFocus();
                            }
                            if (TGuiControl* next = Control("b_ycountry_next")) {
                                // Next starts disabled each time the screen opens.
                                next->SetEnabled(false);
                                next->Show();
                            }
                        },
                        [this] {
                            Call(Hooks.CountryTick);
                            Keyboard.Update();
                            Frame();
                        },
                        [this] {
                            if (auto* edit = dynamic_cast<TGuiEdit*>(Control("e_ycountry")))
                                Game.Country = edit->Text();
                            HideForm("scr_ycountry");
                        }});

    States.Define(TScreen::HowToPlay, H{[this] {
                            SetCursorVisible(true);
                            HideForm("L_form");
                            ShowForm("scr_howtoplay");
                            // Each visit starts at page 0, so only the right arrow is shown.
                            Game.HowToPlayPage = 0;
                            if (TGuiControl* left = Control("b_howtoplay_left")) left->Hide();
                            if (TGuiControl* right = Control("b_howtoplay_right")) right->Show();
                            // The tick box shows the current setting.
                            SetCheckFrames("b_howtoplay_tips", Game.ShowHowToPlay != 0);
                        },
                        [this] {
                            Call(Hooks.HowToPlayTick);
                            if (Released(kEnter) || Released(kEsc)) Click("b_howtoplay_ok");
                            Frame();
                        },
                        [this] {
                            HideForm("scr_howtoplay");
                            ShowForm("L_form");
                        }});

    States.Define(TScreen::Story, H{[this] {
                            SetCursorVisible(true);
                            // Story writes ScreenState itself so that it is set while the enter
                            // hook runs.
                            Game.ScreenState = TScreen::Story;
                            ShowForm("scr_story");
                            Call(Hooks.EnterStory);
                        },
                        [this] {
                            // Enter goes through next and Escape through skip. Both end up setting
                            // AdvanceRequested.
                            if (Released(kEnter)) Click("b_story_next");
                            else if (Released(kEsc)) Click("b_story_skip");
                            Frame();
                        },
                        [this] {
                            // Leaving always requests the next step, even when the player did not
                            // press skip.
                            Game.AdvanceRequested = 1;
                            HideForm("scr_story");
                        }});

    States.Define(TScreen::Console, H{[this] { Call(Hooks.EnterConsole); },
                        [this] {
                            // A set console hook replaces Frame entirely, so the hook must draw
                            // the frame itself.
                            if (Hooks.TickConsole) Hooks.TickConsole();
                            else Frame();
                        },
                        [this] { HideForm("scr_console"); }});

    States.Define(TScreen::LevelIntro, H{[this] {
                            Game.ScreenState = TScreen::LevelIntro;
                            // The request flag is cleared so only a new Escape or button press
                            // moves on from the level intro.
                            Game.AdvanceRequested = 0;
                            ShowForm("G_history");
                            Call(Hooks.EnterLevelIntro);
                        },
                        [this] {
                            // Escape acts once. After it sets AdvanceRequested, further presses
                            // are ignored.
                            if (Game.AdvanceRequested == 0 && Released(kEsc)) {
                                Game.AdvanceRequested = 1;
                                PlayEffect("check");
                                PlayEffect("gotabl2");
                            }
                            Frame();
                        },
                        [this] { HideForm("G_history"); }});

    States.Define(TScreen::Shop, H{[this] {
                            HideForm("L_form");
                            // The shop form is brought to the front before the shop hook fills it.
                            if (TGuiControl* shop = Control("Shop_form")) shop->BringToFront();
                            Call(Hooks.CreateShop);
                        },
                        [this] { Frame(); }, [this] { HideForm("Shop_form"); }});
}

void TForm1::LevelStart() {
    // 1.
    Game.LeavingPlay = Game.PlayFadedOut = Game.AdvanceRequested = 0;
    Game.GamePaused = 0;
    Game.ScreenState = TScreen::Play;
    Game.FlaskGrown = 0;
    Game.FlaskTimer = 0;
    // 2.
    for (const char* mix : {"G_mix1", "G_mix2", "G_mix3"})
        if (TGuiControl* c = Control(mix)) c->Show();
    // 3-4.
    Game.ChainCount = Game.ShownChain = 0;
    Game.ChainBannerPos = 0;
    // Score help and coins reset only on level 1, and HowToPlayDelay then starts at 3.0.
    if (Game.LevelNumber == 1) {
        Game.HowToPlayDelay = 3.0;
        Game.FinalPictureDone = 0;
        Game.Coins = 0;
    }
    // 5.
    Timer1.SetEnabled(true);
    // Entering LevelStartPause here means the first Play ticks are that pause's. Its tick sets
    // ScreenState back to Play.
    States.EnterState(TScreen::LevelStartPause);
    // 6-7: the board fields, the origin (260, 50) and the level time.
    Game.ResetForLevelStart();
    Game.StartLevelTime();
    ShowForm("L_form");
    // 8.
    Call(Hooks.BuildLevel);
}

void TForm1::PlayTick() {
    // 1.
    RenderAndPresent();
    // 2. A carried super-bonus goes back to stock.
    const std::string image = CursorImage();
    // A cursor image other than "cursor" means a super bonus is being carried. Escape or a right
    // click returns it, so "itemz3" adds one to SuperBonusCount[3], for any n from 1 to 8.
    if (!SameText(image, "cursor") && (Released(kEsc) || Game.RightButtonHeld)) {
        Game.RightButtonHeld = 0;
        // The press that gave the item back is used up: held on, it must not pick a chip.
        Game.MouseHeld = 0;
        for (int n = 1; n <= 8; ++n)
            if (SameText(image, "itemz" + std::to_string(n))) ++Game.SuperBonusCount[size_t(n)];
        ResetCursor();
    } else {
        // 3.
        if (Game.HowToPlayDelay > 0) {
            // With SpeedFactor 1 the delay drops by 0.005 a tick, from 3.0 to 2.0 in about 200
            // ticks. The page opens while the delay is in (1, 2] and the level form is visible.
            // When the form stays hidden through that window, the delay runs down past zero and
            // the page never opens.
            if (Game.HowToPlayDelay > 1 && Game.HowToPlayDelay <= 2 && FormVisible("L_form")) {
                if (Game.ShowHowToPlay) States.EnterState(TScreen::HowToPlay);
                Game.HowToPlayDelay = 0;
            } else {
                Game.HowToPlayDelay -= Game.SpeedFactor * 0.005;
            }
        }
        // This branch is the else of the carried-item test, so an Escape that returns an item does
        // not also open the exit dialog.
        if (Game.ScreenState == TScreen::Play && FormVisible("L_form") && Released(kEsc)) {
            PlayEffect("check");
            States.EnterState(TScreen::ExitToMenu);
        }
    }
    // Stops here when any step above has moved the game out of Play.
    if (Game.ScreenState != TScreen::Play) return;
    // 4.
    if (Released(kF1) || Released(kP)) {
        PlayEffect("check");
        States.EnterState(TScreen::Pause);
        return;
    }
    // 5.
    if (Released(kConsoleKey) && ConsoleEnabled) {
        PlayEffect("check");
        States.EnterState(TScreen::Console);
        return;
    }
    // 6.
    if (Game.LevelDone) {
        States.EnterState(TScreen::StageComplete);
        return;
    }
    // 7.
    if (Game.ChainCount > 0 && Game.BoardPhase == PhaseWaiting) {
        Game.ShownChain = Game.ChainCount;
        Game.ChainCount = 0;
        Game.ChainBannerPos = 1020.0;
    }
}

void TForm1::StageCompleteTick() {
    // The final picture's end goes straight to the score screen, and this check comes before the
    // fade test.
    if (Game.FinalPictureDone) {
        States.LeaveState(TScreen::Play);
        States.EnterState(TScreen::YourScore);
        return;
    }
    if (Game.PlayFadedOut) {
        States.LeaveState(TScreen::StageComplete);
        Game.LeavingPlay = 0;
        Game.LevelDone = 0;
        // Below level 16 the next level begins at the shop. At level 16 the final picture starts
        // instead, and PlayFadedOut is cleared so this branch does not repeat.
        if (Game.LevelNumber < 16) {
            States.LeaveState(TScreen::Play);
            ++Game.LevelNumber;
            States.EnterState(TScreen::Shop);
        } else {
            Call(Hooks.CreateFinalPicture);
            Game.PlayFadedOut = 0;
        }
        return;
    }
    if (StateTicks == 50) {
        ShowForm("scr_stagecomplete");
        SetCursorVisible(true);
    }
    const int score = Game.GetScore();
    // A score of 0 counts as finished at once, so the next button shows from the first tick,
    // before the panel appears at tick 50.
    bool finished = score == 0;
    // Counting starts after tick 200, and CountUp's result finishes the tally only after the label
    // has reached the score.
    if (StateTicks > 200) finished = CountUp("sc_score", score) || finished;
    if (finished)
        if (TGuiControl* next = Control("b_stagecomplete_next")) next->Show();
    // The count stops at score+200. With score 0 it stops at 200 and CountUp never runs. With
    // score 1 or more it reaches 201 and CountUp then runs on every tick.
    if (StateTicks < score + 200) ++StateTicks;
    Frame();
}
