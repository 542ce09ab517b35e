// The column a call computes over: a variant's built-in profile or a profile
// file's, resolved and filled by the session layer, as "Entrée données" fills
// it.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"

#include <pybind11/pybind11.h>

namespace skycalc_python {

struct ColumnSource {
    atmosphere::Profile profile;
    atmosphere::ProfileSource source;
    atmosphere::LayerColumn column;
};

// The column of the arguments `variant` (1, 2 or 3) and `profile` (a path),
// None where not given; with neither, variant 1. Raises pybind11::value_error
// in French when both are given or the variant is not 1, 2 or 3,
// pybind11::type_error in French for a profile that is not a path, and
// atmosphere::report::ProfileError with its message for a profile file that
// cannot be used. Each value of a profile file outside its plausible range
// gives one UserWarning; the profile is used.
ColumnSource ColumnOf(pybind11::handle variant, pybind11::handle profile);

}  // namespace skycalc_python
