// orvi-sudoku: solves files of one-line Sudoku puzzles in batch.

#include "BatchRunner.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    TFdOutput Out(1);
    TFdOutput Err(2);
    TBatchIo Io{0, Out, Err};
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), Io);
}
