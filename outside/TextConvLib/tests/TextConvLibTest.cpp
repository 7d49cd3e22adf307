// The text converter as the adapter binds it: loaded by absolute path, its tables read from
// TextConvTables/ beside it.
#include "outside/TextConvLib/TextConvLib.h"
#include "platform/base/Module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kModule = std::string(POS_BIN_DIR) + "/TextConvLib.so";

class TextConv : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = plat::loadModule(kModule);
        ASSERT_TRUE(module) << plat::lastModuleError();
        open = plat::symbol<TvucOpenHandleW_t>(module, "TvucOpenHandleW");
        close = plat::symbol<TvucCloseHandle_t>(module, "TvucCloseHandle");
        encode = plat::symbol<TvucSetEncodeType_t>(module, "TvucSetEncodeType");
        setData = plat::symbol<TvucSetData_t>(module, "TvucSetData");
        output = plat::symbol<TvucGetOutputData_t>(module, "TvucGetOutputData");
        ASSERT_TRUE(open && close && encode && setData && output);
    }
    void TearDown() override { FreeLibrary(module); }

    // The bytes of one text under a table, as "43 61 ..." ; "fail" when a call fails.
    std::string convert(const std::u16string& table, const std::u16string& text)
    {
        const std::int16_t h = open(table.c_str(), u"OPOS");
        if (h <= 0) return "fail";
        std::string result = "fail";
        std::uint32_t size = 0;
        if (encode(h, 2) >= 0 && setData(h, text.data(), static_cast<std::uint32_t>(text.size() * 2)) >= 0 &&
            output(h, nullptr, &size) >= 0) {
            std::string bytes(size, '\0');
            if (output(h, reinterpret_cast<std::uint8_t*>(bytes.data()), &size) >= 0) {
                result.clear();
                for (unsigned char b : bytes) {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%02X", b);
                    result += (result.empty() ? "" : " ") + std::string(hex);
                }
            }
        }
        EXPECT_EQ(close(h), 0);
        return result;
    }

    HMODULE module = nullptr;
    TvucOpenHandleW_t open = nullptr;
    TvucCloseHandle_t close = nullptr;
    TvucSetEncodeType_t encode = nullptr;
    TvucSetData_t setData = nullptr;
    TvucGetOutputData_t output = nullptr;
};

TEST_F(TextConv, ConvertsThroughThePagesInTheirOrder)
{
    struct Case {
        const char16_t* table;
        const char16_t* text;
        const char* bytes;
    } cases[] = {
        // The first page first, another for what it lacks, and back to the first at the end.
        {u"QV-C47II_ank.txt", u"Caf\u00e9 5,00 \u20ac\n", "43 61 66 1B 74 00 82 20 35 2C 30 30 20 1B 74 13 D5 0A 1B 74 00"},
        // Only the first page: no switch back.
        {u"ank.txt", u"\u00e9\u00e8", "1B 74 00 82 8A"},
        // ASCII and controls (ESC too) pass; a character in no page is "?".
        {u"X_ank.txt", u"a\x1b\x74\x05\u4e00", "61 1B 74 05 3F"},
        // The Japanese table's double-byte page needs no switch; é is then on page 437.
        {u"QV-C47II_jpn.txt", u"\u3042\u00e9", "82 A0 1B 74 00 82"},
        {u"QV-C47II_sa.txt", u"\u0e01", "1B 74 15 A1"},
        {u"QV-C47II_ank.txt", u"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(convert(c.table, c.text), c.bytes) << std::u16string(c.table).size();
}

TEST_F(TextConv, RefusesNamesWithoutATable)
{
    for (const char16_t* name : {u"", u"QV-C47II.txt", u"QV-C47II_xx.txt", u"../ank.txt", u"a/QV_ank.txt",
                                 u"a\\QV_ank.txt"})
        EXPECT_EQ(open(name, u"OPOS"), -1);
    const std::int16_t h = open(u"QV-C47II_ank.txt", u"OPOS");
    ASSERT_GT(h, 0);
    // Only UTF-16 input is taken.
    EXPECT_LT(encode(h, 1), 0);
    EXPECT_LT(setData(h, u"a", 2), 0);
    EXPECT_EQ(close(h), 0);
    EXPECT_LT(close(h), 0);
}

}   // namespace
