// The ZJ-N859 impact printer's parts and control on the legacy base's fake printer: the store's
// values, the family's command bytes, the cutter and the printer check by its information (shared
// with the QV-N219), and the initialisation's last command.
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/impact/n859/CPtrN859Ctl.h"
#include "posprinterlegacy/models/impact/n859/CPtrN859Property.h"
#include "posprinterlegacy/models/impact/n859/CPtrN859Rcmd.h"
#include "posprinterlegacy/models/impact/n859/CPtrN859Setting.h"
#include "posprinterlegacy/models/impact/common/ImpactParts.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/tests/FamilyControlTesting.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace pid = printerkit::pid;

using namespace posprinterlegacy;
using namespace plat::opos;
using tests::text;
namespace stid = printerkit::stid;

namespace {

constexpr LONG kReceipt = 0, kSlip = 1, kJournal = 2;

class N859 : public tests::FamilyControlTest {
protected:
    tests::Scripted<CPtrN859Ctl, CPtrCommonState>* Make(Claimed claimed = Claimed::Yes, Info info = Info::Own)
    {
        return FamilyControlTest::Make<CPtrN859Ctl, CPtrCommonState>(claimed, info);
    }
};

// The creator's names, the control, and the store it opens with.
class N859Names : public N859, public ::testing::WithParamInterface<const char*> {};

TEST_P(N859Names, TheControlAndItsValues)
{
    ASSERT_NO_FATAL_FAILURE(Create(&CreateN859Ctl, GetParam(), typeid(CPtrN859Ctl)));
    EXPECT_EQ(number(8002), 932);    // CharacterSet
    EXPECT_EQ(number(8548), 11);     // CapCharacterSet
    EXPECT_EQ(number(8501), 1);      // CapConcurrentJrnRec
    EXPECT_EQ(string(1008001), u"437,850,852,857,858,860,863,865,866,932,998,999,1252");
    EXPECT_EQ(string(pid::MultilingualFontItems), u"CHINA GB2312,TAIWAN BIG-5");
    for (auto [id, value] : {std::pair<LONG, LONG>{pid::InfoKind, 2}, {pid::ModelId, 44},
                             {pid::StatusRequests, 0}, {pid::MultiByteCommands, 3},
                             {pid::FirmwareVersion, 3}, {pid::MultilingualFontSetup, 1},
                             {pid::MultilingualFont, 1}})
        EXPECT_EQ(number(id), value) << std::hex << id;
    const struct {
        LONG station, width, chars, papercut, x2a;
        const char16_t* list;
    } stations[] = {{kJournal, 108, 24, 0, 16, u"24"}, {kReceipt, 108, 24, 1, 16, u"24"}, {kSlip, 248, 55, 0, 128, u"55"}};
    for (const auto& s : stations) {
        SCOPED_TRACE(s.station);
        EXPECT_EQ(number(stid::LineWidth, s.station), s.width);
        EXPECT_EQ(number(stid::LineChars, s.station), s.chars);
        EXPECT_EQ(number(stid::CapRecPapercut, s.station), s.papercut);
        EXPECT_EQ(number(stid::Paper, s.station), s.x2a);
        EXPECT_EQ(string(stid::RecLineCharsList, s.station), s.list);
        EXPECT_EQ(number(stid::DpiX, s.station), 75);
        EXPECT_EQ(number(stid::BasePitchX, s.station), 150);
        EXPECT_EQ(number(stid::CapBitmap, s.station), 0);
    }
    EXPECT_EQ(number(stid::Cutter, kReceipt), 98);
    EXPECT_EQ(number(stid::AutoCutterSelectable, kReceipt), 1);
    EXPECT_EQ(number(stid::ValidationPrintLen, kSlip), 9);
    property.SetNumber(PIDX_ServiceObjectVersion, 1010000);
    EXPECT_EQ(number(PIDX_ServiceObjectVersion), 1011001);
}

INSTANTIATE_TEST_SUITE_P(Names, N859Names, ::testing::Values("ZJ-N859", "zj-n859p", "Kitchen ZJ-N859 left"));

// The family's rows: cuts by the receipt's cut method, code tables, feeds in whole lines, the
// character commands as one ESC !.
TEST_F(N859, TheFamilysCommands)
{
    auto* c = Make(Claimed::No);
    CPtrCommonRcmd& r = *c->Rcmd();
    const LONG dotsPerLine = number(stid::FontCellHeight, kReceipt);
    ASSERT_GT(dotsPerLine, 0);
    const struct {
        LONG cutMethod, intl, counters;
        LONG id, p1, p4, p5;
        std::string bytes;
    } rows[] = {
        {0x01, -1, 3, 93, 85, -1, -1, "\x1Bi"},
        {0x02, -1, 3, 93, 85, -1, -1, std::string("\x1DV\x01", 3)},
        {0x01, -1, 3, 93, 50, -1, -1, "\x1Bm"},
        {0x12, -1, 3, 93, 100, -1, -1, std::string("\x1DV\x00", 3)},
        {0x02, -1, 3, 93, 100, -1, -1, std::string("\x1DV\x01", 3)},
        {0x02, -1, 3, 93, 79, -1, -1, std::string("\x1DV\x02", 3)},
        {0x00, -1, 3, 93, 85, -1, -1, ""},
        {0x03, -1, 3, 93, 0, -1, -1, ""},
        {0x03, -1, 3, 93, 101, -1, -1, ""},
        {0x62, -1, 3, 103, 932, -1, -1, std::string("\x1Bt\x01\x1BR\x08", 6)},
        {0x62, 3, 3, 103, 932, -1, -1, std::string("\x1Bt\x01\x1BR\x03", 6)},
        {0x62, -1, 3, 103, 850, -1, -1, std::string("\x1C.\x1Bt\x02\x1BR\x00", 8)},
        {0x62, -1, 1, 103, 850, -1, -1, std::string("\x1Bt\x02\x1BR\x00", 6)},
        {0x62, -1, 3, 103, 950, -1, -1, std::string("\x1C&\x1Bt\x00\x1BR\x00", 8)},
        {0x62, -1, 3, 103, 874, -1, -1, std::string("\x1Bt\x00\x1BR\x00", 6)},
        {0x62, -1, 3, 103, 1251, -1, -1, ""},
        {0x62, -1, 3, 31, 300 * dotsPerLine, -1, -1, "\x1B" "d\xFF\x1B" "d\x2D"},
        {0x62, -1, 3, 31, dotsPerLine + 1, -1, -1, "\x1B" "d\x02"},
        {0x62, -1, 3, 31, -1, -1, -1, ""},
        {0x62, -1, 3, 38, 0, 1, 2, std::string("\x1B!\x20", 3)},
        {0x62, -1, 3, 38, 0, 2, 2, ""},   // font A is at most single height
        {0x62, -1, 3, 38, 0, 1, 3, ""},   // and double width
        {0x62, -1, 3, 52, 1, -1, -1, ""},
        {0x62, -1, 3, 96, 1, -1, -1, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.id << " " << row.p1 << " method " << row.cutMethod);
        store->SetPropertyNumber(stid::Cutter, row.cutMethod, kReceipt, 1);
        store->SetPropertyNumber(pid::InternationalSet, row.intl, -1, 1);
        store->SetPropertyNumber(pid::MultiByteCommands, row.counters, -1, 1);
        EXPECT_EQ(text(r.GetCommand(row.id, kReceipt, row.p1, 0, 0, row.p4, row.p5)), row.bytes);
    }
    // Underline: on within UnderlineMax, off above it, nothing for a negative thickness.
    EXPECT_EQ(text(r.GetCommand(37, kReceipt, 1, 1, 1, 1, 1)), std::string("\x1B!\x89", 3));
    EXPECT_EQ(text(r.GetCommand(37, kReceipt, 0, 0, 2, 1, 1)), std::string("\x1B!\x00", 3));
    EXPECT_EQ(text(r.GetCommand(37, kReceipt, 0, 0, -1, 1, 1)), "");
}

// A statistics object that keeps the attributes it is given.
class Attributes final : public printerkit::testing::StatisticsDouble {
public:
    LONG SetAttribute(LONG id, LONG attribute) override
    {
        set[id] = attribute;
        return 0;
    }
    std::map<LONG, LONG> set;
};

// The cutter by the option's value: the receipt's capability, its cut distance and the paper-cut
// statistics' attributes, as each impact family gives them.
TEST_F(N859, TheCutterByValue)
{
    Make(Claimed::No);
    const CutterValues n219 = {138, 110, -1, 0x111, true};
    const struct {
        const CutterValues* values;
        LONG value, papercut, distance;
        std::map<LONG, LONG> attributes;
    } rows[] = {
        {&CPtrN859Ctl::kCutter, 1, 1, 104, {{0x20009, 0x107}}},
        {&CPtrN859Ctl::kCutter, 0, 0, 123, {{0x20009, 0x111}}},
        {&n219, 1, 1, 138, {}},
        {&n219, 2, 0, 110, {{0x20009, 0x111}, {0x2000A, 0x111}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.value << " " << row.distance);
        Attributes statistics;
        EXPECT_EQ(SetCutterCapability(*store, &statistics, row.value, *row.values), OPOS_SUCCESS);
        EXPECT_EQ(number(stid::CapRecPapercut, kReceipt), row.papercut);
        EXPECT_EQ(number(stid::HeadToCutter, kReceipt), row.distance);
        EXPECT_EQ(statistics.set, row.attributes);
        // Without a statistics object the store changes all the same.
        EXPECT_EQ(SetCutterCapability(*store, nullptr, row.value, *row.values), OPOS_SUCCESS);
    }
}

// The printer check: another model 10003 (and, where refused, a non-zero text 8), the firmware
// compared with 0x1000A, the language without its trailing blanks, the cutter from text 3 and
// the result of reading it.
TEST_F(N859, ThePrinterCheckByItsInformation)
{
    Make(Claimed::No);
    const struct {
        std::map<LONG, LONG> numbers;
        std::string language;
        bool refuseUnsupported;
        LONG rc, ext;
        std::vector<std::string> calls;
    } rows[] = {
        {{{1, 44}, {3, 1}, {7, 3}}, "CHINA GB2312  ", false, OPOS_SUCCESS, 0, {"language CHINA GB2312", "cutter 1"}},
        {{{1, 44}, {3, 0}, {7, 4}}, "KANJI JAPANESE", false, OPOS_SUCCESS, 0, {"firmware 1", "language KANJI JAPANESE", "cutter 0"}},
        {{{1, 44}, {7, 2}}, "", false, OPOS_E_ILLEGAL, 0, {"firmware -1", "language "}},
        {{{1, 37}, {3, 1}}, "", false, OPOS_E_ILLEGAL, 10003, {}},
        {{{1, 44}, {3, 1}, {8, 1}}, "", true, OPOS_E_ILLEGAL, 10003, {}},
        {{{1, 44}, {3, 1}, {8, 1}}, "", false, OPOS_SUCCESS, 0, {"language ", "cutter 1"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.language << " " << row.numbers.size());
        tests::GivenInfo info;
        info.numbers = row.numbers;
        info.texts[13] = row.language;
        std::vector<std::string> calls;
        ImpactCheck check;
        check.refuseUnsupported = row.refuseUnsupported;
        check.firmware = [&](LONG c) { calls.push_back("firmware " + std::to_string(c)); };
        check.language = [&](std::string_view l) { calls.push_back("language " + std::string(l)); };
        check.cutter = [&](LONG v) { calls.push_back("cutter " + std::to_string(v)); };
        LONG ext = -1;
        EXPECT_EQ(CheckImpactInformation(info, *store, check, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(calls, row.calls);
    }
}

// The language the printer names becomes the multi-byte code page; the option's too.
TEST_F(N859, TheLanguageAsTheCodePage)
{
    auto* c = Make(Claimed::No);
    for (auto [language, page] : {std::pair<const char*, LONG>{"CHINA GB2312", 936}, {"TAIWAN BIG-5", 950},
                                  {"THAI 3 PASS", 874}, {"KANJI JAPANESE", 932}, {"other", 932}}) {
        c->SetCodePageByLanguage(language);
        EXPECT_EQ(number(8002), page) << language;
    }
}

// The initialisation ends with ESC z 0 (journal and receipt printed one after the other).
TEST_F(N859, TheInitialisationEndsWithParallelPrintingOff)
{
    auto* c = Make();
    fake->clearWrites();
    LONG ext = -1, rc = -1;
    OnTheClock([&] { rc = c->InitializeDevice(&ext); });
    ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
    const std::string all = sent();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all.substr(all.size() - 3), std::string("\x1Bz\x00", 3));
}

// The shared printer's preparation: Initialize asks for no status and waits for none (the printer
// sends none), and prepares it: its check takes the language and the cutter without reports.
TEST_F(N859, ThePreparationWaitsForNoStatus)
{
    auto* c = Make(Claimed::Yes, Info::Given);
    c->info->numbers = {{1, 44}, {3, 0}, {7, 9}};
    c->info->texts = {{13, "TAIWAN BIG-5"}};
    auto parts = c->PreparationParts();
    fake->clearWrites();
    LONG ext = -1, rc = -1;
    OnTheClock([&] { rc = parts->Initialize(&ext); });
    EXPECT_EQ(rc, 1) << ext;
    EXPECT_EQ(sent().find("\x1D\x61"), std::string::npos) << "no automatic status asked";
    EXPECT_EQ(number(8002), 950);
    EXPECT_EQ(number(stid::CapRecPapercut, kReceipt), 0);
}

// The setting part over the family's store and a builder that writes each command as its id
// ("51(51)", "28(1)", "36(0)", "33(12,1)"; the others their id alone): the print station leads
// every set that sends anything, no page layout and no colour, the line start is ESC d 1.
struct NamingRcmd : CPtrCommonRcmd {
    using CPtrCommonRcmd::CPtrCommonRcmd;
    CStringEx GetCommand(LONG id, LONG, LONG p1, LONG p2, LONG, LONG, LONG) override
    {
        std::string out = std::to_string(id);
        if (id == 51 || id == 28 || id == 36) out += "(" + std::to_string(p1) + ")";
        if (id == 33) out += "(" + std::to_string(p1) + "," + std::to_string(p2) + ")";
        out += " ";
        return CStringEx(reinterpret_cast<const BYTE*>(out.data()), out.size());
    }
};

struct SettingTracker {
    SettingTracker() { store.InitProperties(u""); }
    void capture(LONG station, bool endsLine = true)
    {
        printerkit::PTR_DATA_INFO info;
        info.Station = station;
        info.Rotation = 1;
        info.Control = endsLine ? printerkit::PtrControl::EndsLine : 0;
        info.Options = printerkit::PtrOption::Settings;
        setting.CaptureStationSetting(info);
    }
    static std::string names(const CStringEx& bytes)
    {
        std::string out(bytes.begin(), bytes.end());
        if (!out.empty()) out.pop_back();
        return out;
    }

    CPtrN859Property store{nullptr};
    printerkit::CPtrBaseProperty* holder = &store;
    NamingRcmd rcmd{&holder};
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    CPtrN859Setting setting{&holder, &rcmdHolder};
};

TEST(N859Setting, SequencesByTheTrackersMemory)
{
    const struct {
        const char* what;
        std::function<void(SettingTracker&)> before;
        LONG station, rotation, force;
        std::string commands;
    } rows[] = {
        {"fresh: every setting behind the print station", [](SettingTracker&) {}, kReceipt, 1, 0,
         "51(51) 52 25 26 98 103 36(0) 105 96 33(12,1)"},
        {"sideways: no justification, margin or direction", [](SettingTracker&) {}, kSlip, 258, 0,
         "51(51) 52 103 36(0) 105 96 33(12,0)"},
        {"after a capture nothing, not even the station", [](SettingTracker& t) { t.capture(kJournal); }, kJournal,
         1, 0, ""},
        {"a new spacing: the print station, then the setting station",
         [](SettingTracker& t) {
             t.capture(kReceipt);
             t.store.SetPropertyNumber(8010, 24, kReceipt, 1);
         },
         kReceipt, 1, 0, "51(51) 52 33(24,1)"},
        {"upside down: the print station leads the change", [](SettingTracker& t) { t.capture(kReceipt); },
         kReceipt, 259, 0, "51(51) 98"},
        {"a pending line start, changed: ESC d 1 behind the print station",
         [](SettingTracker& t) { t.capture(kReceipt, false); }, kReceipt, 259, 0, "51(51) 28(1) 98"},
        {"unchanged, forced with a line start pending", [](SettingTracker& t) { t.capture(kReceipt, false); },
         kReceipt, 1, 1, "51(51) 28(1)"},
        {"no station: the line start alone when forced", [](SettingTracker& t) { t.capture(kReceipt, false); }, 3,
         1, 1, "28(1)"},
    };
    for (const auto& row : rows) {
        SettingTracker t;
        row.before(t);
        EXPECT_EQ(t.names(t.setting.GetSettingCommands(row.station, row.rotation, row.force)), row.commands)
            << row.what;
    }
    // Explicit values: the full set, then a change of spacing.
    SettingTracker t;
    EXPECT_EQ(t.names(t.setting.GetSettingCommandsFor(kReceipt, 1, 0, 932, 0, 1, 0, 12, 0)),
              "51(51) 52 25 26 98 103 36(1) 105 96 33(12,1)");
    t.setting.SetStationSetting(kReceipt, 1, 0, 932, 0, 1, 0, 12);
    EXPECT_EQ(t.names(t.setting.GetSettingCommandsFor(kReceipt, 1, 0, 932, 0, 1, 0, 24, 0)), "51(51) 52 33(24,1)");
}

// The control's port part and transactions build with the family's setting part.
TEST_F(N859, ThePartsBuildWithTheFamilysSetting)
{
    auto* c = Make(Claimed::No);
    EXPECT_NE(dynamic_cast<CPtrN859Setting*>(c->IO()->GetSetting()), nullptr);
    EXPECT_NE(dynamic_cast<CPtrN859Setting*>(c->Transaction(kSlip)->GetSetting()), nullptr);
}

// The family's information: the numbers, then one query of four texts (9, 10, 11 and 13), no
// number 8; the language text decides the code page. Without the texts' answer: 106/10007.
class N859Information : public N859, public ::testing::WithParamInterface<bool> {};

TEST_P(N859Information, TheNumbersAndFourTexts)
{
    const bool answered = GetParam();
    const std::string numbers("\x1D\x49\x01\x1D\x49\x02\x1D\x49\x03", 9), number8("\x1D\x49\x04", 3);
    const std::string fourTexts("\x1B\x3D\x01\x1D\x49\x41\x1D\x49\x42\x1D\x49\x43\x1D\x49\x45", 15);
    auto* c = Make();
    fake->script(numbers, std::string{44, 0x0F, 3}, true);
    if (answered) {
        std::string texts;
        for (const char* t : {"1.00", "MAKER", "ZJ-N859", "CHINA GB2312"}) texts += "_" + std::string(t) + '\0';
        fake->script(fourTexts, texts, true);
    }
    fake->clearWrites();
    LONG model = -5, ext = -1, rc = -1;
    OnTheClock([&] { rc = c->VerifyDevice(&model, &ext); });
    EXPECT_NE(sent().find(fourTexts), std::string::npos) << testing::PrintToString(sent());
    EXPECT_EQ(sent().find(number8), std::string::npos);
    if (!answered) {
        EXPECT_EQ(rc, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, 10007);
        return;
    }
    EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
    std::string name;
    EXPECT_EQ(c->Info()->GetInfoString(11, name), OPOS_SUCCESS);
    EXPECT_EQ(name, "ZJ-N859");
    EXPECT_EQ(number(8002), 936);
    EXPECT_EQ(number(stid::CapRecPapercut, kReceipt), 1);
}

INSTANTIATE_TEST_SUITE_P(AnsweredOrNot, N859Information, ::testing::Bool());

// A feed by map-mode units (dots here) goes in whole lines, and the text part counts them as line
// feeds, rounded up; 300 lines are more than 500 mm at 72 dpi, so the feed is limited to 158.
TEST_F(N859, AFeedByUnitsCountsItsLines)
{
    auto* c = Make(Claimed::No);
    const LONG dotsPerLine = number(stid::FontCellHeight, kReceipt);
    ASSERT_GT(dotsPerLine, 0);
    const struct {
        LONG dots;
        std::string feed;
        LONG lines;
    } rows[] = {
        {150 * dotsPerLine, "\x1B" "d\x96", 150},
        {300 * dotsPerLine, "\x1B" "d\x9E", 158},
        {dotsPerLine + 1, "\x1B" "d\x02", 2},
        {0, std::string("\x1B" "d\x00", 3), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dots);
        CPtrText& t = *c->Text();
        t.ResetCounters();
        printerkit::PTR_DATA_INFO info;
        info.Station = kReceipt;
        info.SecondStation = -2;
        info.Rotation = 1;
        info.Control = 0x10000000;
        const std::string data = "\x1B|" + std::to_string(row.dots) + "uF";
        const std::string out = text(t.MakePrintData(CStringEx(reinterpret_cast<const BYTE*>(data.data()), data.size()), info));
        EXPECT_NE(out.find(row.feed), std::string::npos) << testing::PrintToString(out);
        EXPECT_EQ(t.GetCounters().LineFeeds, row.lines);
    }
}

}   // namespace
