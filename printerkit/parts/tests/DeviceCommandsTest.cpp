// Device setting and status commands: status requests, automatic status back, identification,
// memory switches and customized values, counters, buzzer and drawer; and what the simulated
// printer makes of the builders' bytes.
#include "outside/devsim/Printer.h"
#include "platform/base/Clock.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include <cstring>
#include "printerkit/parts/tests/CommandRows.h"

using namespace printerkit;
using namespace printerkit::testing;

namespace {

// GS ( E with length 3, function 1 and the letters IN. It opens the printer's setting mode, which
// the writes of ids 81, 82 and 117 need.
const Bytes kEnter = {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E};
// Length 4, function 2 and the letters OUT. Leaving the mode restarts the printer, which the last
// test here counts.
const Bytes kLeave = {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};

// StatusRequests is a set of bits, and ids 3 and 132 add one command per bit in a fixed order: 0x1
// gives GS a, 0x10 gives GS j and 0x100 gives FS ( e. The two ids differ just in the last byte,
// 0x03 against 0xFF. Bit 0x1000 gates id 4.
TEST(DeviceCommands, StatusRequests)
{
    // For id 99 the process id is cut to 12 bits and written as four hex characters: 0x1234 &
    // 0xFFF = 0x234 gives "0234". The "FFFF" for no id therefore cannot equal a real one, which
    // starts with 0. Arguments out of range are treated differently by id: 108 sends 0 instead,
    // while 98 and 112 build nothing.
    runRows({
        /* 0 */ {3,
                 0,
                 {},
                 {{pid::StatusRequests, -1, 0x111}},
                 {0x1D, 0x61, 0xFF, 0x1D, 0x6A, 0x03, 0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x03},
                 "all three"},
        /* 1 */ {3, 0, {}, {{pid::StatusRequests, -1, 0x10}}, {0x1D, 0x6A, 0x03}, "GS j only"},
        /* 2 */ {3, 0, {}, {}, {}, "no automatic status"},
        /* 3 */
        {132,
         0,
         {},
         {{pid::StatusRequests, -1, 0x111}},
         {0x1D, 0x61, 0xFF, 0x1D, 0x6A, 0x03, 0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF},
         "all optional bits"},
        /* 4 */
        {4,
         0,
         {},
         {{pid::StatusRequests, -1, 0x1000}},
         {0x1D, 0x28, 0x42, 0x03, 0x00, 0x61, 0x46, 0x37},
         "GS ( B"},
        /* 5 */ {4, 0, {}, {{pid::StatusRequests, -1, 0x111}}, {}, "no GS ( B"},
        /* 6 */ {99, 0, {}, {{pid::CompletionRequest, -1, 1}}, {0x1D, 0x72, 0x01}, "GS r"},
        /* 7 */ {99, 0, {}, {{pid::CompletionRequest, -1, 2}}, {0x1B, 0x76}, "ESC v"},
        /* 8 */
        {99,
         0,
         {0x1234},
         {{pid::CompletionRequest, -1, 3}},
         cat({{0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30}, text("0234")}),
         "process id, low 12 bits"},
        /* 9 */
        {99,
         0,
         {-1},
         {{pid::CompletionRequest, -1, 3}},
         cat({{0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30}, text("FFFF")}),
         "no process id"},
        /*10 */ {99, 0, {}, {{pid::CompletionRequest, -1, 4}}, {}, "unknown form"},
        /*11 */ {100, 0, {0}, {{pid::StatusRequests, -1, 1}}, {0x10, 0x04, 0x01}, "DLE EOT 1"},
        /*12 */
        {100,
         0,
         {3},
         {{pid::StatusRequests, -1, 1}, {8527, 0, 1}},
         {0x10, 0x04, 0x04},
         "paper, receipt present"},
        /*13 */ {100, 0, {3}, {{pid::StatusRequests, -1, 1}}, {}, "paper, no roll"},
        /*14 */ {100, 0, {4}, {{pid::StatusRequests, -1, 1}, {8544, 1, 1}}, {0x10, 0x04, 0x06}, "slip"},
        /*15 */
        {100,
         0,
         {4},
         {{pid::StatusRequests, -1, 1}, {8544, 1, 1}, {8540, 1, 1}},
         {0x10, 0x04, 0x05},
         "full slip"},
        /*16 */ {100, 0, {5, 0}, {{pid::StatusRequests, -1, 1}}, {0x10, 0x04, 0x07, 0x01}, "DLE EOT 7 1"},
        /*17 */ {100, 0, {5, 2}, {{pid::StatusRequests, -1, 1}}, {0x10, 0x04, 0x07, 0x02}, "DLE EOT 7 2"},
        /*18 */ {100, 0, {0}, {}, {}, "no real-time status"},
        /*19 */ {133, 0, {}, {}, {0x10, 0x14, 0x12, 0x12, 0x00}, "DLE DC4 18"},
        /*20 */ {98, 0, {0}, {}, {0x1D, 0x49, 0x01}, "model id"},
        /*21 */ {98, 0, {11}, {}, {0x1D, 0x49, 0x24}, "last index"},
        /*22 */ {98, 0, {12}, {}, {}, "beyond the list"},
        /*23 */ {118, 0, {}, {}, {0x1D, 0x49, 0x6F}, "information"},
        /*24 */ {108, 0, {2}, {}, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x02}, "GS ( H 0x31"},
        /*25 */ {108, 0, {5}, {}, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x00}, "other values 0"},
        /*26 */ {112, 0, {1}, {}, {0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01}, "GS ( H 0x40"},
        /*27 */ {112, 0, {2}, {}, {}, "only 0 and 1"},
        /*28 */
        {109, 0, {}, {}, {0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08}, "clear buffers"},
    });
}

// Writes are framed by kEnter and kLeave, while requests such as ids 79 and 116 go out alone. In a
// switch write, 0x0A 0x00 is the length 10: the function, the switch number and eight characters.
// '2' (0x32) keeps a switch and '1' (0x31) turns it on. The place in the list is the number of the
// switch, so id 81 changes the sixth and id 82 the eighth.
TEST(DeviceCommands, SettingCommands)
{
    // Stored for station 2 although the rows call with station 0, so the builder has to look
    // beyond the station passed in. The same goes for slipCustom on station 1.
    const Value journalSwitches = {stid::Paper, 2, 0x1};
    const Value slipCustom = {stid::Paper, 1, 0x200};
    // Id 114 keeps the low byte of its argument: 258 (0x0102) is sent as 0x02. Id 111 sends both
    // bytes, low one first, so 300 is 0x2C 0x01. Id 134 tests its property for exactly 1, so 2
    // builds nothing.
    runRows({
        /* 0 */ {
            79, 0, {}, {journalSwitches}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}, "switch 8 request"},
        /* 1 */ {79, 0, {}, {}, {}, "no station with switches"},
        /* 2 */
        {80,
         0,
         {},
         {{pid::MemorySwitch, -1, 1}},
         {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01},
         "switch 1 request"},
        /* 3 */
        {81,
         0,
         {1},
         {journalSwitches},
         cat({kEnter,
              {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, 0x31, 0x32, 0x32},
              kLeave}),
         "switch 8, sixth switch on"},
        /* 4 */ {81, 0, {2}, {journalSwitches}, {}, "only 0 and 1"},
        /* 5 */
        {82,
         0,
         {},
         {{pid::MemorySwitch, -1, 1}},
         cat({kEnter,
              {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x01, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x31},
              kLeave}),
         "switch 1, eighth switch on"},
        /* 6 */ {82, 0, {}, {}, {}, "no switch 1 commands"},
        /* 7 */ {116, 0, {}, {slipCustom}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74}, "customized value t"},
        /* 8 */ {115, 0, {}, {}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07}, "value 7"},
        /* 9 */ {131, 0, {}, {}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C}, "value 12"},
        /*10 */
        {117,
         0,
         {1},
         {slipCustom},
         cat({kEnter, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, 0x01}, kLeave}),
         "set value t"},
        /*11 */ {117, 0, {1}, {}, {}, "no customized values"},
        /*12 */ {107, 0, {1, 1}, {}, {0x1D, 0x28, 0x4A, 0x02, 0x00, 0x02, 0x01}, "GS ( J"},
        /*13 */ {111, 0, {1, 300}, {}, {0x1B, 0x28, 0x73, 0x04, 0x00, 0x31, 0x42, 0x2C, 0x01}, "ESC ( s"},
        /*14 */ {114, 0, {258}, {}, {0x1D, 0x28, 0x4B, 0x02, 0x00, 0x32, 0x02}, "speed, low byte"},
        /*15 */
        {129,
         0,
         {7},
         {{stid::EndorseMultiFont, 0, 1}},
         {0x1D, 0x28, 0x7A, 0x02, 0x00, 0x30, 0x00},
         "GS ( z other"},
        /*16 */
        {129,
         0,
         {0},
         {{stid::EndorseMultiFont, 0, 1}},
         {0x1D, 0x28, 0x7A, 0x02, 0x00, 0x30, 0x31},
         "GS ( z 0"},
        /*17 */ {129, 0, {0}, {}, {}, "no GS ( z"},
        /*18 */ {134, 0, {1}, {{pid::SlipPaperOption, -1, 1}}, {0x1D, 0x45, 0x01}, "GS E"},
        /*19 */ {134, 0, {1}, {{pid::SlipPaperOption, -1, 2}}, {}, "GS E only when exactly 1"},
    });
}

// Id 88 writes its numbers as decimal text, each closed by ';', while id 90 sends 16 bits with the
// low byte first, so 300 is 0x2C 0x01 and 70000 does not fit. Requests with id 93 run from 10 to
// 198, and resets with id 94 end at 70.
TEST(DeviceCommands, Counters)
{
    // Set for station 0 alone, so the call for station 1 in row 8 reads 0 and builds nothing.
    const Value counters = {stid::PaperMode, 0, 0x1};
    const Value maintenance = {pid::MaintenanceCounters, -1, 1};
    runRows({
        /* 0 */ {87, 0, {3, 1}, {counters}, {0x1D, 0x43, 0x30, 0x03, 0x01}, "print mode"},
        /* 1 */ {87, 0, {6, 1}, {counters}, {}, "more than 5 digits"},
        /* 2 */ {87, 0, {3, 3}, {counters}, {}, "no alignment 3"},
        /* 3 */ {88, 0, {1, 100, 1, 0, 1}, {counters}, cat({{0x1D}, text("C;1;100;1;0;1;")}), "mode B"},
        /* 4 */ {88, 0, {1, 100, 256, 0, 1}, {counters}, {}, "step above 255"},
        /* 5 */ {89, 0, {}, {counters}, {0x1D, 0x63}, "print counter"},
        /* 6 */ {90, 0, {300}, {counters}, {0x1D, 0x43, 0x32, 0x2C, 0x01}, "set counter"},
        /* 7 */ {90, 0, {70000}, {counters}, {}, "above 16 bits"},
        /* 8 */ {89, 1, {}, {counters}, {}, "the slip has no counter"},
        /* 9 */ {93, 0, {10}, {maintenance}, {0x1D, 0x67, 0x32, 0x00, 0x0A, 0x00}, "request"},
        /*10 */ {93, 0, {9}, {maintenance}, {}, "below 10"},
        /*11 */ {93, 0, {199}, {maintenance}, {}, "above 198"},
        /*12 */ {94, 0, {70}, {maintenance}, {0x1D, 0x67, 0x30, 0x00, 0x46, 0x00}, "reset"},
        /*13 */ {94, 0, {71}, {maintenance}, {}, "above 70"},
        /*14 */ {93, 0, {10}, {}, {}, "no maintenance counters"},
    });
}

// Drawer times are halved and cut to one byte: 100 gives 50 (0x32), and 1000 gives 500 (0x01F4),
// of which 0xF4 is sent. For the buzzer, pattern 100 is sent as 6, a count of 0 is refused and so
// is a time of 99; the time is checked but is not part of the bytes.
TEST(DeviceCommands, BuzzerAndDrawer)
{
    const Value buzzer = {pid::Buzzer, -1, 0x3};
    runRows({
        /* 0 */ {113, 0, {0, 100, -3}, {}, {0x1B, 0x70, 0x00, 0x32, 0x05}, "negative off time"},
        /* 1 */ {113, 0, {1, 1000, 0}, {}, {0x1B, 0x70, 0x01, 0xF4, 0x00}, "500 as its low byte"},
        /* 2 */ {113, 0, {2, 100, 100}, {}, {}, "no pin 2"},
        /* 3 */
        {125, 0, {3, 2, 100}, {buzzer}, {0x1B, 0x28, 0x41, 0x03, 0x00, 0x61, 0x03, 0x02}, "pattern 3"},
        /* 4 */
        {125, 0, {100, 1, 60000}, {buzzer}, {0x1B, 0x28, 0x41, 0x03, 0x00, 0x61, 0x06, 0x01}, "pattern 100"},
        /* 5 */ {125, 0, {3, 0, 100}, {buzzer}, {}, "count 0"},
        /* 6 */ {125, 0, {3, 1, 99}, {buzzer}, {}, "too short"},
        /* 7 */ {125, 0, {6, 1, 100}, {buzzer}, {}, "no pattern 6"},
        /* 8 */ {125, 0, {3, 1, 100}, {{pid::Buzzer, -1, 0x2}}, {}, "no ESC ( A"},
        // GS ( A without its length and function would swallow what follows: nothing is built.
        /* 9 */ {126, 0, {}, {buzzer}, {}, "incomplete GS ( A"},
    });
}

// What the simulated printer does with the builders' bytes.
class OnSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        std::string error;
        m_printer = devsim::Printer::create("RC80T", o, &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // m_printer without a check.
        ASSERT_TRUE(m_printer) << error;
    }
    // Builds for station 0 over m_store with a new builder each time. An empty command would reach
    // the printer as no bytes and could go unnoticed, so it is reported here with its id.
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1, LONG p5 = -1)
    {
        CPtrBaseProperty* holder = &m_store;
        CPtrCommonRcmd rcmd(&holder);
        CStringEx bytes = rcmd.GetCommand(id, 0, p1, p2, p3, p4, p5);
        EXPECT_FALSE(bytes.empty()) << "id " << id;
        return bytes;
    }
    void send(const CStringEx& bytes) { m_printer->receive(bytes.data(), bytes.size()); }
    void send(const char* t) { m_printer->receive(reinterpret_cast<const std::uint8_t*>(t), std::strlen(t)); }
    // Reads until the printer has nothing left, so the next drain() returns just what later
    // commands caused.
    Bytes drain()
    {
        Bytes out;
        std::uint8_t buf[256];
        while (size_t n = m_printer->transmit(buf, sizeof buf, 0)) out.insert(out.end(), buf, buf + n);
        return out;
    }

    // Members are destroyed in reverse order: the printer goes first, then the scope, and the
    // clock given to it last.
    plat::ManualClock m_clock;
    plat::ScopedClock m_scoped{m_clock};
    TableProperty m_store{{{8527, 0, 1},
                           {stid::DpiX, 0, 203},
                           {stid::DpiY, 0, 203},
                           {stid::BasePitchX, 0, 203},
                           {stid::BasePitchY, 0, 406},   // the RC-80T's vertical motion unit
                           {stid::FunctionFlags, 0, 0x3},
                           {8506, 0, 1},
                           {stid::FontWidthMax, 0, 8},
                           {stid::FontHeightMax, 0, 8},
                           {stid::Cutter, 0, 0x2},
                           {pid::StatusRequests, -1, 0x1},
                           {pid::MultiByteCommands, -1, 1},
                           {pid::InternationalSet, -1, -1},
                           {pid::TableChoice, -1, -1},
                           {stid::PageMax, 0, 1662},
                           {stid::LineWidthMax, 0, 576},
                           {pid::Buzzer, -1, 0x1}}};
    std::unique_ptr<devsim::Printer> m_printer;
};

TEST_F(OnSimulator, PrintsWhatTheBuildersSay)
{
    send(cmd(0));
    send(cmd(102, 437));
    send(cmd(24, -1));
    send(cmd(37, -1, -1, -1, 2, 2));
    send(cmd(34, -1, 1));
    send("HI");
    send(cmd(28));
    send(cmd(34, -1, 0));
    send(cmd(37, -1, -1, -1, 1, 1));
    // With p2 of 1 the dots are converted: 60 * 406 / 203 = 120 units, which the printer has to
    // turn back into 60 dots.
    send(cmd(30, 60, 1));
    send(cmd(92, 100));
    EXPECT_EQ(m_printer->unknownCommands(), 0u);
    EXPECT_EQ(m_printer->cuts(), 1u);
    const auto pages = m_printer->pages();
    ASSERT_EQ(pages.size(), 1u);
    const devsim::Bitmap& page = pages[0].picture;
    const devsim::Bitmap line = devsim::renderTextLine("HI", 2, 2, devsim::Emphasis::On);
    // These stop the test before the loop, which would otherwise read outside a page smaller than
    // the line.
    ASSERT_GE(page.height, line.height);
    ASSERT_GE(page.width, line.width);
    // Counted rather than checked pixel by pixel, so a bad line gives one message instead of a
    // flood.
    int differences = 0;
    for (int y = 0; y < line.height; ++y)
        for (int x = 0; x < line.width; ++x) differences += page.at(x, y) != line.at(x, y);
    EXPECT_EQ(differences, 0) << "the double-size emphasised line";
    // The feed of 60 dots follows the line.
    EXPECT_GE(page.height, line.height + 60);
}

TEST_F(OnSimulator, AnswersStatusAndCountsDevices)
{
    m_printer->setDrawerOpen(true);
    send(cmd(100, 0));
    EXPECT_EQ(hex(drain()), hex({0x16}));   // 0x12 with the drawer pin high
    send(cmd(3));
    // The reply to id 100 was drained above, so these bytes answer GS a alone; m_store sets just
    // bit 0x1 of StatusRequests.
    const Bytes asb = drain();
    ASSERT_EQ(asb.size(), 4u);
    // The mask 0x93 keeps the bits with a fixed value in the first status byte, of which just 0x10
    // is set; 0x04 is the drawer bit.
    EXPECT_EQ(asb[0] & 0x93, 0x10);
    EXPECT_EQ(asb[0] & 0x04, 0x04);
    send(cmd(113, 0, 100, 200));
    // The 2 is a repeat count inside one command, and the printer counts one pulse for it.
    send(cmd(125, 1, 2, 100));
    EXPECT_EQ(m_printer->drawerPulses(), 1u);
    EXPECT_EQ(m_printer->buzzerPulses(), 1u);
    send(cmd(41, 257, 400, 0));   // the page-mode frame is taken whole
    send(cmd(48));
    send(cmd(0));
    EXPECT_EQ(m_printer->unknownCommands(), 0u);
}

TEST_F(OnSimulator, MemorySwitchSettingReachesThePrinter)
{
    // Set before cmd(82), which builds nothing without this property and would then fail the check
    // in cmd().
    m_store.set({pid::MemorySwitch, -1, 1});
    m_printer->setMemorySwitch(1, 0x00);
    send(cmd(82));
    EXPECT_EQ(m_printer->memorySwitch(1), 0x80);   // the eighth switch on, the others kept
    EXPECT_EQ(m_printer->restarts(), 1u);
}

}   // namespace
