// The module's docstrings. The keys, their units and what each holds come
// from the reports' catalogue, so the documentation lists what the arrays hold.
#pragma once

#include "atmosphere/catalogue/catalogue.h"

namespace skycalc_python {

const char* ModuleDoc();
const char* ColumnDoc();
const char* ViewDoc();
// light(), radio() or sound().
const char* EstimateDoc(atmosphere::Section section);
const char* EstimatesClassDoc();

}  // namespace skycalc_python
