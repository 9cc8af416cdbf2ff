/*
 * Turns a list of files into a stream of puzzle lines and notices, which the caller pulls one at a
 * time with Next. A null FReader means that no file is open: Next then opens the next one, and
 * CloseCurrent brings the stage back to that state at the end of a file or after a read error.
 * When Next returns Wait, the caller is to wait for WaitFd or Deadline and call again. A failed
 * file sets FFailed for good, but the files after it are still read.
 */
#include "InputStage.h"

#include "PuzzleText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file name as shown: a backslash doubled, then the bytes that could steer
// a terminal as \xNN, so that two names never show the same.
std::string ShownFileName(const std::string& Name)
{
    // Doubling the backslash first keeps names apart: a line feed in a name shows as an escape
    // with one backslash, the same characters typed out in a name with two.
    std::string Escaped;
    for (const char C : Name) {
        Escaped += C;
        if (C == '\\')
            Escaped += '\\';
    }
    return SanitizeForTerminal(Escaped);
}

bool SameFile(const struct stat& S, const std::optional<TFileIdentity>& File)
{
    return File && S.st_dev == File->Device && S.st_ino == File->Inode;
}

}

TInputStage::TInputStage(std::vector<std::string> Files, int StdinFd, std::optional<TFileIdentity> Output,
                         std::optional<TFileIdentity> Error, std::chrono::nanoseconds LineTimeLimit)
    : FFiles(std::move(Files)), FStdinFd(StdinFd), FOutput(Output), FError(Error), FLineTimeLimit(LineTimeLimit)
{
    if (FFiles.empty())
        FFiles.push_back("-");
    for (const auto& F : FFiles)
        FNames.push_back(ShownFileName(F));
}

TInputStage::~TInputStage()
{
    CloseCurrent();
}

// Standard input is left open, since its descriptor came from the caller. The reader goes before
// the descriptor that it reads from.
void TInputStage::CloseCurrent()
{
    FReader.reset();
    if (FFd >= 0 && FFd != FStdinFd)
        ::close(FFd);
    FFd = -1;
    FLineStart = {};
}

void TInputStage::Notice(TInputItem& Item, const std::string& Where, const std::string& What)
{
    Item.IsNotice = true;
    Item.TimeLimitReached = false;
    Item.Text = Diagnostic(Where, What);
}

bool TInputStage::OpenNext(TInputItem& Item)
{
    // Advanced before the open, so that a file that fails is not tried again.
    FFile = FNextFile++;
    const bool IsStdin = FFiles[FFile] == "-";
    // Non-blocking: the open of a FIFO returns at once instead of waiting
    // for a writer, which the main thread then waits for with everything
    // else; reading a FIFO before its writer came gives Wait, not its end.
    const int Fd = IsStdin ? FStdinFd : ::open(FFiles[FFile].c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0) {
        Notice(Item, FNames[FFile], std::strerror(errno));
        FFailed = true;
        return true;
    }
    FFd = Fd;
    struct stat S;
    // Only regular files are refused: a terminal may well be input and output at once. FFd is
    // already set, so CloseCurrent closes the refused file.
    if (::fstat(Fd, &S) == 0 && S_ISREG(S.st_mode) && (SameFile(S, FOutput) || SameFile(S, FError))) {
        CloseCurrent();
        Notice(Item, FNames[FFile], SameFile(S, FOutput) ? "input file is output file" : "input file is error file");
        FFailed = true;
        return true;
    }
    FReader = std::make_unique<TLineReader>(Fd, MaxUsefulLineLength);
    FPuzzlesInFile = 0;
    return false;
}

bool TInputStage::LineTimeIsUp(TInputItem& Item)
{
    // The clock runs only while the unfinished line is too long for a puzzle and still text;
    // otherwise it is reset. A zero FLineStart means that it is not running.
    if (FLineTimeLimit == std::chrono::nanoseconds::zero() || FReader->PartLength() <= MaxUsefulLineLength + 1 ||
        !FReader->PartIsText()) {
        FLineStart = {};
        return false;
    }
    const auto Now = std::chrono::steady_clock::now();
    if (FLineStart == std::chrono::steady_clock::time_point{})
        FLineStart = Now;
    // With a limit of 0.5 s and a clock started at 10.0 s, a call at 10.4 s goes on reading and
    // one at 10.5 s gives the line up.
    if (Now - FLineStart < FLineTimeLimit)
        return false;
    FReader->AbandonLine();
    FLineStart = {};
    Item.IsNotice = false;
    Item.TimeLimitReached = true;
    Item.Text.clear();
    Item.File = FFile;
    Item.LineNumber = FReader->LinesRead();
    Item.PuzzleNumber = ++FPuzzleNumber;
    ++FPuzzlesInFile;
    return true;
}

std::chrono::steady_clock::time_point TInputStage::Deadline() const
{
    if (FLineStart == std::chrono::steady_clock::time_point{})
        return std::chrono::steady_clock::time_point::max();
    return FLineStart + FLineTimeLimit;
}

TInputStage::TResult TInputStage::Next(TInputItem& Item)
{
    for (;;) {
        if (!FReader) {
            if (FNextFile == FFiles.size())
                return TResult::End;
            if (OpenNext(Item))
                return TResult::Item;
            continue;
        }
        const auto R = FReader->TryNext(FLine);
        if (R == TLineReader::TResult::Wait || R == TLineReader::TResult::More) {
            if (LineTimeIsUp(Item))
                return TResult::Item;
            return R == TLineReader::TResult::Wait ? TResult::Wait : TResult::More;
        }
        // The reader has got past the long line, if there was one, so its clock must not count
        // against the next.
        FLineStart = {};
        if (R == TLineReader::TResult::Error) {
            const std::uint64_t Read = FReader->LinesRead();
            // The failure lies in the line after the last complete one: after 12 lines it is
            // reported at 13. Before the first line the name stands alone.
            const std::string Where = Read == 0 ? FNames[FFile] : FNames[FFile] + ":" + std::to_string(Read + 1);
            Notice(Item, Where, std::strerror(FReader->ErrorCode()));
            FFailed = true;
            CloseCurrent();
            return TResult::Item;
        }
        if (R == TLineReader::TResult::End) {
            CloseCurrent();
            // A line given up at its time limit counts as a puzzle here. The warning does not set
            // FFailed.
            if (FPuzzlesInFile == 0) {
                Notice(Item, FNames[FFile], "warning: no puzzle in this input");
                return TResult::Item;
            }
            continue;
        }
        // Skipped lines take no puzzle number, but LineNumber still comes from the reader's own
        // count.
        if (FLine.Blank || FLine.Text[0] == '#')
            continue;
        Item.IsNotice = false;
        Item.TimeLimitReached = false;
        Item.Text.assign(FLine.Text);
        Item.File = FFile;
        Item.LineNumber = FLine.Number;
        Item.PuzzleNumber = ++FPuzzleNumber;
        ++FPuzzlesInFile;
        return TResult::Item;
    }
}

int TInputStage::WaitFd() const
{
    return FFd;
}
