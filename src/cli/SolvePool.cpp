#include "SolvePool.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <sys/prctl.h>
#include <system_error>

namespace {
std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t ClockNs(clockid_t Clock)
{
    timespec T{};
    ::clock_gettime(Clock, &T);
    return static_cast<std::int64_t>(T.tv_sec) * 1000000000 + T.tv_nsec;
}

// How long the watcher sleeps with no task to watch.
constexpr std::int64_t IdleNs = 3600 * std::int64_t{1000000000};
}

TSolvePool::TSolvePool(size_t Capacity, TTask Task, const TWakePipe& Wake)
    : FCapacity(Capacity), FTask(std::move(Task)), FWake(Wake), FControl(new TControl[Capacity])
{
}

TSolvePool::~TSolvePool()
{
    Finish();
}

unsigned TSolvePool::Start(unsigned Threads, TLimits Limits)
{
    FLimits = Limits;
    FBusy.reset(new std::atomic<std::uint64_t>[Threads]);
    FCpuClocks.reset(new clockid_t[Threads]);
    for (unsigned I = 0; I < Threads; ++I)
        FBusy[I].store(0);
    FThreads.reserve(Threads);
    const TStopSignals::TBlockInThreads Blocked;
    const bool Watch = Limits.Wall.count() > 0 || Limits.Cpu.count() > 0;
    FWatching = Watch;
    for (unsigned I = 0; I < Threads + (Watch ? 1 : 0); ++I) {
        try {
            if (I == Threads) {
                FWatcher = std::thread([this] { WatchLimits(); });
                break;
            }
            FThreads.emplace_back([this, I] { WorkerLoop(I); });
            if (::pthread_getcpuclockid(FThreads.back().native_handle(), &FCpuClocks[I]) != 0)
                FCpuClocks[I] = CLOCK_MONOTONIC;
        } catch (const std::system_error& E) {
            FStartError = E.code().value();
            break;
        } catch (const std::bad_alloc&) {
            FStartError = ENOMEM;
            break;
        }
    }
    // Without the watcher no limit holds: as if no thread could start.
    if (Watch && !FWatcher.joinable()) {
        Finish();
        return 0;
    }
    return static_cast<unsigned>(FThreads.size());
}

void TSolvePool::Fill(bool NeedsTask)
{
    TControl& C = Control(FFilled++);
    C.Stop.store(false, std::memory_order_relaxed);
    C.TimeUp.store(false, std::memory_order_relaxed);
    C.StartNs.store(0, std::memory_order_relaxed);
    C.CpuStartNs.store(0, std::memory_order_relaxed);
    C.End.store(NeedsTask ? TEnd::Pending : TEnd::Known, std::memory_order_release);
}

void TSolvePool::Publish()
{
    {
        std::lock_guard Lock(FMutex);
        if (FPublished == FFilled)
            return;
        FPublished = FFilled;
    }
    FWork.notify_all();
}

bool TSolvePool::TakeNext(size_t Worker, std::uint64_t& Seq)
{
    std::unique_lock Lock(FMutex);
    for (;;) {
        if (FStopping)
            return false;
        // Notices need no work.
        while (FNext < FPublished && Control(FNext).End.load(std::memory_order_relaxed) != TEnd::Pending)
            ++FNext;
        if (FNext < FPublished)
            break;
        FWork.wait(Lock);
    }
    Seq = FNext++;
    Lock.unlock();
    TControl& C = Control(Seq);
    // Only the watcher reads when a task started: without limits, no clock
    // is read (the CPU clock of a thread is a system call).
    if (FWatching) {
        C.CpuStartNs.store(ClockNs(CLOCK_THREAD_CPUTIME_ID));
        C.StartNs.store(NowNs());
    }
    FBusy[Worker].store(Seq + 1);
    if (FWatching) {
        {
            std::lock_guard WatchLock(FWatchMutex);
            FWatchChanged = true;
        }
        FWatchWake.notify_one();
    }
    return true;
}

void TSolvePool::WorkerLoop(size_t Worker)
{
    std::uint64_t Seq;
    while (TakeNext(Worker, Seq)) {
        TControl& C = Control(Seq);
        TEnd End;
        try {
            End = FTask(Seq, C.Stop);
        } catch (const std::bad_alloc&) {
            End = TEnd::OutOfMemory;
        }
        // Stopped for its time: what it gives is known.
        if (End == TEnd::Stopped && C.TimeUp.load())
            End = TEnd::Known;
        FBusy[Worker].store(0);
        C.End.store(End);
        if (End == TEnd::OutOfMemory) {
            FOutOfMemory.store(true);
            FWake.Notify();
        } else if (FWaitSeq.load() == Seq && FWantWake.exchange(false)) {
            FWake.Notify();
        }
    }
}

bool TSolvePool::WakeWhenEnded(std::uint64_t Seq)
{
    FWaitSeq.store(Seq);
    FWantWake.store(true);
    // Seen ended here, or else the thread that ends it sees the request.
    if (Control(Seq).End.load() != TEnd::Pending || FOutOfMemory.load()) {
        FWantWake.store(false);
        return false;
    }
    return true;
}

// The watcher: sleeps until the next task may reach a limit, and stops it
// then. A task's CPU time grows no faster than the wall clock, so a sleep
// of the CPU time it has left never passes its limit; it is read again on
// waking.
void TSolvePool::WatchLimits()
{
    // Woken on time to within a microsecond, not the default 50.
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
    std::unique_lock Lock(FWatchMutex);
    while (!FWatchEnd) {
        FWatchChanged = false;
        Lock.unlock();
        const std::int64_t Next = StopOverdue(NowNs());
        Lock.lock();
        const std::chrono::steady_clock::time_point Until{std::chrono::nanoseconds(Next)};
        FWatchWake.wait_until(Lock, Until, [this] { return FWatchChanged || FWatchEnd; });
    }
}

std::int64_t TSolvePool::StopOverdue(std::int64_t Now)
{
    std::int64_t Next = Now + IdleNs;
    for (size_t W = 0; W < FThreads.size(); ++W) {
        const std::uint64_t Busy = FBusy[W].load();
        if (Busy == 0)
            continue;
        TControl& C = Control(Busy - 1);
        const std::int64_t Started = C.StartNs.load();
        if (Started == 0 || C.End.load() != TEnd::Pending || C.TimeUp.load())
            continue;
        std::int64_t Left = IdleNs;
        if (FLimits.Wall.count() > 0)
            Left = std::min(Left, Started + FLimits.Wall.count() - Now);
        if (FLimits.Cpu.count() > 0)
            Left = std::min(Left, C.CpuStartNs.load() + FLimits.Cpu.count() - ClockNs(FCpuClocks[W]));
        if (Left <= 0) {
            C.TimeUp.store(true);
            C.Stop.store(true);
        } else {
            Next = std::min(Next, Now + Left);
        }
    }
    return Next;
}

void TSolvePool::StopAll()
{
    {
        std::lock_guard Lock(FMutex);
        FStopping = true;
        for (std::uint64_t Seq = FReleased; Seq < FNext; ++Seq)
            Control(Seq).Stop.store(true);
    }
    FWork.notify_all();
}

void TSolvePool::Finish()
{
    StopAll();
    if (FWatcher.joinable()) {
        {
            std::lock_guard Lock(FWatchMutex);
            FWatchEnd = true;
        }
        FWatchWake.notify_one();
        FWatcher.join();
    }
    for (auto& T : FThreads)
        T.join();
    FThreads.clear();
}
