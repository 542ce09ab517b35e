// The system's reason for a refused file in the user's language: the C
// library's own translation, taken from the environment at each call,
// without the process's locale (and so its numbers) changing.
#include "os/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <locale.h>

namespace {

constexpr const char* kFrench = "fr_FR.UTF-8";
constexpr const char* kNoFrench = "the locale fr_FR.UTF-8 is not generated on this machine (scripts/deps generates it)";

bool LocaleExists(const char* name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (locale == locale_t(0))
        return false;
    freelocale(locale);
    return true;
}

// Sets the variables of the user's language for one test, and puts back
// what was there.
class Session : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (std::size_t k = 0; k < std::size(kVariables); ++k) {
            if (saved_[k])
                setenv(kVariables[k], saved_[k]->c_str(), 1);
            else
                unsetenv(kVariables[k]);
        }
    }

    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE", "LC_CTYPE"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(Session, FrenchWhereverTheUsersMessagesAreFrench)
{
    if (!LocaleExists(kFrench))
        GTEST_SKIP() << kNoFrench;
    struct Case {
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {ENOENT, "Aucun fichier ou dossier de ce type"},
        {EISDIR, "est un dossier"},
        {EACCES, "Permission non accordée"},
        {ENOSPC, "Aucun espace disponible sur le périphérique"},
        {ENOTDIR, "N'est pas un dossier"},
        {4242, "Erreur inconnue 4242"},
    };
    // Each way a session says its language: the messages alone, the whole
    // locale, or LANG under an empty LC_ALL; and whatever the characters'
    // locale, the text is UTF-8.
    const std::vector<std::vector<std::pair<const char*, const char*>>> sessions = {
        {{"LANG", kFrench}},
        {{"LC_ALL", kFrench}},
        {{"LC_ALL", ""}, {"LC_MESSAGES", kFrench}, {"LANG", "C"}},
        {{"LC_MESSAGES", kFrench}, {"LC_CTYPE", "C"}},
    };
    for (const auto& session : sessions) {
        for (const char* name : kVariables)
            unsetenv(name);
        std::string shown;
        for (const auto& [name, value] : session) {
            setenv(name, value, 1);
            shown += std::string(name) + "=" + value + " ";
        }
        for (const Case& c : cases)
            EXPECT_EQ(os::SystemReason(c.error), c.reason) << shown << c.error;
    }
}

TEST_F(Session, TheCLibrarysOwnWordsWhereTheLanguageIsNotThere)
{
    // No language, C, and one whose locale does not exist on any system.
    for (const char* language : {"", "C", "xx_YY.UTF-8"}) {
        setenv("LANG", language, 1);
        EXPECT_EQ(os::SystemReason(ENOENT), "No such file or directory") << language;
        EXPECT_EQ(os::SystemReason(EISDIR), "Is a directory") << language;
    }
}

TEST_F(Session, TheProcesssLocaleAndErrnoStayAsTheyWere)
{
    if (!LocaleExists(kFrench))
        GTEST_SKIP() << kNoFrench;
    setenv("LC_ALL", kFrench, 1);
    const std::string before = std::setlocale(LC_ALL, nullptr);
    errno = EINTR;
    EXPECT_EQ(os::SystemReason(ENOSPC), "Aucun espace disponible sur le périphérique");
    EXPECT_EQ(errno, EINTR);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    // Numbers are the C locale's: a point, not the French comma.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

}  // namespace
