// orvi-sudoku --explain and --json: the explanation lines against the step
// lines they follow, the JSON against the report lines of the same run,
// every object parsed and written back to the same line.

#include "CliTestSupport.h"
#include "CliOptions.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string_view>

namespace {

using namespace CliTest;
using TJson = nlohmann::ordered_json;

std::vector<std::string> Split(const std::string& Text, char Separator)
{
    std::vector<std::string> Parts;
    std::string Part;
    std::istringstream In(Text);
    while (std::getline(In, Part, Separator))
        Parts.push_back(Part);
    if (!Text.empty() && Text.back() == Separator && Separator != '\n')
        Parts.emplace_back();
    return Parts;
}

// The six samples, the solution of the easiest, a malformed line and a
// line whose givens repeat a digit.
std::string SampleInput()
{
    return Lines({Line(Samples::Facile), Line(Samples::Moyen, true), Line(Samples::Difficile),
                  Line(Samples::TresDifficile), Line(Samples::EscargotKZ), Line(Samples::EasterMonster),
                  Line(Samples::FacileSolution), "12345", "11" + std::string(79, '0')});
}

// The cells of a --steps line: "V/C" for each of the 81 in row order.
std::vector<std::string> StepCells(const std::string& StepLine)
{
    const auto Fields = Split(StepLine, '\t');
    return Split(Fields.at(2), ' ');
}

int ValueAt(const std::vector<std::string>& Cells, int Row, int Column)
{
    return Cells.at(static_cast<size_t>(9 * (Row - 1) + Column - 1))[0] - '0';
}

bool HasCandidate(const std::vector<std::string>& Cells, int Row, int Column, int Digit)
{
    const std::string& C = Cells.at(static_cast<size_t>(9 * (Row - 1) + Column - 1));
    return C.find(static_cast<char>('0' + Digit), 2) != std::string::npos;
}

// One item of an explanation line: "r2c5=4:last", "r7c1=2:block7" and
// "r1c2=6:search" place a digit; "r1c1-2:column1@r5c1" removes a candidate
// because of the digit of another cell.
struct TItem {
    bool Placed = false;
    int Row = 0, Column = 0, Digit = 0;
    std::string Rule; // "last", "search", or a unit and its number
    int ByRow = 0, ByColumn = 0;
};

bool IsUnit(std::string_view Text)
{
    for (std::string_view Kind : {"column", "row", "block"})
        if (Text.size() == Kind.size() + 1 && Text.starts_with(Kind) && Text.back() >= '1' && Text.back() <= '9')
            return true;
    return false;
}

bool ParseItem(const std::string& Item, TItem& It)
{
    char Sign = 0;
    int Used = 0;
    if (std::sscanf(Item.c_str(), "r%1dc%1d%c%1d:%n", &It.Row, &It.Column, &Sign, &It.Digit, &Used) != 4 ||
        Used == 0)
        return false;
    const std::string_view Rest = std::string_view(Item).substr(static_cast<size_t>(Used));
    if (Sign == '=') {
        It.Placed = true;
        It.Rule = std::string(Rest);
        return Rest == "last" || Rest == "search" || IsUnit(Rest);
    }
    const size_t At = Rest.find('@');
    if (Sign != '-' || At == std::string_view::npos || !IsUnit(Rest.substr(0, At)))
        return false;
    It.Rule = std::string(Rest.substr(0, At));
    const std::string By(Rest.substr(At + 1));
    int ByUsed = 0;
    return std::sscanf(By.c_str(), "r%1dc%1d%n", &It.ByRow, &It.ByColumn, &ByUsed) == 2 &&
           static_cast<size_t>(ByUsed) == By.size();
}

// With --steps --explain, each step line is followed by its explanation,
// and every item agrees with the step lines around it: a settled or filled
// cell was empty and now holds its digit, a removed candidate was there
// and is gone, and its "@" cell holds the digit. The cells whose digit
// changed are exactly those listed.
TEST(Explain, EachItemAgreesWithTheStepLines)
{
    const TRun Run = RunInProcess({"--steps", "--explain"}, SampleInput());
    EXPECT_EQ(Run.Status, ExitPuzzleError);
    const auto Lines = Split(Run.Out, '\n');
    std::vector<std::string> Before;
    int Explained = 0;
    std::map<std::string, int> KindsSeen;
    for (size_t I = 0; I < Lines.size(); ++I) {
        if (!Lines[I].starts_with("step\t"))
            continue;
        const auto Cells = StepCells(Lines[I]);
        ASSERT_LT(I + 1, Lines.size());
        const auto Fields = Split(Lines[I + 1], '\t');
        ASSERT_EQ(Fields.size(), 5u) << Lines[I + 1];
        ASSERT_EQ(Fields[0], "explain");
        ASSERT_EQ(Fields[1], Split(Lines[I], '\t')[1]) << "the same step number";
        const auto Items = Fields[4].empty() ? std::vector<std::string>{} : Split(Fields[4], ' ');
        ASSERT_EQ(std::to_string(Items.size()), Fields[3]) << Lines[I + 1];
        ++KindsSeen[Fields[2]];
        if (Fields[1] == "0") {
            EXPECT_EQ(Fields[2], "prepared");
            Before = Cells;
            continue;
        }
        std::set<std::pair<int, int>> Listed;
        for (const std::string& Item : Items) {
            TItem It;
            if (!ParseItem(Item, It)) {
                ADD_FAILURE() << "not an item: " << Item;
            } else if (It.Placed) {
                EXPECT_EQ(ValueAt(Before, It.Row, It.Column), 0) << Item;
                EXPECT_EQ(ValueAt(Cells, It.Row, It.Column), It.Digit) << Item;
                Listed.insert({It.Row, It.Column});
                EXPECT_EQ(It.Rule == "last", Fields[2] == "naked-singles") << Item;
                EXPECT_EQ(It.Rule == "search", Fields[2] == "checked") << Item;
            } else {
                EXPECT_EQ(Fields[2], "elimination") << Item;
                EXPECT_TRUE(HasCandidate(Before, It.Row, It.Column, It.Digit)) << Item;
                EXPECT_FALSE(HasCandidate(Cells, It.Row, It.Column, It.Digit)) << Item;
                EXPECT_EQ(ValueAt(Before, It.ByRow, It.ByColumn), It.Digit) << Item;
            }
        }
        std::set<std::pair<int, int>> Changed;
        for (int Row = 1; Row <= 9; ++Row)
            for (int Column = 1; Column <= 9; ++Column)
                if (ValueAt(Before, Row, Column) != ValueAt(Cells, Row, Column))
                    Changed.insert({Row, Column});
        EXPECT_EQ(Listed, Changed) << Lines[I + 1];
        Before = Cells;
        ++Explained;
    }
    for (const char* Kind : {"prepared", "elimination", "naked-singles", "hidden-singles", "checked"})
        EXPECT_GT(KindsSeen[Kind], 0) << Kind;
    EXPECT_GT(Explained, 40);
}

// --explain alone writes the report line, then one explanation line a
// step and no step line; what it writes is what --steps --explain writes
// without the step lines.
TEST(Explain, AloneFollowsTheReportLine)
{
    const TRun Alone = RunInProcess({"--explain"}, SampleInput());
    const TRun Both = RunInProcess({"--explain", "--steps"}, SampleInput());
    const TRun Report = RunInProcess({"--report"}, SampleInput());
    std::string WithoutSteps, ReportOnly;
    for (const std::string& L : Split(MaskTimes(Both.Out), '\n'))
        if (!L.starts_with("step\t"))
            WithoutSteps += L + "\n";
    for (const std::string& L : Split(MaskTimes(Alone.Out), '\n'))
        if (!L.starts_with("explain\t"))
            ReportOnly += L + "\n";
    EXPECT_EQ(MaskTimes(Alone.Out), WithoutSteps);
    EXPECT_EQ(ReportOnly, MaskTimes(Report.Out));
    EXPECT_EQ(Alone.Err, Report.Err) << "the same diagnostics";
    EXPECT_EQ(Alone.Status, Report.Status);
    // Without steps there is nothing to explain: the report alone.
    EXPECT_EQ(MaskTimes(RunInProcess({"--explain", "--no-steps"}, SampleInput()).Out),
              MaskTimes(RunInProcess({"--report", "--no-steps"}, SampleInput()).Out));
}

// "r2c5", as the explanation lines name a cell; built piece by piece, as
// g++ 12 warns wrongly of an overlap in "r" + std::to_string(Row).
std::string CellCode(const TJson& Row, const TJson& Column)
{
    std::string Code(1, 'r');
    Code += std::to_string(Row.get<int>());
    Code += 'c';
    Code += std::to_string(Column.get<int>());
    return Code;
}

// The report fields of a --report line, by their JSON names.
TJson ReportFields(const std::string& ReportLine)
{
    const auto F = Split(ReportLine, '\t');
    TJson O = TJson::object();
    O["number"] = std::stoull(F.at(0));
    if (F.at(1) == "error") {
        O["error"] = F.at(2);
        return O;
    }
    O["error"] = nullptr;
    O["solved"] = F.at(1) == "1";
    O["deduction_used"] = F.at(2) == "1";
    O["combination_used"] = F.at(3) == "1";
    O["step_count"] = std::stoi(F.at(4));
    O["result"] = F.at(6);
    if (F.size() > 7) {
        const std::string& Count = F.at(7);
        O["count"] = {{"solutions", std::stoull(Count)}, {"limit_reached", Count.back() == '+'}};
    }
    return O;
}

struct TJsonCase {
    std::vector<std::string> Args;
};
void PrintTo(const TJsonCase& Case, std::ostream* Out)
{
    for (const auto& A : Case.Args)
        *Out << A << ' ';
}

class JsonLines : public ::testing::TestWithParam<TJsonCase> {};

// One object per puzzle, errors included, each on one line that parses and
// that dumping the parsed object gives back byte for byte; its fields are
// those of the report line of the same options, and its steps those of the
// step and explanation lines.
TEST_P(JsonLines, MatchTheTextOutput)
{
    std::vector<std::string> Args = GetParam().Args;
    const TRun Text = RunInProcess(Args, SampleInput());
    Args.push_back("--json");
    const TRun Json = RunInProcess(Args, SampleInput());
    EXPECT_EQ(Json.Status, Text.Status);
    EXPECT_EQ(Json.Err, Text.Err) << "the diagnostics stay on standard error";
    TCliOptions Options = ParseCommandLine(Args).Options;
    const bool Steps = Options.Steps, Explain = Options.Explain;

    std::vector<std::string> Reports;
    std::map<std::string, std::vector<std::string>> Details; // report's number -> its step and explain lines
    for (const std::string& L : Split(Text.Out, '\n')) {
        if (L.starts_with("step\t") || L.starts_with("explain\t"))
            Details[Split(Reports.back(), '\t')[0]].push_back(L);
        else
            Reports.push_back(L);
    }
    const auto Objects = Split(Json.Out, '\n');
    ASSERT_EQ(Objects.size(), 9u);
    for (size_t I = 0; I < Objects.size(); ++I) {
        const TJson O = TJson::parse(Objects[I]);
        EXPECT_EQ(O.dump(), Objects[I]) << "round trip";
        EXPECT_EQ(O["tool"], "orvi-sudoku");
        EXPECT_EQ(O["version"], ORVI_PROJECT_VERSION);
        const TJson& Opt = O["options"];
        EXPECT_EQ(Opt["deduction"], Options.Solve.AllowDeductionSolve);
        EXPECT_EQ(Opt["keep_steps"], Options.Solve.KeepStep);
        EXPECT_EQ(Opt["steps"], Steps);
        EXPECT_EQ(Opt["explain"], Explain);
        EXPECT_EQ(Opt["count"].is_null(), Options.Solve.SolutionLimit == 0);

        if (!Options.Report) {
            // The default line is the result, with --count after the count.
            if (O["error"].is_null()) {
                EXPECT_NE(Text.Out.find(O["result"].get<std::string>()), std::string::npos);
            }
            continue;
        }
        TJson Fields = ReportFields(Reports.at(I));
        TJson Got = TJson::object();
        for (const auto& [Key, Value] : Fields.items())
            Got[Key] = O[Key];
        EXPECT_EQ(Got, Fields) << Objects[I];
        const auto& Lines = Details[Split(Reports.at(I), '\t')[0]];
        if (!Steps && !Explain) {
            EXPECT_FALSE(O.contains("steps"));
            continue;
        }
        const int StepCount = O["error"].is_null() ? O["step_count"].get<int>()
                                                   : static_cast<int>(Lines.size()) / (Steps + Explain);
        ASSERT_EQ(O["steps"].size(), static_cast<size_t>(StepCount));
        size_t Next = 0;
        for (const TJson& Step : O["steps"]) {
            if (Steps) {
                const auto Cells = StepCells(Lines.at(Next++));
                for (size_t C = 0; C < 81; ++C) {
                    EXPECT_EQ(Step["values"][C], Cells[C][0] - '0');
                    EXPECT_EQ(Step["candidates"][C], Cells[C].substr(2));
                }
            } else {
                EXPECT_FALSE(Step.contains("values"));
            }
            if (Explain) {
                const auto F = Split(Lines.at(Next++), '\t');
                EXPECT_EQ(Step["kind"], F[2]);
                EXPECT_EQ(std::to_string(Step["placements"].size() + Step["removals"].size() + Step["filled"].size()),
                          F[3]);
                // The first item of each kind written as the line writes it.
                const auto Items = Split(F[4], ' ');
                size_t At = 0;
                for (const TJson& P : Step["placements"]) {
                    const std::string Rule = P["rule"] == "last" ? std::string("last")
                                                                 : P["unit"].get<std::string>() +
                                                                       std::to_string(P["unit_number"].get<int>());
                    EXPECT_EQ(Items.at(At++),
                              CellCode(P["row"], P["column"]) + "=" + std::to_string(P["digit"].get<int>()) + ":" + Rule);
                }
                for (const TJson& R : Step["removals"])
                    EXPECT_EQ(Items.at(At++), CellCode(R["row"], R["column"]) + "-" +
                                                  std::to_string(R["digit"].get<int>()) + ":" +
                                                  R["unit"].get<std::string>() +
                                                  std::to_string(R["unit_number"].get<int>()) + "@" +
                                                  CellCode(R["from_row"], R["from_column"]));
            } else {
                EXPECT_FALSE(Step.contains("placements"));
            }
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, JsonLines, ::testing::Values(
    TJsonCase{{}},
    TJsonCase{{"--count"}},
    TJsonCase{{"--report"}},
    TJsonCase{{"--report", "--count=5", "--no-deduction"}},
    TJsonCase{{"--steps"}},
    TJsonCase{{"--explain"}},
    TJsonCase{{"--steps", "--explain", "--no-combination"}},
    TJsonCase{{"--explain", "--jobs", "3"}}));
// clang-format on

// --explain and --json are read like the other output options.
TEST(ExplainJsonOptions, Parsed)
{
    const TCliOptions Explain = ParseCommandLine({"--explain"}).Options;
    EXPECT_TRUE(Explain.Explain && Explain.Report && !Explain.Steps && !Explain.Json);
    const TCliOptions Json = ParseCommandLine({"--json", "f.txt"}).Options;
    EXPECT_TRUE(Json.Json && !Json.Report && !Json.Explain);
    EXPECT_EQ(Json.Files, std::vector<std::string>{"f.txt"});
    EXPECT_FALSE(ParseCommandLine({"--json=1"}).Ok);
    // The solver explains its steps only where they are printed.
    EXPECT_FALSE(ParseCommandLine({"--steps"}).Options.Solve.ExplainSteps);
    EXPECT_TRUE(Explain.Solve.ExplainSteps);
    EXPECT_TRUE(Json.Solve.ExplainSteps);
    EXPECT_FALSE(ParseCommandLine({"--explained"}).Ok);
    for (const char* Option : {"--explain", "--json"})
        EXPECT_NE(HelpText().find(std::string("  ") + Option + " "), std::string::npos) << Option;
}

}
