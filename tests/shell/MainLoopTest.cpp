/*
 * Tests the shell's timing against a headless platform whose fake clock the loop advances while it
 * waits. A TTimer is polled with millisecond times and calls OnTimer when due. The tests expect it
 * to keep its schedule when polled a little late, but to count again from the poll when a whole
 * interval was missed. TMainLoop takes the platform and a frame timer. Each pass hands every
 * queued event to OnWindowEvent and then OnGuiEvent, polls the timers added with AddTimer, and
 * runs the frame timer last. Terminate called from a handler ends the run at once.
 */
#include "engine/GfxTimers.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/MainLoop.h"
#include "shell/WindowTimer.h"
#include <gtest/gtest.h>
#include <string>

using platform::Event;
using platform::headless::HeadlessPlatform;

TEST(WindowTimerTest, FiresOncePerIntervalWithoutCatchingUp) {
    TTimer timer;
    timer.Interval = 100;
    int fired = 0;
    timer.OnTimer = [&] { ++fired; };
    timer.Poll(0);
    EXPECT_EQ(fired, 0) << "disabled";
    timer.SetEnabled(true);
    // The first poll after enabling starts the count, so the tick is due at 1100.
    timer.Poll(1000);
    timer.Poll(1099);
    EXPECT_EQ(fired, 0);
    timer.Poll(1100);
    EXPECT_EQ(fired, 1);
    timer.Poll(1550); // a late loop gets one tick, not four
    EXPECT_EQ(fired, 2);
    // Having missed a whole interval, the next due time counts from the late poll at 1550, not
    // from 1100.
    timer.Poll(1649);
    EXPECT_EQ(fired, 2);
    timer.Poll(1650);
    EXPECT_EQ(fired, 3);
}

// Polled from passes of uneven length, a 100 ms timer still fires ten times a second on
// average: each due time follows the previous one, not the poll that fired it.
TEST(WindowTimerTest, KeepsItsAverageWhenPolledLate) {
    for (const double passMs : {9.3, 10.6, 12.1, 33.0}) {
        TTimer timer;
        timer.Interval = 100;
        int fired = 0;
        timer.OnTimer = [&] { ++fired; };
        timer.SetEnabled(true);
        double now = 1000;
        // With 33 ms passes the polls fall at 1000, 1033, 1066, 1099 and 1132. The tick at 1132
        // leaves the next one due at 1200, so lateness never builds up and 100 seconds of polling
        // give 1000 ticks.
        for (; now < 1000 + 100000; now += passMs) timer.Poll(uint64_t(now));
        EXPECT_NEAR(fired, 1000, 1) << "polled every " << passMs << " ms";
    }
}

TEST(MainLoopTest, DispatchesEventsThenTimersThenTheFramePass) {
    HeadlessPlatform p;
    TGfxTimer frameTimer(p.clock());
    frameTimer.SetMaxFPS(100);
    frameTimer.Enabled = true;
    TTimer pulse;
    pulse.Interval = 100;
    pulse.SetEnabled(true);

    std::string order;
    TMainLoop loop(p, frameTimer);
    loop.OnWindowEvent = [&](const Event& e) { order += "w" + std::to_string(e.key); };
    loop.OnGuiEvent = [&](const Event& e) { order += "g" + std::to_string(e.key); };
    pulse.OnTimer = [&] { order += "T"; };
    frameTimer.OnTimer = [&] { order += "F"; };
    loop.AddTimer(pulse);

    p.scriptedWindow.PushKey(65, true);
    p.scriptedWindow.PushKey(65, false);
    loop.RunPass();
    EXPECT_EQ(order, "w65g65w65g65F");

    // Ten passes of 10 ms each: the 100 ms timer fires once, before that pass's frame.
    order.clear();
    loop.Run(10);
    EXPECT_EQ(order, "FFFFFFFFFTF");
}

TEST(MainLoopTest, CapsThePassRate) {
    HeadlessPlatform p;
    TGfxTimer frameTimer(p.clock());
    frameTimer.SetMaxFPS(100);
    frameTimer.Enabled = true;
    int frames = 0;
    frameTimer.OnTimer = [&] { ++frames; };
    TMainLoop loop(p, frameTimer);
    const uint64_t start = p.fakeClock.TickCount();
    loop.Run(200);
    EXPECT_EQ(frames, 200);
    // The first pass does not wait, so 200 passes span 199 gaps of 10 ms, which is 1990 ms.
    EXPECT_GE(p.fakeClock.TickCount() - start, 1990u) << "200 passes take two seconds at 100 a second";
}

TEST(MainLoopTest, TerminateStopsAtOnce) {
    HeadlessPlatform p;
    TGfxTimer frameTimer(p.clock());
    frameTimer.Enabled = true;
    int frames = 0, guiEvents = 0;
    frameTimer.OnTimer = [&] { ++frames; };
    TMainLoop loop(p, frameTimer);
    loop.OnWindowEvent = [&](const Event& e) {
        if (e.type == Event::Type::CloseRequest) loop.Terminate();
    };
    loop.OnGuiEvent = [&](const Event&) { ++guiEvents; };
    p.scriptedWindow.Push(Event{});
    p.scriptedWindow.PushKey(65, true);
    loop.Run();
    EXPECT_TRUE(loop.Terminated());
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(guiEvents, 0);
    EXPECT_EQ(p.scriptedWindow.Pending(), 1u) << "events after the close stay queued";
}
