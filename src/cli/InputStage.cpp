#include "InputStage.h"

#include "PuzzleText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TInputStage::TInputStage(std::vector<std::string> Files, int StdinFd, std::optional<TFileIdentity> Output)
    : FFiles(std::move(Files)), FStdinFd(StdinFd), FOutput(Output)
{
    if (FFiles.empty())
        FFiles.push_back("-");
    for (const auto& F : FFiles)
        FNames.push_back(SanitizeForTerminal(F));
}

TInputStage::~TInputStage()
{
    CloseCurrent();
}

void TInputStage::CloseCurrent()
{
    FReader.reset();
    if (FFd >= 0 && FFd != FStdinFd)
        ::close(FFd);
    FFd = -1;
}

void TInputStage::Notice(TInputItem& Item, const std::string& Where, const std::string& What)
{
    Item.IsNotice = true;
    Item.Text = Diagnostic(Where, What);
}

bool TInputStage::OpenNext(TInputItem& Item)
{
    FFile = FNextFile++;
    const bool IsStdin = FFiles[FFile] == "-";
    const int Fd = IsStdin ? FStdinFd : ::open(FFiles[FFile].c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) {
        Notice(Item, FNames[FFile], std::strerror(errno));
        FFailed = true;
        return true;
    }
    FFd = Fd;
    struct stat S;
    if (FOutput && ::fstat(Fd, &S) == 0 && S_ISREG(S.st_mode) && S.st_dev == FOutput->Device &&
        S.st_ino == FOutput->Inode) {
        CloseCurrent();
        Notice(Item, FNames[FFile], "input file is output file");
        FFailed = true;
        return true;
    }
    FReader = std::make_unique<TLineReader>(Fd, MaxUsefulLineLength);
    FPuzzlesInFile = 0;
    return false;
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
        if (R == TLineReader::TResult::Wait)
            return TResult::Wait;
        if (R == TLineReader::TResult::Error) {
            const std::uint64_t Read = FReader->LinesRead();
            const std::string Where = Read == 0 ? FNames[FFile] : FNames[FFile] + ":" + std::to_string(Read + 1);
            Notice(Item, Where, std::strerror(FReader->ErrorCode()));
            FFailed = true;
            CloseCurrent();
            return TResult::Item;
        }
        if (R == TLineReader::TResult::End) {
            CloseCurrent();
            if (FPuzzlesInFile == 0) {
                Notice(Item, FNames[FFile], "warning: no puzzle in this input");
                return TResult::Item;
            }
            continue;
        }
        if (FLine.Blank || FLine.Text[0] == '#')
            continue;
        Item.IsNotice = false;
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
