#pragma once
// Why a recorded step looks as it does: what kind of pass made it, which
// cells it settled and by which rule, which candidates it removed and which
// placed digit removed each. The solver keeps one explanation beside each
// recorded step, only while it keeps steps.
//
// Plain data: no solver, no grid. Coordinates are those of the grid model
// (X the column, Y the row, both 1..9); digits 1..9.

#include <cstdint>
#include <string>
#include <vector>

enum class TStepKind : std::uint8_t {
    Prepared,      // the grid as prepared: givens fixed, every other cell open with nine candidates
    Elimination,   // a pass that removed the digits placed in a cell's column, row and block
    NakedSingles,  // the walk that settled the open cells left with one candidate
    HiddenSingles, // the scan that settled the only place of a digit in a unit; may settle nothing
                   // after a walk that did, when it repeats the walk's grid
    Checked,       // the grid passed the final check: every cell is final
};

enum class TUnitKind : std::uint8_t { Column, Row, Block };

// A column, row or block, by its number 1..9.
struct TUnit {
    TUnitKind Kind = TUnitKind::Column;
    std::uint8_t Index = 0;

    friend bool operator==(const TUnit&, const TUnit&) = default;
};

enum class TSettleRule : std::uint8_t {
    LastCandidate, // the cell had one candidate left (naked single)
    OnlyPlace,     // the cell was the only place of the digit in Unit (hidden single)
};

// A cell settled by a singles pass.
struct TPlacement {
    std::uint8_t X = 0, Y = 0, Digit = 0;
    TSettleRule Rule = TSettleRule::LastCandidate;
    TUnit Unit{}; // for OnlyPlace: the unit whose scan met the cell first

    friend bool operator==(const TPlacement&, const TPlacement&) = default;
};

// A candidate removed by an elimination pass: Digit left cell (X, Y)
// because Unit, which holds the cell, has Digit placed in cell (FromX, FromY).
// Where the digit is placed in several of the cell's units, Unit is the one
// an elimination going unit number by unit number meets first: the lowest
// number, and at equal numbers column, then row, then block.
struct TRemoval {
    std::uint8_t X = 0, Y = 0, Digit = 0;
    TUnit Unit{};
    std::uint8_t FromX = 0, FromY = 0;

    friend bool operator==(const TRemoval&, const TRemoval&) = default;
};

// A cell that the combination search filled, with its digit.
struct TFilledCell {
    std::uint8_t X = 0, Y = 0, Digit = 0;

    friend bool operator==(const TFilledCell&, const TFilledCell&) = default;
};

struct TStepExplanation {
    TStepKind Kind = TStepKind::Prepared;
    // NakedSingles and HiddenSingles: the cells settled, in row order.
    std::vector<TPlacement> Placements;
    // Elimination: the candidates removed from cells without a digit, in
    // row order, digits ascending. (A cell that holds a digit keeps it as
    // its one candidate until the pass removes it; that is not listed.)
    std::vector<TRemoval> Removals;
    // Checked: whether the combination search ran, and the cells it filled
    // in row order (none when deduction alone finished the grid).
    bool CombinationRan = false;
    std::vector<TFilledCell> Filled;
};

// Short English names for the batch tool and the logs: "prepared",
// "elimination", "naked-singles", "hidden-singles", "checked"; "column",
// "row", "block".
const char* StepKindName(TStepKind Kind);
const char* UnitKindName(TUnitKind Kind);
