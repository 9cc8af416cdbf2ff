// The first puzzle of a file, as the window opens it: the forms a puzzle
// file takes, files that hold none, and files that cannot be read.

#include "PuzzleFile.h"
#include "PuzzleLine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Rows as the reader hands them back: an open cell is 0 even when the file writes it as a dot.
const std::vector<std::string> Facile{"030001002", "008200060", "000096300", "780619030", "209405706",
                                      "040728051", "001380000", "060002400", "300900070"};
const std::vector<std::string> Moyen{"070103060", "050000070", "300050001", "500304008", "407000102",
                                     "900702004", "200070003", "030000040", "060509020"};

// Puts Between before each row but the first, so the text ends without a break. The first row is
// recognised by Text still being empty, so it must not be an empty string itself.
std::string Joined(const std::vector<std::string>& Rows, const std::string& Between = "")
{
    std::string Text;
    for (const std::string& Row : Rows)
        Text += (Text.empty() ? "" : Between) + Row;
    return Text;
}

std::string Dotted(std::string Line)
{
    for (char& C : Line)
        if (C == '0')
            C = '.';
    return Line;
}

// A folder of its own for each test, removed afterwards.
class PuzzleFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes a unique ending over the six X's in place, so it needs a string it can
        // change, and the folder's name is read back from it afterwards.
        std::string Template = (std::filesystem::temp_directory_path() / "orvi-puzzle-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(Template.data()), nullptr);
        Folder = Template;
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }
    std::string Write(const std::string& Name, const std::string& Bytes)
    {
        const std::string Path = Folder + "/" + Name;
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before the path is used. Writing a std::string keeps zero bytes too, which the binary
        // case needs.
        std::ofstream(Path, std::ios::binary) << Bytes;
        return Path;
    }
    std::string Folder;
};

struct TFileCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Rows; // none: the file holds no puzzle
};

std::ostream& operator<<(std::ostream& Out, const TFileCase& Case)
{
    return Out << Case.Name;
}

class FileForms : public PuzzleFiles, public ::testing::WithParamInterface<TFileCase> {};

TEST_P(FileForms, FirstPuzzleOrNone)
{
    const TPuzzleFile File = ReadFirstPuzzle(Write("puzzle.txt", GetParam().Bytes));
    if (GetParam().Rows.empty()) {
        EXPECT_EQ(File.Status, TPuzzleFile::TStatus::NoPuzzle);
        EXPECT_TRUE(File.Rows.empty());
    } else {
        EXPECT_EQ(File.Status, TPuzzleFile::TStatus::Found);
        EXPECT_EQ(File.Rows, GetParam().Rows);
    }
}

std::string Binary()
{
    std::string Bytes;
    // 37 is odd, so the low 8 bits run through all 256 byte values before they repeat, 16 times
    // over in 4096 bytes: 11, 48, 85 and so on. Digits, line breaks and zero bytes all occur.
    for (int I = 0; I < 4096; ++I)
        Bytes += static_cast<char>((I * 37 + 11) & 0xFF);
    return Bytes;
}

// The earlier puzzle in a file wins, whichever form it has. Sizes are exact: 80 or 82 characters,
// eight rows or rows of ten make no puzzle, and a blank line among the nine rows breaks them up.
// Blanks around a line, CR LF and a byte order mark do no harm.
INSTANTIATE_TEST_SUITE_P(
    Forms, FileForms,
    ::testing::Values(
        TFileCase{"nine lines", Joined(Facile, "\n") + "\n", Facile},
        TFileCase{"nine lines, no last break", Joined(Facile, "\n"), Facile},
        TFileCase{"nine lines, CR LF and a byte order mark", "\xEF\xBB\xBF" + Joined(Facile, "\r\n") + "\r\n", Facile},
        TFileCase{"nine lines with dots", Dotted(Joined(Facile, "\n")), Facile},
        TFileCase{"nine lines after a title and a blank line", "Grid 01\n\n" + Joined(Facile, "\n"), Facile},
        TFileCase{"nine lines, blanks around each", "  " + Joined(Facile, " \n\t") + "  ", Facile},
        TFileCase{"one line of 81", Joined(Facile) + "\n", Facile},
        TFileCase{"one line of 81 with dots", Dotted(Joined(Facile)), Facile},
        TFileCase{"one line of 81, blanks around", " \t" + Joined(Facile) + "  \r\n", Facile},
        TFileCase{"81-character lines: the first", Joined(Facile) + "\n" + Joined(Moyen) + "\n", Facile},
        TFileCase{"comments and blank lines before", "# top95\n\n   \n" + Joined(Moyen) + "\n" + Joined(Facile), Moyen},
        TFileCase{"a bad line, then a puzzle", Joined(Facile).substr(1) + "\n" + Joined(Moyen), Moyen},
        TFileCase{"nine lines, then a line of 81", Joined(Moyen, "\n") + "\n" + Joined(Facile), Moyen},
        TFileCase{"a long line, then a puzzle", std::string(1 << 20, '1') + "\n" + Joined(Facile), Facile},
        TFileCase{"empty", "", {}},
        TFileCase{"blank lines only", "\n \n\t\r\n", {}},
        TFileCase{"comments only", "# no puzzle\n# here\n", {}},
        TFileCase{"binary", Binary(), {}},
        TFileCase{"80 characters", Joined(Facile).substr(1), {}},
        TFileCase{"82 characters", Joined(Facile) + "0", {}},
        TFileCase{"81 with a letter", Joined(Facile).replace(40, 1, "x"), {}},
        TFileCase{"81 with a space inside", Joined(Facile).replace(40, 1, " "), {}},
        TFileCase{"eight lines", Joined(std::vector<std::string>(Facile.begin(), Facile.end() - 1), "\n"), {}},
        TFileCase{"nine lines broken by a blank line",
                  Joined(std::vector<std::string>(Facile.begin(), Facile.begin() + 4), "\n") + "\n\n" +
                      Joined(std::vector<std::string>(Facile.begin() + 4, Facile.end()), "\n"),
                  {}},
        TFileCase{"lines of ten", Joined(Facile, "0\n") + "0", {}}),
    [](const ::testing::TestParamInfo<TFileCase>& Info) {
        // Test names may hold only letters, digits and underscores, so "82 characters" becomes
        // 82_characters. Names that differ only in other characters would clash. The cast matters
        // because isalnum does not accept negative char values.
        std::string Name;
        for (const char C : std::string(Info.param.Name))
            Name += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
        return Name;
    });

TEST_F(PuzzleFiles, SearchStopsAfterItsBytes)
{
    // Lines that are no puzzle, then one: found when the search reaches
    // it, not when it stops before.
    std::string Bytes;
    // 1000 lines of 13 bytes put the puzzle at byte 13000, past the 4096 allowed in the second
    // call but within the default of the first.
    for (int I = 0; I < 1000; ++I)
        Bytes += "not a puzzle\n";
    const std::string Path = Write("late.txt", Bytes + Joined(Facile));
    EXPECT_EQ(ReadFirstPuzzle(Path).Status, TPuzzleFile::TStatus::Found);
    EXPECT_EQ(ReadFirstPuzzle(Path, 4096).Status, TPuzzleFile::TStatus::NoPuzzle);
}

TEST_F(PuzzleFiles, WhatCannotBeRead)
{
    const TPuzzleFile Missing = ReadFirstPuzzle(Folder + "/missing.txt");
    EXPECT_EQ(Missing.Status, TPuzzleFile::TStatus::CannotOpen);
    EXPECT_EQ(Missing.ErrorCode, ENOENT);

    EXPECT_EQ(ReadFirstPuzzle(Folder).Status, TPuzzleFile::TStatus::NotAFile);

    // A pipe with no writer: refused at once, without waiting for one.
    const std::string Fifo = Folder + "/fifo";
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits until a writer comes. A wait without end would
    // hang the test on the next call; the time limit catches one that ends late.
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadFirstPuzzle(Fifo).Status, TPuzzleFile::TStatus::NotAFile);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10));

    // A regular file whose reading fails: the process's own memory, which
    // has no page at address 0.
    const TPuzzleFile Memory = ReadFirstPuzzle("/proc/self/mem");
    // Opening succeeds here and reading fails, which is why the status differs from that of the
    // missing file.
    EXPECT_EQ(Memory.Status, TPuzzleFile::TStatus::CannotRead);
    EXPECT_EQ(Memory.ErrorCode, EIO);

    // Root can normally read a file whatever its mode, so the refusal is only tested for other
    // users.
    if (::geteuid() != 0) {
        const std::string Locked = Write("locked.txt", Joined(Facile));
        ASSERT_EQ(::chmod(Locked.c_str(), 0), 0);
        const TPuzzleFile Refused = ReadFirstPuzzle(Locked);
        EXPECT_EQ(Refused.Status, TPuzzleFile::TStatus::CannotOpen);
        EXPECT_EQ(Refused.ErrorCode, EACCES);
    }
}

TEST(PuzzleLine, WholePuzzleOnOneLine)
{
    const std::string Line = Joined(Facile);
    EXPECT_TRUE(IsPuzzleLine(Line));
    EXPECT_TRUE(IsPuzzleLine(Dotted(Line)));
    EXPECT_TRUE(IsPuzzleLine(" \t" + Line + "\t "));
    // One character less, one more, a foreign sign or a blank inside is refused, while blanks at
    // the ends do not count towards the 81.
    EXPECT_FALSE(IsPuzzleLine(Line.substr(1)));
    EXPECT_FALSE(IsPuzzleLine(Line + "1"));
    EXPECT_FALSE(IsPuzzleLine(std::string(Line).replace(3, 1, "-")));
    EXPECT_FALSE(IsPuzzleLine(std::string(Line).replace(3, 1, " ")));
    EXPECT_FALSE(IsPuzzleLine(""));
    // Only the ends are trimmed; the blank between 2 and 3 stays.
    EXPECT_EQ(WithoutBlanksAround(" \t 12 3\t "), "12 3");
    EXPECT_EQ(WithoutBlanksAround(" \t "), "");
}

}
