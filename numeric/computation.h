// The computation scope: the one rule of the model's fault flags.
//
// The model records its faults (invalid operation, division by zero,
// overflow) in per-thread flags, the x87 unit's status word or the software
// type's own (numeric/faults.h), and every store of a value checks them and
// raises the matching numeric error (EInvalidOp, EZeroDivide, EOverflow). For
// that error to be the model's own, and for nothing of the model to leak out:
//
//   - Everything that computes the model does it inside a Computation: a
//     click, a context-menu command and a dropped file in the window
//     (platform/forms.cpp), each size and the column of a sweep
//     (atmosphere/sweep/sweep.cpp), every request of a front end
//     (atmosphere/session/), each call of the Python module and each step of the model in
//     it (Python code, a conversion or a warning's filter, runs between
//     them). A Computation clears the flags on entry, so a flag left by the
//     caller (the toolkit, Python, another program's arithmetic, an earlier
//     computation) never shows as a false error; and on exit, error or not,
//     it puts the caller's flags back as they were, so the caller never sees
//     the model's.
//   - Whatever other arithmetic runs inside a computation (Qt painting and
//     laying out text, a dialog or a message box of a menu command) runs
//     inside a ForeignArithmetic, which leaves the model's flags as it found
//     them: a flag raised there is never charged to the model's next store.
//   - Nothing else outside numeric/ clears, keeps or checks the flags: not
//     the model (atmosphere/model/ computes as if the flags were clear, which
//     its caller's Computation makes true), not a front end. numeric/ keeps
//     its own guards around MPFR.
//
// Computations nest: an inner one starts clear and gives the outer one back
// its flags. Both types are a handful of instructions (on the x87 unit one
// status read and one clear, and a write only when a flag changed), cheap
// enough for every size of a sweep and every call of the canvas.
//
// It knows nothing of the atmosphere, so that the platform layer, which
// knows nothing of it either, applies the same rule to its clicks and its
// painting.
#pragma once

#include "numeric/faults.h"

#include <utility>

namespace numeric {

// For its life, the model computes here: its fault flags start clear, and the
// caller's are back at the end.
class Computation {
public:
    Computation() { numeric::ClearModelFaults(); }
    Computation(const Computation&) = delete;
    Computation& operator=(const Computation&) = delete;

private:
    numeric::ModelFaultsKept caller_;  // constructed before the clear above
};

// For its life, something other than the model computes (the toolkit paints,
// Python runs): the model's fault flags are back as they were at the end.
class ForeignArithmetic {
public:
    ForeignArithmetic() = default;
    ForeignArithmetic(const ForeignArithmetic&) = delete;
    ForeignArithmetic& operator=(const ForeignArithmetic&) = delete;

private:
    numeric::ModelFaultsKept model_;
};

// Runs `compute` inside a Computation and gives back what it returns; a fault
// of the model comes out as its numeric error.
template <class F>
decltype(auto) Compute(F&& compute)
{
    const Computation scope;
    return std::forward<F>(compute)();
}

}  // namespace numeric
