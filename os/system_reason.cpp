#include "os/system_reason.h"

#include <cerrno>
#include <cstring>

#include <locale.h>

namespace os {
namespace {

// A locale object freed when it goes out of scope.
class LocaleObject {
public:
    explicit LocaleObject(locale_t locale) : locale_(locale) {}
    ~LocaleObject()
    {
        if (locale_ != locale_t(0))
            freelocale(locale_);
    }
    LocaleObject(const LocaleObject&) = delete;
    LocaleObject& operator=(const LocaleObject&) = delete;

    locale_t get() const { return locale_; }
    // Gives the object up to a call that takes it over (newlocale does, as
    // its base).
    locale_t release()
    {
        const locale_t locale = locale_;
        locale_ = locale_t(0);
        return locale;
    }

private:
    locale_t locale_;
};

// The user's messages with UTF-8 characters: the catalogue's translation is
// converted to the character set of the locale's LC_CTYPE, which is UTF-8
// here whatever the user's is (our texts are UTF-8). Nothing else of the
// user's locale is taken: numbers stay with the C locale's rules. None when
// the user's messages' locale does not exist on this system.
locale_t UserMessages()
{
    LocaleObject characters(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0)));
    if (characters.get() == locale_t(0))
        return locale_t(0);
    // "": from the environment, as setlocale reads it. On success newlocale
    // takes the base over; on failure the base is left to the caller.
    const locale_t messages = newlocale(LC_MESSAGES_MASK, "", characters.get());
    if (messages != locale_t(0))
        characters.release();
    return messages;
}

}  // namespace

std::string SystemReason(int error)
{
    const int saved = errno;
    std::string reason;
    if (const LocaleObject messages(UserMessages()); messages.get() != locale_t(0)) {
        // Copied before the locale object goes: an unknown number's text is
        // kept in a buffer of the thread's.
        reason = strerror_l(error, messages.get());
    } else {
        const LocaleObject plain(newlocale(LC_ALL_MASK, "C", locale_t(0)));
        reason = plain.get() != locale_t(0) ? strerror_l(error, plain.get()) : "erreur " + std::to_string(error);
    }
    errno = saved;
    return reason;
}

}  // namespace os
