/*
 * Runs the in-game console. Text typed into con_edit is normalised and executed against
 * TGameState, and the typed line plus its reply is pushed onto the fixed-size ConsoleLines history
 * shown in the con_label1, con_label2, ... labels. Commands that change the game only store a code
 * in ConsoleAction; the screen collects it later with TakeConsoleAction. The other functions show,
 * slide and hide the scr_console form.
 */
#include "screens/Console.h"
#include "engine/GuiEdit.h"
#include "screens/ControlLookup.h"
#include "game/GameState.h"

namespace {

// Strips leading spaces and trailing spaces or control characters, then uppercases ASCII letters,
// so "  next level\n" becomes "NEXT LEVEL". Inner spacing is kept, so "NEXT  LEVEL" is unknown.
std::string Normalise(std::string_view typed) {
    while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
    while (!typed.empty() && uint8_t(typed.back()) <= 32) typed.remove_suffix(1);
    std::string command(typed);
    for (char& ch : command)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return command;
}

// Line i goes to con_label(i+1), so the newest line shows in con_label1.
void ShowHistory(TGuiControl& root, const TGameState& s) {
    for (size_t i = 0; i < s.ConsoleLines.size(); ++i)
        SetLabelText(root, "con_label" + std::to_string(i + 1), s.ConsoleLines[i]);
}

void ClearEdit(TGuiControl& root, bool focus) {
    if (auto* edit = FindAs<TGuiEdit>(root, "con_edit")) {
        edit->SetText("");
        if (focus) edit->SetFocus();
    }
}

} // namespace

// Action commands store their code and return no text. Information commands reset ConsoleAction to
// ConsoleNone. Unknown commands and EXIT leave it unchanged.
TConsoleReply ExecuteCommand(TGameState& s, std::string_view typed, int frameRate) {
    const std::string command = Normalise(typed);
    TConsoleReply reply;
    auto action = [&](int value) {
        s.ConsoleAction = value;
        return reply;
    };
    if (command == "NEXT LEVEL") return action(ConsoleNextLevel);
    if (command == "GAME OVER") return action(ConsoleGameOver);
    if (command == "PAUSE") return action(ConsolePause);
    if (command == "HOW TO PLAY") return action(ConsoleHowToPlay);
    if (command == "EXIT") {
        reply.Exit = true;
        return reply;
    }
    if (command == "ADD LIVES") {
        s.SetLives(s.GetLives() + 5);
        reply.Text = " - you have 5 lives more";
    } else if (command == "ADD SCORE") {
        s.AddScore(1000);
        reply.Text = " - you have 1000 points more!";
    } else if (command == "DIFFICULTY") {
        static constexpr const char* kNames[] = {"EASY", "MEDIUM", "HARD"};
        // A Difficulty of 2 or more shows as HARD.
        reply.Text =
            std::string(" - current difficulty is ") + kNames[s.Difficulty < 2 ? s.Difficulty : 2];
    } else if (command == "NAME") {
        reply.Text = " - your name is " + s.PlayerName;
    } else if (command == "SCORE") {
        reply.Text = " - your score is " + std::to_string(s.GetScore());
    } else if (command == "LIVES") {
        reply.Text = " - you have " + std::to_string(s.GetLives()) + " lives";
    } else if (command == "LEVEL") {
        reply.Text = " - current level is " + std::to_string(s.LevelNumber);
    } else if (command == "FPS") {
        reply.Text = " - current FPS is " + std::to_string(frameRate);
    } else {
        reply.Text = "- unknown command";
        return reply;
    }
    s.ConsoleAction = ConsoleNone;
    return reply;
}

// Every line moves down one slot and the oldest is lost; the history keeps its size.
void PushConsoleLine(TGameState& s, std::string line) {
    for (size_t i = s.ConsoleLines.size() - 1; i > 0; --i)
        s.ConsoleLines[i] = std::move(s.ConsoleLines[i - 1]);
    s.ConsoleLines[0] = std::move(line);
}

void EnterConsole(TGuiControl& root, const TGameState& s) {
    if (TGuiControl* form = root.FindControl("scr_console")) {
        form->SetTop(ConsoleStartTop);
        form->Show();
        form->BringToFront();
    }
    ShowHistory(root, s);
    ClearEdit(root, true);
}

// Moves the form by ConsoleSlideStep on each of the first ConsoleSlideTicks ticks counted in
// stateTicks; a negative count holds it still. Without the form it reports ConsoleStartTop.
int SlideConsole(TGuiControl& root, int& stateTicks) {
    TGuiControl* form = root.FindControl("scr_console");
    if (stateTicks >= 0 && stateTicks < ConsoleSlideTicks) {
        if (form) form->SetTop(form->Top() + ConsoleSlideStep);
        ++stateTicks;
    }
    return form ? form->Top() : ConsoleStartTop;
}

void CloseConsole(TGuiControl& root) { ClearEdit(root, false); }

TConsoleReply SubmitConsoleLine(TGuiControl& root, TGameState& s, int frameRate) {
    auto* edit = FindAs<TGuiEdit>(root, "con_edit");
    const std::string typed = edit ? edit->Text() : std::string();
    TConsoleReply reply = ExecuteCommand(s, typed, frameRate);
    // Unknown commands are recorded too, with their reply.
    PushConsoleLine(s, typed + reply.Text);
    ClearEdit(root, true);
    ShowHistory(root, s);
    return reply;
}

int TakeConsoleAction(TGameState& s) {
    const int action = s.ConsoleAction;
    // Only codes from ConsoleNextLevel to ConsoleHowToPlay are handed out, each once; any other
    // value is left in place.
    if (action < ConsoleNextLevel || action > ConsoleHowToPlay) return ConsoleNone;
    s.ConsoleAction = ConsoleNone;
    return action;
}

void HideConsole(TGuiControl& root) {
    if (TGuiControl* form = root.FindControl("scr_console")) {
        form->Hide();
        // Sending the form to the back keeps it from covering the next screen's controls.
        form->SendToBack();
    }
}
