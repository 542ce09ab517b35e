#include "atmosphere/session/column_in_use.h"

#include "atmosphere/report/profile_write.h"
#include "atmosphere/session/column_source.h"

namespace atmosphere::session {

ColumnInUse::ColumnInUse(int variant, char decimalSeparator)
    : variant_(variant),
      decimalSeparator_(decimalSeparator),
      source_(Resolve(VariantSource{variant}, decimalSeparator).source),
      columnSource_(source_)
{
}

void ColumnInUse::Enter()
{
    if (fileProfile_)
        FillColumn(column_, *fileProfile_);
    else
        FillColumn(column_, variant_);
    columnSource_ = source_;
    pending_ = false;
}

void ColumnInUse::UseProfile(const Profile& profile, const ProfileSource& source)
{
    fileProfile_ = profile;
    source_ = source;
    // A file is read anew each time it is opened: even one of the same name
    // as the column's may hold other values.
    pending_ = true;
}

void ColumnInUse::UseBuiltIn()
{
    fileProfile_.reset();
    source_ = Resolve(VariantSource{variant_}, decimalSeparator_).source;
    // The column is the variant's own unless a file filled it (an empty
    // column, before the first "Entrée données", counts as the variant's).
    pending_ = !columnSource_.IsBuiltIn();
}

Profile ColumnInUse::ProfileInUse() const
{
    return fileProfile_ ? *fileProfile_ : Resolve(VariantSource{variant_}, decimalSeparator_).profile;
}

std::string ColumnInUse::Title() const
{
    std::string title = "Form1";
    if (!source_.IsBuiltIn())
        title += " — " + TitleName(source_);
    if (pending_)
        title += " (Entrée données pour l'appliquer)";
    return title;
}

std::string ColumnInUse::SuggestedProfileName() const
{
    switch (source_.kind) {
    case ProfileSource::Kind::BuiltIn: return "profil-variante-" + std::to_string(variant_) + ".csv";
    case ProfileSource::Kind::File: break;
    case ProfileSource::Kind::Atmosphere: return "profil-" + source_.file + ".csv";
    case ProfileSource::Kind::Sounding: {
        // Not the sounding's own name: a sounding may be a CSV file too.
        const std::size_t dot = source_.file.rfind('.');
        return "profil-" + source_.file.substr(0, dot == 0 ? std::string::npos : dot) + ".csv";
    }
    }
    return source_.file;
}

std::string ColumnInUse::ProfileFile() const { return report::ProfileCsv(ProfileInUse(), source_, decimalSeparator_); }

}  // namespace atmosphere::session
