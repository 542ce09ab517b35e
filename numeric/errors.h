// Errors raised inside a click handler. The form catches them at the end of
// the click and hands the message to the application's error box.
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
