// The stop signals as the main thread sees them: the first one wakes it and
// is remembered; after a drain, only a second one wakes it again, even when
// both came before the drain (a main thread busy elsewhere for a while).

#include "StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>

namespace {

bool Readable(int Fd)
{
    pollfd P{Fd, POLLIN, 0};
    return ::poll(&P, 1, 0) == 1 && (P.revents & POLLIN) != 0;
}

TEST(StopSignals, ASecondSignalWakesAgainAfterTheDrainWhenEverItCame)
{
    // SIGTERM alone: a background job of a shell may ignore SIGINT, nohup
    // SIGHUP, and the watch leaves an ignored signal ignored.
    struct sigaction Before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &Before), 0);
    if (Before.sa_handler == SIG_IGN)
        GTEST_SKIP() << "SIGTERM is ignored in this process";
    {
        const TStopSignals Signals;
        EXPECT_FALSE(Readable(Signals.Fd()));
        EXPECT_EQ(Signals.Received(), 0);
        // raise() runs the handler before it returns: the signal is not
        // blocked in this thread.
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(Readable(Signals.Fd()));
        Signals.Drain();
        EXPECT_FALSE(Readable(Signals.Fd())) << "one signal woke twice";
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(Readable(Signals.Fd())) << "a second signal after the drain";
        EXPECT_EQ(Signals.Received(), SIGTERM);
    }
    {
        const TStopSignals Signals;
        EXPECT_EQ(Signals.Received(), 0) << "a new watch starts with no signal";
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        Signals.Drain();
        EXPECT_TRUE(Readable(Signals.Fd())) << "two signals before the drain taken as one";
        EXPECT_EQ(Signals.Received(), SIGTERM);
    }
}

}
