// The label family's property store over device core B's common property object (its model
// defaults, the version floor, the description from the registry, OptionDefaultCharacterSet on the
// receipt only) and its command builder (its own ids, the changed ones, the receipt only).
#include "outside/IoCoreB/include/SoBase.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/ServiceIdentity.h"
#include "posprinter2/models/shared/tests/MobileRcmdRows.h"
#include "posprinter2/models/mobile/v362/CPtrV362Property.h"
#include "posprinter2/models/mobile/v362/CPtrV362StReceiptProperty.h"
#include "posprinter2/models/mobile/v362/tests/V362Fixture.h"
#include "printerkit/devcore/ServiceBinding.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <memory>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace v362test;
using namespace plat::opos;
using mobiletest::fontText;
using mobiletest::RcmdRow;
using mobiletest::runRcmdRows;
using namespace printerkit::testing;

// Station argument for a value of the device as a whole, not of one station.
constexpr LONG kDeviceLevel = -1;

class V362StoreTest : public V362RegistryTest {
protected:
    // The store goes first, while the registry fixture it was opened under is still set up.
    void TearDown() override
    {
        m_store.reset();
        V362RegistryTest::TearDown();
    }
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A failed read is
    // recorded and the test goes on with the store.
    posprinter2::CPtrV362Property& open()
    {
        m_store = std::make_unique<posprinter2::CPtrV362Property>(&m_relay);
        EXPECT_EQ(m_store->ReadRegistrySettings(kDevice), OPOS_SUCCESS);
        return *m_store;
    }
    // internal 0 reads the value as the application gets it; the default 1 is the internal read.
    // open() must have run, as m_store is null before.
    LONG num(LONG id, LONG station = kDeviceLevel, LONG internal = 1)
    {
        return m_store->GetPropertyNumber(id, station, internal);
    }

    // Declared in order of dependence: the relay is given a pointer to the core and the store one
    // to the relay, so destruction in reverse order never leaves a user behind its target.
    iocoreb::CCommonProperty m_core;
    printerkit::CommonPropertyRelay<iocoreb::CCommonProperty> m_relay{&m_core};
    std::unique_ptr<posprinter2::CPtrV362Property> m_store;
};

TEST_F(V362StoreTest, ModelDefaults)
{
    auto& s = open();
    struct Row {
        LONG id, value;
    };
    const Row rows[] = {
        /* 0 */ {8002, 997},     {8548, 997},  {8558, 1},     {8504, 1},     {8549, 1},   {8013, 1},
        /* 6 */ {8035, 1},                   {8036, 1},                   {pid::InfoKind, 2},
        /* 9 */ {pid::ModelId, 164},         {pid::StatusRequests, 257},  {pid::CompletionRequest, 3},
        /*12 */ {pid::ClearBufferOnError, 1}, {pid::LineStartForm, 1},      {pid::MultiByteCommands, 1},
        /*15 */ {pid::MemorySwitch, 1},       {pid::MaintenanceCounters, 1}, {pid::NvGraphics, 0x60000},
        /*18 */ {pid::FirmwareVersion, 1},    {pid::MultilingualFontSetup, 0}, {pid::CompatibilityMode, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(num(rows[i].id), rows[i].value) << "row " << i;
    EXPECT_EQ(num(8548, kDeviceLevel, 0), 997) << "CapCharacterSet as the application reads it";
    // Read from the core itself: these two have to be set there, whatever the store would answer.
    EXPECT_EQ(m_core.GetNumber(PIDX_CapCompareFirmwareVersion), 1);
    EXPECT_EQ(m_core.GetNumber(PIDX_CapUpdateFirmware), 1);
    const std::u16string list = s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0);
    // Compares the list only from 869 on. Should 869 be missing, find gives npos and substr
    // throws, which fails the test.
    EXPECT_EQ(list.substr(list.find(u"869")), u"869,932,936,949,950,997,998,999,1098,1125,1250,1251,1252,1253,1254,"
                                              u"1255,1256,1257,1258");
    EXPECT_EQ(s.GetPropertyString(pid::InternationalList, kDeviceLevel, 1),
              u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
    EXPECT_NE(dynamic_cast<posprinter2::CPtrV362StReceiptProperty*>(s.Station(0)), nullptr);
}

TEST_F(V362StoreTest, VersionFloorDescriptionAndDefaultCharacterSet)
{
    auto& s = open();
    // The floor is 1014002: a lower version in the core reads as the floor, a higher one as it
    // stands. The core is changed after open(), so the comparison has to happen at the read.
    m_core.SetNumber(PIDX_ServiceObjectVersion, 1014001);
    EXPECT_EQ(num(PIDX_ServiceObjectVersion, kDeviceLevel, 0), 1014002);
    m_core.SetNumber(PIDX_ServiceObjectVersion, 1014007);
    EXPECT_EQ(num(PIDX_ServiceObjectVersion, kDeviceLevel, 0), 1014007);
    EXPECT_EQ(s.GetPropertyString(PIDX_ServiceObjectDescription, kDeviceLevel, 0),
              posprinter2::kDescriptionResource);
    // Written after open() and expected at the next read, so a store that kept the description
    // from ReadRegistrySettings would fail here.
    setText(u"SODescription", u"Label printer at the back door");
    EXPECT_EQ(s.GetPropertyString(PIDX_ServiceObjectDescription, kDeviceLevel, 0),
              u"Label printer at the back door");
    // 1039 reaches the receipt's double-byte cells from station 0 only.
    for (LONG station : {1, 2, kDeviceLevel}) {
        s.SetPropertyNumber(1039, 949, station, 1);
        EXPECT_EQ(fontText(*s.Station(0), 1), "9x17#1/20x24#1") << station;
    }
    s.SetPropertyNumber(1039, 949, 0, 1);
    EXPECT_EQ(fontText(*s.Station(0), 1), "9x17#1/16x16#1");
}

// Two FS ( C commands of 8 bytes each. 0x03 0x00 is the length, low byte first, and counts the
// three bytes behind it: 0x3C, then 0 for the first or 1 for the second setting, then its value.
Bytes fsC3(BYTE a, BYTE b)
{
    return {0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x00, a, 0x1C, 0x28, 0x43, 0x03, 0x00, 0x3C, 0x01, b};
}
// ESC M n, then FS ( A with length 2, which counts 0x30 and m.
Bytes font(BYTE n, BYTE m) { return {0x1B, 0x4D, n, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, m}; }

TEST(V362Rcmd, OwnAndChangedCommands)
{
    const std::vector<Value> cp932Codes = {{8002, -1, 932}, {pid::OnePassThai, -1, 1}};
    // An empty expectation means that nothing is built. In rows 1 and 2 the fallback depends on
    // the position: a second argument of 9 becomes 11, a first argument of 7 becomes 0. Rows 14 to
    // 17 keep two inputs apart: the code fonts turn n from 0 or 1 into 0x61 or 0x62, while for
    // font 1 the code page decides m, which is 1 under 932 and 949 and 0 under 936.
    const RcmdRow rows[] = {
        /* 0 */ {120, {0, 4}, {}, fsC3(11, 0), "first 0 -> 11, second 4 -> 0"},
        /* 1 */ {120, {1, 9}, {}, fsC3(41, 11), "second outside the table -> 11"},
        /* 2 */ {120, {7, 3}, {}, fsC3(0, 30), "first outside the table -> 0"},
        /* 3 */ {120, {0, 4}, {}, {}, "only the receipt builds", 1},
        /* 4 */ {121, {1}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x02}, "UTF-8"},
        /* 5 */ {121, {0}, {}, {0x1C, 0x28, 0x43, 0x02, 0x00, 0x30, 0x01}, "any other kind"},
        /* 6 */ {10001, {0}, {}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x40}, "the paper layout's setting values"},
        /* 7 */ {10001, {1}, {}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x50}, "kind 1"},
        /* 8 */ {84, {8}, {}, {0x10, 0x04, 0x08, 0x03}, "the extra status without any condition"},
        /* 9 */ {84, {1}, {{pid::StatusRequests, -1, 257}}, {0x10, 0x04, 0x02}, "the service's DLE EOT 2"},
        /*10 */ {67, {}, {}, {}, "no paper-width request without bit 0 of 0x4002A"},
        /*11 */ {67, {}, {{stid::Paper, 0, 17}}, {0x1D, 0x49, 0x70}, "GS I 0x70"},
        /*12 */ {68, {}, {}, {}, "no GS I 0x71 while 0x10007 is 0"},
        /*13 */ {68, {}, {{pid::MemorySwitch, -1, 1}}, {0x1D, 0x49, 0x71}, "GS I 0x71"},
        /*14 */ {36, {1}, cp932Codes, font(0x62, 1), "font 1 under 932 with the code fonts"},
        /*15 */ {36, {0}, cp932Codes, font(0x61, 0), "font 0 with the code fonts"},
        /*16 */ {36, {1}, {{8002, -1, 949}}, font(1, 1), "font 1 under 949"},
        /*17 */ {36, {1}, {{8002, -1, 936}}, font(1, 0), "font 1 under 936: kind 0"},
        /*18 */ {36, {5}, cp932Codes, font(0, 0), "another font: ESC M 0"},
        /*19 */ {50, {}, {}, {0x1B, 0x3D, 0x01}, "the service's select-printer"},
        /*20 */ {50, {}, {}, {}, "the service's ids on the receipt only too", 1},
    };
    runRcmdRows<posprinter2::CPtrV362Rcmd>(rows);
}

}   // namespace
