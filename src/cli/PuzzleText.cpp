/*
 * Builds the output and diagnostic lines of the batch tool and makes input bytes printable. The
 * Append functions add to the end of a string that the caller owns, so one buffer can gather many
 * lines. SanitizeForTerminal walks its input by asking Utf8SequenceLength for the next character,
 * and hands each byte it refuses to AppendEscaped.
 */
#include "PuzzleText.h"

#include "ProgramName.h"

#include <algorithm>

std::string ResultLine(const std::vector<std::string>& ResultText)
{
    std::string Line;
    Line.reserve(81);
    AppendResultLine(Line, ResultText);
    return Line;
}

void AppendResultLine(std::string& Out, const std::vector<std::string>& ResultText)
{
    const size_t From = Out.size();
    for (const std::string& Row : ResultText)
        Out += Row;
    // Starts at From, so that spaces in text already in Out stay as they are.
    std::replace(Out.begin() + static_cast<std::ptrdiff_t>(From), Out.end(), ' ', '.');
}

void AppendCandidateDigits(std::string& Out, const TSudokuCell& Cell)
{
    // What GridCandidates lists: none for a Fixed cell, else ascending.
    if (Cell.Fixed)
        return;
    for (int D = 1; D <= 9; ++D)
        if (Cell.Candidates[D])
            Out += static_cast<char>('0' + D);
}

void AppendStepLine(std::string& Out, const TSudokuSolver& Solver, int Step)
{
    const TSudokuGrid& Grid = Solver.GetStepGrid(Step);
    Out += "step\t";
    Out += std::to_string(Step);
    Out += '\t';
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X) {
            if (X != 1 || Y != 1)
                Out += ' ';
            // A Fixed cell of Value 5 gives "5/", and an open cell of Value 0 with candidates 1
            // and 4 gives "0/14".
            Out += static_cast<char>('0' + Grid[X][Y].Value);
            Out += '/';
            AppendCandidateDigits(Out, Grid[X][Y]);
        }
    Out += '\n';
}

std::string Diagnostic(std::string_view Where, std::string_view What)
{
    std::string Line = ProgramName;
    Line += ": ";
    Line += Where;
    Line += ": ";
    Line += What;
    Line += '\n';
    return Line;
}

namespace {

// Length of the valid UTF-8 sequence at the start of S, or 0. Overlong
// forms, surrogates and code points past U+10FFFF are not valid.
size_t Utf8SequenceLength(std::string_view S)
{
    // S must not be empty here, which the loop in SanitizeForTerminal ensures.
    const auto B0 = static_cast<unsigned char>(S[0]);
    size_t Length;
    unsigned Min, CodePoint;
    if (B0 < 0x80)
        return 1;
    if ((B0 & 0xE0) == 0xC0) {
        Length = 2, Min = 0x80, CodePoint = B0 & 0x1F;
    } else if ((B0 & 0xF0) == 0xE0) {
        Length = 3, Min = 0x800, CodePoint = B0 & 0x0F;
    } else if ((B0 & 0xF8) == 0xF0) {
        Length = 4, Min = 0x10000, CodePoint = B0 & 0x07;
    } else {
        return 0;
    }
    if (S.size() < Length)
        return 0;
    for (size_t I = 1; I < Length; ++I) {
        const auto B = static_cast<unsigned char>(S[I]);
        if ((B & 0xC0) != 0x80)
            return 0;
        // For the bytes C3 A9, 3 shifted by six bits and joined with 0x29 gives 0xE9, which is
        // valid; the overlong C0 AF gives 0x2F, below Min, and is refused.
        CodePoint = (CodePoint << 6) | (B & 0x3F);
    }
    if (CodePoint < Min || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
        return 0;
    // C1 control characters (U+0080..U+009F) steer terminals as C0 ones do.
    if (CodePoint <= 0x9F)
        return 0;
    return Length;
}

void AppendEscaped(std::string& Out, unsigned char B)
{
    static const char Hex[] = "0123456789ABCDEF";
    Out += "\\x";
    Out += Hex[B >> 4];
    Out += Hex[B & 0x0F];
}

}

std::string SanitizeForTerminal(std::string_view Bytes)
{
    std::string Out;
    Out.reserve(Bytes.size());
    while (!Bytes.empty()) {
        const auto B = static_cast<unsigned char>(Bytes[0]);
        size_t Length = Utf8SequenceLength(Bytes);
        // Utf8SequenceLength accepts each byte below 0x80, so the C0 controls and DEL are caught
        // here. Line breaks and tabs are among them, so the text stays on one line.
        if (Length == 1 && (B < 0x20 || B == 0x7F))
            Length = 0;
        if (Length == 0) {
            AppendEscaped(Out, B);
            // Only one byte is dropped, so that the scan tries again at the very next one: C2 85
            // becomes \xC2\x85.
            Bytes.remove_prefix(1);
        } else {
            Out.append(Bytes.substr(0, Length));
            Bytes.remove_prefix(Length);
        }
    }
    return Out;
}
