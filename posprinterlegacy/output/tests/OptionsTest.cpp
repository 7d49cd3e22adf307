// The device options against the registry and the device's own report through the store.
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace plat::opos;
using posprinterlegacy::CPtrOptions;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";
const std::u16string kDevice = u"POSPrinter\\L1";

enum : LONG { kRecFontSizeType = 29 };

class Options : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        store = std::make_unique<posprinterlegacy::CPtrCommonProperty>(nullptr);
        holder = store.get();
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // The receipt reports its font size kind in a text like "7,8".
    void reportFontSize(const std::u16string& text)
    {
        store->SetPropertyNumber(stid::FontSizeSelectable, 1, 0, 1);
        store->SetPropertyString(stid::FontSizeList, text, 0, 1);
    }
    LONG option(CPtrOptions& o, LONG id)
    {
        LONG v = -2;
        EXPECT_EQ(o.GetOption(id, &v), OPOS_SUCCESS) << id;
        return v;
    }

    std::unique_ptr<posprinterlegacy::CPtrCommonProperty> store;
    printerkit::CPtrBaseProperty* holder = nullptr;
};

// Nothing set: every numbered option -1 and both texts empty; numbers outside the table 106.
TEST_F(Options, AbsentOptionsAndNumbersOutsideTheTable)
{
    // A value of the first service's own names changes nothing here.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"Code128CompactPrint", 1), ERROR_SUCCESS);
    CPtrOptions o(kDevice, &holder);
    for (LONG id = 0; id < 34; ++id) EXPECT_EQ(option(o, id), -1) << id;
    for (LONG id : {1000, 1001}) {
        std::u16string text = u"x";
        EXPECT_EQ(o.GetOptionString(id, text), OPOS_SUCCESS);
        EXPECT_TRUE(text.empty()) << id;
    }
    for (LONG id : {-1, 34, 1034, 1050}) {
        LONG v = 5;
        EXPECT_EQ(o.GetOption(id, &v), OPOS_E_ILLEGAL) << id;
        EXPECT_EQ(v, 0) << id;
        EXPECT_EQ(o.SetOption(id, 1, 0), OPOS_E_ILLEGAL) << id;
    }
    std::u16string text = u"x";
    EXPECT_EQ(o.GetOptionString(1002, text), OPOS_E_ILLEGAL);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(o.GetOptionLabel(18, text), OPOS_E_ILLEGAL) << "no OptionName1";
}

// The device's report comes first (the text's first item; an empty one reports nothing), the
// registry's value wins over it.
TEST_F(Options, TheRegistryWinsOverTheDevicesReport)
{
    const struct {
        const char16_t* report;   // null: none
        std::optional<DWORD> registry;
        LONG expected;
    } cases[] = {
        {u"7,8", std::nullopt, 7},
        {u"", std::nullopt, -1},   // an empty text reports nothing
        {u"1", 2, 2},
        {nullptr, 3, 3},
        {nullptr, std::nullopt, -1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        store = std::make_unique<posprinterlegacy::CPtrCommonProperty>(nullptr);
        holder = store.get();
        if (c.report) reportFontSize(c.report);
        if (c.registry) {
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionRecFontSizeType", *c.registry), ERROR_SUCCESS);
        }
        CPtrOptions o(kDevice, &holder);
        EXPECT_EQ(option(o, kRecFontSizeType), c.expected) << c.expected;
    }
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"OptionLogFile", u"/var/log/ptr.log"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"OptionName1", u"Cut twice"), ERROR_SUCCESS);
    CPtrOptions o(kDevice, &holder);
    std::u16string text;
    EXPECT_EQ(o.GetOptionString(1000, text), OPOS_SUCCESS);
    EXPECT_EQ(text, u"/var/log/ptr.log");
    EXPECT_EQ(o.GetOptionLabel(18, text), OPOS_SUCCESS);
    EXPECT_EQ(text, u"Cut twice");
}

// The multilingual font and the endorsement unit the device reports, under the registry's values.
TEST_F(Options, TheFontAndTheEndorsementUnitFromTheDevice)
{
    store->SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    store->SetPropertyString(pid::MultilingualFontItems, u"KANJI JAPANESE,CHINA GB2312", -1, 1);
    store->SetPropertyNumber(stid::EndorsementSelectable, 1, 1, 1);
    {
        CPtrOptions o(kDevice, &holder);
        std::u16string font;
        EXPECT_EQ(o.GetOptionString(1001, font), OPOS_SUCCESS);
        EXPECT_EQ(font, u"KANJI JAPANESE");
        EXPECT_EQ(option(o, 27), 1);
    }
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"OptionMultilingualFont", u"THAI 3 PASS"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionEndorsementInstallation", 0), ERROR_SUCCESS);
    CPtrOptions o(kDevice, &holder);
    std::u16string font;
    EXPECT_EQ(o.GetOptionString(1001, font), OPOS_SUCCESS);
    EXPECT_EQ(font, u"THAI 3 PASS");
    EXPECT_EQ(option(o, 27), 0);
}

// A set is in memory at once; with persist it reaches the key.
TEST_F(Options, SettingAndPersisting)
{
    {
        CPtrOptions o(kDevice, &holder);
        EXPECT_EQ(o.SetOption(3, 10, 0), OPOS_SUCCESS);
        EXPECT_EQ(option(o, 3), 10);
        EXPECT_EQ(o.SetOption(5, 2, 1), OPOS_SUCCESS);
    }
    CPtrOptions again(kDevice, &holder);
    EXPECT_EQ(option(again, 3), -1) << "not persisted";
    EXPECT_EQ(option(again, 5), 2);
}

}   // namespace
