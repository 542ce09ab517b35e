// A profile written as a file, for a spreadsheet and for people, as the
// profile reader (profile_read.h) reads it back.
#pragma once

#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"

#include <string>

namespace atmosphere::report {

// The profile as a file, each number a shortest text that reads back as the
// same double, so that reading it gives the same profile bit for bit; with
// the columns "variante" and "profil" of its source, as every CSV report has.
// With a decimal comma, "," as the decimal mark and ";" between fields, as a
// spreadsheet of that locale reads it; otherwise "." and ",".
std::string ProfileCsv(const Profile& profile, const ProfileSource& source, char decimalSeparator = '.');

}  // namespace atmosphere::report
