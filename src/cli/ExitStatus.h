#pragma once
// The exit statuses of the batch tool.

enum TExitStatus : int {
    ExitSuccess = 0,     // every puzzle loaded and solved without an error
    ExitPuzzleError = 1, // some puzzle raised, or reached the time limit
    ExitFailure = 2,     // usage error, unreadable file, failed write, out of memory
    // Stopped by a signal: 128 + its number, as a shell shows it.
    ExitSignalBase = 128,
};
