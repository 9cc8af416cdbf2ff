// orvi-sudoku: solves files of one-line Sudoku puzzles in batch.

#include "BatchRunner.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, before
// anything else takes it: else the first pipe or file made would become
// the tool's input or output. It is opened the wrong way round (standard
// input for writing, the outputs for reading), so that using one fails as
// a closed descriptor does: a closed standard output is a write error.
bool OpenStandardDescriptors()
{
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (::fcntl(Fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int Null = ::open("/dev/null", Fd == 0 ? O_WRONLY : O_RDONLY);
        if (Null != Fd) {
            if (Null >= 0)
                ::close(Null);
            return false;
        }
    }
    return true;
}

}

int main(int argc, char** argv)
{
    if (!OpenStandardDescriptors())
        return ExitFailure;
    // Past the file size limit a write fails with EFBIG, which is said and
    // exits with 2, instead of the signal killing the tool unheard.
    std::signal(SIGXFSZ, SIG_IGN);
    TFdOutput Out(1);
    TFdOutput Err(2);
    TBatchIo Io{0, Out, Err};
    int Status;
    try {
        Status = RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), Io);
    } catch (...) {
        // The arguments could not be copied: memory ran out.
        Err.Write("orvi-sudoku: out of memory\n");
        return ExitFailure;
    }
    // Stopped by a signal: end by the same signal, so that the parent (a
    // shell, a script) sees what stopped the tool.
    if (Status > ExitSignalBase) {
        std::signal(Status - ExitSignalBase, SIG_DFL);
        std::raise(Status - ExitSignalBase);
    }
    return Status;
}
