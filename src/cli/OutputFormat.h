#pragma once
// The form of what a batch writes about each puzzle: the interface that
// every output format implements (BatchReport.h chooses one).

#include "PuzzleJob.h"

#include <cstdint>
#include <string>

// What one puzzle writes to standard output, in two parts. Its diagnostic,
// when it has one, goes to standard error between them, so that where both
// streams share a terminal an error shows under its puzzle's line and
// before that puzzle's details.
struct TPuzzleText {
    std::string Line;    // the puzzle's result or report line
    std::string Details; // what follows its diagnostic: the step lines
};

// Every line that a puzzle gives on standard output, in one form. One
// object serves the whole batch, called from every solving thread at once:
// Format keeps nothing between calls. A new output form is one more class
// of this kind, chosen in MakeOutputFormat.
class TOutputFormat {
public:
    virtual ~TOutputFormat() = default;
    // The text of puzzle Number (from 1, across all files), its lines
    // ended by a line break; Outcome.Solver, when set, holds its steps.
    virtual TPuzzleText Format(std::uint64_t Number, const TPuzzleOutcome& Outcome) const = 0;
};
