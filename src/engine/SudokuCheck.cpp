// The final check: the grid alone decides whether a puzzle is solved.

#include "SudokuSolverClasses.h"

bool TSudokuSolver::CheckSolution() const
{
    return CheckGrid(FGrid);
}

namespace {

// The pairwise comparison of every column, row and block: the rule itself,
// for a grid that holds a value past 9 (no solve writes one).
bool CheckEveryPair(const TSudokuGrid& Grid)
{
    // Cells, rows and columns: each pair of a row or a column compared once.
    for (int Y = 1; Y <= 9; ++Y) {
        for (int X = 1; X <= 9; ++X) {
            const std::uint8_t V = Grid[X][Y].Value;
            if (V == 0)
                return false;
            for (int X2 = X + 1; X2 <= 9; ++X2)
                if (Grid[X2][Y].Value == V)
                    return false;
            for (int Y2 = Y + 1; Y2 <= 9; ++Y2)
                if (Grid[X][Y2].Value == V)
                    return false;
        }
    }
    // Blocks: only the pairs that share neither a row nor a column are left.
    for (int BX = 1; BX <= 3; ++BX) {
        for (int BY = 1; BY <= 3; ++BY) {
            for (int X = 3 * BX - 2; X <= 3 * BX; ++X) {
                for (int Y = 3 * BY - 2; Y <= 3 * BY; ++Y) {
                    const std::uint8_t V = Grid[X][Y].Value;
                    for (int X2 = 3 * BX - 2; X2 <= 3 * BX; ++X2) {
                        if (X2 == X)
                            continue;
                        for (int Y2 = 3 * BY - 2; Y2 <= 3 * BY; ++Y2)
                            if (Y2 != Y && Grid[X2][Y2].Value == V)
                                return false;
                    }
                }
            }
        }
    }
    return true;
}

}

bool TSudokuSolver::CheckGrid(const TSudokuGrid& Grid)
{
    // One pass: a cell's digit must be new to its column, its row and its
    // block, whose digits so far are kept as bits.
    std::array<unsigned, 9> Columns{}, Rows{}, Blocks{};
    for (int X = 1; X <= 9; ++X) {
        for (int Y = 1; Y <= 9; ++Y) {
            const std::uint8_t V = Grid[X][Y].Value;
            if (V == 0)
                return false;
            if (V > 9)
                return CheckEveryPair(Grid);
            const unsigned Bit = 1u << V;
            unsigned& Column = Columns[static_cast<size_t>(X - 1)];
            unsigned& Row = Rows[static_cast<size_t>(Y - 1)];
            unsigned& Block = Blocks[static_cast<size_t>(BlockOf[Y][X] - 1)];
            if (((Column | Row | Block) & Bit) != 0)
                return false;
            Column |= Bit;
            Row |= Bit;
            Block |= Bit;
        }
    }
    return true;
}
