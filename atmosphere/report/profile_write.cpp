/*
 * Writes a profile as CSV text in memory, by running the common row code over a layout that holds
 * the profile section alone.
 */
#include "atmosphere/report/profile_write.h"

#include "atmosphere/report/csv.h"
#include "atmosphere/report/layout.h"
#include "atmosphere/report/rows.h"
#include "atmosphere/report/values.h"

namespace atmosphere::report {

std::string ProfileCsv(const Profile& profile, const ProfileSource& source, char decimalSeparator)
{
    std::string text;
    Output out([&text](std::string_view piece) { text += piece; });
    CsvWriter writer(out, source, decimalSeparator == ',' ? ',' : '.');
    const Layout layout(Section::Profile);
    Sources sources;
    sources.SetProfile(profile);
    writer.Begin(layout);
    Rows(layout, writer).WriteLayers(sources);
    writer.End();
    // Flushed before the return, so that any piece still held reaches `text` in time.
    out.Flush();
    return text;
}

}  // namespace atmosphere::report
