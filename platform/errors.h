// Errors raised inside a click handler. The form catches them at the end of
// the click and hands the message to the application's error box.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

}  // namespace platform
