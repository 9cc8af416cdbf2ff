/*
 * Trims, tests and cuts puzzle text. CutPuzzleLine neither trims nor checks characters, so a
 * leading blank would shift each piece by one.
 */
#include "PuzzleLine.h"

#include <algorithm>
#include <string>
#include <vector>

TStringList CutPuzzleLine(std::string_view Line)
{
    Line = Line.substr(0, std::min(Line.size(), MaxUsefulLineLength));
    std::vector<std::string> Pieces;
    // Rounded up, since a shorter last piece counts too: 81 characters make 9 pieces, 82 make 10.
    Pieces.reserve((Line.size() + 8) / 9);
    for (size_t From = 0; From < Line.size(); From += 9) {
        std::string& Piece = Pieces.emplace_back(Line.substr(From, 9));
        std::replace(Piece.begin(), Piece.end(), '.', '0');
    }
    return TStringList(std::move(Pieces));
}

std::string_view WithoutBlanksAround(std::string_view Line)
{
    const size_t First = Line.find_first_not_of(" \t");
    if (First == std::string_view::npos)
        return {};
    // Some character is not a blank here, so the search from the end succeeds as well.
    return Line.substr(First, Line.find_last_not_of(" \t") - First + 1);
}

bool IsPuzzleRow(std::string_view Line, size_t Length)
{
    return Line.size() == Length &&
           std::all_of(Line.begin(), Line.end(), [](char C) { return C == '.' || (C >= '0' && C <= '9'); });
}

bool IsPuzzleLine(std::string_view Line)
{
    return IsPuzzleRow(WithoutBlanksAround(Line), 81);
}
