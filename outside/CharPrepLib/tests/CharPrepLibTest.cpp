// The preprocessor as the adapter binds it: loaded by absolute path, asked for the length first.
#include "outside/CharPrepLib/CharPrepLib.h"
#include "platform/base/Module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CharPrep, ComposesLettersAndPlainsMarks)
{
    HMODULE m = plat::loadModule(std::string(POS_BIN_DIR) + "/CharPrepLib.so");
    ASSERT_TRUE(m) << plat::lastModuleError();
    auto init = plat::symbol<InitializeCharPrepLib_t>(m, "InitializeCharPrepLib");
    auto processW = plat::symbol<ProcessCharsCharPrepLibW_t>(m, "ProcessCharsCharPrepLibW");
    auto processA = plat::symbol<ProcessCharsCharPrepLibA_t>(m, "ProcessCharsCharPrepLibA");
    auto terminate = plat::symbol<TerminateCharPrepLib_t>(m, "TerminateCharPrepLib");
    ASSERT_TRUE(init && processW && processA && terminate);
    EXPECT_EQ(init(), 0);
    struct Case {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"Cafe\u0301", u"Caf\u00e9"},
        {u"A\u0300a\u0302N\u0303o\u0308g\u0306Z\u0307u\u0304", u"\u00c0\u00e2\u00d1\u00f6\u011f\u017b\u016b"},
        // A pair the table lacks, and a mark with nothing before it, stay.
        {u"q\u0301\u0308", u"q\u0301\u0308"},
        {u"\u2018a\u2019 \u201cb\u201d 1\u20132\u20143\u00a0x\u2026", u"'a' \"b\" 1-2-3 x..."},
        {u"", u""},
    };
    for (const Case& c : cases) {
        std::uint32_t needed = 99;
        ASSERT_EQ(processW(c.in.data(), static_cast<std::uint32_t>(c.in.size()), nullptr, &needed), 0);
        EXPECT_EQ(needed, c.out.size());
        std::u16string out(needed + 1, u'\0');
        std::uint32_t made = needed;
        ASSERT_EQ(processW(c.in.data(), static_cast<std::uint32_t>(c.in.size()), out.data(), &made), 0);
        EXPECT_EQ(out.substr(0, made), c.out);
    }
    // Too short a buffer is refused.
    char16_t small[2];
    std::uint32_t room = 2;
    EXPECT_NE(processW(u"a\u2026", 2, small, &room), 0);
    EXPECT_EQ(terminate(), 0);
    FreeLibrary(m);
}

}   // namespace
