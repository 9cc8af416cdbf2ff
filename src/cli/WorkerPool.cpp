/*
 * Shares out the indexes of one batch at a time between the caller of Run and the threads. Run
 * sets the batch under FMutex and raises FGeneration to wake the threads, then all claim indexes
 * in Drain until FBusy falls to 0. There is one batch state, so calls to Run must not overlap.
 */
#include "WorkerPool.h"

TWorkerPool::TWorkerPool(unsigned Threads)
{
    for (unsigned I = 1; I < Threads; ++I)
        FThreads.emplace_back([this] { WorkerLoop(); });
}

TWorkerPool::~TWorkerPool()
{
    {
        std::lock_guard Lock(FMutex);
        FStop = true;
    }
    FWake.notify_all();
    for (auto& T : FThreads)
        T.join();
}

void TWorkerPool::Drain()
{
    // Each participant overshoots once: 5 tasks on a pool of 3 leave FNext at 8.
    for (size_t I = FNext.fetch_add(1, std::memory_order_relaxed); I < FCount;
         I = FNext.fetch_add(1, std::memory_order_relaxed))
        (*FTask)(I);
}

void TWorkerPool::Run(size_t Count, const std::function<void(size_t)>& Task)
{
    if (Count == 0)
        return;
    if (FThreads.empty() || Count == 1) {
        for (size_t I = 0; I < Count; ++I)
            Task(I);
        return;
    }
    {
        std::lock_guard Lock(FMutex);
        FTask = &Task;
        FCount = Count;
        FNext.store(0, std::memory_order_relaxed);
        // Counts even threads that will find no index left, so none can still be in Drain when the
        // next batch resets FNext.
        FBusy = static_cast<unsigned>(FThreads.size());
        ++FGeneration;
    }
    FWake.notify_all();
    Drain();
    std::unique_lock Lock(FMutex);
    FDone.wait(Lock, [this] { return FBusy == 0; });
    FTask = nullptr;
}

void TWorkerPool::WorkerLoop()
{
    std::uint64_t Seen = 0;
    for (;;) {
        {
            std::unique_lock Lock(FMutex);
            FWake.wait(Lock, [&] { return FStop || FGeneration != Seen; });
            if (FStop)
                return;
            Seen = FGeneration;
        }
        Drain();
        {
            std::lock_guard Lock(FMutex);
            if (--FBusy == 0)
                FDone.notify_one();
        }
    }
}
