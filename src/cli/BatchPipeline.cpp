#include "BatchPipeline.h"

#include "ExitStatus.h"
#include "ProgramName.h"
#include "PuzzleText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>

namespace {

// After a stop signal, how long an output may take nothing before the rest
// is given up.
constexpr int StopWriteIdleMs = 50;

// Slots in the ring: enough to keep every thread busy past a slow puzzle,
// few enough that a huge input, or the step lines of --steps and
// --explain, never pile up in memory.
size_t RingSize(const TCliOptions& Options, unsigned Threads)
{
    if ((Options.Steps || Options.Explain) && Options.Solve.KeepStep)
        return std::clamp<size_t>(16 * static_cast<size_t>(Threads), 16, 256);
    return 4096;
}

std::chrono::nanoseconds Seconds(double Value)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(Value));
}

std::optional<TFileIdentity> RegularFileIdentity(const TOutput& Output)
{
    struct stat S;
    if (Output.Fd() < 0 || ::fstat(Output.Fd(), &S) != 0 || !S_ISREG(S.st_mode))
        return std::nullopt;
    return TFileIdentity{S.st_dev, S.st_ino};
}

}

TBatchPipeline::TBatchPipeline(const TCliOptions& Options, TBatchIo& Io, TPuzzleSolver Solver)
    : FOptions(Options), FSolver(std::move(Solver)), FFormat(MakeOutputFormat(Options)),
      FThreads(ResolveJobs(Options)), FRingSize(RingSize(Options, FThreads)), FStart(std::chrono::steady_clock::now()),
      FWriter(Io.Out, Io.Err, IsStreaming(Io.Out)),
      FInput(Options.Files, Io.StdinFd, RegularFileIdentity(Io.Out), RegularFileIdentity(Io.Err),
             Seconds(Options.MaxTime)),
      FSlots(new TSlot[FRingSize]),
      FPool(FRingSize, [this](std::uint64_t Seq, const std::atomic<bool>& Stop) { return SolveSlot(Seq, Stop); },
            FWake)
{
    // A write that waits for a full output ends on a stop signal.
    FWriter.SetStop(FSignals.Fd());
}

int TBatchPipeline::Run()
{
    if (StartThreads()) {
        try {
            Pump();
        } catch (const std::bad_alloc&) {
            FOutOfMemory = true;
        }
    }
    return Finish();
}

bool TBatchPipeline::StartThreads()
{
    const unsigned Wanted = FThreads;
    const unsigned Started = FPool.Start(Wanted, {Seconds(FOptions.MaxTime), Seconds(FOptions.MaxCpu)});
    if (Started == Wanted)
        return true;
    const std::string Why = std::strerror(FPool.StartError());
    if (Started == 0) {
        FWriter.ToErr(Diagnostic("cannot start a thread", Why));
        FNoThread = true;
        return false;
    }
    FWriter.ToErr(Diagnostic("warning", "only " + std::to_string(Started) + " of " + std::to_string(Wanted) +
                                            " threads could start (" + Why + ")"));
    return true;
}

bool TBatchPipeline::MustStop() const
{
    return FSignals.Received() != 0 || FPool.OutOfMemory() || FOutOfMemory || FWriter.OutError() != 0;
}

void TBatchPipeline::Pump()
{
    while (!MustStop()) {
        ReadInput();
        WriteKnown();
        if (FInputEnded && FPool.Released() == FPool.Filled())
            return;
        // Writing made room: read on before waiting.
        const bool CanRead = !FInputEnded && !FInputWaiting && FPool.HasRoom();
        if (!CanRead && !MustStop())
            Wait();
    }
}

TSolvePool::TEnd TBatchPipeline::SolveSlot(std::uint64_t Seq, const std::atomic<bool>& Stop)
{
    TSlot& S = Slot(Seq);
    try {
        S.Outcome = FSolver(S.Item.Text, FOptions.Solve, &Stop);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& E) {
        // Not the engine's own error, nor a lack of memory: this puzzle
        // fails, the others go on.
        S.Outcome = FailedPuzzle(E.what());
    }
    // Formatted here, on the solving thread, so that the solver and its
    // steps need not wait in the ring for the writer (the solver serves
    // this thread's next puzzle).
    S.Text = FFormat->Format(S.Item.PuzzleNumber, S.Outcome);
    RecycleSolver(std::move(S.Outcome.Solver));
    // Nor need the result's nine lines, now in the text: freed here, their
    // room serves the next puzzle of this thread.
    S.Outcome.Solve.Result = {};
    return S.Outcome.Solve.Stopped ? TSolvePool::TEnd::Stopped : TSolvePool::TEnd::Known;
}

void TBatchPipeline::ReadInput()
{
    FInputWaiting = false;
    if (FInputEnded)
        return;
    for (unsigned Count = 1; FPool.HasRoom(); ++Count) {
        TSlot& S = Slot(FPool.Filled());
        const TInputStage::TResult R = FInput.Next(S.Item);
        if (R == TInputStage::TResult::End) {
            FInputEnded = true;
            break;
        }
        if (R == TInputStage::TResult::Wait) {
            FInputWaiting = true;
            break;
        }
        // A long line: the known results go out before it is read on.
        if (R == TInputStage::TResult::More)
            break;
        if (S.Item.TimeLimitReached) {
            S.Outcome = TPuzzleOutcome{};
            S.Outcome.Solve.Stopped = true;
            S.Outcome.Solve.Message = TimeLimitMessage;
            S.Text = FFormat->Format(S.Item.PuzzleNumber, S.Outcome);
        }
        FPool.Fill(!S.Item.IsNotice && !S.Item.TimeLimitReached);
        // The threads start on the first puzzles while the rest are read.
        if (Count % 256 == 0)
            FPool.Publish();
    }
    FPool.Publish();
}

void TBatchPipeline::WriteKnown()
{
    while (FPool.Released() < FPool.Filled() && FWriter.OutError() == 0 && !FWriter.Stopped() &&
           !FWriter.GaveUp()) {
        const std::uint64_t Seq = FPool.Released();
        const TSolvePool::TEnd End = FPool.End(Seq);
        if (End != TSolvePool::TEnd::Known) {
            FOutOfMemory = FOutOfMemory || End == TSolvePool::TEnd::OutOfMemory;
            break;
        }
        WriteSlot(Slot(Seq));
        FPool.Release();
    }
    FWriter.EndOfPass();
}

void TBatchPipeline::WriteSlot(const TSlot& S)
{
    if (S.Item.IsNotice) {
        FWriter.ToErr(S.Item.Text);
        return;
    }
    const TPuzzleOutcome& O = S.Outcome;
    FTotals.Add(O);
    FWriter.ToOut(S.Text.Line);
    // The report line has the puzzle's number; this names its file and
    // line, in every mode.
    if (O.Error())
        FWriter.ToErr(Diagnostic(FInput.Name(S.Item.File) + ":" + std::to_string(S.Item.LineNumber), O.Solve.Message));
    FWriter.ToOut(S.Text.Details);
}

void TBatchPipeline::Wait()
{
    using TClock = std::chrono::steady_clock;
    TClock::time_point Until = std::min(FWriter.HoldDeadline(), FInput.Deadline());
    if (FPool.Released() < FPool.Filled()) {
        const std::uint64_t Oldest = FPool.Released();
        if (FWriter.Streaming()) {
            // Streaming, wake for a batch of results or after StreamHoldUs,
            // whichever comes first, rather than once a result: a result
            // then waits at most that long for those after it. The oldest
            // alone is waited for when it is the only one in the ring, and
            // when it was still unknown after a whole hold (a slow puzzle:
            // its result goes out as soon as it is known).
            const std::uint64_t Batch = std::min<std::uint64_t>(Oldest + StreamBatch - 1, FPool.Filled() - 1);
            if (Batch > Oldest && Oldest != FHeldFrom && FPool.WakeWhenEnded(Batch)) {
                FHeldFrom = Oldest;
                Until = std::min(Until, TClock::now() + std::chrono::microseconds(StreamHoldUs));
            } else if (!FPool.WakeWhenEnded(Oldest)) {
                return;
            }
        } else {
            // In blocks, once a quarter of the ring is done, so that the
            // threads never wait for the writer, or for the oldest when that
            // quarter is done already; the results known behind a slow
            // puzzle are still collected, to be sent when held too long.
            const std::uint64_t Quarter = std::min<std::uint64_t>(Oldest + FPool.Capacity() / 4, FPool.Filled() - 1);
            if (!FPool.WakeWhenEnded(Quarter) && !FPool.WakeWhenEnded(Oldest))
                return;
            Until = std::min(Until, TClock::now() + std::chrono::milliseconds(TOrderedWriter::MaxHoldMs));
        }
    }
    int Timeout = -1;
    if (Until != TClock::time_point::max()) {
        const auto Left = std::chrono::ceil<std::chrono::milliseconds>(Until - TClock::now()).count();
        Timeout = static_cast<int>(std::clamp<std::int64_t>(Left, 0, INT_MAX));
    }
    pollfd Fds[3] = {{FWake.ReadFd(), POLLIN, 0}, {FSignals.Fd(), POLLIN, 0}, {FInput.WaitFd(), POLLIN, 0}};
    const nfds_t Count = FInputWaiting && FPool.HasRoom() ? 3 : 2;
    ::poll(Fds, Count, Timeout);
    FWake.Drain();
}

int TBatchPipeline::Finish()
{
    const bool Signalled = FSignals.Received() != 0;
    if (Signalled) {
        // Every known line that the output takes goes out; one that takes
        // nothing for a while is given up, and a second signal ends the
        // writes at once.
        FSignals.Drain();
        FWriter.BeginFinal(StopWriteIdleMs);
    }
    FPool.Finish();
    try {
        WriteKnown();
    } catch (const std::bad_alloc&) {
        FOutOfMemory = true;
    }
    FWriter.Flush();
    if (FWriter.GaveUp())
        return ExitSignalBase + FSignals.Received();
    if (FWriter.OutStuck())
        FWriter.ToErr(Diagnostic("output not read", std::to_string(FWriter.LinesNotWritten()) + " lines not written"));
    FOutOfMemory = FOutOfMemory || FPool.OutOfMemory();
    if (FOutOfMemory)
        FWriter.ToErr(std::string(ProgramName) + ": out of memory\n");
    if (FWriter.OutError() != 0)
        FWriter.ToErr(Diagnostic("write error", std::strerror(FWriter.OutError())));
    if (FOptions.Stats) {
        const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - FStart;
        FWriter.ToErr(StatsText(FTotals, Elapsed.count()));
    }
    FWriter.Flush();

    if (FSignals.Received() != 0)
        return ExitSignalBase + FSignals.Received();
    int Status = FTotals.Errors > 0 ? ExitPuzzleError : ExitSuccess;
    if (FInput.Failed() || FWriter.OutError() != 0 || FWriter.ErrFailed() || FOutOfMemory || FNoThread)
        Status = ExitFailure;
    return Status;
}
