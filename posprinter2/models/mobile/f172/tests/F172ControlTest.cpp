// The F172 family on device core B's double with a ManualClock: the creator's leaves, the part
// factories, the buzzer and battery DirectIO, the multilingual leaf operations and the font table,
// and the statistics a power-on report saves.
#include "platform/opos/OposConstants.h"
#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"
#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/mobile/f172/CPtrF172State.h"
#include "posprinter2/models/shared/MultilingualLeaf.h"
#include "posprinter2/models/shared/tests/MobileControlFixture.h"
#include "posprinter2/models/mobile/f172/CPtrF172App.h"
#include "posprinter2/models/mobile/f172/CPtrF172Ctl.h"
#include "posprinter2/models/mobile/f172/CPtrF172DevicePreparationParts.h"
#include "posprinter2/models/mobile/f172/CPtrF172InstanceFactory.h"

#include "outside/IoCoreB/include/PtrStatistics.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "posprinter2/control/StatisticsIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <typeinfo>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

class F172ControlTest : public MobileControlFixture {};

// The creator compares the whole name without regard to letter case; the selection's substring
// rows send every "QV-F17II" name but the multi-font ones to it.
TEST_F(F172ControlTest, CreatorLeavesByWholeName)
{
    struct Row {
        const char* name;
        const std::type_info* made;   // null: not this family's
    };
    const Row rows[] = {
        /* 0 */ {"QV-F17IIB", &typeid(CPtrF172AnkCtl)},
        /* 1 */ {"QV-F17IIW", &typeid(CPtrF172AnkCtl)},
        /* 2 */ {"QV-F17IIMB", &typeid(CPtrF172MltCtl)},
        /* 3 */ {"qv-f17iimw", &typeid(CPtrF172MltCtl)},   // letter case does not count
        /* 4 */ {"QV-F17IIB ", &typeid(CPtrF172Ctl)},      // the whole name: a trailing blank is another name
        /* 5 */ {"QV-F17II counter 2", &typeid(CPtrF172Ctl)},
        /* 6 */ {"QV-F17II_MltFontB", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = row.name;
        // The selection's rows are substrings as written.
        if (name.starts_with("QV-F17II")) {
            EXPECT_EQ(SelectFamily(name) == &kF172Family, row.made != nullptr);
        }
        if (!row.made) continue;
        std::unique_ptr<CPtrBaseCtl> made(CPtrF172App::CreateCtl(nullptr, &base, &events, row.name, 0));
        ASSERT_TRUE(made);
        const CPtrBaseCtl& control = *made;
        EXPECT_EQ(typeid(control), *row.made);
    }
}

// Each leaf makes its own factory, and the multilingual one its own preparation class.
TEST_F(F172ControlTest, FactoriesByLeaf)
{
    struct Row {
        const char* what;
        std::function<CPtrCommonCtl&()> make;
        const std::type_info& factory;
        const std::type_info& property;
        const std::type_info& preparation;
    };
    const Row rows[] = {
        /* 0 */ {"plain", [&]() -> CPtrCommonCtl& { return build<CPtrF172Ctl>(); }, typeid(CPtrF172InstanceFactory),
                 typeid(CPtrF172Property), typeid(CPtrF172DevicePreparationParts)},
        /* 1 */ {"Ank", [&]() -> CPtrCommonCtl& { return build<CPtrF172AnkCtl>(); },
                 typeid(CPtrF172AnkInstanceFactory), typeid(CPtrF172AnkProperty),
                 typeid(CPtrF172DevicePreparationParts)},
        /* 2 */ {"Mlt", [&]() -> CPtrCommonCtl& { return build<CPtrF172MltCtl>(); },
                 typeid(CPtrF172MltInstanceFactory), typeid(CPtrF172MltProperty),
                 typeid(CPtrF172MltDevicePreparationParts)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& c = static_cast<OpenControl<CPtrF172Ctl>&>(row.make());
        ASSERT_TRUE(c.m_factory);
        EXPECT_EQ(typeid(*c.m_factory), row.factory);
        ASSERT_TRUE(c.m_property);
        EXPECT_EQ(typeid(*c.m_property), row.property);
        ASSERT_TRUE(c.m_preparationParts);
        EXPECT_EQ(typeid(*c.m_preparationParts), row.preparation);
        // Every leaf: the family's builder, options, state and port part.
        EXPECT_TRUE(dynamic_cast<CPtrF172Rcmd*>(c.m_rcmd));
        EXPECT_TRUE(dynamic_cast<CPtrF172Options*>(c.OptionsPart()));
        EXPECT_TRUE(dynamic_cast<CPtrF172IO*>(c.PortPart()));
        EXPECT_TRUE(devcore::FamilyState<CPtrF172State>(c.StatePart()));
    }
    // A part that cannot be made (the options of an empty device name) fails the open.
    auto* empty = new OpenControl<CPtrF172AnkCtl>(nullptr, &base, &events);
    leaf.reset(empty);
    LONG ext = 0;
    EXPECT_EQ(run([&] { return empty->InitClass(u"", &ext); }), OPOS_E_ILLEGAL);
}

// DirectIO 1000 takes the patterns '0' to ':' (114/300002 outside); 1100 reads the charger and
// the level by the table 0x203EF names, and a reply that is not five bytes is 106/0.
TEST_F(F172ControlTest, BuzzerAndBattery)
{
    auto& c = build<CPtrF172AnkCtl>();
    enable(c);
    struct Buzz {
        LONG pattern, rc, ext;
    };
    for (const Buzz& b : {Buzz{58, OPOS_SUCCESS, 0}, Buzz{48, OPOS_SUCCESS, 0}, Buzz{59, OPOS_E_EXTENDED, 300002},
                          Buzz{47, OPOS_E_EXTENDED, 300002}}) {
        SCOPED_TRACE(b.pattern);
        fake->clearWrites();
        LONG data = b.pattern, ext = -1;
        EXPECT_EQ(run([&] { return c.DirectIO(1000, &data, nullptr, &ext); }), b.rc);
        EXPECT_EQ(ext, b.ext);
        const std::string sound = std::string("\x1B\x28\x41\x04\x00\x30", 6) + char(b.pattern) + "\x01\x0A";
        EXPECT_EQ(allWrites().find(sound) != std::string::npos, b.rc == OPOS_SUCCESS);
    }
    struct Battery {
        const char* what;
        std::string reply;
        LONG mode, rc, ext, bits;
    };
    const Battery rows[] = {
        /* 0 */ {"charging, level 5, first table", std::string("7E15\0", 5), 0, OPOS_SUCCESS, 0, 0x280},
        /* 1 */ {"charging, level 5, second table", std::string("7E15\0", 5), 1, OPOS_SUCCESS, 0, 0x208},
        /* 2 */ {"off the charger, level 0", std::string("7E00\0", 5), 0, OPOS_SUCCESS, 0, 0x102},
        /* 3 */ {"six bytes", std::string("7E155\0", 6), 0, OPOS_E_ILLEGAL, 0, 0},
    };
    for (const Battery& row : rows) {
        SCOPED_TRACE(row.what);
        c.GetProperty()->SetPropertyNumber(pid::BatteryMode, row.mode, -1, 1);
        fake->script(std::string("\x10\x14\x07\x05", 4), row.reply);
        LONG bits = -1, ext = -1;
        EXPECT_EQ(run([&] { return c.DirectIO(1100, &bits, nullptr, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(bits, row.bits);
    }
    // Not enabled: the common control's answer, nothing sent.
    base.SetNumber(PIDX_DeviceEnabled, 0);
    fake->clearWrites();
    LONG data = 48, ext = 0;
    EXPECT_EQ(run([&] { return c.DirectIO(1000, &data, nullptr, &ext); }), OPOS_E_DISABLED);
    EXPECT_TRUE(fake->writes().empty());
}

// No battery reply within 5000 ms: 106/10007.
TEST_F(F172ControlTest, BatteryUnansweredIsNoReply)
{
    auto& c = build<CPtrF172AnkCtl>();
    enable(c);
    LONG bits = -1, ext = 0;
    EXPECT_EQ(run([&] { return c.DirectIO(1100, &bits, nullptr, &ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_EQ(bits, 0);
}

// The one font table: each name's code page and font values.
TEST_F(F172ControlTest, MultilingualFontTable)
{
    struct Row {
        const char* name;
        std::optional<LONG> codePage, gb18030;
        LONG thaiOnePass;
    };
    const Row rows[] = {
        /* 0 */ {"KANJI JAPANESE", 932, std::nullopt, 0},
        /* 1 */ {"CHINA GB2312", 936, 0, 0},
        /* 2 */ {"CHINA GB18030", 936, 1, 0},
        /* 3 */ {"TAIWAN BIG-5", 950, std::nullopt, 0},
        /* 4 */ {"THAI 3 PASS", 874, std::nullopt, 0},
        /* 5 */ {"THAI 1 PASS", std::nullopt, std::nullopt, 1},
        /* 6 */ {"VIETNAMESE", 932, std::nullopt, 0},
        /* 7 */ {"china gb2312", 932, std::nullopt, 0},   // compared as it stands
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const mobile::MultilingualFontRow& f = mobile::FindMultilingualFont(row.name);
        EXPECT_EQ(f.codePage, row.codePage);
        EXPECT_EQ(f.gb18030, row.gb18030);
        EXPECT_EQ(f.thaiOnePass, row.thaiOnePass);
    }
}

// The open's font of "OptionMultilingualFont": the F172 leaf applies it with 0x1000D at 2 (any
// non-zero), the other leaves only at 1; Vietnamese sets the Thai flags and keeps the code page.
TEST_F(F172ControlTest, ApplyMultilingualFontBySwitch)
{
    constexpr LONG kStoreChooses = -2;
    struct Row {
        const char* what;
        const char16_t* font;
        LONG fontSwitch;
        mobile::FontSwitchTest test;
        LONG characterSet, thaiEnabled, thaiOnePass, gb18030;
    };
    const Row rows[] = {
        /* 0 */ {"GB18030, switch 2, F172", u"CHINA GB18030", 2, mobile::FontSwitchTest::NonZero, 936, -1, 0, 1},
        /* 1 */ {"GB18030, switch 2, F472", u"CHINA GB18030", 2, mobile::FontSwitchTest::One, -1, -1, -1, -1},
        /* 2 */ {"GB2312, switch 1", u"CHINA GB2312", 1, mobile::FontSwitchTest::One, 936, -1, 0, 0},
        // The Thai flags: the store chooses the character set that goes with them.
        /* 3 */ {"Vietnamese", u"VIETNAMESE", 1, mobile::FontSwitchTest::NonZero, kStoreChooses, 0, 1, -1},
        /* 4 */ {"Thai one pass", u"THAI 1 PASS", 1, mobile::FontSwitchTest::NonZero, kStoreChooses, 1, 1, -1},
        /* 5 */ {"a name of no row", u"KOREAN", 1, mobile::FontSwitchTest::NonZero, 932, -1, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setString(kDeviceKey, u"OptionMultilingualFont", row.font);
        auto& c = build<CPtrF172MltCtl>();
        CPtrBaseProperty* p = c.GetProperty();
        p->SetPropertyNumber(pid::MultilingualFont, row.fontSwitch, -1, 1);
        // -1 in a row: the value the open found stays.
        struct Value {
            LONG id, station, expected, before;
        };
        Value values[] = {{PIDXPtr_CharacterSet, -1, row.characterSet, 0},
                          {pid::ThaiOnePass, -1, row.thaiEnabled, 0},
                          {pid::SingleByteMultilingual, -1, row.thaiOnePass, 0},
                          {pid::Gb18030, 0, row.gb18030, 0}};
        for (Value& v : values) v.before = p->GetPropertyNumber(v.id, v.station, 1);
        mobile::ApplyMultilingualFont({p, nullptr, c.OptionsPart()}, row.test);
        for (const Value& v : values) {
            if (v.expected == kStoreChooses) continue;
            EXPECT_EQ(p->GetPropertyNumber(v.id, v.station, 1), v.expected == -1 ? v.before : v.expected)
                << std::hex << v.id;
        }
    }
}

// Without verification (0x10000 0) the multilingual check asks nothing and answers 0 with model -1.
TEST_F(F172ControlTest, MultilingualVerifyOffAsksNothing)
{
    auto& c = build<CPtrF172MltCtl>();
    enable(c);
    c.GetProperty()->SetPropertyNumber(pid::InfoKind, 0, -1, 1);
    LONG model = 0, ext = -1;
    EXPECT_EQ(mobile::VerifyMultilingualDevice({c.GetProperty(), nullptr, c.OptionsPart()}, mobile::IdentityCache::Read,
                                               {}, {}, &model, &ext),
              OPOS_SUCCESS);
    EXPECT_EQ(model, -1);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(fake->writes().empty());
}

// DirectIO 700: seven whole numbers in the MapMode (4: 0.01 mm, lengths rounded up to 0.1 mm) by the
// F172 rules; a success sends the layout, marks it in 0x80003 and 0x80015 and keeps it for every
// set-up. 701 reads the printer's layout back in the MapMode; a reply that is no layout reply is no
// answer and leaves the caller's text.
TEST_F(F172ControlTest, PaperLayoutSetAndRead)
{
    auto& c = build<CPtrF172AnkCtl>();
    enable(c);
    c.SetPropertyNumber(8013, 4);
    struct Row {
        const char16_t* text;
        LONG rc, ext;
        const char* sent;   // the layout's values as sent, null: nothing
    };
    const Row rows[] = {
        /* 0 */ {u"48,0,0,0,0,0,8000", OPOS_SUCCESS, 0, "0;0;0;0;0;800;"},
        /* 1 */ {u"48,0,0,0,0,0,800", OPOS_E_ILLEGAL, 300003, nullptr},           // 80 tenths wide
        /* 2 */ {u"48,0,0,0,0,8000", OPOS_E_ILLEGAL, 300003, nullptr},            // six numbers
        /* 3 */ {u"48,0,0,0,0,0,8000x", OPOS_E_ILLEGAL, 300003, nullptr},         // not a whole number
        /* 4 */ {u"51,0,500,300,0,0,8000", OPOS_E_ILLEGAL, 300003, nullptr},      // 50 is not above 30 + 20
        /* 5 */ {u"51,0,510,300,0,0,8000", OPOS_SUCCESS, 0, "0;51;30;0;0;800;"},
        /* 6 */ {u"51,0,-300,-600,0,0,8000", OPOS_SUCCESS, 0, "0;-30;-60;0;0;800;"},
        /* 7 */ {u"51,0,-300,-500,0,0,8000", OPOS_E_ILLEGAL, 300003, nullptr},
        /* 8 */ {u"49,0,0,0,0,0,8000", OPOS_E_ILLEGAL, 300003, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.text));
        fake->clearWrites();
        BSTR text = SysAllocString(row.text);
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.DirectIO(700, nullptr, &text, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        SysFreeString(text);
        const std::string all = allWrites();
        EXPECT_EQ(all.find(row.sent ? row.sent : "\x1C\x28\x4C") != std::string::npos, row.sent != nullptr) << all;
    }
    // The last success (row 6) is marked and kept: the set-up sends it again.
    EXPECT_EQ(c.GetProperty()->GetPropertyNumber(stid::PaperLayoutCode, 0, 1), 51);
    EXPECT_EQ(c.GetProperty()->GetPropertyNumber(stid::PaperMode, 0, 1) & 1, 1);
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(run([&] { return c.SetupDevice(&ext); }), OPOS_SUCCESS) << ext;
    EXPECT_NE(allWrites().find("0;-30;-60;0;0;800;"), std::string::npos);

    const std::string request("\x1C\x28\x4C\x02\x00\x22\x40", 7);
    fake->script(request, std::string("7K40\x1F" "3\x1F" "300\x1F" "40\x1F" "0\x1F" "0\x1F" "0\x1F" "800\0", 24));
    BSTR text = SysAllocString(u"kept");
    EXPECT_EQ(run([&] { return c.DirectIO(701, nullptr, &text, &ext); }), OPOS_SUCCESS);
    EXPECT_EQ(plat::com::bstrView(text), u"51,3000,400,0,0,0,8000");
    fake->script(request, std::string("7X40\x1F" "3\0", 7));
    SysFreeString(text);
    text = SysAllocString(u"kept");
    EXPECT_EQ(run([&] { return c.DirectIO(701, nullptr, &text, &ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_EQ(plat::com::bstrView(text), u"kept");
    SysFreeString(text);
}

// While output is pending (State busy) 701 and the checked mark feed answer 113 and send nothing;
// the next request is answered as ever.
TEST_F(F172ControlTest, BusyAnswersSendNothing)
{
    auto& c = build<CPtrF172AnkCtl>();
    enable(c);
    base.SetNumber(PIDX_State, OPOS_S_BUSY);
    BSTR text = SysAllocString(u"");
    LONG ext = -1;
    EXPECT_EQ(run([&] { return c.DirectIO(701, nullptr, &text, &ext); }), OPOS_E_BUSY);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(fake->writes().empty());
    base.SetNumber(PIDX_State, OPOS_S_IDLE);
    fake->script(std::string("\x10\x14\x07\x05", 4), std::string("7E16\0", 5));
    LONG bits = 0;
    EXPECT_EQ(run([&] { return c.DirectIO(1100, &bits, nullptr, &ext); }), OPOS_SUCCESS);
    SysFreeString(text);
    // Mark feed types: other than 1, 2, 4, 8 300001; outside CapRecMarkFeed 10009.
    struct Row {
        LONG type, marks, rc, ext;
    };
    for (const Row& row : {Row{3, 8, OPOS_E_ILLEGAL, 300001}, Row{8, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY}}) {
        SCOPED_TRACE(row.type);
        c.GetProperty()->SetPropertyNumber(8554, row.marks, 0, 1);
        EXPECT_EQ(run([&] { return c.MarkFeed(row.type, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
    }
}

// The default options at open: "OptionPaperIndex" selects the paper record (absent it reads -1,
// a record no station has: the paper stays), "OptionEnablePaperTab" decides 0x4002A (17 or 16).
TEST_F(F172ControlTest, DefaultOptionsPaperRecordAndTab)
{
    struct Row {
        const char* what;
        std::optional<DWORD> paperIndex, paperTab;
        LONG settings;
        bool paperChanged;
    };
    const Row rows[] = {
        /* 0 */ {"no options", std::nullopt, std::nullopt, 16, false},
        /* 1 */ {"record 1, the tab", 1u, 1u, 17, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.paperIndex) setDword(kDeviceKey, u"OptionPaperIndex", *row.paperIndex);
        if (row.paperTab) setDword(kDeviceKey, u"OptionEnablePaperTab", *row.paperTab);
        auto& c = build<CPtrF172AnkCtl>();
        const LONG before = c.GetProperty()->GetPropertyNumber(stid::LineWidthMax, 0, 1);
        c.ApplyDefaultOptions();
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(stid::Paper, 0, 1), row.settings);
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(stid::LineWidthMax, 0, 1) != before, row.paperChanged);
    }
}

// The printer's power report: a power-on without a power-off before it saves the counters in the
// statistics file (the counts survive the printer's restart); after a power-off the power-on
// saves nothing.
TEST_F(F172ControlTest, PowerOnWithoutPowerOffSavesTheStatistics)
{
    const std::string file = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                            "IoCoreB/Statistics/POSPrinter.B46.xml");
    struct Row {
        const char* what;
        std::vector<const char*> reports;   // power items as the classifier hands them to the state
        LONG saved;
    };
    const Row rows[] = {
        /* 0 */ {"power on alone", {";1"}, 3},
        /* 1 */ {"power off, then on", {";0", ";1"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        plat::removeFile(file);
        auto& c = build<CPtrF172AnkCtl>();
        enable(c);
        ASSERT_EQ(c.StatisticsPart()->InitStatistics(), OPOS_SUCCESS);
        c.SetStatisticsValue(statid::ReceiptLineFeedCount, 3);
        for (const char* report : row.reports) c.StatePart()->SetState(5, printerkit::CoreBytes(report));
        iocoreb::CPtrStatistics kept(u"POSPrinter\\B46");
        ASSERT_EQ(kept.InitStatistics(), OPOS_SUCCESS);
        EXPECT_EQ(kept.Value(statid::ReceiptLineFeedCount), row.saved);
        release();
    }
}

}   // namespace

}   // namespace posprinter2::testing
