#pragma once
// The solving threads of a batch, over a ring of slots numbered in input
// order. One thread, the owner, fills and publishes slots and collects them
// in the same order; the threads take the published slots in order and run
// the task on each. A slot is used again only once the owner has released
// it, so memory stays bounded whatever the input's size.

#include "StopSignals.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <time.h>
#include <thread>
#include <vector>

class TSolvePool {
public:
    enum class TEnd : std::uint8_t {
        Pending,     // published, not finished
        Known,       // its result is known (a time limit reached included)
        Stopped,     // ended early by StopAll: nothing is known
        OutOfMemory, // the task ran out of memory
    };
    // Does the work of slot Seq. Stop is set when it must end early; it
    // returns Known, or Stopped when the stop ended it. It may throw
    // std::bad_alloc and nothing else.
    using TTask = std::function<TEnd(std::uint64_t Seq, const std::atomic<bool>& Stop)>;

    // Limits on each task, counted from when a thread takes it: wall-clock
    // time, and the CPU time of the thread that runs it; 0 for none. A task
    // that reaches one has its stop flag set, and its end counts as known.
    struct TLimits {
        std::chrono::nanoseconds Wall{0};
        std::chrono::nanoseconds Cpu{0};
    };

    TSolvePool(size_t Capacity, TTask Task, const TWakePipe& Wake);
    ~TSolvePool(); // Finish
    TSolvePool(const TSolvePool&) = delete;
    TSolvePool& operator=(const TSolvePool&) = delete;

    // Starts up to Threads threads, the stop signals blocked in them, and
    // with Limits one more that watches the tasks' times; returns how many
    // solving threads started, and StartError() the errno of the first that
    // could not.
    unsigned Start(unsigned Threads, TLimits Limits);
    unsigned Start(unsigned Threads) { return Start(Threads, TLimits{}); }
    int StartError() const { return FStartError; }
    size_t Capacity() const { return FCapacity; }
    size_t Index(std::uint64_t Seq) const { return static_cast<size_t>(Seq % FCapacity); }

    // The owner's side. Slots Released()..Filled()-1 are in use.
    std::uint64_t Filled() const { return FFilled; }
    std::uint64_t Released() const { return FReleased; }
    bool HasRoom() const { return FFilled - FReleased < FCapacity; }
    // Takes the next slot, Filled(), for work (NeedsTask), or as already
    // known (a notice). Threads see it once published.
    void Fill(bool NeedsTask);
    void Publish();
    TEnd End(std::uint64_t Seq) const { return Control(Seq).End.load(std::memory_order_acquire); }
    // Frees the oldest slot in use.
    void Release() { ++FReleased; }

    // Asks for a wake (a byte on the pipe) when slot Seq ends; false, and
    // no wake, when it has already ended or a task ran out of memory.
    bool WakeWhenEnded(std::uint64_t Seq);
    bool OutOfMemory() const { return FOutOfMemory.load(); }

    // Stops every running task and takes no more.
    void StopAll();
    // StopAll, then waits for the threads to end.
    void Finish();

private:
    // A cache line each: a thread that reads its stop flag at every few
    // hundred nodes never shares a line with a slot another thread writes.
    struct alignas(64) TControl {
        std::atomic<TEnd> End{TEnd::Known};
        std::atomic<bool> Stop{false};
        std::atomic<bool> TimeUp{false};
        std::atomic<std::int64_t> StartNs{0};    // steady clock; 0: not started
        std::atomic<std::int64_t> CpuStartNs{0}; // the running thread's CPU clock
    };
    TControl& Control(std::uint64_t Seq) const { return FControl[Index(Seq)]; }
    void WorkerLoop(size_t Worker);
    bool TakeNext(size_t Worker, std::uint64_t& Seq);
    void WatchLimits();
    // Stops the tasks past a limit; returns when the next one may be.
    std::int64_t StopOverdue(std::int64_t Now);

    const size_t FCapacity;
    const TTask FTask;
    const TWakePipe& FWake;
    std::unique_ptr<TControl[]> FControl;
    std::unique_ptr<std::atomic<std::uint64_t>[]> FBusy; // per thread: Seq + 1 of its task, or 0
    std::vector<std::thread> FThreads;
    std::unique_ptr<clockid_t[]> FCpuClocks; // per thread: its CPU clock
    int FStartError = 0;

    TLimits FLimits;
    bool FWatching = false; // set before the threads start
    std::thread FWatcher;
    std::mutex FWatchMutex;
    std::condition_variable FWatchWake;
    bool FWatchChanged = false; // under FWatchMutex: a task started
    bool FWatchEnd = false;     // under FWatchMutex

    std::uint64_t FFilled = 0;   // the owner's
    std::uint64_t FReleased = 0; // the owner's

    std::mutex FMutex;
    std::condition_variable FWork;
    std::uint64_t FPublished = 0; // under FMutex
    std::uint64_t FNext = 0;      // under FMutex: the next slot to take
    bool FStopping = false;       // under FMutex

    std::atomic<std::uint64_t> FWaitSeq{0};
    std::atomic<bool> FWantWake{false};
    std::atomic<bool> FOutOfMemory{false};
};
