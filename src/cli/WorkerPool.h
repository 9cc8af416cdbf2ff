#pragma once
// A fixed set of threads that run one batch of indexed tasks at a time.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TWorkerPool {
public:
    // Threads counts the caller of Run, which works too: a pool of one
    // starts no thread at all.
    explicit TWorkerPool(unsigned Threads);
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    // Calls Task(I) once for every I in 0..Count-1, spread over the threads,
    // and returns when all calls have returned. Task must not throw.
    void Run(size_t Count, const std::function<void(size_t)>& Task);

private:
    void WorkerLoop();
    void Drain();

    std::vector<std::thread> FThreads;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FDone;
    std::uint64_t FGeneration = 0;
    bool FStop = false;
    unsigned FBusy = 0;
    const std::function<void(size_t)>* FTask = nullptr;
    size_t FCount = 0;
    std::atomic<size_t> FNext{0};
};
