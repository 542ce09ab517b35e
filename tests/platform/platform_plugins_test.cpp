// The platforms a window program is asked to start on that Qt has no plugin
// for, from the plugins' metadata.
#include "platform/platform_plugins.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformPlugins, TheUnknownOnesOfARequestInTheOrderGiven)
{
    const QStringList available = {QStringLiteral("offscreen"), QStringLiteral("xcb"), QStringLiteral("wayland")};
    const struct {
        const char* requested;
        QStringList unknown;
    } cases[] = {
        {"", {}},
        {"offscreen", {}},
        {"nulle", {QStringLiteral("nulle")}},
        {"NULLE", {QStringLiteral("nulle")}},
        {"XCB", {}},
        {"offscreen:fontconfig", {}},
        {"nulle:arg;xcb", {QStringLiteral("nulle")}},
        {"vide;nulle;wayland", {QStringLiteral("vide"), QStringLiteral("nulle")}},
        {";;offscreen;", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::UnknownPlatforms(QString::fromUtf8(c.requested), available), c.unknown) << c.requested;
}

// The tests run on the offscreen platform: its plugin is among those found.
TEST(PlatformPlugins, TheInstalledOnesSortedOffscreenAmongThem)
{
    const QStringList available = platform::AvailablePlatforms(QString());
    EXPECT_TRUE(available.contains(QStringLiteral("offscreen"))) << available.join(u',').toStdString();
    QStringList sorted = available;
    sorted.sort();
    EXPECT_EQ(available, sorted);
    EXPECT_EQ(QStringList(available).removeDuplicates(), 0);
    // A folder of its own comes first in the search, and one without plugins adds none.
    EXPECT_EQ(platform::AvailablePlatforms(QStringLiteral("/nonexistent")), available);
}

}  // namespace
