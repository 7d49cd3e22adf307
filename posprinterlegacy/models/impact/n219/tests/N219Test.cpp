// The QV-N219 impact printer's stores, slip state, port part and controls on the legacy base's
// fake printer: the creator's names and the stores they open with, the paper layouts and page
// areas, the full-slip switch, the slip's items and events, the insertion's paper release, a slip output
// after the form changed sides and the enable-time memory switch and reset.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/models/impact/n219/CPtrN219Ctl.h"
#include "posprinterlegacy/models/impact/n219/CPtrN219Parts.h"
#include "posprinterlegacy/models/impact/n219/CPtrN219Property.h"
#include "posprinterlegacy/models/impact/n219/N219Ids.h"
#include "posprinterlegacy/tests/FamilyControlTesting.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace pid = printerkit::pid;

using namespace posprinterlegacy;
using namespace plat::opos;
using tests::text;
namespace stid = printerkit::stid;

namespace {

constexpr LONG kReceipt = 0, kSlip = 1;
const std::string kPrintStart("\x1D\x28\x47\x02\x00\x54\x01", 7);

class N219 : public tests::FamilyControlTest {
protected:
    tests::Scripted<CPtrN219Ctl, CPtrN219State>* Make(Claimed claimed = Claimed::Yes, Info info = Info::Own)
    {
        return FamilyControlTest::Make<CPtrN219Ctl, CPtrN219State>(claimed, info);
    }
};

struct Model {
    const char* name;
    const std::type_info& control;
    LONG characterSet, capCharacterSet, counters;
    const char16_t* multilingual;
};
void PrintTo(const Model& m, std::ostream* os) { *os << m.name; }

class N219Names : public N219, public ::testing::WithParamInterface<Model> {};

TEST_P(N219Names, TheControlAndItsValues)
{
    const Model& m = GetParam();
    ASSERT_NO_FATAL_FAILURE(Create(&CreateN219Ctl, m.name, m.control));
    EXPECT_EQ(number(8002), m.characterSet);
    EXPECT_EQ(number(8548), m.capCharacterSet);
    EXPECT_EQ(number(pid::MultiByteCommands), m.counters);
    EXPECT_EQ(string(pid::MultilingualFontItems), m.multilingual);
    for (auto [id, value] : {std::pair<LONG, LONG>{pid::ModelId, 37}, {pid::StatusRequests, 0x1101},
                             {pid::FirmwareVersion, 10}, {n219id::PaperLayoutOption, 1}})
        EXPECT_EQ(number(id), value) << std::hex << id;
    const struct {
        LONG station, width, chars, fullSlip, papercut, pageLength;
        const char16_t* list;
    } stations[] = {{kReceipt, 225, 37, 0, 1, 704, u"37,50"}, {kSlip, 270, 45, 1, 0, 704, u"45,60"}};
    for (const auto& s : stations) {
        SCOPED_TRACE(s.station);
        EXPECT_EQ(number(stid::LineWidth, s.station), s.width);
        EXPECT_EQ(number(stid::LineChars, s.station), s.chars);
        EXPECT_EQ(number(stid::CapSlpFullslip, s.station), s.fullSlip);
        EXPECT_EQ(number(stid::CapRecPapercut, s.station), s.papercut);
        EXPECT_EQ(number(stid::PageAreaY, s.station), s.pageLength);
        EXPECT_EQ(string(stid::RecLineCharsList, s.station), s.list);
        EXPECT_EQ(string(1008007, s.station), u"0,180");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, N219Names,
    ::testing::Values(Model{"QV-N219", typeid(CPtrN219Ctl), 437, 998, 1, u""},
                      Model{"qv-n219e", typeid(CPtrN219Ctl), 437, 998, 1, u""},
                      Model{"QV-N219 counter 2", typeid(CPtrN219Ctl), 437, 998, 1, u""},
                      Model{"QV-N219M", typeid(CPtrN219MltCtl), 932, 11, 3, u"CHINA GB2312,TAIWAN BIG-5"},
                      Model{"qv-n219pm", typeid(CPtrN219MltCtl), 932, 11, 3, u"CHINA GB2312,TAIWAN BIG-5"}));

// The paper layout: record 1 narrows both stations to 200 dots of "33,40"; record 0 back.
TEST_F(N219, PaperLayoutAndPageAreas)
{
    auto* c = Make(Claimed::No);
    EXPECT_EQ(c->SelectPaperLayout(1), OPOS_SUCCESS);
    for (LONG s : {kReceipt, kSlip}) {
        EXPECT_EQ(number(stid::LineWidth, s), 200) << s;
        EXPECT_EQ(string(stid::RecLineCharsList, s), u"33,40") << s;
    }
    EXPECT_EQ(c->SelectPaperLayout(0), OPOS_SUCCESS);
    EXPECT_EQ(number(stid::LineWidth, kReceipt), 225);
    EXPECT_EQ(number(stid::LineWidth, kSlip), 270);
    // The page areas: index 1 the short page on both, index 2 refused.
    for (LONG s : {kReceipt, kSlip}) {
        auto* station = store->Station(s);
        EXPECT_EQ(station->SelectPageArea(1), OPOS_SUCCESS);
        EXPECT_EQ(number(stid::PageAreaY, s), 352);
        EXPECT_EQ(number(stid::PageAreaIndex, s), 1);
        EXPECT_EQ(station->SelectPageArea(2), OPOS_E_ILLEGAL);
    }
}

// Turning the slip's full-slip capability off gives its page the length 0x4002B (93); on again
// PageMax.
TEST_F(N219, FullSlipSwitchesThePageLength)
{
    Make(Claimed::No);
    LONG ext = 0;
    auto* slip = store->Station(kSlip);
    ASSERT_EQ(slip->SetPropertyNumber(stid::CapSlpFullslip, 0, &ext, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(number(stid::PageAreaY, kSlip), 93);
    ASSERT_EQ(slip->SetPropertyNumber(stid::CapSlpFullslip, 1, &ext, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(number(stid::PageAreaY, kSlip), 704);
}

// The slip's items from the fourth status byte (the state without a store reads the half-slip
// path: bit 5 both path flags, bit 6 path flag C, bits 2 and 3 the top and bottom sensors, bit 0
// the second bottom sensor; a set bit is no paper).
TEST(N219SlipState, ItemsFromTheSensors)
{
    const struct {
        BYTE byte3;
        LONG waiting, atEntrance, atBothSensors, inPath, secondTop, secondBottom;
    } rows[] = {
        {0x6F, 0, 0, 0, 0, 0, 0},            // nothing seen
        {0x4F, 0, 1, 0, 1, 0, 0},            // at the entrance: on the path sensors only
        {0x28, 1, 0, 1, 1, 1, 1},            // at the top, path C and the second sensors seeing it
        {0x69, 1, 0, 1, 0, 1, 0},            // at the top sensors alone
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << int(row.byte3));
        CPtrN219SlpState s(0);
        s.InitInstance();
        CoreBytes asb(4, 0);
        asb[3] = static_cast<char>(row.byte3);
        s.SetAsb(asb);
        EXPECT_EQ(s.IsState(14), row.waiting);
        EXPECT_EQ(s.IsState(15), row.waiting);
        EXPECT_EQ(s.IsState(17), row.atEntrance);
        EXPECT_EQ(s.IsState(18), row.atBothSensors);
        EXPECT_EQ(s.IsState(20), row.inPath);
        EXPECT_EQ(s.IsState(36), row.secondTop);
        EXPECT_EQ(s.IsState(37), row.secondBottom);
    }
}

// The slip's events through the device state on the full-slip path: a form laid in (29), its
// near end (28) and its removal (27), which clears the side mark. While the port part has the
// special event on only the first paper-ok comes.
TEST(N219SlipState, EventsAndTheSpecialEvent)
{
    struct Owner final : printerkit::CPtrStateOwner {
        void StartStatusThread() override {}
        void CountStatistics(LONG, LONG) override {}
        void SaveStatistics() override {}
    };
    for (const bool special : {false, true}) {
        SCOPED_TRACE(special);
        printerkit::testing::PropertyDouble store;
        printerkit::CPtrBaseProperty* holder = &store;
        printerkit::testing::RecordingEvents events;
        Owner owner;
        store.SetPropertyNumber(3, 1, -1, 1);   // DeviceEnabled
        store.SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
        for (LONG id : {8544, 8540, 8539, 8543}) store.SetPropertyNumber(id, 1, kSlip, 1);
        CPtrN219State state(&holder, &events, &owner);
        state.InitInstance();
        if (special) state.SetEventSpecial();
        const auto status = [&](BYTE b2, BYTE b3) {
            state.SetState(1, CoreBytes{char(0), char(0), char(b2), char(b3)});
        };
        status(0x60, 0x7F);   // no form
        status(0x00, 0x7C);   // laid in: both sensors and both path flags
        status(0x20, 0x7C);   // near its end: path flag A gone
        store.SetPropertyNumber(stid::SlipSideToFeed, 1, kSlip, 1);
        status(0x60, 0x7F);   // taken out
        std::vector<LONG> slipEvents;
        for (const printerkit::testing::QueuedEvent& e : events.Take())
            if (e.n1 >= 27 && e.n1 <= 29) slipEvents.push_back(e.n1);
        EXPECT_EQ(slipEvents, special ? std::vector<LONG>{29} : (std::vector<LONG>{29, 28, 27}));
        EXPECT_EQ(store.GetPropertyNumber(stid::SlipSideToFeed, kSlip, 1), 0);
        EXPECT_EQ(store.GetPropertyNumber(stid::SlpPrintSide, kSlip, 1), 0);
    }
}

// The device check: a printer with information number 8 set is refused; text 14's third
// character, bit 3, chooses the paper layout, a shorter text counting as the bit clear; the
// result is that of reading text 14.
TEST_F(N219, TheDeviceCheckAndThePaperLayout)
{
    auto* c = Make(Claimed::No, Info::Given);
    const struct {
        LONG unsupported;
        const char* text14;   // null: not read
        LONG rc, ext, width;
    } rows[] = {
        {0, "AB\x08", OPOS_SUCCESS, 0, 200},
        {0, "AB", OPOS_SUCCESS, 0, 225},
        {0, "AB\x08", OPOS_SUCCESS, 0, 200},
        {0, "", OPOS_SUCCESS, 0, 225},
        {0, nullptr, OPOS_E_ILLEGAL, 0, 225},
        {1, "AB\x08", OPOS_E_ILLEGAL, 10003, 225},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.text14 ? row.text14 : "-") << " " << row.unsupported);
        c->SelectPaperLayout(0);
        c->info->numbers = {{1, 37}, {3, 1}, {7, 10}, {8, row.unsupported}};
        c->info->texts.clear();
        if (row.text14) c->info->texts[14] = row.text14;
        LONG model = 0, ext = -1;
        EXPECT_EQ(c->VerifyDevice(&model, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(number(stid::LineWidth, kReceipt), row.width);
    }
}

// The preparation's check of the shared printer: the same refusal and paper layout, no
// firmware reports.
TEST_F(N219, ThePreparationsDeviceCheck)
{
    auto* c = Make(Claimed::No, Info::Given);
    auto parts = c->PreparationParts();
    for (auto [unsupported, text14, rc, width] : {std::tuple<LONG, const char*, LONG, LONG>{0, "AB\x08", OPOS_SUCCESS, 200},
                                                  {0, "A", OPOS_SUCCESS, 225},
                                                  {1, "AB\x08", OPOS_E_ILLEGAL, 225}}) {
        SCOPED_TRACE(testing::Message() << text14 << " " << unsupported);
        c->SelectPaperLayout(0);
        c->info->numbers = {{1, 37}, {3, 0}, {7, 3}, {8, unsupported}};
        c->info->texts = {{14, text14}};
        LONG model = 0, ext = -1;
        EXPECT_EQ(parts->VerifyDevice(&model, &ext), rc);
        EXPECT_EQ(number(stid::LineWidth, kSlip), width == 200 ? 200 : 270);
        EXPECT_EQ(number(stid::CapRecPapercut, kReceipt), 0) << "no cutter by number 3 (the first row's, kept)";
    }
}

// The enable-time settings: the memory switch read; a switch read set is all; else the reset and
// the restart. A reset that fails waits 30000 ms more for the restart in the group "Ptrs_E" and
// reads the switch again; elsewhere its failure ends it.
TEST_F(N219, TheMemorySwitchAndTheResetByGroup)
{
    const std::string query("\x1B\x3D\x01\x1D\x28\x45\x02\x00\x04\x01", 10);
    const struct {
        const char16_t* group;
        char switch8;
        bool back;
        LONG rc, ext;
        std::uint64_t waited;
        size_t queries;
    } rows[] = {
        {u"", '1', false, OPOS_SUCCESS, 0, 0, 1},
        {u"", '0', true, OPOS_SUCCESS, 1, 5000, 1},
        {u"Ptrs_P", '0', false, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, 10000, 1},
        {u"Ptrs_E", '0', false, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, 60000, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << plat::encode(CP_UTF8, row.group) << " " << row.switch8);
        if (*row.group) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"GroupID", row.group), ERROR_SUCCESS);
        }
        auto* c = Make();
        fake->script(query, std::string("\x37\x21" "0000000", 9) + row.switch8 + std::string("\0", 1), true);
        c->state->Set(row.back ? 5 : 4, 1);
        fake->clearWrites();
        LONG ext = -1, rc = -1;
        const std::uint64_t start = clock.nowMs();
        OnTheClock([&] { rc = c->ApplyPrinterSettings(&ext); });
        const std::uint64_t waited = clock.nowMs() - start;
        EXPECT_EQ(rc, row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(waited, row.waited);
        EXPECT_LT(waited, row.waited + 1000);
        const std::string all = sent();
        size_t queries = 0;
        for (size_t at = all.find(query); at != std::string::npos; at = all.find(query, at + 1)) ++queries;
        EXPECT_EQ(queries, row.queries);
    }
    // The shared printer's preparation refreshes nothing, even where the receipt has a paper
    // width setting.
    auto* c = Make();
    LONG e = 0;
    store->Station(kReceipt)->SetPropertyNumber(stid::Paper, 0x11, &e, 1, 1);
    auto parts = c->PreparationParts();
    fake->clearWrites();
    LONG ext = -1, rc = -1;
    OnTheClock([&] { rc = parts->UpdatePaperWidth(&ext); });
    EXPECT_EQ(rc, OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(sent(), "");
}

// Before an insertion on the half-slip path ESC q; on the full-slip path nothing.
TEST_F(N219, InsertionReleasesThePaperOnTheHalfSlipPath)
{
    auto* c = Make();
    LONG ext = -1, rc = -1;
    fake->clearWrites();
    OnTheClock([&] { rc = c->BeforeSlipInsertion(&ext); });
    EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_EQ(sent(), "");
    LONG e = 0;
    store->Station(kSlip)->SetPropertyNumber(stid::CapSlpFullslip, 0, &e, 1, 1);
    OnTheClock([&] { rc = c->BeforeSlipInsertion(&ext); });
    EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_NE(sent().find("\x1Bq"), std::string::npos);
}

// The port part: an output without a station before any settings were sent keeps no station
// (no station's settings in front), where the kit's part would take the receipt's. Reply kinds 7, 8, 102 and 103 leave the reply wait and its buffers.
TEST_F(N219, ThePortPartsStationAndReplyKinds)
{
    auto* c = Make();
    CPtrIO* io = c->IO();
    const auto output = [&](LONG station) {
        fake->clearWrites();
        printerkit::PTR_DATA_INFO record;
        record.Station = station;
        record.Options = printerkit::PtrOption::Settings | printerkit::PtrOption::WaitSend;
        const CStringEx line("LINE\n", 5);
        LONG ext = -1, rc = -1;
        OnTheClock([&] { rc = io->OutputCommand(line, record, &ext); });
        EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
        return sent();
    };
    const std::string none = output(-1);
    const std::string receipt = output(kReceipt);
    EXPECT_EQ(none, tests::kSelectPrinter + "LINE\n");
    EXPECT_NE(receipt, none);

    const std::string query("\x1D\x49\x71", 3), answer("_0\0", 3);
    fake->script(query, answer);
    io->PrepareReply(2, 1);
    printerkit::PTR_DATA_INFO record;
    record.Options = printerkit::PtrOption::WaitSend;
    LONG ext = -1, rc = -1;
    OnTheClock([&] {
        rc = io->OutputCommand(CStringEx(query.data(), 3), record, &ext);
        if (rc == OPOS_SUCCESS) rc = io->WaitForReply(5000);
    });
    ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
    for (LONG kind : {7, 102, 103, 8}) io->PrepareReply(kind, 1);
    CStringEx counted, header, other;
    io->GetReplies(counted, header, other);
    EXPECT_EQ(std::string(counted.begin(), counted.end()), answer);
    io->PrepareReply(0, 1);
    io->GetReplies(counted, header, other);
    EXPECT_TRUE(counted.empty());
}

// A slip output after the form changed sides (notice 1) first feeds it to its print position,
// once; an output of settings only (0x08) does not, and keeps the mark.
TEST_F(N219, ASlipOutputAfterASideChange)
{
    auto* c = Make();
    CPtrIO* io = c->IO();
    const std::string data = "SLIP LINE\n";
    const CStringEx line(data.data(), static_cast<int>(data.size()));
    const auto output = [&](LONG control) {
        fake->clearWrites();
        printerkit::PTR_DATA_INFO record;
        record.Station = kSlip;
        record.Control = control;
        record.Options = printerkit::PtrOption::WaitSend;   // back once the bytes went
        LONG ext = -1, rc = -1;
        OnTheClock([&] { rc = io->OutputCommand(line, record, &ext); });
        EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
        return sent();
    };
    io->NotifyEvent(CPtrN219IO::kNotifyNewPosition, nullptr, 0);
    EXPECT_EQ(number(stid::SlipSideToFeed, kSlip), 1);
    EXPECT_EQ(output(0x08).find(kPrintStart), std::string::npos);
    EXPECT_EQ(number(stid::SlipSideToFeed, kSlip), 1);
    const std::string fed = output(0x00);
    const size_t start = fed.find(kPrintStart);
    ASSERT_NE(start, std::string::npos) << "the form fed first";
    EXPECT_EQ(fed.substr(start - 3, 3), tests::kSelectPrinter);
    EXPECT_LT(start, fed.find("SLIP LINE"));
    EXPECT_EQ(number(stid::SlipSideToFeed, kSlip), 0);
    EXPECT_EQ(output(0x00).find(kPrintStart), std::string::npos);
}

}   // namespace
