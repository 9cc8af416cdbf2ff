#pragma once
// The engine's error classes: a general exception that carries a message,
// the solver's own errors, a stopped solve, and the index error of an owned
// list.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// Raised for malformed puzzle text and for repeated givens.
class ESudokuSolverError : public Exception {
public:
    using Exception::Exception;
};

// Raised by a solve whose stop flag was set while it ran.
class ESolveStopped : public Exception {
public:
    using Exception::Exception;
};

// Raised by an owned list asked for an index outside 0..Count-1.
class EListError : public Exception {
public:
    using Exception::Exception;
};
