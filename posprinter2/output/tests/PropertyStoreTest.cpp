// This service's two property stores against the registry: the device store over device core B's
// common property object (one receipt station, the rest device level) and the receipt's station
// store. Station values come from a small receipt table or from the device key's "Custom" values.
#include "outside/IoCoreB/include/SoBase.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter2/output/CPtrCommonProperty.h"
#include "posprinter2/output/CPtrStCommonProperty.h"
#include "printerkit/devcore/ServiceBinding.h"
#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/devcore/CoreB.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/tests/ExFontValues.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

namespace pid = printerkit::pid;

using namespace plat::opos;
namespace stid = printerkit::stid;

namespace {

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46";
const std::u16string kDevice = u"POSPrinter\\B46";
constexpr LONG kDeviceLevel = -1;

// A receipt of two fonts (12 and 24 dots wide) on 576 dots with page mode, and two paper records
// of which the fourth is empty.
class TwoFontReceipt : public posprinter2::CPtrStCommonProperty {
public:
    explicit TwoFontReceipt(LONG functionFlags) : m_functionFlags(functionFlags) {}
    LONG InitValues() override
    {
        Table t;
        printerkit::FontCell a = printerkit::CPtrFont::EmptyCell();
        printerkit::FontCell b = a;
        a[printerkit::kCellWidth] = 12, a[printerkit::kCellHeight] = 24;
        b[printerkit::kCellWidth] = 24, b[printerkit::kCellHeight] = 24;
        t.cells = {{a, a}, {b, b}};
        t.numbers = {{stid::CapPresent, 1},     {8560, 1},          {stid::LineWidth, 576},
                     {stid::DpiX, 203},         {stid::DpiY, 203},  {stid::LfMin, -1},
                     {stid::LfMax, 255},        {stid::LineWidthMax, 576}, {stid::FunctionFlags, m_functionFlags},
                     {stid::StrikeMax, 2}};
        t.texts = {{stid::RecLineCharsList, u"42,56"}, {stid::RecBarCodeRotationList, u"0,180"}};
        t.papers = {{0, 80.0, 576, u"48,24"}, {1, 58.0, 420, u"35,17"}};
        ApplyTable(t);
        return 1;
    }

private:
    LONG m_functionFlags;
};

// The store with the table receipt, or with no receipt at all (its object cannot be made).
class TableStore : public posprinter2::CPtrCommonProperty {
public:
    TableStore(printerkit::CSoProperty* base, bool makeable, LONG functionFlags)
        : posprinter2::CPtrCommonProperty(base), m_makeable(makeable), m_functionFlags(functionFlags)
    {}

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG) override
    {
        if (!m_makeable) return nullptr;
        return std::make_unique<TwoFontReceipt>(m_functionFlags);
    }

private:
    bool m_makeable;
    LONG m_functionFlags;
};

class Stores : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
    }
    void TearDown() override
    {
        m_store.reset();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD v)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, name, v), ERROR_SUCCESS);
    }
    void setText(const char16_t* name, const char16_t* v)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, name, v), ERROR_SUCCESS);
    }
    void makeKey() { setText(u"Port", u"SIM"); }
    // The service's own store read from the registry as the control does it.
    posprinter2::CPtrCommonProperty& open(LONG unicode = 0)
    {
        return load(std::make_unique<posprinter2::CPtrCommonProperty>(&m_relay), unicode);
    }
    posprinter2::CPtrCommonProperty& openTable(bool makeable = true, LONG functionFlags = 0x4)
    {
        return load(std::make_unique<TableStore>(&m_relay, makeable, functionFlags), 0);
    }
    posprinter2::CPtrCommonProperty& load(std::unique_ptr<posprinter2::CPtrCommonProperty> store, LONG unicode)
    {
        m_store = std::move(store);
        m_store->SetUnicodeFunction(unicode);
        m_loadResult = m_store->ReadRegistrySettings(kDevice);
        return *m_store;
    }
    LONG rc() { return m_core.GetNumber(PIDX_ResultCode); }
    LONG rce() { return m_core.GetNumber(PIDX_ResultCodeExtended); }
    void app(LONG id, LONG value, LONG station = kDeviceLevel)
    {
        m_core.SetNumber(PIDX_ResultCode, -1);
        m_core.SetNumber(PIDX_ResultCodeExtended, -1);
        m_store->SetPropertyNumber(id, value, station, 0);
    }
    LONG num(LONG id, LONG station = kDeviceLevel, LONG internal = 1)
    {
        return m_store->GetPropertyNumber(id, station, internal);
    }

    iocoreb::CCommonProperty m_core;
    printerkit::CommonPropertyRelay<iocoreb::CCommonProperty> m_relay{&m_core};
    std::unique_ptr<posprinter2::CPtrCommonProperty> m_store;
    LONG m_loadResult = -1;
};

// ---- the device store ----

TEST_F(Stores, DefaultsAfterLoadingFollowTheUnicodeSetting)
{
    makeKey();
    struct Row {
        LONG unicode;
        LONG characterSet;
        const char16_t* list;
    };
    for (const Row& r : {Row{0, 437, u"437,850,858,860,863,865,998"}, Row{1, 997, u"437,850,858,860,863,865,997,998"}}) {
        SCOPED_TRACE(r.unicode);
        auto& s = open(r.unicode);
        EXPECT_EQ(m_loadResult, OPOS_SUCCESS);
        EXPECT_EQ(num(PIDXPtr_CharacterSet), r.characterSet);
        EXPECT_EQ(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0), r.list);
        EXPECT_EQ(num(PIDXPtr_CapCharacterSet, kDeviceLevel, 0), 10);
        EXPECT_EQ(num(pid::InfoKind), 1);
        EXPECT_EQ(num(pid::ModelId), 37);
        EXPECT_EQ(num(pid::LineStartForm), 0);
        EXPECT_EQ(num(pid::NvGraphics), 384000);
        EXPECT_EQ(num(pid::FineBitmap), -1);   // HighQualityImagePrint absent
        // One station prints at a time; the concurrent capabilities read 0 and take no value.
        EXPECT_EQ(num(PIDXPtr_CapConcurrentJrnRec), 0);
        s.SetPropertyNumber(PIDXPtr_CapConcurrentJrnRec, 1, kDeviceLevel, 1);
        EXPECT_EQ(num(PIDXPtr_CapConcurrentJrnRec), 0);
        // The slip and journal indexes are the device level: no station object behind them.
        ASSERT_NE(s.Station(0), nullptr);
        EXPECT_EQ(s.Station(1), nullptr);
        EXPECT_EQ(s.Station(2), nullptr);
    }
}

TEST_F(Stores, MakerValuesNeedTheServicesOwnRequestAtTheDeviceLevel)
{
    makeKey();
    open();
    EXPECT_EQ(num(pid::ModelId, kDeviceLevel, 1), 37);
    EXPECT_EQ(num(pid::ModelId, kDeviceLevel, 0), 0);
    EXPECT_EQ(num(pid::ModelId, 0, 1), 0);    // the receipt does not know it
    EXPECT_EQ(num(pid::ModelId, 1, 1), 37);   // index 1 is the device level here
    // The receipt's run-time value 0x80013 is its own; the device level has none.
    m_store->SetPropertyNumber(pid::SlipPaperType, 7, 0, 1);
    EXPECT_EQ(num(pid::SlipPaperType, 0), 7);
    EXPECT_EQ(num(pid::SlipPaperType), 0);
    EXPECT_EQ(num(pid::SlipPaperOption), 0);
}

TEST_F(Stores, ReplaceCharacterSetTakesOnlyOneWholeEntry)
{
    makeKey();
    setDword(u"Custom", 1);
    struct Row {
        const char16_t* list;
        LONG from, to, answer;
        const char16_t* after;
    };
    const Row rows[] = {
        {u"437,850,858", 850, 852, 852, u"437,852,858"},
        {u"437,860,865", 86, 1, 86, u"437,860,865"},
        {u"858,437,850", 858, 400, 400, u"400,437,850"},   // written back in ascending order
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        setText(u"CharacterSetList", r.list);
        auto& s = open();
        EXPECT_EQ(s.ReplaceCharacterSetInList(r.from, r.to), r.answer);
        EXPECT_EQ(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 1), r.after);
    }
}

TEST_F(Stores, SoundPatternListsOfAnotherLengthTurnTheMelodyOff)
{
    makeKey();
    setDword(u"OptionSoundMelody", 1);
    setDword(u"OptionSoundPatternCount", 3);
    setText(u"OptionSoundPatternIDList", u"1,2,3");
    setText(u"OptionSoundPatternLengthList", u"10,20");
    auto& s = open();
    EXPECT_EQ(num(pid::Buzzer), 0);
    EXPECT_EQ(s.GetSoundPatternLength(2), 0);

    setText(u"OptionSoundPatternLengthList", u"10,20,30");
    auto& t = open();
    EXPECT_EQ(num(pid::Buzzer), 1);
    EXPECT_EQ(t.GetSoundPatternLength(2), 20);
}

TEST_F(Stores, ApplicationSettersOfTheDeviceLevel)
{
    makeKey();
    openTable();
    struct Row {
        LONG id, value, result, extended, reads;
    };
    const Row rows[] = {
        {PIDXPtr_RotateSpecial, 257, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 1},   // list "0,180"
        {PIDXPtr_RotateSpecial, 259, OPOS_SUCCESS, 0, 259},
        {PIDXPtr_RotateSpecial, 300, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 259},
        {PIDXPtr_PageModeStation, 4, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 0},   // no slip
        {PIDXPtr_PageModeStation, 2, OPOS_SUCCESS, 0, 2},
        {PIDXPtr_CharacterSet, 932, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 437},   // not in the list
        {8013, 5, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 1},
        {8037, 1, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 0},   // no cartridge sensor
        {8037, 2, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 0},
        {pid::SlipPaperType, 3, OPOS_E_ILLEGAL, 0, 0},   // the device store keeps no slip paper type
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.id << " " << r.value);
        app(r.id, r.value);
        EXPECT_EQ(rc(), r.result);
        EXPECT_EQ(rce(), r.extended);
        EXPECT_EQ(num(r.id), r.reads);
    }
    // An accepted CharacterSet drops the international override.
    m_store->SetPropertyNumber(pid::InternationalSet, 5, kDeviceLevel, 1);
    app(PIDXPtr_CharacterSet, 850);
    EXPECT_EQ(rc(), OPOS_SUCCESS);
    EXPECT_EQ(num(PIDXPtr_CharacterSet), 850);
    EXPECT_EQ(num(pid::InternationalSet), -1);
}

TEST_F(Stores, PageModeStationNeedsAPresentReceipt)
{
    makeKey();
    open();   // the common receipt: not present
    app(PIDXPtr_PageModeStation, 2);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_NO_STATION);
    EXPECT_EQ(num(PIDXPtr_PageModeStation), 0);
    // The page-mode values wait for a page-mode station.
    app(8048, 1);
    EXPECT_EQ(rce(), OPOS_EX_WRONG_MODE);
}

TEST_F(Stores, KanjiCodePageReplacesTheOneSetLast)
{
    makeKey();
    setDword(u"Custom", 1);
    setText(u"CharacterSetList", u"437,932,998");
    auto& s = open();
    s.ReplaceMultiByteCodePage(936);
    EXPECT_EQ(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 1), u"437,936,998");
    EXPECT_EQ(num(PIDXPtr_CharacterSet), 936);
    s.ReplaceMultiByteCodePage(936);   // the same again: nothing
    EXPECT_EQ(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 1), u"437,936,998");
    s.ReplaceMultiByteCodePage(950);
    EXPECT_EQ(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 1), u"437,950,998");
    EXPECT_EQ(num(PIDXPtr_CharacterSet), 950);
    // The array follows the list: the application can choose 950 again and no longer 936.
    app(PIDXPtr_CharacterSet, 437);
    app(PIDXPtr_CharacterSet, 950);
    EXPECT_EQ(rc(), OPOS_SUCCESS);
    app(PIDXPtr_CharacterSet, 936);
    EXPECT_EQ(rce(), OPOS_EX_OUT_OF_RANGE);
}

TEST_F(Stores, WithoutADeviceKeyNothingReachesAMissingReceipt)
{
    auto& s = open();
    EXPECT_EQ(m_loadResult, OPOS_SUCCESS);
    EXPECT_EQ(s.Station(0), nullptr);
    EXPECT_EQ(num(PIDXPtr_CharacterSet), 437);   // the defaults of construction
    EXPECT_EQ(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 1), u"437");
    EXPECT_EQ(num(8016, 0, 0), 0);
    EXPECT_EQ(s.GetPropertyString(stid::RecLineCharsList, 0, 1), u"");
    app(8016, 42, 0);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), 0);
    s.SetPropertyNumber(8016, 42, 0, 1);
    s.SetPropertyString(stid::RecLineCharsList, u"42", 0, 1);
    EXPECT_EQ(s.Station(0), nullptr);
    // The lock is free for another thread.
    LONG seen = 0;
    std::thread other([&] { seen = s.GetPropertyNumber(PIDXPtr_CharacterSet, kDeviceLevel, 1); });
    other.join();
    EXPECT_EQ(seen, 437);
}

// Device core B reads and writes the store by its four accessors through the kit's holder: the
// store the holder holds at each use, nothing before it holds one.
TEST_F(Stores, DeviceCoreBReachesTheStoreTheHolderHolds)
{
    makeKey();
    printerkit::CPtrBaseProperty* holder = nullptr;
    posprinter2::CorePropertyRelay relay(&holder);
    iocoreb::CPtrBaseProperty& core = relay;
    core.SetPropertyNumber(8016, 42, 0, 1);
    EXPECT_EQ(core.GetPropertyNumber(PIDXPtr_CharacterSet, kDeviceLevel, 1), 0);
    EXPECT_EQ(core.GetPropertyString(stid::RecLineCharsList, 0, 1), u"");

    auto& s = openTable();
    holder = &s;
    EXPECT_EQ(core.GetPropertyNumber(PIDXPtr_CharacterSet, kDeviceLevel, 1), num(PIDXPtr_CharacterSet));
    EXPECT_EQ(core.GetPropertyString(stid::RecLineCharsList, 0, 1), s.GetPropertyString(stid::RecLineCharsList, 0, 1));
    EXPECT_NE(core.GetPropertyString(stid::RecLineCharsList, 0, 1), u"");
    core.SetPropertyNumber(8016, 56, 0, 1);
    EXPECT_EQ(num(8016, 0, 1), 56);
}

TEST_F(Stores, AReceiptThatCannotBeMadeFailsTheLoad)
{
    makeKey();
    auto& s = openTable(false);
    EXPECT_EQ(m_loadResult, OPOS_E_ILLEGAL);
    EXPECT_EQ(s.Station(0), nullptr);
    EXPECT_EQ(num(8016, 0, 0), 0);
    app(8016, 42, 0);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), 0);
}

TEST_F(Stores, TheStateEventIsANamedObjectOtherProcessesSee)
{
    makeKey();
    auto& s = open();
    const auto file = plat::ipc::objectFileName(u"B46:State");
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(plat::ipc::objectFolder()) / *file));
    plat::UniqueHandle seen(OpenEventW(SYNCHRONIZE, FALSE, u"B46:State"));
    ASSERT_TRUE(seen.get());
    s.SetPropertyNumber(PIDX_State, OPOS_S_BUSY, kDeviceLevel, 1);
    EXPECT_EQ(WaitForSingleObject(seen.get(), 0), WAIT_OBJECT_0);
    s.SetPropertyNumber(PIDX_State, OPOS_S_IDLE, kDeviceLevel, 1);
    EXPECT_EQ(WaitForSingleObject(seen.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // The application cannot set State.
    app(PIDX_State, OPOS_S_BUSY);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_core.GetNumber(PIDX_State), OPOS_S_IDLE);
}

TEST_F(Stores, TheListMergedFromRegisteredFontsStaysInOrder)
{
    makeKey();
    setDword(u"Custom", 1);
    setText(u"CharacterSetList", u"437,850");
    setDword(u"CapCharacterSet", 11);
    setDword(u"CharacterSet", 400);
    printerkit::testing::registerExFonts(kKey, {1, u"12", u"24", u"20", u"30", u"1", u"1252", u"2"});
    auto& s = openTable();
    ASSERT_EQ(s.Station(0)->ExFontCount(), 1);
    // The fonts' code page, and the CharacterSet of the device key added to it.
    EXPECT_EQ(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 1), u"400,1252");
}

// ---- the receipt's station store ----

TEST_F(Stores, LineCharsTakesTheFirstListEntryThatIsLargeEnough)
{
    makeKey();
    openTable();
    app(8016, 50, 0);
    EXPECT_EQ(rc(), OPOS_SUCCESS);
    EXPECT_EQ(num(8016, 0, 0), 56);
    EXPECT_EQ(num(stid::FontIndex, 0), 1);
    app(8016, 60, 0);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_OUT_OF_RANGE);
    EXPECT_EQ(num(8016, 0, 0), 56);
}

TEST_F(Stores, APackedFontValueGivesEachFontThreeDigits)
{
    makeKey();
    setDword(u"Custom", 1);
    setDword(u"RecCharWidth", 20030);
    auto& s = openTable();
    const auto* st = s.Station(0);
    ASSERT_EQ(st->FontCount(), 2u);
    printerkit::FontCell single{}, dual{};
    st->Font(0)->GetMetrics(&single, &dual);
    EXPECT_EQ(single[printerkit::kCellWidth], 30);
    st->Font(1)->GetMetrics(&single, &dual);
    EXPECT_EQ(single[printerkit::kCellWidth], 20);
}

TEST_F(Stores, PaperTextsAndTheReceiptsOwnValues)
{
    makeKey();
    auto& s = openTable();
    EXPECT_EQ(s.GetPropertyString(stid::PaperText + 1, 0, 1), u"58.0[mm] : 420[dot] : 35,17");
    EXPECT_EQ(s.GetPropertyString(stid::PaperText + 3, 0, 1), u"");
    EXPECT_EQ(num(stid::StrikeMax, 0), 2);
    for (LONG id : {stid::SlipRotateFont, stid::EndorseMultiFont, stid::RotateFontIndex,
                    stid::EndorseFont}) EXPECT_EQ(num(id, 0), 0) << id;
}

TEST_F(Stores, LineHeightAndSpacingThatCannotChange)
{
    makeKey();
    setDword(u"Custom", 1);
    setDword(u"RecLfMin", 30);
    setDword(u"RecLfMax", 30);
    struct Row {
        LONG functionFlags;
        LONG heightAfter;   // a request of 12 dots on 24-dot fonts
    };
    for (const Row& r : {Row{0, 24}, Row{0x4, 12}}) {
        SCOPED_TRACE(r.functionFlags);
        openTable(true, r.functionFlags);
        const LONG spacing = num(8018, 0);
        app(8017, 12, 0);
        EXPECT_EQ(rc(), OPOS_SUCCESS);
        EXPECT_EQ(num(8017, 0), r.heightAfter);
        app(8018, 60, 0);   // LfMin = LfMax: nothing changes
        EXPECT_EQ(rc(), OPOS_SUCCESS);
        EXPECT_EQ(num(8018, 0), spacing);
    }
}

TEST_F(Stores, ExtraFontsOutOfBoundsOrListsTooShortLoadNone)
{
    makeKey();
    struct Row {
        const char16_t* width;
        LONG count;
    };
    const Row rows[] = {
        {u"12", 1},
        {u"7", -1},    // narrower than 8 dots
        {u"33", -1},   // wider than 32 dots
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(plat::toUtf8(r.width));
        printerkit::testing::registerExFonts(kKey, {1, r.width, u"24", u"20", u"30", u"1", u"1252", u"2"});
        auto& s = openTable();
        EXPECT_EQ(s.Station(0)->ExFontCount(), r.count);
    }
    setDword(u"ExFontCount", 2);
    setText(u"ExFontWidth", u"12");   // one entry for two fonts
    setText(u"ExFontHeight", u"24,24");
    auto& s = openTable();
    EXPECT_EQ(s.Station(0)->ExFontCount(), -1);
    EXPECT_EQ(s.Station(0)->FontCount(), 2u);
}

}   // namespace
