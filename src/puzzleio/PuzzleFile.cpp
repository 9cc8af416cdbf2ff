/*
 * Reads a file line by line until its first puzzle is found. The path is opened and checked to be
 * a regular file before a TLineReader gets the descriptor. Each line is trimmed, then tried as a
 * whole 81-character puzzle and, failing that, as one row of nine. Rows gather in Run until nine
 * have followed each other, and either form ends as nine strings with "0" for an empty cell.
 */
#include "PuzzleFile.h"

#include "LineReader.h"
#include "PuzzleLine.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Of a line, no more is kept than a puzzle line with some blanks around.
constexpr size_t KeptBytes = 256;

// Closes the descriptor on every way out.
class TFd {
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    // A copy would close the same descriptor a second time.
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

std::string AsDigits(std::string_view Row)
{
    std::string Digits(Row);
    std::replace(Digits.begin(), Digits.end(), '.', '0');
    return Digits;
}

}

TPuzzleFile ReadFirstPuzzle(const std::string& Path, std::uint64_t SearchBytes)
{
    TPuzzleFile Result;
    // Not blocking, so that opening a pipe waits for no writer.
    const TFd Fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (Fd.Get() < 0) {
        Result.Status = TPuzzleFile::TStatus::CannotOpen;
        Result.ErrorCode = errno;
        return Result;
    }
    struct stat S;
    if (::fstat(Fd.Get(), &S) != 0 || !S_ISREG(S.st_mode)) {
        Result.Status = TPuzzleFile::TStatus::NotAFile;
        return Result;
    }

    TLineReader Reader(Fd.Get(), KeptBytes);
    TInputLine Line;
    std::vector<std::string> Run; // rows of nine read in a row
    std::uint64_t Read = 0;
    while (Read < SearchBytes) {
        const TLineReader::TResult R = Reader.Next(Line);
        if (R == TLineReader::TResult::End)
            break;
        if (R != TLineReader::TResult::Line) {
            Result.Status = TPuzzleFile::TStatus::CannotRead;
            Result.ErrorCode = Reader.ErrorCode();
            return Result;
        }
        // The added one stands for the line break, so that a file of empty lines reaches the limit
        // too. The limit is tested between lines: a line begun below it is read to its end.
        Read += Line.Length + 1;
        // Length counts the whole line while Text stops at KeptBytes: a line of 300 bytes compares
        // 300 with 256 and is refused, even if its kept part trims to a puzzle.
        const bool Whole = Line.Length == Line.Text.size();
        const std::string_view Text = WithoutBlanksAround(Line.Text);
        if (Whole && IsPuzzleRow(Text, 81)) {
            Result.Rows = CutPuzzleLine(Text).Lines();
            Result.Status = TPuzzleFile::TStatus::Found;
            return Result;
        }
        if (Whole && IsPuzzleRow(Text, 9)) {
            Run.push_back(AsDigits(Text));
            if (Run.size() == 9) {
                Result.Rows = std::move(Run);
                Result.Status = TPuzzleFile::TStatus::Found;
                return Result;
            }
        } else {
            // Any other line, even a blank one, starts the count again: eight rows, a blank line
            // and a ninth row make no puzzle.
            Run.clear();
        }
    }
    return Result;
}
