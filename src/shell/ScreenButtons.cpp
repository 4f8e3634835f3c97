/*
 * Wires the shell form's menu and in-game buttons to their actions, and keeps the option screens'
 * frames, gauges and labels in step with the Game settings. BindButtons gives each named control a
 * closure through OnButton. Most closures play the "check" effect and then move the state machine
 * with Go, which leaves one screen before entering the next. Every setting toggle writes Game
 * first and then calls an Update helper, which reads Game back into the controls. LoadKeyEdits and
 * StoreKeyEdits copy key bindings between Game and the three key edits, and KeySets holds the
 * pools of free keys while the controls screen is open.
 */
#include "engine/GuiButton.h"
#include "engine/GuiControls.h"
#include "engine/GuiEdit.h"
#include "engine/GuiGauge.h"
#include "engine/GuiLabel.h"
#include "engine/GuiTypes.h"
#include "board/Cursor.h"
#include "platform/Platform.h"
#include "shell/Unit1.h"
#include <cmath>

namespace {

// Takes no action on a null control or one that is not a TGuiButton, so callers can pass a
// lookup's result without checking it. The second value is stored as DisabledGlyph.
void SetFrames(TGuiControl* control, int normal, int hover, int pressed) {
    if (auto* b = dynamic_cast<TGuiButton*>(control)) {
        b->NormalGlyph = normal;
        b->DisabledGlyph = hover;
        b->ClickedGlyph = pressed;
    }
}

// The buttons whose caption lights up under the mouse.
constexpr const char* kHoverButtons[] = {
    "b_stagecomplete_next", "b_exitmm_yes", "b_exitmm_no",     "b_yourscore_next",
    "b_sendscore_yes",      "b_sendscore_no", "b_ycountry_next", "b_howtoplay_ok",
    "b_howtoplay_left",     "b_howtoplay_right"};

} // namespace

// Returns null when the box is missing or is not an edit, so every caller tests the result before
// using it.
TGuiEdit* TForm1::KeyEdit(int i) const {
    // The controls screen's three key-capture boxes are named "spec1".."spec3".
    return dynamic_cast<TGuiEdit*>(Control("spec" + std::to_string(i + 1)));
}

// The action is copied into the handler, and the clicked object passed to the handler is ignored.
// A name with no control binds nothing and reports no error.
void TForm1::OnButton(std::string_view name, std::function<void()> action) {
    if (TGuiControl* c = Control(name)) c->OnClick = [action](TGuiObject*) { action(); };
}

// Runs a button's handler as if it had been clicked, which is how key shortcuts reach buttons. A
// missing, disabled or unbound control does nothing, so Escape on a screen whose back button is
// disabled has no effect.
void TForm1::Click(std::string_view name) {
    TGuiControl* c = Control(name);
    if (c && c->Enabled() && c->OnClick) c->OnClick(c);
}

// The old screen's leave handler, which hides its form and may save settings, runs before the new
// screen's enter handler shows its own form.
void TForm1::Go(TScreen from, TScreen to) {
    States.LeaveState(from);
    States.EnterState(to);
}

// A setting that is on gets frames 1, 3, 3 and one that is off gets 0, 2, 2.
void TForm1::UpdateOptionFrames() {
    // Ticked when on.
    auto frames = [this](const char* name, bool on) {
        if (on) SetFrames(Control(name), 1, 3, 3);
        else SetFrames(Control(name), 0, 2, 2);
    };
    frames("b_options_tips", Game.ShowHowToPlay != 0);
    frames("b_options_story", Game.ShowStory != 0);
}

// Callers pass true when the screen is still to be shown, which gets frames 0, 2, 2. False gets 1,
// 3, 3, which is the pair UpdateOptionFrames uses for a setting that is on.
void TForm1::SetCheckFrames(std::string_view name, bool on) {
    // Ticked when the screen is not to be shown again.
    if (on) SetFrames(Control(name), 0, 2, 2);
    else SetFrames(Control(name), 1, 3, 3);
}

// Volumes run from 0 to 250. A plus button is disabled at 250 and a minus button at 0, so a music
// volume of 250 greys out only b_sound_musicmax.
void TForm1::UpdateSoundControls() {
    if (auto* bar = dynamic_cast<TGuiGauge*>(Control("bar_music"))) bar->Theta = Game.MusicVolume;
    if (auto* bar = dynamic_cast<TGuiGauge*>(Control("bar_fx"))) bar->Theta = Game.SoundVolume;
    auto enable = [this](const char* name, bool on) {
        if (TGuiControl* c = Control(name)) c->SetEnabled(on);
    };
    enable("b_sound_musicmax", Game.MusicVolume < 250);
    enable("b_sound_musicmin", Game.MusicVolume > 0);
    enable("b_sound_fxmax", Game.SoundVolume < 250);
    enable("b_sound_fxmin", Game.SoundVolume > 0);
}

// When DisplayModeIndex is out of range, such as -1, the label shows the device's current size,
// for example "800x600".
void TForm1::UpdateGraphicsControls() {
    const auto& modes = Game.DisplayModes;
    if (Game.DisplayModeIndex >= 0 && Game.DisplayModeIndex < int(modes.size()))
        SetLabel("resolution", modes[size_t(Game.DisplayModeIndex)].text);
    else
        SetLabel("resolution", std::to_string(Device.Width()) + "x" + std::to_string(Device.Height()));
    // Frame 0 means on and frame 1 means off. The same frame goes into all three glyphs, so
    // hovering or pressing these toggles shows no change.
    auto frames = [this](const char* name, bool on) {
        const int f = on ? 0 : 1;
        SetFrames(Control(name), f, f, f);
    };
    frames("b_graphics_fullscreen", Game.FullScreen != 0);
    frames("b_graphics_antialias", Game.Antialias != 0);
    frames("b_graphics_vsync", Game.VSync != 0);
}

// Fills the three edits from the first three bindings, using code 0 where the vector is shorter,
// and copies Game's free-key pools into KeySets. StoreKeyEdits copies them back on leaving the
// controls screen.
void TForm1::LoadKeyEdits() {
    for (int i = 0; i < 3; ++i)
        if (auto* edit = KeyEdit(i)) {
            const int code = i < int(Game.KeyBindings.size()) ? Game.KeyBindings[size_t(i)] : 0;
            edit->SetKeyCode(code);
            edit->SetText(GuiKeyName(code));
        }
    KeySets.FreeLetterKeys = Game.FreeLetterKeys;
    KeySets.FreeSpecialKeys = Game.FreeSpecialKeys;
}

// The controls screen's leave handler calls this before hiding the form. It reverses LoadKeyEdits.
void TForm1::StoreKeyEdits() {
    for (int i = 0; i < 3; ++i)
        if (auto* edit = KeyEdit(i)) {
            edit->Hide();
            edit->Show();
            // Slots past the end of the vector are not added, so the vector keeps its length.
            if (i < int(Game.KeyBindings.size())) Game.KeyBindings[size_t(i)] = edit->KeyCode();
        }
    Game.FreeLetterKeys = KeySets.FreeLetterKeys;
    Game.FreeSpecialKeys = KeySets.FreeSpecialKeys;
}

// Moves a numeric label one step toward score and returns false. It returns true only on a later
// call that finds the label missing or already at or above score.
bool TForm1::CountUp(std::string_view label, int score) {
    auto* l = dynamic_cast<TGuiLabel*>(Control(label));
    if (!l) return true;
    long long v = 0;
    try {
        v = std::stoll(l->Text());
    } catch (...) {
        v = 0; // a label that is not a number counts from 0
    }
    if (v >= score) return true;
    const long long gap = score - v;
    // Steps are 100 while the label is more than 1000 short, 10 while it is more than 100 short,
    // and 1 after that. From "0" toward 1500 that is 5 steps to 500, 90 steps to 1400 and 100
    // steps to 1500, so 195 calls return false before one returns true.
    v += gap > 1000 ? 100 : gap > 100 ? 10 : 1;
    l->SetText(std::to_string(v));
    return false;
}

// Each control is looked up by name only once, here, so this must run after the GUI is loaded.
// Controls added later get no handler. The BindScreens hook runs last.
void TForm1::BindButtons() {
    auto check = [this] { PlayEffect("check"); };

    // Main menu.
    OnButton("b_mainmenu_startgame", [this, check] {
        // A new game starts at score 0, level 1 and 3 lives before the difficulty is chosen.
        Game.SetScore(0);
        Game.LevelNumber = 1;
        Game.FinalPictureShown = 0;
        Game.SetLives(3);
        check();
        Go(TScreen::MainMenu, TScreen::ChooseDifficulty);
    });
    OnButton("b_mainmenu_highscore", [this, check] {
        check();
        // View 0 is shown from the menu. After a game, closing sets the view to the game's
        // difficulty instead.
        Game.HighScoreView = 0;
        Go(TScreen::MainMenu, TScreen::HighScores);
    });
    OnButton("b_mainmenu_options", [this, check] { check(), Go(TScreen::MainMenu, TScreen::Options); });
    OnButton("b_mainmenu_help", [this, check] { check(), Go(TScreen::MainMenu, TScreen::Help); });
    OnButton("b_mainmenu_exit", [this, check] { check(), Go(TScreen::MainMenu, TScreen::ExitGame); });
    OnButton("b_mainmenu_presshere", [this, check] { check(), Go(TScreen::MainMenu, TScreen::ChangePlayer); });
    // The same link reader as the exit screen's: the shortcut's address, if the file is there.
    OnButton("b_mainmenu_logo", [this] {
        if (Hooks.OpenExitLink) Hooks.OpenExitLink();
    });

    // Quit.
    OnButton("b_exit_yes", [this] {
        // Unlike Go, settings are saved between leaving and entering, so the exit screen starts
        // with them already written.
        States.LeaveState(TScreen::ExitGame);
        if (Hooks.SaveSettings) Hooks.SaveSettings();
        States.EnterState(TScreen::ExitScreen);
    });
    OnButton("b_exit_no", [this, check] { check(), Go(TScreen::ExitGame, TScreen::MainMenu); });

    // Help.
    OnButton("b_help_back", [this, check] { check(), Go(TScreen::Help, TScreen::MainMenu); });
    OnButton("b_help_previous", [this, check] {
        check();
        // HelpPage stays within 0..HelpPageCount-1. Entering Help sets the count to 13, so the
        // pages are 0 to 12.
        if (Game.HelpPage > 0) --Game.HelpPage;
    });
    OnButton("b_help_next", [this, check] {
        check();
        if (Game.HelpPage < Game.HelpPageCount - 1) ++Game.HelpPage;
    });

    // Options.
    OnButton("b_options_back", [this, check] { check(), Go(TScreen::Options, TScreen::MainMenu); });
    OnButton("b_options_graphics", [this, check] { check(), Go(TScreen::Options, TScreen::GraphicsOptions); });
    OnButton("b_options_sound", [this, check] { check(), Go(TScreen::Options, TScreen::SoundOptions); });
    OnButton("b_options_controls", [this, check] { check(), Go(TScreen::Options, TScreen::ControlsOptions); });
    OnButton("b_options_tips", [this] {
        // These two toggles change Game and redraw their frames without playing the click sound.
        Game.ShowHowToPlay = Game.ShowHowToPlay ? 0 : 1;
        UpdateOptionFrames();
    });
    OnButton("b_options_story", [this] {
        Game.ShowStory = Game.ShowStory ? 0 : 1;
        UpdateOptionFrames();
    });

    // Sound: steps of 25 within 0..250.
    auto volume = [this, check](int& value, int step) {
        value = std::clamp(value + step, 0, 250);
        Sound.SetMusicVolume(Game.MusicVolume);
        UpdateSoundControls();
        check();
    };
    OnButton("b_sound_back", [this, check] { check(), Go(TScreen::SoundOptions, TScreen::Options); });
    OnButton("b_sound_musicmin", [this, volume] { volume(Game.MusicVolume, -25); });
    OnButton("b_sound_musicmax", [this, volume] { volume(Game.MusicVolume, 25); });
    OnButton("b_sound_fxmin", [this, volume] { volume(Game.SoundVolume, -25); });
    OnButton("b_sound_fxmax", [this, volume] { volume(Game.SoundVolume, 25); });

    // Graphics: the toggles act at once, the resolution on leaving.
    OnButton("b_graphics_back", [this, check] {
        // Only a size the player chose is applied: anything else would resize or move the
        // window for nothing (the toggles have acted already).
        const auto& modes = Game.DisplayModes;
        const int i = Game.DisplayModeIndex;
        const bool resize = i >= 0 && i < int(modes.size()) &&
                            (modes[size_t(i)].Width() != Device.Width() ||
                             modes[size_t(i)].Height() != Device.Height());
        // When applying the new size fails, the handler returns early. The player stays on the
        // graphics page and no click sound plays.
        if (resize && !ApplyDisplaySettings()) return;
        check();
        Go(TScreen::GraphicsOptions, TScreen::Options);
    });
    OnButton("b_graphics_fullscreen", [this, check] {
        check();
        // The device is switched first and the window placed again. Game.FullScreen is then read
        // back from the device, so it records the mode the device actually reports.
        Device.SetWindowed(!Device.Windowed());
        PlaceWindow();
        Game.FullScreen = Device.Windowed() ? 0 : 1;
        UpdateGraphicsControls();
    });
    OnButton("b_graphics_antialias", [this, check] {
        check();
        // Game.Antialias is taken from the canvas after the flip, so the two cannot disagree.
        MyCanvas.Antialias = !MyCanvas.Antialias;
        Game.Antialias = MyCanvas.Antialias ? 1 : 0;
        UpdateGraphicsControls();
    });
    OnButton("b_graphics_vsync", [this] {
        Game.VSync = Game.VSync ? 0 : 1;
        // VSync is written to Game first and then passed to the device as a bool.
        Device.SetVSync(Game.VSync != 0);
        UpdateGraphicsControls();
    });
    auto resolution = [this, check](int step) {
        check();
        const int n = int(Game.DisplayModes.size());
        // When no modes are listed, only the click sound plays and the label stays as it was.
        if (n == 0) return;
        // From a size the list does not hold, next starts at the first, previous at the last.
        const int from = Game.DisplayModeIndex >= 0 && Game.DisplayModeIndex < n
                             ? Game.DisplayModeIndex
                             : (step > 0 ? -1 : n);
        // The double modulo keeps the result in 0..n-1 because % in C++ keeps the sign of a
        // negative value. With n = 5, index 0 and step -1, ((0-1)%5+5)%5 = 4. With an unlisted
        // size, next gives (-1+1) = 0 and previous gives (5-1) = 4.
        Game.DisplayModeIndex = ((from + step) % n + n) % n;
        SetLabel("resolution", Game.DisplayModes[size_t(Game.DisplayModeIndex)].text);
    };
    OnButton("b_graphics_resolution_prev", [resolution] { resolution(-1); });
    OnButton("b_graphics_resolution_next", [resolution] { resolution(1); });

    // Controls.
    OnButton("b_controls_back", [this, check] { check(), Go(TScreen::ControlsOptions, TScreen::Options); });
    // The three keys in use go back to the free pools first, and then the defaults are loaded into
    // Game and into the edits.
    OnButton("b_controls_default", [this, check] {
        check();
        for (int i = 0; i < 3; ++i)
            if (auto* edit = KeyEdit(i)) {
                const int code = edit->KeyCode();
                // Lower-case letters are folded to upper case, so 'a' (97) becomes 'A' (65),
                // before the letter test and the bitset index.
                const int upper = code >= 'a' && code <= 'z' ? code - 32 : code;
                if (upper >= 0 && upper < 256 && IsLetterKeyCode(upper))
                    KeySets.FreeLetterKeys.set(size_t(upper));
                else if (IsSpecialKeyCode(code))
                    KeySets.FreeSpecialKeys.set(size_t(code));
            }
        Game.KeyBindings = Game.DefaultKeyBindings;
        for (int i = 0; i < 3; ++i)
            if (auto* edit = KeyEdit(i)) {
                const int code = i < int(Game.KeyBindings.size()) ? Game.KeyBindings[size_t(i)] : 0;
                edit->SetKeyCode(code);
                edit->SetText(GuiKeyName(code));
            }
    });

    // Difficulty: the title doctor runs out and starts the game.
    OnButton("b_choosedif_back", [this, check] { check(), Go(TScreen::ChooseDifficulty, TScreen::MainMenu); });
    const char* difficulties[] = {"b_choosedif_easy", "b_choosedif_medium", "b_choosedif_hard"};
    for (int d = 0; d < 3; ++d)
        OnButton(difficulties[d], [this, check, d] {
            Game.AdvanceRequested = 1;
            Game.Difficulty = uint8_t(d);
            check();
            // Only the screen is left and no next state is entered here. ChooseDifficulty's tick
            // ignores Escape while AdvanceRequested is set.
            States.LeaveState(TScreen::ChooseDifficulty);
        });

    // Leaving a game.
    OnButton("b_exitmm_yes", [this, check] {
        Sound.StopSong(2);
        Sound.PlaySong(1);
        check();
        Go(TScreen::ExitToMenu, TScreen::YourScore);
        // These forms are sent to the back of the drawing order behind the score screens that
        // follow.
        for (const char* form : {"G_history", "L_form", "Shop_form"})
            if (TGuiControl* c = Control(form)) c->SendToBack();
    });
    OnButton("b_exitmm_no", [this, check] {
        check();
        // ScreenState is set directly rather than through EnterState, so the interrupted state's
        // enter handler does not run again. The level form comes back only for Play, and a resumed
        // Pause keeps it hidden.
        States.LeaveState(TScreen::ExitToMenu);
        if (Game.PreviousState == TScreen::Play) ShowForm("L_form");
        Game.ScreenState = Game.PreviousState;
    });

    // Game flow.
    OnButton("b_stagecomplete_next", [this] {
        // The button hides itself and its panel. StageCompleteTick moves on once PlayFadedOut is
        // set.
        HideForm("b_stagecomplete_next");
        HideForm("scr_stagecomplete");
        Game.LeavingPlay = 1;
    });
    OnButton("b_yourscore_next", [this, check] { check(), Go(TScreen::YourScore, TScreen::Country); });
    OnButton("b_ycountry_next", [this, check] { check(), Go(TScreen::Country, TScreen::SendScore); });
    // SendScore and then Play are left before the next screen is chosen. The high score table
    // opens at this game's difficulty when OfferScore reports a place; otherwise the main menu
    // opens. The score is submitted only for "yes", after the new state is entered.
    auto closing = [this, check](bool send) {
        HideForm("L_form");
        Sound.StopSong(3);
        Sound.PlaySong(1);
        check();
        States.LeaveState(TScreen::SendScore);
        States.LeaveState(TScreen::Play);
        // A missing OfferScore hook counts as no place, so the main menu follows.
        const bool placed = Hooks.OfferScore && Hooks.OfferScore();
        if (placed) {
            Game.HighScoreView = Game.Difficulty;
            States.EnterState(TScreen::HighScores);
        } else {
            States.EnterState(TScreen::MainMenu);
        }
        if (send && Hooks.SubmitScore) Hooks.SubmitScore();
        if (Hooks.CreateTitleDoctor) Hooks.CreateTitleDoctor();
    };
    OnButton("b_sendscore_yes", [closing] { closing(true); });
    OnButton("b_sendscore_no", [closing] { closing(false); });

    OnButton("b_howtoplay_ok", [this, check] {
        check();
        States.LeaveState(TScreen::HowToPlay);
        // ScreenState is set directly, so Play's enter handler and LevelStart do not run again
        // when the game resumes.
        Game.ScreenState = TScreen::Play;
    });
    // HowToPlayPage stays within 0..3. The right arrow is hidden on page 3 and the left arrow on
    // page 0.
    auto page = [this, check](int step) {
        check();
        if (step < 0 && Game.HowToPlayPage > 0) --Game.HowToPlayPage;
        if (step > 0 && Game.HowToPlayPage < 3) ++Game.HowToPlayPage;
        if (TGuiControl* r = Control("b_howtoplay_right")) r->SetVisible(Game.HowToPlayPage != 3);
        if (TGuiControl* l = Control("b_howtoplay_left")) l->SetVisible(Game.HowToPlayPage != 0);
    };
    OnButton("b_howtoplay_left", [page] { page(-1); });
    OnButton("b_howtoplay_right", [page] { page(1); });
    OnButton("b_howtoplay_tips", [this] {
        // The value passed is the one the setting will have after the toggle, worked out before it
        // flips.
        SetCheckFrames("b_howtoplay_tips", Game.ShowHowToPlay == 0);
        Game.ShowHowToPlay = Game.ShowHowToPlay ? 0 : 1;
    });
    OnButton("b_story_skip", [this, check] {
        check();
        Game.AdvanceRequested = 1;
    });
    OnButton("b_story_next", [this, check] {
        check();
        // Next runs skip's handler through Click, so it does nothing while skip is disabled.
        Click("b_story_skip");
    });
    OnButton("b_story_check", [this] {
        SetCheckFrames("b_story_check", Game.ShowStory == 0);
        Game.ShowStory = Game.ShowStory ? 0 : 1;
    });
    OnButton("G_NextLevel", [this] {
        Game.AdvanceRequested = 1;
        PlayEffect("check");
        PlayEffect("gotabl2");
    });
    for (const char* mix : {"G_mix1", "G_mix2", "G_mix3"})
        OnButton(mix, [this, mix] {
            PlayEffect("mixgo");
            // The sound plays on every click. The button hides itself and starts a 64-step shuffle
            // only while the board is waiting, and it clears MouseHeld so a held press does not
            // carry over into the shuffle.
            if (Game.BoardPhase != PhaseWaiting) return;
            HideForm(mix);
            Game.BoardPhase = PhaseShuffle;
            Game.ShuffleCount = 64;
            Game.MouseHeld = 0;
        });

    for (const char* name : kHoverButtons)
        if (TGuiControl* c = Control(name)) {
            // The handlers capture the control pointer, so each control must outlive them. Enter
            // sets one caption colour and leave sets the other.
            c->OnMouseEnter = [c](TGuiObject*) { c->Font.SetColor(0xFF0084FF); };
            c->OnMouseLeave = [c](TGuiObject*) { c->Font.SetColor(0xF7ACECF2); };
        }

    if (Hooks.BindScreens) Hooks.BindScreens();
}
