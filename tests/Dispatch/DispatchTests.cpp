/*
 * Tests the dispatch layer: the main and global queues, timers, the main run loop and timer
 * sources. Tests on the DispatchTest fixture turn the loop with drain() and loop().advance(), so
 * their counts are exact. The RealTimeRunLoop tests use the real clock and check elapsed wall time
 * instead. The input-source tests install a source whose wait and wake callbacks stand for a
 * window system's blocking wait, and each test removes it at the end so later tests run without
 * one. TimerSourceTest switches the shared clock to virtual time in SetUp and back to real time in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "Dispatch/DispatchQueue.hpp"
#include "Dispatch/DispatchSourceTimer.hpp"
#include "Dispatch/Timer.hpp"
#include "Runtime/MainActor.hpp"
#include "TestSupport/MainLoop.hpp"

namespace {

using Dispatch::DispatchQueue;
using Dispatch::RunLoop;
using Dispatch::Timer;

// Adds nothing of its own: the drain() and loop() used below come from the base fixture.
class DispatchTest : public TestSupport::VirtualTimeTest {};

TEST_F(DispatchTest, MainQueueWorkRunsOnALaterTurnInOrder) {
    std::vector<int> order;
    DispatchQueue::main().async([&] { order.push_back(1); });
    DispatchQueue::main().async([&] {
        order.push_back(2);
        DispatchQueue::main().async([&] { order.push_back(3); });
    });
    // async never runs a block inline, even when called on the main thread, so nothing has run
    // before the loop turns.
    EXPECT_TRUE(order.empty());
    drain();
    // The block queued from inside the second block still runs within the same drain, after 1 and
    // 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(DispatchTest, SyncRunsInlineOnTheMainThreadAndWaitsElsewhere) {
    bool ran = false;
    // On the main thread sync runs the block at once instead of queuing it, so ran is already true
    // on the next line.
    DispatchQueue::main().sync([&] { ran = true; });
    EXPECT_TRUE(ran);

    std::atomic<bool> workerDone{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        DispatchQueue::main().sync([&] { ranOn = std::this_thread::get_id(); });
        workerDone = true;
    });
    // The worker's sync blocks until the main loop runs its block, so the main thread must turn
    // the loop here; 5.0 is the time limit, after which runUntil returns false.
    EXPECT_TRUE(loop().runUntil([&] { return workerDone.load(); }, 5.0));
    worker.join();
    // The worker's block ran on the main thread, not on the worker.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(DispatchTest, GlobalQueueRunsOffTheMainThread) {
    std::atomic<bool> onMain{true};
    std::atomic<bool> done{false};
    DispatchQueue::global().async([&] {
        onMain = Runtime::isMainThread();
        DispatchQueue::main().async([&] { done = true; });
    });
    // Order matters: the global block queues work onto main, so the global queues must finish
    // before drain runs the main work.
    DispatchQueue::waitForGlobalQueues();
    drain();
    EXPECT_TRUE(done);
    EXPECT_FALSE(onMain);
}

TEST_F(DispatchTest, TimersFireInOrderOfFireDateOnVirtualTime) {
    std::vector<std::string> fired;
    auto a = Timer::scheduledTimer(0.5, false, [&](Timer&) { fired.push_back("a"); });
    auto b = Timer::scheduledTimer(0.2, false, [&](Timer&) { fired.push_back("b"); });
    int ticks = 0;
    auto c = Timer::scheduledTimer(1.0 / 60.0, true, [&](Timer&) { ++ticks; });
    loop().advance(0.1);
    EXPECT_TRUE(fired.empty());
    loop().advance(0.45);
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "a"}));
    // The repeating timer fires once per interval passed, not once per advance: 0.55 × 60 = 33.
    EXPECT_EQ(ticks, 33);  // 0.55 s at 60 Hz
    c->invalidate();
    loop().advance(1.0);
    EXPECT_EQ(ticks, 33);
    // A non-repeating timer is no longer valid once it has fired.
    EXPECT_FALSE(a->isValid());
}

TEST_F(DispatchTest, WorkQueuedByATimerRunsBeforeTheNextTimer) {
    std::vector<int> order;
    int fires = 0;
    auto t = Timer::scheduledTimer(0.1, true, [&](Timer& timer) {
        order.push_back(1);
        DispatchQueue::main().async([&] { order.push_back(2); });
        if (++fires == 2) timer.invalidate();
    });
    loop().advance(1.0);
    // Within one advance, each fire's queued block runs before the next fire at the next 0.1 s.
    // Invalidating on the second fire stops the timer even though the advance covers ten
    // intervals.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(DispatchTest, AsyncAfterUsesTheSharedClock) {
    bool ran = false;
    // The delay is measured on the same clock the timers use, so advancing virtual time is what
    // makes it run.
    DispatchQueue::main().asyncAfter(2.0, [&] { ran = true; });
    loop().advance(1.9);
    EXPECT_FALSE(ran);
    loop().advance(0.2);
    EXPECT_TRUE(ran);
}

TEST_F(DispatchTest, ObserversRunAtTheEndOfEachTurn) {
    int pending = 3, runs = 0;
    auto id = loop().addObserver([&] {
        ++runs;
        if (pending == 0) return false;
        --pending;
        return true;
    });
    drain();
    EXPECT_EQ(pending, 0);
    // drain keeps turning while the observer returns true: three true returns and then one false
    // give 4 runs and leave pending at 0.
    EXPECT_EQ(runs, 4);
    loop().removeObserver(id);
}

TEST(RealTimeRunLoop, RunForSleepsUntilTimersAndStops) {
    // This test needs the real clock and fails at once if virtual time was left on.
    ASSERT_FALSE(Dispatch::Clock::shared().isVirtual());
    int fired = 0;
    auto t = Timer::scheduledTimer(0.01, true, [&](Timer&) {
        // stop ends runFor early: three fires at 10 ms take about 30 ms, far inside the 5 s limit.
        if (++fired == 3) RunLoop::main().stop();
    });
    RunLoop::main().runFor(5.0);
    t->invalidate();
    EXPECT_EQ(fired, 3);
}

// A timer whose work takes longer than its interval is due again at every turn, so the loop is
// never idle; runFor's end and a stop, and runUntil's condition and timeout, still hold.
TEST(RealTimeRunLoop, RunForAndRunUntilEndWhileALateTimerKeepsThemBusy) {
    int fired = 0;
    auto late = Timer::scheduledTimer(0.002, true, [&](Timer&) {
        ++fired;
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    });
    const auto start = std::chrono::steady_clock::now();
    // Each fire sleeps 4 ms, twice the 2 ms interval, so the timer is always due; runFor must
    // still end at its own time limit.
    RunLoop::main().runFor(0.1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_GT(fired, 5);
    auto stopper = Timer::scheduledTimer(0.05, false, [](Timer&) { RunLoop::main().stop(); });
    // The one-shot stopper must still get its turn among the late timer's fires, ending this 60 s
    // run after about 0.05 s.
    RunLoop::main().runFor(60);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));

    const int before = fired;
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return fired >= before + 3; }, 30.0));
    // A condition that never holds makes runUntil return false once 0.05 s have passed.
    EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 0.05));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    late->invalidate();
}

// Input comes while late timers keep the loop from ever sleeping: it is still taken (a window
// closed with frames running late must end a run), by runFor and by runUntil.
TEST(RealTimeRunLoop, InputReachesALoopThatLateTimersKeepBusy) {
    auto& loop = RunLoop::main();
    int waits = 0;
    bool closed = false;
    auto source = std::make_shared<RunLoop::InputSource>();
    source->wait = [&](double seconds) {
        // Capped at 1 s, so a long wait the loop asks for never stalls the test.
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 1.0)));
        // The person closes the window on the third look at the input.
        if (++waits == 3) closed = true;
    };
    source->wake = [] {};
    loop.setInputSource(source);
    auto late = Timer::scheduledTimer(0.002, true, [](Timer&) { std::this_thread::sleep_for(std::chrono::milliseconds(4)); });
    EXPECT_TRUE(loop.runUntil([&] { return closed; }, 5, std::numeric_limits<double>::infinity()));

    waits = 0;
    source->wait = [&](double seconds) {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 1.0)));
        if (++waits == 3) loop.stop();
    };
    const auto start = std::chrono::steady_clock::now();
    loop.runFor(5);
    // Unless the input source is consulted, the run would last the full 5 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "the input stopped the loop";
    late->invalidate();
    loop.setInputSource(nullptr);
}

// A window system's input is what the loop sleeps on: it waits once per timer that falls due,
// for as long as the timer is away and no longer, never in short polls (nor does a run until a
// condition that only the loop's own work changes), and work queued on another thread ends a wait
// at once. What the loop asks its source to wait is what is looked at, not how long it took.
TEST(RealTimeRunLoop, SleepsInItsInputSourceUntilTheNextTimerAndWakesForWork) {
    auto& loop = RunLoop::main();
    // Shared between the loop thread's wait and a wake that may come from any thread. A wake that
    // arrives before the wait makes the predicate true, so that wait returns at once.
    struct Waits {
        std::mutex mutex;
        std::condition_variable changed;
        bool woken = false;
        std::vector<double> seconds;
    } waits;
    auto source = std::make_shared<RunLoop::InputSource>();
    source->wait = [&](double seconds) {
        std::unique_lock lock(waits.mutex);
        waits.seconds.push_back(seconds);
        // Returns after the time asked for, capped at 5 s, or as soon as wake sets woken.
        waits.changed.wait_for(lock, std::chrono::duration<double>(std::min(seconds, 5.0)), [&] { return waits.woken; });
        // Cleared so that one wake ends only one wait.
        waits.woken = false;
    };
    source->wake = [&] {
        std::lock_guard lock(waits.mutex);
        waits.woken = true;
        waits.changed.notify_all();
    };
    loop.setInputSource(source);

    int fired = 0;
    auto timer = Timer::scheduledTimer(0.05, true, [&](Timer&) { ++fired; });
    // Each wait is until the timer is due: at most its interval away (and a rounding of the clock).
    auto waitsAtMost = [&](double seconds) {
        // The 1e-6 allows for rounding of the clock.
        return std::all_of(waits.seconds.begin(), waits.seconds.end(), [&](double s) { return s <= seconds + 1e-6; });
    };
    EXPECT_TRUE(loop.runUntil([&] { return fired == 5; }, 5, std::numeric_limits<double>::infinity()));
    // Five fires at 50 ms need about five waits; polling would record many more.
    EXPECT_LT(waits.seconds.size(), 15u) << "one wait per timer, not a poll";
    // The first wait is close to a full interval, not a short poll.
    EXPECT_GT(waits.seconds.front(), 0.03);
    EXPECT_TRUE(waitsAtMost(0.05)) << "past the timer: " << testing::PrintToString(waits.seconds);
    timer->invalidate();

    waits.seconds.clear();
    bool done = false;
    auto last = Timer::scheduledTimer(0.1, false, [&](Timer&) { done = true; });
    EXPECT_TRUE(loop.runUntil([&] { return done; }, 5, std::numeric_limits<double>::infinity()));
    // A single 0.1 s one-shot needs about one wait.
    EXPECT_LT(waits.seconds.size(), 4u);
    EXPECT_TRUE(waitsAtMost(0.1)) << "past the timer: " << testing::PrintToString(waits.seconds);

    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // perform from another thread must wake the source, so the 30 s runFor ends after about 50
        // ms.
        loop.perform([&] { loop.stop(); });
    });
    const auto start = std::chrono::steady_clock::now();
    loop.runFor(30);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the work woke the loop";
    other.join();
    loop.setInputSource(nullptr);
}

}  // namespace

// --- Timer sources --------------------------------------------------------------------------

namespace {

class TimerSourceTest : public ::testing::Test {
protected:
    void SetUp() override { Dispatch::Clock::shared().useVirtualTime(50.0); }
    void TearDown() override {
        // Runs leftover main work and lets global blocks finish before switching back to real
        // time.
        Dispatch::RunLoop::main().runUntilIdle();
        Dispatch::DispatchQueue::waitForGlobalQueues();
        Dispatch::Clock::shared().useRealTime();
    }
    static void advance(double seconds) {
        Dispatch::RunLoop::main().advance(seconds);
        // Handlers targeted at the global queue run off this thread, so advance waits for them
        // before counts are checked.
        Dispatch::DispatchQueue::waitForGlobalQueues();
    }
};

TEST_F(TimerSourceTest, FiresAtTheDeadlineThenEveryIntervalOnTheTargetQueueUntilCancelled) {
    std::atomic<int> fires{0};
    std::atomic<bool> onMain{false};
    auto source = Dispatch::DispatchSourceTimer::make(Dispatch::DispatchQueue::global());
    source->schedule(Dispatch::Clock::shared().now() + 1.0, 0.25);
    source->setEventHandler([&] {
        ++fires;
        if (Runtime::isMainThread()) onMain = true;
    });
    advance(2.0);
    EXPECT_EQ(fires, 0) << "nothing before resume";
    source->resume();  // the deadline has passed: fires at once
    advance(0.0);
    // The source fires once at resume, two seconds past the clock's start.
    EXPECT_EQ(fires, 1);
    advance(0.5);
    // Two more fires come 0.25 s and 0.5 s after the first, making 3.
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(onMain);
    source->cancel();
    EXPECT_TRUE(source->isCancelled());
    // After cancel the handler gets no more fires, though twenty intervals pass.
    advance(5.0);
    EXPECT_EQ(fires, 3);
}

TEST_F(TimerSourceTest, AOneShotSourceFiresOnceAndAReleasedSourceNever) {
    std::atomic<int> fires{0};
    auto once = Dispatch::DispatchSourceTimer::make(Dispatch::DispatchQueue::main());
    once->schedule(Dispatch::Clock::shared().now() + 0.1);
    once->setEventHandler([&] { ++fires; });
    once->resume();
    advance(1.0);
    // With no interval given, the source fires once at +0.1 and not again in the rest of the
    // second.
    EXPECT_EQ(fires, 1);

    auto released = Dispatch::DispatchSourceTimer::make(Dispatch::DispatchQueue::global());
    released->schedule(Dispatch::Clock::shared().now() + 0.1, 0.1);
    released->setEventHandler([&] { ++fires; });
    released->resume();
    // Resetting the handle ends the source: no fire comes in the next second, though it was
    // resumed with a 0.1 s interval.
    released.reset();
    advance(1.0);
    EXPECT_EQ(fires, 1);
}

}  // namespace
