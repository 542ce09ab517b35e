// Errors raised by the model's arithmetic and by reading its inputs, each
// with its French message. Whoever asked for the computation catches them:
// the form at the end of a click (the application's error box), skycalc (a
// message on standard error and its exit status), the Python module (a Python
// exception); the session's sweeps carry one from the thread that raised it
// to their caller.
#pragma once

#include <exception>
#include <string>

namespace numeric {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    // The whole message, as the error box shows it.
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that does not read as a floating-point number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The three floating-point faults that the model's arithmetic can raise.
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Opération en virgule flottante incorrecte") {}
};

class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Division par zéro en virgule flottante") {}
};

class EOverflow : public Exception {
public:
    EOverflow() : Exception("Débordement en virgule flottante") {}
};

}  // namespace numeric
