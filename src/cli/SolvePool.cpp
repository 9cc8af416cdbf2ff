#include "SolvePool.h"

#include <cerrno>
#include <new>
#include <system_error>

namespace {
std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}

TSolvePool::TSolvePool(size_t Capacity, TTask Task, const TWakePipe& Wake)
    : FCapacity(Capacity), FTask(std::move(Task)), FWake(Wake), FControl(new TControl[Capacity])
{
}

TSolvePool::~TSolvePool()
{
    Finish();
}

unsigned TSolvePool::Start(unsigned Threads)
{
    FBusy.reset(new std::atomic<std::uint64_t>[Threads]);
    for (unsigned I = 0; I < Threads; ++I)
        FBusy[I].store(0);
    FThreads.reserve(Threads);
    const TStopSignals::TBlockInThreads Blocked;
    for (unsigned I = 0; I < Threads; ++I) {
        try {
            FThreads.emplace_back([this, I] { WorkerLoop(I); });
        } catch (const std::system_error& E) {
            FStartError = E.code().value();
            break;
        } catch (const std::bad_alloc&) {
            FStartError = ENOMEM;
            break;
        }
    }
    return static_cast<unsigned>(FThreads.size());
}

void TSolvePool::Fill(bool NeedsTask)
{
    TControl& C = Control(FFilled++);
    C.Stop.store(false, std::memory_order_relaxed);
    C.TimeUp.store(false, std::memory_order_relaxed);
    C.StartNs.store(0, std::memory_order_relaxed);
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
    Control(Seq).StartNs.store(NowNs());
    FBusy[Worker].store(Seq + 1);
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

std::chrono::steady_clock::time_point TSolvePool::StopOverdue(std::chrono::nanoseconds Limit)
{
    const std::int64_t Now = NowNs();
    std::int64_t Next = Now + Limit.count();
    for (size_t W = 0; W < FThreads.size(); ++W) {
        const std::uint64_t Busy = FBusy[W].load();
        if (Busy == 0)
            continue;
        TControl& C = Control(Busy - 1);
        const std::int64_t Started = C.StartNs.load();
        if (Started == 0 || C.End.load() != TEnd::Pending || C.TimeUp.load())
            continue;
        const std::int64_t Deadline = Started + Limit.count();
        if (Deadline <= Now) {
            C.TimeUp.store(true);
            C.Stop.store(true);
        } else if (Deadline < Next) {
            Next = Deadline;
        }
    }
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(Next));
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
    for (auto& T : FThreads)
        T.join();
    FThreads.clear();
}
