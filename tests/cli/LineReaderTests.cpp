// The line reader on a pipe: a read that would wait returns Wait and the
// line goes on where it stopped; a short first line needs no more bytes.

#include "LineReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

class PipeReader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe2(Fds, O_CLOEXEC), 0); }
    void TearDown() override
    {
        ::close(Fds[0]);
        if (Fds[1] >= 0)
            ::close(Fds[1]);
    }
    void Send(const std::string& Bytes) { ASSERT_EQ(::write(Fds[1], Bytes.data(), Bytes.size()), static_cast<ssize_t>(Bytes.size())); }
    void CloseWriter()
    {
        ::close(Fds[1]);
        Fds[1] = -1;
    }
    int Fds[2] = {-1, -1};
};

TEST_F(PipeReader, LineSplitAcrossWaitsIsWhole)
{
    TLineReader Reader(Fds[0], 90);
    TInputLine Line;
    EXPECT_EQ(Reader.TryNext(Line), TLineReader::TResult::Wait) << "nothing written yet";
    // A byte order mark cut in two, then a line cut in three.
    for (const std::string Part : {"\xEF\xBB", "\xBF" "12", " 34", "\r"}) {
        Send(Part);
        EXPECT_EQ(Reader.TryNext(Line), TLineReader::TResult::Wait) << Part;
    }
    Send("\n#x\n");
    ASSERT_EQ(Reader.TryNext(Line), TLineReader::TResult::Line);
    EXPECT_EQ(Line.Text, "12 34");
    EXPECT_EQ(Line.Length, 5u);
    EXPECT_EQ(Line.Number, 1u);
    ASSERT_EQ(Reader.TryNext(Line), TLineReader::TResult::Line);
    EXPECT_EQ(Line.Text, "#x");
    EXPECT_EQ(Line.Number, 2u);
    EXPECT_EQ(Reader.TryNext(Line), TLineReader::TResult::Wait);
    Send("last");
    CloseWriter();
    ASSERT_EQ(Reader.TryNext(Line), TLineReader::TResult::Line);
    EXPECT_EQ(Line.Text, "last");
    EXPECT_EQ(Reader.TryNext(Line), TLineReader::TResult::End);
}

// A first line shorter than a byte order mark, typed at a terminal, is
// answered without waiting for the third byte.
TEST_F(PipeReader, ShortFirstLineIsNotHeldForAByteOrderMark)
{
    TLineReader Reader(Fds[0], 90);
    TInputLine Line;
    Send("1\n");
    ASSERT_EQ(Reader.TryNext(Line), TLineReader::TResult::Line);
    EXPECT_EQ(Line.Text, "1");
    EXPECT_EQ(Reader.TryNext(Line), TLineReader::TResult::Wait);
}

// A line is blank when it holds nothing but spaces and tabs once its last
// CR is dropped, also when its bytes come in several reads.
TEST_F(PipeReader, BlankLinesAreThoseOfSpacesAndTabsBeforeALastCr)
{
    struct TCase {
        std::vector<std::string> Parts; // sent one read at a time, then "\n"
        bool Blank;
    };
    const TCase Cases[] = {
        {{""}, true},        {{" "}, true},          {{"\t \r"}, true},     {{"\r"}, true},
        {{" ", "\t", "\r"}, true}, {{"x\r"}, false}, {{" x \r"}, false}, {{"xy\r"}, false},
        {{"x"}, false},      {{"\r\r"}, false},      {{"x", "\r"}, false}, {{" ", "x", " ", "\r"}, false},
    };
    for (const TCase& Case : Cases) {
        TLineReader Reader(Fds[0], 90);
        TInputLine Line;
        std::string Shown;
        for (const std::string& Part : Case.Parts) {
            Send(Part);
            Shown += Part;
            EXPECT_EQ(Reader.TryNext(Line), TLineReader::TResult::Wait);
        }
        Send("\n");
        ASSERT_EQ(Reader.TryNext(Line), TLineReader::TResult::Line);
        EXPECT_EQ(Line.Blank, Case.Blank) << "[" << Shown << "]";
    }
}

}
