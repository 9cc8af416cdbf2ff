#pragma once
// The input of a batch: the puzzle lines of every file in turn, and the
// notices about the files (cannot be opened or read, is the output, holds no
// puzzle) in their place, puzzles numbered across the files.

#include "LineReader.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct TInputItem {
    bool IsNotice = false;
    std::string Text; // the puzzle line; for a notice, its whole diagnostic line
    size_t File = 0;
    std::uint64_t LineNumber = 0;
    std::uint64_t PuzzleNumber = 0;
    // A puzzle whose line was still being read at the time limit: its
    // result is that error, known already.
    bool TimeLimitReached = false;
};

// A file by its device and inode.
struct TFileIdentity {
    dev_t Device;
    ino_t Inode;
};

class TInputStage {
public:
    // Files as given ("-" is StdinFd); an input that is the regular file
    // Output or Error is refused, since it would read back what the tool
    // writes. With a LineTimeLimit, a line longer than any puzzle that is
    // still being read that long after its first bytes is given up: it is
    // a puzzle that reached its time limit.
    TInputStage(std::vector<std::string> Files, int StdinFd, std::optional<TFileIdentity> Output,
                std::optional<TFileIdentity> Error = std::nullopt,
                std::chrono::nanoseconds LineTimeLimit = std::chrono::nanoseconds::zero());
    ~TInputStage();
    TInputStage(const TInputStage&) = delete;
    TInputStage& operator=(const TInputStage&) = delete;

    enum class TResult { Item, Wait, More, End };
    // The next item, into Item (whose strings keep their room). Never waits:
    // Wait means that WaitFd() must become readable first (or Deadline()
    // pass), More that reading goes on after the caller's other work.
    TResult Next(TInputItem& Item);
    int WaitFd() const;
    // When the line being read reaches its time limit, or the maximum.
    std::chrono::steady_clock::time_point Deadline() const;
    // A file could not be read, or was refused.
    bool Failed() const { return FFailed; }
    // The name of file File, safe to show.
    const std::string& Name(size_t File) const { return FNames[File]; }

private:
    bool OpenNext(TInputItem& Item); // true when Item holds a notice
    void CloseCurrent();
    void Notice(TInputItem& Item, const std::string& Where, const std::string& What);
    bool LineTimeIsUp(TInputItem& Item); // true when Item holds the puzzle given up

    std::vector<std::string> FFiles;
    std::vector<std::string> FNames;
    int FStdinFd;
    std::optional<TFileIdentity> FOutput;
    std::optional<TFileIdentity> FError;
    std::chrono::nanoseconds FLineTimeLimit;
    std::chrono::steady_clock::time_point FLineStart{}; // of a long line being read, or zero
    size_t FNextFile = 0;
    size_t FFile = 0;
    int FFd = -1;
    std::unique_ptr<TLineReader> FReader;
    TInputLine FLine;
    std::uint64_t FPuzzlesInFile = 0;
    std::uint64_t FPuzzleNumber = 0;
    bool FFailed = false;
};
