// The QV-814 slip printers' parts and controls on the legacy base's fake printer, with a printer
// state whose items a test gives: the model values of both controls, the family's command bytes,
// the slip's items from the status, the insertion and removal commands and EndInsertion's checks.
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/impact/slip814/CPtr814Ctl.h"
#include "posprinterlegacy/models/impact/slip814/CPtr814Property.h"
#include "posprinterlegacy/models/impact/slip814/CPtr814Rcmd.h"
#include "posprinterlegacy/models/impact/slip814/CPtr814State.h"
#include "posprinterlegacy/tests/FamilyControlTesting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace pid = printerkit::pid;

using namespace posprinterlegacy;
using namespace plat::opos;
using tests::text;
namespace stid = printerkit::stid;

namespace {

constexpr LONG kReceipt = 0, kSlip = 1, kDevice = -1;
const std::string kRelease("\x1B\x71", 2), kEject("\x0C\x1B\x71", 3);

class Slip814 : public tests::FamilyControlTest {
protected:
    tests::Scripted<CPtr814Ctl, CPtr814State>* Make() { return FamilyControlTest::Make<CPtr814Ctl, CPtr814State>(); }
};

// Each control's model values, over the creator's choice of control.
struct Model {
    const char* name;
    const std::type_info& control;
    const char16_t* characterSets;
    const char16_t* international;
};
void PrintTo(const Model& m, std::ostream* os) { *os << m.name; }

class Slip814Models : public Slip814, public ::testing::WithParamInterface<Model> {};

TEST_P(Slip814Models, TheControlAndItsValues)
{
    const Model& m = GetParam();
    ASSERT_NO_FATAL_FAILURE(Create(&CreateSlip814Ctl, m.name, m.control));
    EXPECT_EQ(string(1008001), m.characterSets);
    EXPECT_EQ(string(pid::InternationalList), m.international);
    EXPECT_EQ(number(8002), 437);      // CharacterSet
    EXPECT_EQ(number(8548), 998);      // CapCharacterSet
    EXPECT_EQ(number(8504), 0);        // CapCoverSensor
    for (auto [id, value] : {std::pair<LONG, LONG>{pid::InfoKind, 1}, {pid::ModelId, 2},
                             {pid::StatusRequests, 1}, {pid::MultiByteCommands, 1},
                             {pid::FirmwareVersion, 9}})
        EXPECT_EQ(number(id), value) << std::hex << id;
    // The slip: 210 dots at 80 x 60 dpi, two fonts of 35 and 42 characters, full slip, page mode.
    for (auto [id, value] : {std::pair<LONG, LONG>{stid::LineWidth, 210}, {stid::LineSpacing, 10},
                             {stid::CapSlpFullslip, 1}, {stid::CapBarCode, 0}, {stid::CapBold, 0},
                             {stid::CapPageMode, 1}, {stid::PageModeDescriptor, 5}, {stid::DpiX, 80},
                             {stid::DpiY, 60},
                             {stid::LfMin, 7}, {stid::PageMax, 480}, {stid::FunctionFlags, 0x10000},
                             {stid::PageAreaY, 480}, {stid::LineChars, 35}})
        EXPECT_EQ(number(id, kSlip), value) << std::hex << id;
    EXPECT_EQ(string(stid::RecLineCharsList, kSlip), u"35,42");
    EXPECT_EQ(string(1008009, kSlip), u"0,R90,L90,180");
    EXPECT_EQ(number(8527, kReceipt), 0);   // no receipt
    // The version the common store reads as 1010000 is reported as 1011001; the description is the family's.
    property.SetNumber(PIDX_ServiceObjectVersion, 1010000);
    EXPECT_EQ(number(PIDX_ServiceObjectVersion), 1011001);
    EXPECT_EQ(string(1000004), CPtrModelProperty::kDescription);
}

INSTANTIATE_TEST_SUITE_P(Names, Slip814Models,
                         ::testing::Values(Model{"QV-814", typeid(CPtr814Ctl), u"437,850,858,998", u"0,1,2,3,4,5,6,7,8,9,10"},
                                           Model{"qv-814p", typeid(CPtr814Ctl), u"437,850,858,998", u"0,1,2,3,4,5,6,7,8,9,10"},
                                           Model{"QV-814M", typeid(CPtr814SACtl), u"120,121,126,437,998", u"0"},
                                           Model{"qv-814pm", typeid(CPtr814SACtl), u"120,121,126,437,998", u"0"},
                                           Model{"QV-814 back office", typeid(CPtr814Ctl), u"437,850,858,998", u"0,1,2,3,4,5,6,7,8,9,10"}));

// The character commands build one ESC ! from every argument; the maintenance counters 2 and 3
// add FS - and FS !; the sizes the font cannot take, the print station and the absolute positions
// build nothing; the eject is FF ESC q.
TEST_F(Slip814, TheFamilysCommands)
{
    auto* c = Make();
    CPtrCommonRcmd& r = *c->Rcmd();
    const struct {
        LONG counters;
        LONG id, p1, p2, p3, p4, p5;
        std::string bytes;
    } rows[] = {
        {1, 35, 0, 1, 0, 0, 2, std::string("\x1B\x21\x28", 3)},
        {1, 35, 1, 0, 1, 2, 1, std::string("\x1B\x21\x91", 3)},
        {1, 37, 0, 0, 1, 1, 1, std::string("\x1B\x21\x80", 3)},
        {3, 37, 0, 0, 1, 1, 1, std::string("\x1B\x21\x80\x1C\x2D\x01", 6)},
        {1, 37, 0, 0, 2, 1, 1, ""},    // thicker than UnderlineMax
        {1, 37, 0, 0, -1, 1, 1, ""},
        {2, 38, 0, 0, 0, 2, 2, std::string("\x1B\x21\x30\x1C\x21\x0C", 6)},
        {1, 38, 0, 0, 0, 3, 1, ""},    // above the font's height multiplier
        {1, 38, 0, 0, 0, 1, 0, ""},
        {1, 79, 1, 0, 0, 0, 0, ""},
        {1, 46, 100, -1, -1, -1, -1, ""},
        {1, 47, 100, -1, -1, -1, -1, ""},
        {1, 69, 0, -1, -1, -1, -1, kEject},
        {1, 70, 0, -1, -1, -1, -1, kRelease},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.id << " " << row.p1 << row.p2 << row.p3 << row.p4 << row.p5);
        store->SetPropertyNumber(pid::MultiByteCommands, row.counters, kDevice, 1);
        EXPECT_EQ(text(r.GetCommand(row.id, kSlip, row.p1, row.p2, row.p3, row.p4, row.p5)), row.bytes);
    }
}

// The slip's page-mode positions: a negative one is refused with 10005, another accepted as 0.
TEST_F(Slip814, PageModePositionsReadBackZero)
{
    Make();
    for (LONG id : {stid::PageModeVerticalPosition, stid::PageModeHorizontalPosition}) {
        LONG ext = -1;
        EXPECT_EQ(store->Station(kSlip)->SetPropertyNumber(id, 100, &ext, 0, 1), OPOS_SUCCESS);
        EXPECT_EQ(number(id, kSlip), 0);
        EXPECT_EQ(store->Station(kSlip)->SetPropertyNumber(id, -1, &ext, 0, 1), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, 10005);
    }
}

// The slip's items from the automatic status (byte 2 bits 5 and 6 the path sensors, byte 3 bits 0
// and 1 the top and bottom sensors on the full-slip path; a set bit means no paper there).
TEST(Slip814State, ItemsFromTheSensors)
{
    const struct {
        bool pathA, pathB, top, bottom;
        LONG nearEnd, atEntrance, outOfPlace;
    } rows[] = {
        {true, true, false, false, 0, 1, 0},    // at the entrance on both path sensors
        {true, false, true, true, 1, 0, 1},     // the first path sensor alone under a form in place
        {true, true, true, true, 0, 1, 0},
        {false, false, false, false, 0, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pathA << row.pathB << row.top << row.bottom);
        CPtr814SlpState s(0);
        s.InitInstance();
        CoreBytes asb(4, 0);
        if (!row.pathA) asb[2] |= 0x20;
        if (!row.pathB) asb[2] |= 0x40;
        if (!row.top) asb[3] |= 0x01;
        if (!row.bottom) asb[3] |= 0x02;
        // The one-argument form reads the fourth byte alone; the test sets the same bits there.
        if (!row.pathA) asb[3] |= 0x20;
        if (!row.pathB) asb[3] |= 0x40;
        if (!row.top) asb[3] |= 0x04;
        if (!row.bottom) asb[3] |= 0x08;
        s.SetAsb(asb);
        EXPECT_EQ(s.IsState(12), row.nearEnd);
        EXPECT_EQ(s.IsState(14), 0);
        EXPECT_EQ(s.IsState(15), 0);
        EXPECT_EQ(s.IsState(16), 1);
        EXPECT_EQ(s.IsState(17), row.atEntrance);
        EXPECT_EQ(s.IsState(19), row.outOfPlace);
    }
}

// Before an insertion ESC q (behind the station's settings); a removal FF ESC q with a form in,
// ESC q alone without one, behind the printer's selection.
TEST_F(Slip814, InsertionAndRemovalCommands)
{
    auto* c = Make();
    LONG ext = -1, rc = -1;
    fake->clearWrites();
    OnTheClock([&] { rc = c->BeforeSlipInsertion(&ext); });
    ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_NE(sent().find(kRelease), std::string::npos);
    for (auto [empty, bytes] : {std::pair<LONG, std::string>{1, kRelease}, {0, kEject}}) {
        c->state->Set(11, empty);
        fake->clearWrites();
        fake->queueSendKinds({0});   // the removal waits for the send only
        OnTheClock([&] { rc = c->ReleaseSlip(&ext); });
        ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
        EXPECT_EQ(sent(), tests::kSelectPrinter + bytes) << empty;
    }
}

// EndInsertion: busy while State is not idle, 114/204 without a form at the entrance, else the
// station is selected and the wait for the form ends the removal mark.
TEST_F(Slip814, EndInsertionChecks)
{
    auto* c = Make();
    LONG ext = -1;
    property.SetNumber(PIDX_State, OPOS_S_BUSY);
    EXPECT_EQ(c->EndInsertion(&ext), OPOS_E_BUSY);
    property.SetNumber(PIDX_State, OPOS_S_IDLE);
    EXPECT_EQ(c->EndInsertion(&ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_SLP_EMPTY);
    c->state->Set(17, 1);
    store->SetPropertyNumber(stid::SlipRemovalWait, 1, kSlip, 1);
    LONG rc = -1;
    OnTheClock([&] { rc = c->EndInsertion(&ext); });
    EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_EQ(number(stid::SlipRemovalWait, kSlip), 0);
}

}   // namespace
