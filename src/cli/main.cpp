// orvi-sudoku: solves files of one-line Sudoku puzzles in batch.

#include "BatchRunner.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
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
    // Stopped by SIGINT or SIGTERM: end by the same signal, so that the
    // parent (a shell, a script) sees what stopped the tool.
    if (Status > ExitSignalBase) {
        std::signal(Status - ExitSignalBase, SIG_DFL);
        std::raise(Status - ExitSignalBase);
    }
    return Status;
}
