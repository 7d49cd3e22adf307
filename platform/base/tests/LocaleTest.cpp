/*
 * Checks how a locale name becomes a Windows language identifier, first for names passed in
 * directly, then through the GetUserDefault calls that take it from the environment.
 */
#include "platform/base/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(LocaleTest, LanguageOfTheLocaleEnvironment)
{
    struct Row {
        const char* locale;
        LANGID language;
    } rows[] = {
        {"ja_JP.UTF-8", 1041}, {"ko_KR.UTF-8", 1042}, {"zh_CN.UTF-8", 2052}, {"zh_TW.UTF-8", 1028},
        {"zh_HK.UTF-8", 3076}, {"de_DE@euro", 1033}, {"C", 1033}, {"POSIX", 1033}, {"", 1033}, {"jax", 1033},
    };
    // Names without a mapping fall back to 1033, and "jax" shows that merely starting with "ja" is
    // not enough.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.locale);
        EXPECT_EQ(plat::languageOfLocale(r.locale), r.language);
    }
    // LC_ALL before LC_MESSAGES before LANG.
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    ::setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(GetUserDefaultUILanguage(), 1041);
    ::setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(GetUserDefaultLCID(), 1028u);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(GetUserDefaultUILanguage(), 2052);
}

}   // namespace
