#include "shell/WindowTimer.h"

void TTimer::SetEnabled(bool on) {
    if (on && !enabled_) armed_ = false;
    enabled_ = on;
}

void TTimer::Poll(uint64_t nowMs) {
    if (!enabled_ || Interval == 0) return;
    if (!armed_) {
        armed_ = true;
        due_ = nowMs + Interval;
        return;
    }
    if (nowMs < due_) return;
    // The next tick is due one interval after this one was due, not after the poll that saw
    // it: polls come late by up to a pass, and the level clock must keep real time. A loop
    // that fell a whole interval behind starts afresh instead of firing the missed ticks.
    due_ += Interval;
    if (nowMs >= due_) due_ = nowMs + Interval;
    if (OnTimer) OnTimer();
}
