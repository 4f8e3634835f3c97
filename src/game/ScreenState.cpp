/*
 * Gives each screen state a readable label for logs and test messages: its enumerator name
 * followed by its number in parentheses. operator<< streams the same label.
 */
#include "game/ScreenState.h"
#include <ostream>

std::string ScreenName(TScreen s) {
    using enum TScreen;
    // The name stays "?" for a value with no case, such as a number that was never a screen;
    // TScreen(5) prints as "? (5)".
    const char* name = "?";
    switch (s) {
    case ExitToMenu: name = "ExitToMenu"; break;
    case EnterName: name = "EnterName"; break;
    case LeftMainMenu: name = "LeftMainMenu"; break;
    case Intro: name = "Intro"; break;
    case MainMenu: name = "MainMenu"; break;
    case Help: name = "Help"; break;
    case Options: name = "Options"; break;
    case HighScores: name = "HighScores"; break;
    case ClearScores: name = "ClearScores"; break;
    case ExitGame: name = "ExitGame"; break;
    case Play: name = "Play"; break;
    case GameOver: name = "GameOver"; break;
    case ChooseDifficulty: name = "ChooseDifficulty"; break;
    case StageComplete: name = "StageComplete"; break;
    case Pause: name = "Pause"; break;
    case CreatePlayer: name = "CreatePlayer"; break;
    case ChangePlayer: name = "ChangePlayer"; break;
    case DeletePlayer: name = "DeletePlayer"; break;
    case YourScore: name = "YourScore"; break;
    case SendScore: name = "SendScore"; break;
    case SpritesOnly: name = "SpritesOnly"; break;
    case SoundOptions: name = "SoundOptions"; break;
    case GraphicsOptions: name = "GraphicsOptions"; break;
    case ControlsOptions: name = "ControlsOptions"; break;
    case LevelStartPause: name = "LevelStartPause"; break;
    case Country: name = "Country"; break;
    case ExitScreen: name = "ExitScreen"; break;
    case HowToPlay: name = "HowToPlay"; break;
    case Story: name = "Story"; break;
    case Console: name = "Console"; break;
    case LevelIntro: name = "LevelIntro"; break;
    case Shop: name = "Shop"; break;
    }
    // The number comes from ScreenNumber, so the label shows the stored value even when the name
    // is unknown.
    return std::string(name) + " (" + std::to_string(ScreenNumber(s)) + ")";
}

std::ostream& operator<<(std::ostream& out, TScreen s) { return out << ScreenName(s); }
