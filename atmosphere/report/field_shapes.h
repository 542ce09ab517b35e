// Which figures of a section's fields a front end gives as arrays: per layer
// (every field but the light estimate's condensed water of the column), and
// as one total per droplet size (the estimates' panels that have a total,
// and that condensed water). The Python module and the browser's module
// shape their arrays by these.
#pragma once

#include "atmosphere/report/fields.h"

namespace atmosphere::report {

bool HasLayers(const Field& field);
bool HasTotal(Section section, const Field& field);

}  // namespace atmosphere::report
