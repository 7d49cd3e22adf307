// The inkjet slip family's printer state on a store that keeps what it is given: the slip's two
// bit layouts, its items, its paper events once each, the side that does not match, the receipt's
// paper bits, the cartridge events, the state log line, the checks before output, and the state
// of its own a line display keeps.
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace plat::opos;
using printerkit::legacystate::CPtrG9kState;
using printerkit::CoreBytes;

constexpr LONG kSU = 16;
enum : LONG { kRec = 0, kSlp = 1, kJrn = 2, kDev = -1 };

// The automatic status: b2 the receipt's paper (bits 0, 2) and the slip's waiting (1), feeding (3)
// and full-slip path flags (5, 6); b3 the sensors. A clear slip bit is paper.
CoreBytes asb(BYTE b2, BYTE b3, BYTE b0 = 0) { return CoreBytes{char(b0), 0, char(b2), char(b3)}; }
const CoreBytes kNoSlip = asb(0x60, 0x03);
const CoreBytes kSlipIn = asb(0x00, 0x00);       // both sensors, both path flags
const CoreBytes kSlipNearEnd = asb(0x40, 0x00);  // the front's own flag gone
const CoreBytes kTopOnly = asb(0x00, 0x02);
CoreBytes extended(BYTE b1) { return CoreBytes{0x3A, char(b1)}; }
CoreBytes ink(BYTE b1) { return CoreBytes{0x35, char(b1)}; }

class G9kState : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        Set(3, 1);          // DeviceEnabled
        Set(8037, 1);       // CartridgeNotify
        Set(pid::StatusRequests, 0x1111);
        for (auto [id, station] : {std::pair{8527L, kRec}, {8522L, kRec}, {8525L, kRec}, {8544L, kSlp},
                                   {8540L, kSlp}, {8539L, kSlp}, {8543L, kSlp}, {stid::StationSide, kSlp}})
            Set(id, 1, station);
        Set(stid::Head, 4, kRec);
        Set(stid::Head, 4, kSlp);
    }
    void Set(LONG id, LONG v, LONG station = kDev) { store.SetPropertyNumber(id, v, station, 1); }
    LONG Get(LONG id, LONG station = kDev) { return store.GetPropertyNumber(id, station, 1); }
    CPtrG9kState& Make()
    {
        state = std::make_unique<CPtrG9kState>(&holder, &events, nullptr);
        state->InitInstance();
        return *state;
    }
    std::vector<LONG> Updates()
    {
        std::vector<LONG> out;
        for (const auto& e : events.Take())
            if (e.type == kSU) out.push_back(e.n1);
        return out;
    }
    std::vector<LONG> ItemsOf(CPtrG9kState& s, std::initializer_list<LONG> items)
    {
        std::vector<LONG> out;
        for (LONG i : items) out.push_back(s.IsState(i, kSlp));
        return out;
    }

    printerkit::testing::PropertyDouble store;
    printerkit::CPtrBaseProperty* holder = &store;
    printerkit::testing::RecordingEvents events;
    std::unique_ptr<CPtrG9kState> state;
};

using Items = std::vector<LONG>;

// Full slip: the path flags in byte 2 bits 5 and 6, the sensors in byte 3 bits 0 and 1; without
// it in byte 3 bits 5, 6, 2 and 3. Items 21 top, 18 both sensors, 22 and 23 the path flags.
TEST_F(G9kState, BothBitLayouts)
{
    struct Row {
        LONG fullSlip;
        CoreBytes status;
        Items items;
    };
    const Row rows[] = {
        /* 0 */ {1, asb(0x00, 0x00), {1, 1, 1, 1}},
        /* 1 */ {1, asb(0x20, 0x02), {1, 0, 0, 1}},
        /* 2 */ {1, asb(0x40, 0x6C), {1, 1, 1, 0}},   // byte 3's other bits say nothing here
        /* 3 */ {0, asb(0x60, 0x00), {1, 1, 1, 1}},
        /* 4 */ {0, asb(0x00, 0x28), {1, 0, 0, 1}},
        /* 5 */ {0, asb(0x00, 0x40), {1, 1, 1, 0}},
        /* 6 */ {0, asb(0x00, 0x6C), {0, 0, 0, 0}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Set(8540, rows[i].fullSlip, kSlp);
        CPtrG9kState& s = Make();
        s.SetState(1, rows[i].status);
        EXPECT_EQ(ItemsOf(s, {21, 18, 22, 23}), rows[i].items) << "row " << i;
    }
}

// Items 11 empty, 12 near end, 14 waiting, 15 feeding, 16 insertable, 17 at the entrance, 25 side
// valid, 38 empty for events, after each status in turn.
TEST_F(G9kState, SlipItems)
{
    CPtrG9kState& s = Make();
    struct Row {
        CoreBytes status;
        LONG sideValid;
        Items items;
    };
    const Row rows[] = {
        /* 0 */ {kNoSlip, 0, {1, 0, 0, 0, 1, 0, 0, 1}},
        /* 1 */ {asb(0x62, 0x03), 0, {1, 0, 1, 0, 1, 0, 0, 1}},   // waiting for a form
        /* 2 */ {asb(0x02, 0x02), 0, {1, 0, 1, 0, 0, 1, 0, 0}},   // at the entrance: both flags, top only
        /* 3 */ {asb(0x08, 0x00), 0, {0, 0, 0, 1, 0, 0, 0, 0}},   // fed in
        /* 4 */ {kSlipNearEnd, 0, {0, 1, 0, 0, 0, 0, 0, 0}},
        /* 5 */ {asb(0x20, 0x00), 0, {1, 0, 0, 0, 0, 0, 0, 0}},   // the first flag gone
        /* 6 */ {asb(0x20, 0x00), 1, {0, 0, 0, 0, 0, 0, 1, 0}},   // ... on a face known to be in place
        /* 7 */ {kTopOnly, 0, {1, 0, 0, 0, 0, 0, 0, 0}},          // the bottom lost after both: still in
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Set(stid::SlipSideToFeed, rows[i].sideValid, kSlp);
        s.SetState(1, rows[i].status);
        EXPECT_EQ(ItemsOf(s, {11, 12, 14, 15, 16, 17, 25, 38}), rows[i].items) << "row " << i;
    }
}

// A form in: paper ok once and the front side; its near end; out: empty, no side, the side mark
// cleared. Two equal statuses raise nothing more.
TEST_F(G9kState, SlipEventsOnceEachAndThePrintSide)
{
    CPtrG9kState& s = Make();
    s.SetState(1, kNoSlip);
    events.Take();
    s.SetState(1, kSlipIn);
    s.SetState(1, kSlipIn);
    EXPECT_EQ(Updates(), (std::vector<LONG>{29}));
    EXPECT_EQ(Get(PIDXPtr_SlpPrintSide, kSlp), 1);
    s.SetState(1, kSlipNearEnd);
    EXPECT_EQ(Updates(), (std::vector<LONG>{28}));
    Set(stid::SlipSideToFeed, 1, kSlp);
    s.SetState(1, kNoSlip);
    EXPECT_EQ(Updates(), (std::vector<LONG>{27}));
    EXPECT_EQ(Get(PIDXPtr_SlpPrintSide, kSlp), 0);
    EXPECT_EQ(Get(stid::SlipSideToFeed, kSlp), 0);
    // The back side reported: a form that comes in is on side 2.
    s.SetState(3, extended(0x21));
    s.SetState(1, kSlipIn);
    EXPECT_EQ(Get(PIDXPtr_SlpPrintSide, kSlp), 2);
}

// While the side does not match (the printer busy by the extended status, the special event, or
// the back reported on the front's store), no near-end event and one paper-ok at most.
TEST_F(G9kState, ASideMismatchRaisesNoNearEndAndOnePaperOk)
{
    const struct {
        const char* name;
        void (*mismatch)(CPtrG9kState&, printerkit::testing::PropertyDouble&);
    } ways[] = {
        {"busy", [](CPtrG9kState& s, printerkit::testing::PropertyDouble&) { s.SetState(3, extended(0x00)); }},
        {"special", [](CPtrG9kState& s, printerkit::testing::PropertyDouble&) { s.SetEventSpecial(); }},
        {"face", [](CPtrG9kState& s, printerkit::testing::PropertyDouble&) { s.SetState(3, extended(0x21)); }},
    };
    for (const auto& way : ways) {
        CPtrG9kState& s = Make();
        s.SetState(1, kNoSlip);
        way.mismatch(s, store);
        events.Take();
        s.SetState(1, kSlipIn);
        s.SetState(1, kSlipNearEnd);
        s.SetState(1, kSlipIn);
        EXPECT_EQ(Updates(), (std::vector<LONG>{29})) << way.name;
    }
    CPtrG9kState& s = Make();
    s.SetEventSpecial();
    s.ResetEventSpecial();
    s.SetState(1, kNoSlip);
    s.SetState(1, kSlipIn);
    events.Take();
    s.SetState(1, kSlipNearEnd);
    EXPECT_EQ(Updates(), (std::vector<LONG>{28}));
}

// The receipt's near end in byte 2 bit 0 and its end in bit 2; the old bits 1 and 3 say nothing.
TEST_F(G9kState, ReceiptPaperBits)
{
    CPtrG9kState& s = Make();
    s.SetState(1, kNoSlip);
    events.Take();
    const struct {
        BYTE b2;
        std::vector<LONG> events;
        LONG nearEnd, end;
    } rows[] = {
        /* 0 */ {0x60 | 0x0A, {}, 0, 0},
        /* 1 */ {0x60 | 0x01, {25}, 1, 0},
        /* 2 */ {0x60 | 0x05, {24}, 0, 1},
        /* 3 */ {0x60, {26}, 0, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        s.SetState(1, asb(rows[i].b2, 0x03));
        EXPECT_EQ(Updates(), rows[i].events) << "row " << i;
        EXPECT_EQ(s.IsState(12, kRec), rows[i].nearEnd) << "row " << i;
        EXPECT_EQ(s.IsState(11, kRec), rows[i].end) << "row " << i;
    }
}

// Ink status byte 1: bit 0 head cleaning, 1 empty, 2 removed, 5 near end; the slip's values 49 to
// 52, the receipt's 45 to 48; nothing while CartridgeNotify is 0.
TEST_F(G9kState, CartridgeEvents)
{
    CPtrG9kState& s = Make();
    s.SetState(1, kNoSlip);
    events.Take();
    const struct {
        BYTE b1;
        std::vector<LONG> events;
    } rows[] = {
        /* 0 */ {0x20, {51, 47}},
        /* 1 */ {0x22, {49, 45}},
        /* 2 */ {0x23, {}},   // head cleaning after empty
        /* 3 */ {0x00, {52, 48}},
        /* 4 */ {0x01, {50, 46}},
        /* 5 */ {0x00, {52, 48}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        s.SetState(2, ink(rows[i].b1));
        std::vector<LONG> got = Updates();
        std::sort(got.begin(), got.end(), std::greater<>());
        EXPECT_EQ(got, rows[i].events) << "row " << i;
    }
    Set(8037, 0);
    s.SetState(2, ink(0x22));
    EXPECT_TRUE(Updates().empty());
    EXPECT_EQ(s.IsState(26, kSlp), 1);
}

// One line per change, "month/day/year hour:minute:second<TAB>" and the text with the station's
// tag; past the size limit the file starts again.
TEST_F(G9kState, TheStateLogLineAndItsSizeRule)
{
    const std::string path =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "PrinterServiceL/Log/g9k.log");
    CPtrG9kState& s = Make();
    s.SetLogInfo(0x2, u"g9k.log", 1);
    s.SetState(1, kNoSlip);
    std::filesystem::remove(path);
    s.SetState(1, asb(0x64, 0x03));
    auto lines = [&] {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    };
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(std::regex_match(got[0], std::regex(R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{1,2}:\d{1,2}\tPaper end \[Receipt\])")))
        << got[0];
    { std::ofstream(path, std::ios::app) << std::string(1001, 'x') << '\n'; }
    s.SetState(1, kNoSlip);
    got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find("Paper present [Receipt]"), std::string::npos);
}

// Before output: a form in place stops the receipt (10010); the slip needs its form at the top
// (10010) and not empty (114/204), unless the slip is being fed.
TEST_F(G9kState, ChecksBeforeOutput)
{
    CPtrG9kState& s = Make();
    LONG ext = -1;
    s.SetState(1, kNoSlip);
    EXPECT_EQ(s.CheckCondition(kSlp, 0, 0, 0, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10010);
    EXPECT_EQ(s.CheckCondition(kRec, 0, 0, 0, &ext), OPOS_SUCCESS);
    s.SetState(1, asb(0x20, 0x00));   // in place, the first flag gone: empty for printing
    EXPECT_EQ(s.CheckCondition(kRec, 0, 0, 0, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10010);
    EXPECT_EQ(s.CheckCondition(kSlp, 0, 0, 0, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_SLP_EMPTY);
    Set(stid::SlipOutput, 1, kSlp);
    EXPECT_EQ(s.CheckCondition(kSlp, 0, 0, 0, &ext), OPOS_SUCCESS);
    s.SetState(1, asb(0x20, 0x00, 0x08));   // offline
    EXPECT_EQ(s.CheckCondition(kSlp, 0, 0, 0, &ext), OPOS_E_OFFLINE);
    EXPECT_EQ(ext, 0);
}

// The line display's state of its own: every station, the full-slip positions, nothing queued.
TEST_F(G9kState, AStateOfItsOwnForTheDisplay)
{
    CPtrG9kState s(0x1131);
    s.InitInstance();
    s.SetState(1, kSlipNearEnd);
    EXPECT_EQ(s.IsState(21, kSlp), 1);
    EXPECT_EQ(s.IsState(12, kSlp), 1);
    EXPECT_EQ(s.IsState(11, kSlp), 0);
    s.SetState(2, ink(0x22));
    s.SetEventSpecial();
    s.PassExtAsbFlag();
    EXPECT_TRUE(events.Take().empty());
    ASSERT_NE(s.SlipState(), nullptr);
}

}   // namespace
