// The names of the kinds of steps and of units.

#include "StepExplanation.h"

// Maps step and unit kinds to string literals, which live as long as the program, so callers never
// free them.
const char* StepKindName(TStepKind Kind)
{
    // With no default label, a compiler can warn when a new enumerator has no case.
    switch (Kind) {
    case TStepKind::Prepared:
        return "prepared";
    case TStepKind::Elimination:
        return "elimination";
    case TStepKind::NakedSingles:
        return "naked-singles";
    case TStepKind::HiddenSingles:
        return "hidden-singles";
    case TStepKind::Checked:
        return "checked";
    }
    return "?";
}

const char* UnitKindName(TUnitKind Kind)
{
    switch (Kind) {
    case TUnitKind::Column:
        return "column";
    case TUnitKind::Row:
        return "row";
    case TUnitKind::Block:
        return "block";
    }
    return "?";
}
