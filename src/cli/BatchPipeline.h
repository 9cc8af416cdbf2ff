#pragma once
// The batch as a pipeline: the main thread reads the input into a ring of
// slots, the solving threads solve the slots in order as they come, and the
// main thread writes each result as soon as it and all before it are known.
// One poll() of the main thread waits for a result, for input, for a block
// held too long, for a line read too long and for a stop signal; a thread of
// the pool watches the solves' time limits.

#include "BatchReport.h"
#include "CliOptions.h"
#include "InputStage.h"
#include "Output.h"
#include "PuzzleJob.h"
#include "SolvePool.h"
#include "StopSignals.h"

#include <chrono>
#include <cstdint>
#include <memory>

class TBatchPipeline {
public:
    // Keeps copies of Options and Solver; Io's outputs must outlive Run.
    TBatchPipeline(const TCliOptions& Options, TBatchIo& Io, TPuzzleSolver Solver);
    // Runs the whole batch; returns the exit status.
    int Run();

private:
    struct TSlot {
        TInputItem Item;
        TPuzzleOutcome Outcome; // its solver freed once Text is made
        TPuzzleText Text;
    };
    TSlot& Slot(std::uint64_t Seq) { return FSlots[FPool.Index(Seq)]; }

    bool StartThreads(); // false when none could start
    void Pump();         // reads, solves and writes until the end or a stop
    TSolvePool::TEnd SolveSlot(std::uint64_t Seq, const std::atomic<bool>& Stop);
    void ReadInput();
    void WriteKnown();
    void WriteSlot(const TSlot& S);
    void Wait();
    bool MustStop() const;
    int Finish();

    const TCliOptions FOptions;
    const TPuzzleSolver FSolver;
    const std::unique_ptr<const TOutputFormat> FFormat;
    // The threads asked for and the slots of the ring, worked out once:
    // with --jobs 0 the cores may change while the batch runs.
    const unsigned FThreads;
    const size_t FRingSize;
    const std::chrono::steady_clock::time_point FStart;
    TWakePipe FWake;
    TStopSignals FSignals;
    TOrderedWriter FWriter;
    TInputStage FInput;
    std::unique_ptr<TSlot[]> FSlots;
    TSolvePool FPool;
    TBatchTotals FTotals;
    // Streaming: the results gathered in one wake at most, and how long a
    // known result waits for the ones after it at most.
    static constexpr std::uint64_t StreamBatch = 256;
    static constexpr int StreamHoldUs = 1000;
    // The oldest result in use when the writer last held results for a
    // batch; max while it never did.
    std::uint64_t FHeldFrom = UINT64_MAX;
    bool FInputEnded = false;
    bool FInputWaiting = false;
    bool FOutOfMemory = false;
    bool FNoThread = false;
};
