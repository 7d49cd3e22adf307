// The property store as the open leaves it (InitDevice on the logical device's key), over a
// common property object that keeps what the store writes: the application's writes and their
// result codes, the internal writes, the State event, the receipt's characters per line and
// its page-mode texts.
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrStCommonProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace pid = printerkit::pid;

namespace {

using namespace plat::opos;
using posprinterlegacy::CPtrCommonProperty;
namespace stid = printerkit::stid;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";
constexpr LONG kPrinter = -1;

// The common values as the base keeps them: what was written last.
class CommonValues final : public printerkit::CSoProperty {
public:
    LONG GetPropertyNumber(LONG index) override { return m_numbers[index]; }
    std::u16string GetPropertyString(LONG index) override { return m_texts[index]; }
    void SetPropertyNumber(LONG index, LONG value) override { m_numbers[index] = value; }
    void SetPropertyString(LONG index, const std::u16string& value) override { m_texts[index] = value; }

private:
    std::map<LONG, LONG> m_numbers;
    std::map<LONG, std::u16string> m_texts;
};

// A receipt of two fonts (48 and 56 characters on its line), page mode on an area of 512 x 1000
// dots; a slip whose barcodes only turn left.
class ModelStation final : public posprinterlegacy::CPtrStCommonProperty {
public:
    using posprinterlegacy::CPtrStCommonProperty::CPtrStCommonProperty;

protected:
    void ModelHook() override
    {
        LONG ext = 0;
        if (StationCode() == 1) {
            SetPropertyNumber(PIDXPtr_CapSlpPresent, 1, &ext, 1, 1);
            SetPropertyString(stid::SlpBarCodeRotationList, u"0,L90", &ext, 1, 1);
            return;
        }
        if (StationCode() != 0) return;
        ClearFonts();
        AddFont(12, 24, 0);
        AddFont(9, 17, 1);
        SetPropertyNumber(stid::CapPresent, 1, &ext, 1, 1);
        SetPropertyNumber(PIDXPtr_CapRecPageMode, 1, &ext, 1, 1);
        SetPropertyNumber(stid::DpiX, 203, &ext, 1, 1);
        SetPropertyNumber(stid::DpiY, 203, &ext, 1, 1);
        SetPropertyNumber(stid::PageAreaX, 512, &ext, 1, 1);
        SetPropertyNumber(stid::PageAreaY, 1000, &ext, 1, 1);
        SetPropertyString(stid::RecLineCharsList, u"42,56", &ext, 1, 1);
    }
};

class ModelStore final : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override
    {
        return std::make_unique<ModelStation>(index);
    }
};

class Store : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        store = std::make_unique<ModelStore>(&common);
        ASSERT_EQ(store->ReadRegistrySettings(u"POSPrinter\\L1"), 0);
    }
    void TearDown() override
    {
        store.reset();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // An application write, and the result codes it left.
    std::pair<LONG, LONG> write(LONG id, LONG value, LONG station = kPrinter)
    {
        common.SetPropertyNumber(PIDX_ResultCode, -1);
        store->SetPropertyNumber(id, value, station, 0);
        return {common.GetPropertyNumber(PIDX_ResultCode), common.GetPropertyNumber(PIDX_ResultCodeExtended)};
    }
    std::pair<LONG, LONG> write(LONG id, const std::u16string& text)
    {
        common.SetPropertyNumber(PIDX_ResultCode, -1);
        store->SetPropertyString(id, text, kPrinter, 0);
        return {common.GetPropertyNumber(PIDX_ResultCode), common.GetPropertyNumber(PIDX_ResultCodeExtended)};
    }

    CommonValues common;
    std::unique_ptr<CPtrCommonProperty> store;
};

using Result = std::pair<LONG, LONG>;
const Result kOk{OPOS_SUCCESS, 0};

// The character sets: only a listed one is taken; the multi-byte code page replaces the one it
// replaced last, so a second change finds the first one's entry.
TEST_F(Store, CharacterSetsAndTheMultiByteCodePage)
{
    EXPECT_EQ(store->GetPropertyString(PIDXPtr_CharacterSetList, kPrinter, 0),
              u"437,850,858,860,863,865,998");
    EXPECT_EQ(write(PIDXPtr_CharacterSet, 932), Result(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE));
    EXPECT_EQ(store->GetPropertyNumber(PIDXPtr_CharacterSet, kPrinter, 0), 437);
    EXPECT_EQ(write(PIDXPtr_CharacterSet, 858), kOk);
    EXPECT_EQ(store->GetPropertyNumber(PIDXPtr_CharacterSet, kPrinter, 0), 858);

    store->SetPropertyString(PIDXPtr_CharacterSetList, u"437,932", kPrinter, 1);
    store->ReplaceMultiByteCodePage(936);
    EXPECT_EQ(store->GetPropertyString(PIDXPtr_CharacterSetList, kPrinter, 0), u"437,936");
    store->ReplaceMultiByteCodePage(950);
    EXPECT_EQ(store->GetPropertyString(PIDXPtr_CharacterSetList, kPrinter, 0), u"437,950");
    EXPECT_EQ(store->GetPropertyNumber(PIDXPtr_CharacterSet, kPrinter, 0), 950);
}

// The capabilities and the maker values are the service's own: the application cannot write
// them (106, nothing changes) and reads no maker value; an internal write stores.
TEST_F(Store, CapabilitiesAndMakerValuesAreTheServicesOwn)
{
    for (LONG id : {8501, 8502, 8503, 8504, 8548, 8549, 8558, 8559}) {
        const LONG before = store->GetPropertyNumber(id, kPrinter, 1);
        EXPECT_EQ(write(id, before + 7), Result(OPOS_E_ILLEGAL, 0)) << id;
        EXPECT_EQ(store->GetPropertyNumber(id, kPrinter, 1), before) << id;
        store->SetPropertyNumber(id, before + 7, kPrinter, 1);
        EXPECT_EQ(store->GetPropertyNumber(id, kPrinter, 1), before + 7) << id;
    }
    // The maker values every model starts from; the line-start form 0 until a model sets it.
    EXPECT_EQ(store->GetPropertyNumber(pid::ModelId, kPrinter, 1), 37);
    EXPECT_EQ(store->GetPropertyNumber(pid::NvGraphics, kPrinter, 1), 384000);
    EXPECT_EQ(store->GetPropertyNumber(pid::LineStartForm, kPrinter, 1), 0);
    EXPECT_EQ(store->GetPropertyNumber(pid::ModelId, kPrinter, 0), 0);
    EXPECT_EQ(write(pid::ModelId, 5), Result(OPOS_E_ILLEGAL, 0));
    EXPECT_EQ(store->GetPropertyNumber(pid::InternationalSet, kPrinter, 1), -1);
}

// The named State event is set while the device is neither closed nor idle.
TEST_F(Store, StateSignalsTheDevicesEvent)
{
    EXPECT_EQ(store->GetDeviceName(), u"L1");
    plat::UniqueHandle seen(OpenEventW(SYNCHRONIZE, FALSE, reinterpret_cast<LPCWSTR>(u"L1:State")));
    ASSERT_TRUE(seen.get());
    EXPECT_EQ(WaitForSingleObject(seen.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(write(PIDX_State, OPOS_S_BUSY), Result(OPOS_E_ILLEGAL, 0)) << "the application cannot set it";
    EXPECT_EQ(WaitForSingleObject(seen.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    store->SetPropertyNumber(PIDX_State, OPOS_S_BUSY, kPrinter, 1);
    EXPECT_EQ(common.GetPropertyNumber(PIDX_State), OPOS_S_BUSY);
    EXPECT_EQ(WaitForSingleObject(seen.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
    store->SetPropertyNumber(PIDX_State, OPOS_S_IDLE, kPrinter, 1);
    EXPECT_EQ(WaitForSingleObject(seen.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

// Characters per line pick the first list entry that holds them and its font; a font index past
// the list leaves LineChars as it was.
TEST_F(Store, LineCharsSelectTheListEntryAndItsFont)
{
    const struct {
        LONG value;
        Result result;
        LONG lineChars, font, height;
    } cases[] = {
        {44, kOk, 56, 1, 17},
        {42, kOk, 42, 0, 24},
        {57, {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}, 42, 0, 24},
        {0, {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}, 42, 0, 24},
        {1, kOk, 42, 0, 24},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(write(stid::LineChars, c.value, 0), c.result) << c.value;
        EXPECT_EQ(store->GetPropertyNumber(stid::LineChars, 0, 0), c.lineChars) << c.value;
        EXPECT_EQ(store->GetPropertyNumber(stid::FontIndex, 0, 1), c.font) << c.value;
        EXPECT_EQ(store->GetPropertyNumber(8017, 0, 0), c.height) << c.value;   // RecLineHeight
    }
    store->SetPropertyNumber(stid::FontIndex, 5, 0, 1);
    store->RefreshStationValues();
    EXPECT_EQ(store->GetPropertyNumber(stid::LineChars, 0, 0), 42);
    // A station that is not there takes no characters per line.
    EXPECT_EQ(write(8008, 40, 2), Result(OPOS_E_ILLEGAL, OPOS_EX_NO_STATION));
}

// The page-mode texts of the receipt: the area, and a print area of four numbers within it.
TEST_F(Store, PageModeAreaTexts)
{
    EXPECT_EQ(write(stid::PageModePrintArea, u"0,0,100,100"), Result(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE))
        << "no page-mode station yet";
    EXPECT_EQ(write(PIDXPtr_PageModeStation, 4), Result(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY))
        << "the slip has none";
    EXPECT_EQ(write(PIDXPtr_PageModeStation, 2), kOk);
    EXPECT_EQ(store->GetPropertyString(PIDXPtr_PageModeArea, kPrinter, 0), u"512,1000");
    const struct {
        const char16_t* text;
        Result result;
        const char16_t* area;
    } cases[] = {
        {u" 10 , 20 ,300, 400 ", kOk, u"10,20,300,400"},
        {u"0,0,512,1000", kOk, u"0,0,512,1000"},
        {u"0,0,513,1000", {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}, u"0,0,512,1000"},
        {u"0,0,100", {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}, u"0,0,512,1000"},
        {u"0,0,100,100,1", {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}, u"0,0,512,1000"},
        {u"0,0,1x0,100", {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}, u"0,0,512,1000"},
        {u"0,,100,100", {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}, u"0,0,512,1000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(write(stid::PageModePrintArea, c.text), c.result) << plat::toUtf8(c.text);
        EXPECT_EQ(store->GetPropertyString(stid::PageModePrintArea, kPrinter, 0), c.area)
            << plat::toUtf8(c.text);
    }
    EXPECT_EQ(write(PIDXPtr_PageModeArea, u"1,1"), Result(OPOS_E_ILLEGAL, 0)) << "the area is the printer's";
}

// RotateSpecial takes a turn that a station's barcode rotation list names; here only the slip's.
TEST_F(Store, RotateSpecialByTheStationsLists)
{
    const struct {
        LONG value;
        Result result;
    } cases[] = {
        {258, kOk},
        {257, {OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY}},
        {259, {OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY}},
        {5, {OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE}},
        {1, kOk},
    };
    for (const auto& c : cases) EXPECT_EQ(write(PIDXPtr_RotateSpecial, c.value), c.result) << c.value;
}

}   // namespace
