#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

// The screen states, by the numbers the state machine has always used (form files, console
// commands and scenarios name states by number). Missing numbers were never screens.
enum class TScreen : uint8_t {
    ExitToMenu = 0,       // "scr_exittomm": leave the game for the main menu?
    EnterName = 1,        // "scr_entername": the first player's name
    LeftMainMenu = 2,     // the main menu has been left, the next screen not yet entered
    Intro = 3,            // the logo
    MainMenu = 4,         // "scr_mainmenu"
    Help = 7,             // "scr_help"
    Options = 8,          // "scr_options"
    HighScores = 9,       // "scr_highscore"
    ClearScores = 10,     // "scr_clear"
    ExitGame = 11,        // "scr_exitgame": quit the program?
    Play = 13,            // the playing field, "L_form"
    GameOver = 14,        // "scr_gameover"
    ChooseDifficulty = 15, // "scr_choosedif"
    StageComplete = 16,   // "scr_stagecomplete"
    Pause = 18,
    CreatePlayer = 19,    // "scr_create"
    ChangePlayer = 20,    // "scr_change"
    DeletePlayer = 21,    // "scr_delete"
    YourScore = 23,       // "scr_yourscoreis"
    SendScore = 24,       // "scr_sendscore"
    SpritesOnly = 25,     // no screen of its own: sprites and effects, no GUI
    SoundOptions = 26,    // "scr_sound"
    GraphicsOptions = 27, // "scr_graphics"
    ControlsOptions = 28, // "scr_controls"
    LevelStartPause = 29, // the board shows before play starts
    Country = 31,         // "scr_ycountry"
    ExitScreen = 32,
    HowToPlay = 33,       // "scr_howtoplay"
    Story = 34,           // "scr_story"
    Console = 35,         // "scr_console"
    LevelIntro = 36,      // "G_history"
    Shop = 37,            // "Shop_form"
};

// The number, for tables indexed by state and for what is printed or stored.
constexpr int ScreenNumber(TScreen s) { return int(s); }

// "Play (13)": for logs and test messages.
std::string ScreenName(TScreen s);
std::ostream& operator<<(std::ostream& out, TScreen s);
