#pragma once
#include "game/ScreenState.h"
#include <array>
#include <cstdint>
#include <functional>

// The screen-state dispatch: for each state number an enter, a tick and a leave handler.
// Only the low 7 bits of a state select its handlers; a state without a handler does nothing.
// An enter handler makes its state current (ScreenState is set before it runs).
class TStateMachine {
public:
    using Handler = std::function<void()>;
    struct THandlers {
        Handler enter, tick, leave;
    };

    // The state byte lives in the session state; a machine without one keeps its own.
    TStateMachine() : ScreenState(own_) {}
    explicit TStateMachine(TScreen& screenState) : ScreenState(screenState) {}
    TStateMachine(const TStateMachine&) = delete;
    TStateMachine& operator=(const TStateMachine&) = delete;

    TScreen& ScreenState;
    // The state that was current when the last enter handler ran.
    TScreen PreviousState = TScreen::ExitToMenu;

    void Define(TScreen state, THandlers handlers) { table_[ScreenNumber(state) & 0x7F] = std::move(handlers); }
    bool Defined(TScreen state) const {
        const THandlers& h = table_[ScreenNumber(state) & 0x7F];
        return h.enter || h.tick || h.leave;
    }

    void EnterState(TScreen state) {
        PreviousState = ScreenState;
        ScreenState = state;
        if (const Handler& h = table_[ScreenNumber(state) & 0x7F].enter) h();
    }
    void TickState(TScreen state) {
        if (const Handler& h = table_[ScreenNumber(state) & 0x7F].tick) h();
    }
    void LeaveState(TScreen state) {
        if (const Handler& h = table_[ScreenNumber(state) & 0x7F].leave) h();
    }
    // The usual transition: leave the current state, enter the new one.
    void Go(TScreen state) {
        LeaveState(ScreenState);
        EnterState(state);
    }

private:
    TScreen own_ = TScreen::ExitToMenu;
    std::array<THandlers, 128> table_{};
};
