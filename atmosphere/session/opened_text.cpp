/*
 * Tries the text as a profile, then as a sounding, and returns the first that resolves. If both
 * refuse, IsSoundingText decides which refusal the caller gets; other exception types pass
 * straight through.
 */
#include "atmosphere/session/opened_text.h"

#include "atmosphere/air/sounding.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/sounding_read.h"

#include <exception>
#include <optional>

namespace atmosphere::session {

ResolvedSource ResolveOpenedText(const std::string& name, const std::string& text, char decimalSeparator)
{
    std::exception_ptr profileRefusal;
    try {
        return Resolve(TextSource{text, name}, decimalSeparator);
    } catch (const report::ProfileError&) {
        // Kept beyond this handler, to be raised if the sounding fails too.
        profileRefusal = std::current_exception();
    }
    try {
        return Resolve(SoundingSource{name, text, std::nullopt}, decimalSeparator);
    } catch (const SoundingError&) {
        if (report::IsSoundingText(text))
            throw;
    }
    std::rethrow_exception(profileRefusal);
}

}  // namespace atmosphere::session
