#pragma once
// The batch tool on top of the rest: reads the command line, then writes the
// help or the version, or runs the batch.

#include "CliOptions.h"
#include "ExitStatus.h"
#include "Output.h"
#include "PuzzleJob.h"

#include <string>
#include <vector>

// Runs a batch with parsed options; returns the exit status.
int RunBatch(const TCliOptions& Options, TBatchIo& Io, TPuzzleSolver Solver = SolvePuzzle);

// The whole program on its arguments (without the program name).
int RunCommandLine(const std::vector<std::string>& Args, TBatchIo& Io);
