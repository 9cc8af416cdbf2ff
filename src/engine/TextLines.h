#pragma once
// A list of text lines: what the solver reads a puzzle from and writes a
// result to. The window's memos and the batch tool each provide one.

#include <initializer_list>
#include <string>
#include <vector>

class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    // Line Index, from 0; callers stay within 0..Count()-1.
    virtual std::string Get(int Index) const = 0;
    virtual void Clear() = 0;
    virtual void Add(const std::string& Line) = 0;
};

// Lines held in memory.
class TStringList : public TStrings {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> Lines) : FLines(Lines) {}
    explicit TStringList(std::vector<std::string> Lines) : FLines(std::move(Lines)) {}

    int Count() const override { return static_cast<int>(FLines.size()); }
    std::string Get(int Index) const override { return FLines[static_cast<size_t>(Index)]; }
    void Clear() override { FLines.clear(); }
    void Add(const std::string& Line) override { FLines.push_back(Line); }

    const std::vector<std::string>& Lines() const { return FLines; }

private:
    std::vector<std::string> FLines;
};
