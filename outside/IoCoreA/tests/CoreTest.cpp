// The core's behaviour over the double's fake printer.
#include "outside/IoCoreA/include/DevicePreparation.h"
#include "outside/IoCoreA/include/G9kState.h"
#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "outside/IoCoreA/include/PtrStatistics.h"
#include "outside/IoCoreA/include/QVInfo.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "outside/IoCoreA/tests/TestSupport.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <thread>

using namespace plat::opos;

using iocore::fake::FakePrinter;
using outtest::eventually;

namespace {

// A reference to the CoreBytes instance of the helper, so the tests can write bytes({0x10, 0, 0,
// 0}) without naming the result type at each call. Records are built from such lists rather than
// string literals because most of them hold NUL bytes, at which a plain literal would end.
constexpr auto& bytes = outtest::bytes<CoreBytes>;

// Runs each row through a classifier of its own and compares the complete list of pieces, so a
// missing, additional or wrongly ordered piece fails as well as a wrong one.
TEST(Classifier, Table)
{
    struct Row {
        const char* what;
        // Each entry is one ClassifyData call. The pieces of all calls of a row are gathered in
        // one list, so a reply cut in two, as in rows 1 and 3, has to come out as a single piece
        // after the second call and leave nothing behind from the first.
        std::vector<CoreBytes> calls;
        std::vector<CoreBytes> pieces;   // kind byte first
    };
    // Row 0 passes because 0x14 & 0x93 is 0x10; in row 2, 0x12 & 0x93 is 0x12, so the byte stands
    // alone. In row 5 the byte 0x80 breaks a status: the two bytes held go out together under 255
    // and the breaking byte is classified afresh. Row 6 has the length 3, 0 after two bytes, so 0,
    // 9, 0 belong to the block and its zeros do not end it.
    const Row rows[] = {
        /* 0 */ {"status whole", {bytes({0x14, 0x00, 0x0C, 0x00})}, {bytes({1, 0x14, 0x00, 0x0C, 0x00})}},
        /* 1 */
        {"status split over two calls",
         {bytes({0x18, 0x00}), bytes({0x03, 0x00})},
         {bytes({1, 0x18, 0x00, 0x03, 0x00})}},
        /* 2 */
        {"single unclassified bytes", {bytes({0x12, 0x00})}, {bytes({255, 0x12}), bytes({255, 0x00})}},
        /* 3 */
        {"incomplete reply kept",
         {bytes({0x5F, 'T', 'A'}), bytes({'L', 0})},
         {bytes({4, 0x5F, 'T', 'A', 'L', 0})}},
        /* 4 */
        {"header reply then status",
         {bytes({0x37, 0x22, '0', '0', '0', '1', 0, 0x10, 0, 0, 0})},
         {bytes({6, 0x37, 0x22, '0', '0', '0', '1', 0}), bytes({1, 0x10, 0, 0, 0})}},
        /* 5 */
        {"status broken off by a byte with bit 7",
         {bytes({0x10, 0x00, 0x80})},
         {bytes({255, 0x10, 0x00}), bytes({255, 0x80})}},
        /* 6 */
        {"counted block with zeros",
         {bytes({0x53, 1, 2, 3, 0, 0, 9, 0})},
         {bytes({7, 0x53, 1, 2, 3, 0, 0, 9, 0})}},
        /* 7 */ {"ink status", {bytes({0x35, 0x40, 0x44, 0})}, {bytes({2, 0x35, 0x40, 0x44, 0})}},
        /* 8 */
        {"extended status broken off by a control byte",
         {bytes({0x39, 0x41, 0x21})},
         {bytes({255, 0x39, 0x41}), bytes({255, 0x21})}},
        /* 9 */
        {"extended status with the receipt offline in byte 2",
         {bytes({0x39, 0x41, 0x41, 0})},
         {bytes({3, 0x39, 0x41, 0x41, 0})}},
        /* 10 */
        {"power notice and '=' reply",
         {bytes({0x3B, '1', 0, 0x3D, '$', '7', 0})},
         {bytes({5, 0x3B, '1', 0}), bytes({8, 0x3D, '$', '7', 0})}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // A fresh object for each row, since the classifier keeps an unfinished piece between
        // calls and would otherwise carry it into the next row.
        CPtrInputData c;
        std::vector<CoreBytes> got;
        // The list is not cleared between the calls: ClassifyData appends its pieces to it.
        for (auto& call : rows[i].calls)
            c.ClassifyData(reinterpret_cast<const BYTE*>(call.data()), static_cast<LONG>(call.size()), got);
        EXPECT_EQ(got, rows[i].pieces) << "row " << i << ": " << rows[i].what;
    }
}

// Had the first two bytes been kept, 0x12 would have joined the '_' reply and nothing would come
// out until a NUL. The expected list also shows that the stale bytes are discarded silently and
// not handed on as a 255 piece.
TEST(Classifier, StaleReplyIsDropped)
{
    // The classifier measures the age of its unfinished piece on the platform clock. With the
    // manual clock in place 6000 ms pass at once, which is beyond the limit of 5 s.
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    CPtrInputData c;
    std::vector<CoreBytes> got;
    CoreBytes head = bytes({0x5F, 'A'});
    c.ClassifyData(reinterpret_cast<const BYTE*>(head.data()), 2, got);
    clock.advance(6000);
    CoreBytes rest = bytes({0x12});
    c.ClassifyData(reinterpret_cast<const BYTE*>(rest.data()), 1, got);
    EXPECT_EQ(got, std::vector<CoreBytes>{bytes({255, 0x12})});
}

// A property store that answers from a table (internal reads), as the service object's does.
class TableProperty : public CPtrStateProperty {
public:
    // Property id to value. The tests change entries directly to alter the printer's abilities,
    // and what the state writes lands here too, so a test can read back for example entry 14, the
    // power state.
    std::map<LONG, LONG> values;
    bool IsBound() override { return true; }
    // An id that is not in the table reads as 0, so an ability left out counts as absent. Asking
    // count first keeps a read from adding an entry to the map.
    LONG GetPropertyNumber(LONG id, LONG, LONG) override { return values.count(id) ? values[id] : 0; }
    void SetPropertyNumber(LONG id, LONG v, LONG, LONG) override { values[id] = v; }
};

// Takes the state's requests to its owner and records them in place of acting on them: no recovery
// thread is started, so a test that wants the condition back to normal has to call SetState(5, 0)
// itself.
class Owner : public CPtrStateOwner {
public:
    // Atomic because the state may be driven from the port's thread, as in
    // RestartIsSeenAsPowerOffThenBack, while the test reads the count.
    std::atomic<int> recoveries{0};
    std::vector<std::pair<LONG, LONG>> counted;
    void StartStatusThread() override { ++recoveries; }
    void CountStatistics(LONG id, LONG n) override { counted.emplace_back(id, n); }
    void SaveStatistics() override {}
};

// A receipt-only printer with cover and paper sensors.
TableProperty receiptPrinter()
{
    // Entry 3 says that the device is enabled; set to 0 it makes the state drop status updates.
    // Entry 501 is the power reporting: with 2 off and offline are told apart, with 1 they are
    // folded into one. Slip (8544) and journal (8513) are left out, so tests that need them add
    // them before they construct the state.
    TableProperty p;
    p.values = {{3, 1}, {13, 1}, {501, 2}, {8504, 1}, {8522, 1}, {8525, 1}, {8527, 1}, {0x10002, 1}};
    return p;
}

// Each row gets a new state, is checked for -1 while nothing has been heard, then receives one
// automatic status and must answer the row's value.
TEST(State, ItemsFromAutomaticStatus)
{
    struct Row {
        std::array<int, 4> asb;
        // Station 0 is the receipt, 1 the slip, 2 the journal; -1 is passed for items that belong
        // to the printer as a whole, such as the cover or an error.
        LONG item, station, expected;
        const char* meaning;
    };
    // Rows 8 and 9 use the same byte: 0x0F holds both the near-end bits 0x03 and the empty bits
    // 0x0C, and empty wins, so item 11 is 1 and item 12 is 0. Row 11 has the answer -1, not 0: for
    // a station the store does not declare the state has no opinion, whatever the status says.
    const Row rows[] = {
        /* 0 */ {{0x10, 0, 0, 0}, 9, 0, 0, "online"},
        /* 1 */ {{0x18, 0, 0, 0}, 9, 0, 1, "b0 0x08 offline"},
        /* 2 */ {{0x30, 0, 0, 0}, 10, -1, 1, "b0 0x20 cover open"},
        /* 3 */ {{0x10, 0x04, 0, 0}, 0, -1, 1, "b1 0x04 mechanical error"},
        /* 4 */ {{0x10, 0x08, 0, 0}, 1, -1, 1, "b1 0x08 cutter error"},
        /* 5 */ {{0x10, 0x40, 0, 0}, 2, -1, 1, "b1 0x40 auto-recoverable"},
        /* 6 */ {{0x10, 0x20, 0, 0}, 3, -1, 1, "b1 0x20 unrecoverable"},
        /* 7 */ {{0x10, 0, 0x03, 0}, 12, 0, 1, "b2 0x03 receipt near end"},
        /* 8 */ {{0x10, 0, 0x0F, 0}, 11, 0, 1, "b2 0x0C receipt paper end"},
        /* 9 */ {{0x10, 0, 0x0F, 0}, 12, 0, 0, "near end is not reported while empty"},
        /*10 */ {{0x10, 0, 0, 0}, 13, 0, 1, "paper OK"},
        /*11 */ {{0x10, 0, 0, 0}, 11, 1, -1, "no slip on this printer"},
        /*12 */ {{0x14, 0, 0, 0}, 32, -1, 1, "b0 0x04 drawer connector"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        TableProperty prop = receiptPrinter();
        CPtrCommonState state(&prop, nullptr, nullptr);
        state.InitInstance();
        // -1 means unknown and must stay distinct from 0, or a caller would take a printer that
        // has not yet reported for one that is online and without errors.
        EXPECT_EQ(state.IsState(rows[i].item, rows[i].station), -1) << "row " << i << " before any status";
        CoreBytes r;
        for (int b : rows[i].asb) r.push_back(static_cast<char>(b));
        // The first argument is the kind number the classifier puts in front of a piece, 1 for the
        // automatic status; the record itself is passed without that byte.
        state.SetState(1, r);
        EXPECT_EQ(state.IsState(rows[i].item, rows[i].station), rows[i].expected)
            << "row " << i << ": " << rows[i].meaning;
    }
}

// Drives one state through no status, paper end, cover open and an unrecoverable error, and checks
// the pair of result and extended code after each. Each status replaces the one before: the cover
// record has no paper bits, so the receipt is no longer reported as empty.
TEST(State, ChecksFollowTheStatus)
{
    TableProperty prop = receiptPrinter();
    CPtrCommonState state(&prop, nullptr, nullptr);
    state.InitInstance();
    LONG ext = 0;
    // Without a status the check refuses with OPOS_EX_NO_REPLY instead of assuming a good printer.
    EXPECT_EQ(state.CheckCondition(0, -1, 1003, 4, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    // The handle is signalled by the first automatic status and serves callers that must wait
    // until the state knows something. A wait of 0 ms merely polls it.
    EXPECT_EQ(WaitForSingleObject(state.GetActiveHandle(), 0), WAIT_TIMEOUT);
    state.SetState(1, bytes({0x10, 0, 0x0C, 0}));
    EXPECT_EQ(WaitForSingleObject(state.GetActiveHandle(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(state.CheckCondition(0, -1, 1003, 4, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_REC_EMPTY);
    state.SetState(1, bytes({0x30, 0, 0, 0}));
    EXPECT_EQ(state.CheckCondition(-2, -1, 1003, 4, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_COVER_OPEN);
    state.SetState(1, bytes({0x10, 0x20, 0, 0}));
    // The unrecoverable bit 0x20 of the second byte gives OPOS_E_FAILURE, not OPOS_E_EXTENDED as
    // paper and cover do, so callers can tell a fault from a condition the operator can remedy.
    EXPECT_EQ(state.CheckError(&ext), OPOS_E_FAILURE);
    EXPECT_EQ(ext, OPOS_EX_UNRECOVERABLE);
    // Release forgets the status: the item goes back to -1 and does not keep its last value.
    state.Release();
    EXPECT_EQ(state.IsState(9, 0), -1);
}

// The rolls of the receipt and the journal the printer state keeps: each answers its items and its
// paper check from its own b2 bits, the printer state answers those items through them, and a copy
// keeps the paper and the log.
TEST(State, RollStatesOfTheReceiptAndTheJournal)
{
    struct Row {
        // Holds __LINE__, so that a failure names the row of the table and not merely the loop
        // that checks it.
        int line;
        // The third status byte carries both rolls: 0x03 receipt near end, 0x0C receipt empty,
        // 0x20 journal near end, 0x40 journal empty. Each roll must look at its own bits alone.
        int b2;
        // Exactly one of the three is 1 in each row: empty (11), near end (12) or paper OK (13).
        // Item n is found at index n - 11.
        LONG receipt[3], journal[3];   // items 11, 12, 13
    };
    // 0x60 sets both journal bits and reads as empty, not near end, just as 0x0F does for the
    // receipt. 0x4C is 0x40 and 0x0C, so both rolls are empty at once, and the journal is empty
    // although its near-end bit is clear.
    const Row rows[] = {
        {__LINE__, 0x00, {0, 0, 1}, {0, 0, 1}},
        {__LINE__, 0x03, {0, 1, 0}, {0, 0, 1}},
        {__LINE__, 0x0F, {1, 0, 0}, {0, 0, 1}},
        {__LINE__, 0x20, {0, 0, 1}, {0, 1, 0}},
        {__LINE__, 0x60, {0, 0, 1}, {1, 0, 0}},
        {__LINE__, 0x4C, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        TableProperty prop = receiptPrinter();
        prop.values[8513] = 1;   // CapJrnPresent
        CPtrCommonState state(&prop, nullptr, nullptr);
        // Assertions that end the test, because the pointers are dereferenced below.
        ASSERT_NE(state.RollState(0), nullptr);
        ASSERT_NE(state.RollState(2), nullptr);
        EXPECT_EQ(state.RollState(1), nullptr) << "the slip keeps no roll";
        // The rolls exist from construction on but know nothing until the printer state's
        // InitInstance has run, which brings them into service too.
        EXPECT_EQ(state.RollState(0)->IsState(11), -1) << "before InitInstance";
        state.InitInstance();
        state.SetState(1, bytes({0x10, 0, row.b2, 0}));
        for (LONG item = 11; item <= 13; ++item) {
            EXPECT_EQ(state.RollState(0)->IsState(item), row.receipt[item - 11]) << "receipt item " << item;
            EXPECT_EQ(state.RollState(2)->IsState(item), row.journal[item - 11]) << "journal item " << item;
            EXPECT_EQ(state.IsState(item, 0), row.receipt[item - 11]);
            EXPECT_EQ(state.IsState(item, 2), row.journal[item - 11]);
        }
        // Starts at -1 so that the checks below prove the code is written in the good case as
        // well: success must set it to 0 and not leave it untouched.
        LONG ext = -1;
        EXPECT_EQ(state.RollState(2)->CheckCondition(2, &ext), row.journal[0] ? OPOS_E_EXTENDED : OPOS_SUCCESS);
        EXPECT_EQ(ext, row.journal[0] ? OPOS_EPTR_JRN_EMPTY : 0);
        EXPECT_EQ(state.RollState(0)->CheckConditionOfflineExecution(0, &ext),
                  row.receipt[0] ? OPOS_E_EXTENDED : OPOS_SUCCESS);
        EXPECT_EQ(ext, row.receipt[0] ? OPOS_EPTR_REC_EMPTY : 0);
        // The copy is taken after the status arrived and receives none itself, so its answer can
        // come from nowhere but the copied members.
        CPtrRollCommonState copy(*state.RollState(0));
        EXPECT_EQ(copy.IsState(11), row.receipt[0]) << "a copy keeps the paper";
        EXPECT_EQ(copy.Station(), 0);
    }
}

// Uses the journal roll without a printer state around it, to pin down the order it needs:
// InitInstance first, then the log, then records.
TEST(State, RollStateOnItsOwn)
{
    iotest::MachineRoot root;
    CPtrRollCommonState roll(2);
    LONG ext = -1;
    // A check before InitInstance is refused, so a roll that was never initialised cannot be
    // mistaken for one with paper.
    EXPECT_EQ(roll.CheckCondition(2, &ext), OPOS_E_ILLEGAL);
    // The bit 0x40 would make the journal empty. As the record comes before InitInstance it is
    // ignored, and item 13 still reads 1 after the initialisation.
    roll.SetState(1, bytes({0x10, 0, 0x40, 0}));
    roll.InitInstance();
    EXPECT_EQ(roll.IsState(13), 1) << "a record before InitInstance is not taken";
    roll.SetLogInfo(2, u"C:\\Logs\\roll.log", 10);
    // Skipping the event must not skip the rest: the paper changes to empty, and the log line
    // "paper empty [Journal]" looked for below can come from this call alone, since the earlier
    // record was ignored.
    roll.SetStateWithoutQueueingEvent(1, bytes({0x10, 0, 0x40, 0}));
    EXPECT_EQ(roll.IsState(11), 1);
    EXPECT_EQ(roll.IsState(26), -1) << "no ink on a roll of this core";
    roll.SetState(1, bytes({0x10, 0, 0x00, 0}));
    // Built for another station on purpose: the assignment has to replace the station as well as
    // the paper and the log, so 5 becomes 2.
    CPtrRollCommonState copy(5);
    copy = roll;
    EXPECT_EQ(copy.LogPath(), roll.LogPath()) << "a copy keeps the log";
    EXPECT_EQ(copy.Station(), 2);
    auto text = plat::readFile(roll.LogPath());
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("paper empty [Journal]"), std::string::npos);
    EXPECT_NE(text->find("paper loaded [Journal]"), std::string::npos);
}

// The Y8k printers' slip items through a form's course, each from the bytes that carry it: the
// automatic status's fourth byte (0x01 waiting, 0x02 at the entry, 0x04 held, 0x08 moving, 0x20 in
// the station) and the extended status's slip bits (0x04 waiting, 0x08 ejecting, 0x10 in the path).
TEST(State, Y8kSlipItemsFromBothStatusBytes)
{
    // The order of the columns in the table below; adding an item here means adding a value to
    // each row.
    static constexpr LONG kItems[] = {11, 14, 16, 17, 19, 21, 22, 23, 33, 35, 36, 37, 38, 39};
    struct Row {
        // b3 is the fourth byte of the automatic status, ext the first byte after the '9' of the
        // extended status. Some phases are given by one of them alone, others by both together.
        int b3, ext;
        // Traced for "in place": 0x24 is 0x20 (in the station) and 0x04 (held), which gives 21 and
        // 22, and 0x10 of the extended status gives 39. With 0x08 added the form is moving, so 21
        // falls to 0 while 11, 23 and 33 become 1.
        std::array<int, std::size(kItems)> expected;   // in kItems' order
        // Success in just the two rows whose fourth byte has 0x04: slip output is allowed while
        // the station holds the form, also when it is still moving in. A form laid in (0x22) or
        // let go again (0x28, 0x20) is refused.
        LONG slipCondition;                            // CheckCondition(1): slip output
        const char* phase;
    };
    //                     11 14 16 17 19 21 22 23 33 35 36 37 38 39
    const Row rows[] = {
        {0x00, 0x00, {{0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}}, OPOS_E_ILLEGAL, "no form"},
        {0x01, 0x00, {{0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0}}, OPOS_E_ILLEGAL, "waiting (automatic status)"},
        {0x00, 0x04, {{0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0}}, OPOS_E_ILLEGAL, "waiting (extended status)"},
        {0x22, 0x10, {{1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}, OPOS_E_ILLEGAL, "laid in at the entry"},
        {0x2C, 0x10, {{1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1}}, OPOS_SUCCESS, "taken hold of, moving in"},
        {0x24, 0x10, {{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1}}, OPOS_SUCCESS, "in place"},
        {0x28, 0x18, {{1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1}}, OPOS_E_ILLEGAL, "ejecting"},
        {0x20, 0x10, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}}, OPOS_E_ILLEGAL, "ejected, lying"},
        {0x00, 0x08, {{0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0}}, OPOS_E_ILLEGAL, "ejecting (extended status)"},
        {0x00, 0x10, {{0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}}, OPOS_E_ILLEGAL, "in the path (extended)"},
    };
    TableProperty prop = receiptPrinter();
    prop.values[8544] = 1;   // CapSlpPresent
    for (const Row& row : rows) {
        // A new state for each phase, so that no bit of an earlier phase can help a later one.
        CPtrY8k2State state(&prop, nullptr, nullptr);
        state.InitInstance();
        // Several rows pass a byte without the 0x40 that the classifier demands of a real reply.
        // SetState does not repeat that check: it picks out the slip bits, and the form of the
        // record is the classifier's concern.
        state.SetState(3, bytes({'9', static_cast<char>(row.ext), 0x40, 0}));
        // The additional 0x40 is the second drawer's bit. It is set in each row to show that the
        // slip items are read bit by bit and not by comparing the whole byte.
        state.SetState(1, bytes({0x10, 0, 0, static_cast<char>(row.b3 | 0x40)}));
        for (size_t i = 0; i < std::size(kItems); ++i)
            EXPECT_EQ(state.IsState(kItems[i], 1), row.expected[i]) << row.phase << ": item " << kItems[i];
        // Kind 1 asks whether slip output is possible; the answer is compared with the row's
        // slipCondition.
        LONG ext = 0;
        EXPECT_EQ(state.CheckCondition(1, 0, 0, 0, &ext), row.slipCondition) << row.phase;
        // The receipt's items and the second drawer (0x40 of the same byte) stay the common ones.
        EXPECT_EQ(state.IsState(13, 0), 1) << row.phase;
        // The third byte is 0 in each record, so the receipt must have paper throughout: slip
        // movements must not leak into station 0.
        EXPECT_EQ(state.IsState(11, 0), 0) << row.phase;
    }
    // Another station's items, and the slip of a printer without one, are not the slip's.
    TableProperty receiptOnly = receiptPrinter();
    // The byte 0x24 gave item 21 the value 1 in the table above. Here the store lacks
    // CapSlpPresent, so the same byte must yield -1.
    CPtrY8kState noSlip(&receiptOnly, nullptr, nullptr);
    noSlip.InitInstance();
    noSlip.SetState(1, bytes({0x10, 0, 0, 0x24}));
    EXPECT_EQ(noSlip.IsState(21, 1), -1);
}

// The slip families' states in their one-value form, by name.
struct OneValueFamily {
    const char* name;
    // A plain function pointer, so that tables can list classes of different types and the loops
    // can make a fresh object of each. The argument is the single value of the short constructor.
    std::unique_ptr<CPtrCommonState> (*make)(LONG capAsb);
};

// Turns a class into a function that fits OneValueFamily::make. It needs a State that can be built
// from one LONG and that derives from CPtrCommonState, to which the pointer is converted.
template <class State>
std::unique_ptr<CPtrCommonState> makeOneValue(LONG capAsb)
{
    return std::make_unique<State>(capAsb);
}

// The families that read their slip station as the Y8k printers do.
const OneValueFamily kY8kReadings[] = {
    {"CPtrY8kState", makeOneValue<CPtrY8kState>},
    {"CPtrY8k4State", makeOneValue<CPtrY8k4State>},
    {"CPtrY8k5State", makeOneValue<CPtrY8k5State>},
};

// The one-value form (a device hanging on the printer keeps it for itself): CapASB bit 0 decides
// whether the checks wait for a first automatic status, every station is there, the cover sensor
// (known only to a store) is -1, and a release forgets the status again.
TEST(State, OneValueFormOfTheSlipFamilies)
{
    // This list also holds two families that kY8kReadings leaves out, so the loop over it may
    // check only what all five read alike; the Y8k items are checked further down with the shorter
    // list.
    const OneValueFamily families[] = {
        {"CPtrY8kState", makeOneValue<CPtrY8kState>},   {"CPtrY3kState", makeOneValue<CPtrY3kState>},
        {"CPtrY8k4State", makeOneValue<CPtrY8k4State>}, {"CPtrY8k5State", makeOneValue<CPtrY8k5State>},
        {"CPtrG9kState", makeOneValue<CPtrG9kState>},
    };
    for (const OneValueFamily& f : families) {
        // Both values run through the same steps: with 1 the checks wait for a status, with 0 they
        // pass without one.
        for (LONG capAsb : {1, 0}) {
            SCOPED_TRACE(std::string(f.name) + " CapASB " + std::to_string(capAsb));
            auto state = f.make(capAsb);
            LONG ext = -1;
            EXPECT_EQ(state->IsState(21, 1), -1) << "before InitInstance";
            // Before InitInstance the check is refused with extended code 0, even when CapASB is
            // 0. That differs from the refusal for want of a status, which carries
            // OPOS_EX_NO_REPLY.
            EXPECT_EQ(state->CheckError(&ext), OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, 0);
            state->InitInstance();
            // What a check returns between InitInstance and the first status. For CapASB 1 this is
            // OPOS_E_ILLEGAL with OPOS_EX_NO_REPLY, for 0 success with 0; the same pair is
            // expected again after Release.
            const LONG waiting = capAsb ? OPOS_E_ILLEGAL : OPOS_SUCCESS;
            const LONG waitingExt = capAsb ? OPOS_EX_NO_REPLY : 0;
            EXPECT_EQ(state->CheckError(&ext), waiting);
            EXPECT_EQ(ext, waitingExt);
            EXPECT_EQ(state->CheckCondition(10, 0, 0, 0, &ext), waiting);
            EXPECT_EQ(ext, waitingExt);
            // A form held: at the top (item 21) on every family's reading of the fourth byte.
            state->SetState(1, bytes({0x10, 0, 0, 0x24}));
            EXPECT_EQ(state->IsState(21, 1), 1);
            EXPECT_EQ(state->IsState(10, -1), -1) << "the cover sensor is the store's to know";
            EXPECT_EQ(state->CheckError(&ext), OPOS_SUCCESS);
            state->Release();
            EXPECT_EQ(state->IsState(21, 1), -1) << "released: no status any more";
            // Release takes the object back to the point after InitInstance, not before it: with
            // CapASB 0 the check succeeds again instead of being refused as uninitialised.
            EXPECT_EQ(state->CheckError(&ext), waiting);
            EXPECT_EQ(ext, waitingExt);
        }
    }
    // The Y8k items the MICR steps ask of the one-value form: 33 busy, 35 ejected and lying, 36
    // waiting, 39 a form in the path.
    struct Row {
        int b3, ext;
        LONG item, expected;
    };
    // Rows 0 to 3 change a single property of the form at a time: 0x28 moves without being held
    // (33 is 1), 0x24 is held and still (33 and 35 are 0), 0x20 has neither bit and so counts as
    // ejected and lying (35 is 1). Rows 4 and 5 reach item 36 from either status byte alone.
    const Row rows[] = {
        /* 0 */ {0x28, 0x10, 33, 1}, /* 1 */ {0x24, 0x10, 33, 0}, /* 2 */ {0x20, 0x10, 35, 1},
        /* 3 */ {0x24, 0x10, 35, 0}, /* 4 */ {0x01, 0x00, 36, 1}, /* 5 */ {0x00, 0x04, 36, 1},
        /* 6 */ {0x00, 0x00, 36, 0}, /* 7 */ {0x00, 0x10, 39, 1}, /* 8 */ {0x00, 0x00, 39, 0},
    };
    for (const OneValueFamily& f : kY8kReadings) {
        for (size_t i = 0; i < std::size(rows); ++i) {
            auto state = f.make(1);
            state->InitInstance();
            // Here the fixed bit 0x40 is added, so the record has the form in which the classifier
            // would deliver it.
            state->SetState(3, bytes({'9', static_cast<char>(0x40 | rows[i].ext), 0x40, 0}));
            state->SetState(1, bytes({0x10, 0, 0, static_cast<char>(rows[i].b3)}));
            EXPECT_EQ(state->IsState(rows[i].item, 1), rows[i].expected) << f.name << " row " << i;
        }
    }
}

// The Y8k states as the MICR reader keeps them (the one-value form): items 11 to 22 from the legacy
// slip flags, read off the station's bits (top: in the station past the entry; bottom: held;
// flag B: laid in at the entry, not held) and the extended status's MICR bit (clear: a read under
// way, flag C); the printer's own form keeps the Y8k meanings.
TEST(State, Y8kSlipItemsAsTheMicrReaderReadsThem)
{
    // A different selection from that of the printer's table above: 15, 18 and 20 are added, and
    // several shared items have other meanings, so the two tables must not be merged.
    static constexpr LONG kItems[] = {11, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    struct Row {
        // Bit 0 of ext is the MICR bit. Rows 2 and 3 have the same b3 and differ in that bit
        // alone: 0x50 has it clear, a read is under way and item 20 is 1; with 0x51 the read is
        // over and item 20 falls to 0.
        int b3, ext;
        // Traced for "ejected to the exit": 0x20 without 0x02 and 0x04 is past the entry but not
        // held, so top is set and bottom clear, and items 11, 14, 15 and 21 are 1. "At the
        // entrance" adds 0x02, which sets 16, 17, 19, 20 and 22 and clears 14, 15 and 21.
        std::array<int, std::size(kItems)> expected;   // in kItems' order
        const char* phase;
    };
    //                           11 14 15 16 17 18 19 20 21 22
    const Row rows[] = {
        /* 0 */ {0x00, 0x41, {{1, 0, 0, 1, 0, 0, 1, 0, 0, 0}}, "no check"},
        /* 1 */ {0x22, 0x51, {{1, 0, 0, 1, 1, 0, 1, 1, 0, 1}}, "at the entrance"},
        /* 2 */ {0x24, 0x50, {{0, 0, 0, 0, 0, 1, 0, 1, 1, 0}}, "taken in, reading"},
        /* 3 */ {0x24, 0x51, {{0, 0, 0, 0, 0, 1, 0, 0, 1, 0}}, "read, held"},
        /* 4 */ {0x20, 0x51, {{1, 1, 1, 0, 0, 0, 0, 0, 1, 0}}, "ejected to the exit"},
    };
    for (const OneValueFamily& f : kY8kReadings) {
        for (const Row& row : rows) {
            auto state = f.make(1);
            state->InitInstance();
            state->SetState(3, bytes({'9', static_cast<char>(row.ext), 0x40, 0}));
            state->SetState(1, bytes({0x10, 0, 0, static_cast<char>(row.b3)}));
            for (size_t i = 0; i < std::size(kItems); ++i)
                EXPECT_EQ(state->IsState(kItems[i], 1), row.expected[i])
                    << f.name << " " << row.phase << ": item " << kItems[i];
        }
    }
    // The printer's own state (with a store) reads a form laid in as the Y8k items do.
    TableProperty prop = receiptPrinter();
    prop.values[8544] = 1;
    // The constructor decides the reading: the three-argument form with a store gives the
    // printer's meanings, the one-value form the MICR reader's.
    CPtrY8kState printer(&prop, nullptr, nullptr);
    printer.InitInstance();
    printer.SetState(1, bytes({0x10, 0, 0, 0x22}));
    // Item 22 is where the two readings part: for the byte 0x22 the MICR table expects 1, the
    // printer's own state 0. Item 17 is 1 in both.
    EXPECT_EQ(printer.IsState(22, 1), 0);
    EXPECT_EQ(printer.IsState(17, 1), 1);
}

// The extended status: byte 1's bit 0 is the MICR reader's mode, the receipt's offline bit is byte
// 2's bit 0.
TEST(State, ReceiptOfflineIsTheExtendedStatusSecondByte)
{
    struct Row {
        int byte1, byte2;
        LONG receiptOffline;
    };
    // Row 1 is the trap: 0x41 in the first byte is the MICR mode and must leave the receipt
    // online. Row 2 sets the same bit in the second byte and must take it offline.
    const Row rows[] = {/* 0 */ {0x40, 0x40, 0}, /* 1 */ {0x41, 0x40, 0}, /* 2 */ {0x40, 0x41, 1}, /* 3 */ {0x41, 0x41, 1}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        CPtrCommonState state(0);
        state.InitInstance();
        // The automatic status says online, so an offline answer below can come from the extended
        // status alone.
        state.SetState(1, bytes({0x10, 0, 0, 0}));
        state.SetState(3, bytes({'9', static_cast<char>(rows[i].byte1), static_cast<char>(rows[i].byte2), 0}));
        EXPECT_EQ(state.IsState(9, 0), rows[i].receiptOffline) << "row " << i;
        EXPECT_EQ(state.IsState(9, 1), 0) << "row " << i << ": the slip stays online";
        LONG ext = 0;
        // The check must follow the same bit as item 9 and report it as OPOS_E_OFFLINE.
        EXPECT_EQ(state.CheckConditionStOfflineExecution(0, &ext), rows[i].receiptOffline ? OPOS_E_OFFLINE : OPOS_SUCCESS)
            << "row " << i;
    }
}

// The mobile families' battery reply ('7' 'E' charger level NUL) is taken only while it is asked
// for; the slip families' records are kept as given.
TEST(State, FamilyStatesTakeTheBatteryReplyOnlyWhenAsked)
{
    TableProperty prop = receiptPrinter();
    CPtrF17State state(&prop, nullptr, nullptr);
    state.InitInstance();
    const CoreBytes reply = bytes({'7', 'E', '1', '3', 0});
    CoreBytes got;
    state.SetState(6, reply);
    // A return of 0 means that no battery reply is held; 1 means that one was copied to the
    // argument. No handling has been chosen yet, so the reply was passed over.
    EXPECT_EQ(state.GetBatteryStatus(&got), 0);
    // Handling 1 does not keep the reply either; it takes 2 or 3.
    state.SetBatteryStatusHandling(1);
    state.SetState(6, reply);
    EXPECT_EQ(state.GetBatteryStatus(&got), 0);
    for (LONG handling : {2, 3}) {
        state.SetBatteryStatusHandling(handling);
        EXPECT_EQ(state.GetBatteryStatusHandling(), handling);
        // The level digit is made from the handling, '2' and then '3', so each round proves that
        // the newer reply replaced the older one.
        state.SetState(6, bytes({'7', 'E', '0', static_cast<char>('0' + handling), 0}));
        ASSERT_EQ(state.GetBatteryStatus(&got), 1);
        EXPECT_EQ(got, bytes({'7', 'E', '0', static_cast<char>('0' + handling), 0}));
    }
    // Another header reply, or one too short, leaves the battery reply alone.
    state.SetState(6, bytes({'7', 'K', '4', '0', 0}));
    state.SetState(6, bytes({'7', 'E', 0}));
    ASSERT_EQ(state.GetBatteryStatus(&got), 1);
    // The reply from the round with handling 3 is still there. It shows that neither the 'K' reply
    // nor the one without charger and level overwrote or cleared it.
    EXPECT_EQ(got[3], '3');

    CPtrY8kState slip(&prop, nullptr, nullptr);
    // Two calls must count as two: the changes are counted, not held as a flag that the second
    // call would set again or turn back.
    slip.ChangeSlipState();
    slip.ChangeSlipState();
    slip.SetSelectMICR(1);
    slip.SetCheckScannerScanning(1);
    EXPECT_EQ(slip.SlipStateChanges(), 2);
    EXPECT_EQ(slip.SelectMICR(), 1);
    EXPECT_EQ(slip.CheckScannerScanning(), 1);
}

// Stands in for the event queue and is built without a receiver. Overriding QueueEvent means that
// the events stay in the list, in the order in which the state raised them, and that nothing has
// to be waited for.
class RecordingQueue : public COposEvent {
public:
    RecordingQueue() : COposEvent(nullptr) {}
    std::vector<LONG> statuses;
    void QueueEvent(LONG type, LONG n1, LONG, LONG, const std::u16string&) override
    {
        // Keeps the status number alone. Events of other types are passed over, so the expected
        // lists below need not mention them.
        if (type == COposEvent::StatusUpdate) statuses.push_back(n1);
    }
};

// The stamp printers' item 24 of the slip: set by the second automatic-status byte's 0x01 while the
// stamp runs, cleared by the next status; the slip items stay the Y8k ones.
TEST(State, Y3kStampItemFromTheAutomaticStatus)
{
    TableProperty prop = receiptPrinter();
    prop.values[8544] = 1;   // CapSlpPresent
    CPtrY3kState state(&prop, nullptr, nullptr);
    state.InitInstance();
    state.SetState(1, bytes({0x10, 0x01, 0, 0x24}));
    EXPECT_EQ(state.IsState(24, 1), 1);
    EXPECT_EQ(state.IsState(21, 1), 1) << "the form in place, as the Y8k state reads it";
    // The fourth byte stays 0x24 and only the stamp bit goes, so the change of item 24 cannot come
    // from the form moving.
    state.SetState(1, bytes({0x10, 0x00, 0, 0x24}));
    EXPECT_EQ(state.IsState(24, 1), 0) << "the stamp ended";
}

// The slip's status updates of the Y8k state: a form the station holds is a whole slip (paper OK,
// not near end), also while it turns over; laid in, fed out or taken away it is none (empty).
TEST(State, Y8kHeldFormIsPaperOk)
{
    TableProperty prop = receiptPrinter();
    prop.values[8544] = 1;   // CapSlpPresent
    // The slip sensors are declared along with the slip itself, so that the state has both the
    // empty and the near-end condition to report on.
    prop.values[8539] = 1;   // CapSlpEmptySensor
    prop.values[8543] = 1;   // CapSlpNearEndSensor
    RecordingQueue queue;
    CPtrY8k2State state(&prop, &queue, nullptr);
    state.InitInstance();
    const LONG kSlipEmpty = 27, kSlipPaperOk = 29;
    // Laid in (0x22) still counts as empty and says nothing. 0x2C takes hold and raises 29; the
    // following 0x24, 0x2C, 0x24 all keep 0x04 and stay silent; 0x20 lets go and raises 27, and
    // 0x00 is no further change. Eight records give two events.
    for (int b3 : {0x00, 0x22, 0x2C, 0x24, 0x2C, 0x24, 0x20, 0x00})
        state.SetState(1, bytes({0x10, 0, 0, static_cast<char>(b3)}));
    EXPECT_EQ(queue.statuses, (std::vector<LONG>{kSlipPaperOk, kSlipEmpty}))
        << "held at the take-in, let go at the feed-out";
}

// The report asked for at enable is held back until a status exists, after which changes alone are
// reported.
TEST(State, StatusUpdatesAtEnableAndOnChanges)
{
    TableProperty prop = receiptPrinter();
    RecordingQueue queue;
    CPtrCommonState state(&prop, &queue, nullptr);
    state.InitInstance();
    state.FireStatusUpdateAll();
    EXPECT_TRUE(queue.statuses.empty()) << "the report waits for the first status";
    // Two updates come from this first record: 12 for the closed cover, since 0x20 of the first
    // byte is clear, and 25 for the near-end bits 0x03.
    state.SetState(1, bytes({0x10, 0, 0x03, 0}));
    EXPECT_EQ(queue.statuses, (std::vector<LONG>{12, 25})) << "cover OK, receipt near empty";
    queue.statuses.clear();
    // 0x30 opens the cover (11), and 0x0F adds the empty bits to the near-end ones (24). Near end
    // is not reported again.
    state.SetState(1, bytes({0x30, 0, 0x0F, 0}));
    EXPECT_EQ(queue.statuses, (std::vector<LONG>{11, 24}));
    prop.values[3] = 0;   // disabled: status updates are dropped
    // Closing the cover and loading paper would raise two updates. The unchanged list shows that
    // they are dropped while the device is disabled.
    state.SetState(1, bytes({0x10, 0, 0, 0}));
    EXPECT_EQ(queue.statuses, (std::vector<LONG>{11, 24}));
}

TEST(State, PowerReportingOneFoldsOffAndOffline)
{
    TableProperty prop = receiptPrinter();
    // receiptPrinter sets 2. With 1 the device cannot tell off from offline, and the state has to
    // report the combined value.
    prop.values[501] = 1;
    RecordingQueue queue;
    Owner owner;
    CPtrCommonState state(&prop, &queue, &owner);
    state.InitInstance();
    // Off (2) and then offline (3) are two changes of the port but the same combined value 2004,
    // so one event is expected and not two.
    state.SetState(5, 2);
    state.SetState(5, 3);
    EXPECT_EQ(queue.statuses, std::vector<LONG>{2004});
    EXPECT_EQ(state.IsState(8, 0), 1);
    // Coming back after a power loss sets item 5 and asks the owner once to start the recovery.
    state.SetState(5, 1);
    EXPECT_EQ(state.IsState(5, 0), 1);
    EXPECT_EQ(owner.recoveries.load(), 1);
    // A power-on notice without a power-off notice before it.
    state.SetState(5, 0);
    // This uses the overload that takes a record: the printer's own ';' notice as the classifier
    // delivers it. The NUL is appended separately because a literal given as a plain pointer would
    // end before it. The notice alone starts a second recovery, although no power-off came first.
    state.SetState(5, CoreBytes(";1") + '\0');
    EXPECT_EQ(state.IsState(5, 0), 1);
    EXPECT_EQ(owner.recoveries.load(), 2);
}

// The log's name comes from a setting, so these cases fix which names are accepted and that the
// file ends up in the one log folder whatever path was given.
TEST(State, StatusLogStaysInItsFolder)
{
    iotest::MachineRoot root;
    CPtrCommonState state(nullptr, nullptr, nullptr);
    std::string folder = plat::joinPath(root.path(), "ProgramData/IoCoreA/Log");
    state.SetLogInfo(3, u"..\\..\\evil", 10);
    EXPECT_EQ(state.LogPath(), plat::joinPath(folder, "evil")) << "only the last component counts";
    // A name with characters that are not allowed is refused outright and leaves no log path; it
    // is not cleaned up, nor does the earlier valid name stay in force.
    state.SetLogInfo(3, u"st atus?.log", 10);
    EXPECT_EQ(state.LogPath(), "");
    state.SetLogInfo(3, u"C:\\Logs\\status.log", 10);
    EXPECT_EQ(state.LogPath(), plat::joinPath(folder, "status.log"));
    state.InitInstance();
    // The first record gives a starting point with cover closed and paper present; the next two
    // then bring one change each, which is what the log has to show.
    state.SetState(1, bytes({0x10, 0, 0, 0}));
    state.SetState(1, bytes({0x30, 0, 0, 0}));
    state.SetState(1, bytes({0x10, 0, 0x0C, 0}));
    auto text = plat::readFile(state.LogPath());
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("cover open"), std::string::npos);
    EXPECT_NE(text->find("paper empty [Receipt]"), std::string::npos) << "the receipt's roll logs its paper";
}

// Base of the tests that need the registry and a fake printer. Both are set up anew for each test,
// with one usable device, "Printer1", registered.
class DoubleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake printers and the state items that tests force are shared by the whole process,
        // so what an earlier test scripted or wrote has to be cleared before the next begins.
        FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        iotest::writeDevice(u"Printer1", u"TCP:127.0.0.1:1");
    }
    // A member rather than a local of SetUp: it is constructed before SetUp writes the device
    // entry and lasts until the test body has ended.
    iotest::MachineRoot m_root;
};

// One object per logical device in the process, its flags kept in the printer's value store: a
// new object after the last one went (as another process has) sees them.
TEST_F(DoubleTest, QVInfoFlagsOutliveTheirObject)
{
    CQVInfo* a = CQVInfo::Instance(u"Printer1");
    ASSERT_NE(a, nullptr);
    // This call counts as a second user although it returns the same object, which is why two
    // releases follow below before the object is gone.
    EXPECT_EQ(CQVInfo::Instance(u"printer1"), a) << "the name's case does not count";
    EXPECT_EQ(a->GetFlags(), 0);
    // SetFlag returns all flags after the change: 1, then 1 | 4 = 5, then 5 without bit 1 = 4. The
    // last value is what the store must still hold later.
    EXPECT_EQ(a->SetFlag(1, 1), 1);
    EXPECT_EQ(a->SetFlag(4, 1), 5);
    EXPECT_EQ(a->SetFlag(1, 0), 4);
    CQVInfo::ReleaseInstance(u"Printer1");
    CQVInfo::ReleaseInstance(u"PRINTER1");
    CQVInfo* again = CQVInfo::Instance(u"Printer1");
    ASSERT_NE(again, nullptr);
    // The earlier object has been given back twice, so these flags can come only from the
    // printer's value store.
    EXPECT_EQ(again->GetFlags(), 4);
    CQVInfo::ReleaseInstance(u"Printer1");
    EXPECT_EQ(CQVInfo::Instance(u"NoSuchPrinter"), nullptr);
}

// A notification of the port reaches the receiver as NotifyEvent, apart from the printer's data.
TEST_F(DoubleTest, PortNotificationsReachTheReceiver)
{
    auto fake = FakePrinter::get(u"Printer1");
    iotest::Receiver rx;
    CSoPort port;
    LONG ext = -1;
    ASSERT_EQ(port.InitPort(u"Printer1", 1, &rx, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    // The length is given explicitly because the text holds a NUL; without it the string would end
    // after "a".
    fake->notify(3, std::string("a\0b", 3));
    fake->notify(7, "");
    // The notices arrive on another thread, so the test waits for both before it looks at them;
    // the assertion also guards the two indexed reads below.
    ASSERT_TRUE(eventually([&] { return rx.notices().size() == 2; }));
    EXPECT_EQ(rx.notices()[0], (std::pair<LONG, CoreBytes>{3, std::string("a\0b", 3)}));
    EXPECT_EQ(rx.notices()[1], (std::pair<LONG, CoreBytes>{7, ""}));
    EXPECT_TRUE(rx.pieces().empty()) << "no printer data";
    port.Release();
}

TEST_F(DoubleTest, OutputIsConfirmedOrFails)
{
    auto fake = FakePrinter::get(u"Printer1");
    iotest::Receiver rx;
    CSoPort port;
    LONG ext = -1;
    ASSERT_EQ(port.InitPort(u"Printer1", 1, &rx, &ext), OPOS_SUCCESS);
    // The port is initialised but neither claimed nor enabled, so the output is refused at once
    // and no event follows. The four events expected below therefore do not include id 1.
    EXPECT_EQ(port.Output(reinterpret_cast<const BYTE*>("x"), 1, 1, 0), OPOS_EX_WRONG_MODE)
        << "not claimed yet";
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    // One call scripts the outcomes of one output. The third output gets two, 100 and then 0, so
    // three outputs lead to four events, the last two both with id 12.
    fake->queueSendKinds({0});
    fake->queueSendKinds({1});
    fake->queueSendKinds({100, 0});
    const CoreBytes sent[] = {"\x1b@", "ABC\n", "\x1dV\x00"};
    for (LONG i = 0; i < 3; ++i)
        EXPECT_EQ(port.Output(reinterpret_cast<const BYTE*>(sent[i].data()),
                              static_cast<LONG>(sent[i].size()), 10 + i, 4),
                  OPOS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return rx.sends().size() == 4; }));
    // Pairs of outcome and output id. Their order proves that outputs are worked off in the order
    // given and that the failure of 11 does not stop 12.
    auto expected = std::vector<std::pair<LONG, LONG>>{{0, 10}, {1, 11}, {100, 12}, {0, 12}};
    EXPECT_EQ(rx.sends(), expected);
    // The printer must have received each output as one separate write, unchanged and in order,
    // including the one reported with outcome 1.
    EXPECT_EQ(fake->writes(), std::vector<CoreBytes>(std::begin(sent), std::end(sent)));
    LONG kind = 0;
    EXPECT_EQ(port.GetProperty(CSoPort::PropPortKind, &kind), OPOS_SUCCESS);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(port.Release(), OPOS_SUCCESS);
}

TEST_F(DoubleTest, ScriptedReplyReachesTheReceiver)
{
    auto fake = FakePrinter::get(u"Printer1");
    // The script is keyed to the bare request, while the output below carries the prefix 1B 3D 01
    // in front of it. The fake has to find the request inside the output.
    fake->script(bytes({0x1D, 0x49, 0x43}), CoreBytes("_RC80T") + '\0');
    iotest::Receiver rx;
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"Printer1", 1, &rx, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(0), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    CoreBytes req = bytes({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x43});
    ASSERT_EQ(port.Output(reinterpret_cast<const BYTE*>(req.data()), 6, 1, 4), OPOS_SUCCESS);
    // The reply comes in on the reader thread, so the first piece is waited for and then read.
    ASSERT_TRUE(eventually([&] { return !rx.pieces().empty(); }));
    // The piece starts with kind 4, an information reply. The escape \x04 ends before the
    // underscore, as that is no hexadecimal digit, so the literal holds the byte 4 followed by
    // '_'.
    EXPECT_EQ(rx.pieces()[0], CoreBytes("\x04_RC80T") + '\0');
}

// Follows a printer that vanishes and returns from end to end: the fake's connection, the port's
// own detection, the receiver, the state's items and the power property.
TEST_F(DoubleTest, RestartIsSeenAsPowerOffThenBack)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    auto fake = FakePrinter::get(u"Printer1");
    TableProperty prop = receiptPrinter();
    Owner owner;
    CPtrCommonState state(&prop, nullptr, &owner);
    state.InitInstance();
    // This receiver is given the state, so what the port reports drives the same state the test
    // asks. The port is declared after both and is therefore destroyed before them.
    iotest::Receiver rx(&state);
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"Printer1", 1, &rx, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(0), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    EXPECT_EQ(state.IsState(6, 0), 1);

    fake->setReachable(false);
    // No clock step is needed here: the loss is noticed on the port's own thread, and the test
    // waits for it.
    ASSERT_TRUE(eventually([&] { return state.IsState(4, 0) == 1; }));
    LONG power = 0;
    port.GetProperty(CSoPort::PropPowerState, &power);
    EXPECT_EQ(power, 2);
    // With power reporting 2 the property distinguishes off (2002) from the combined value 2004
    // seen with reporting 1.
    EXPECT_EQ(prop.values[14], 2002);
    // The port tries again on the clock; nothing happens while the printer is away.
    clock.advance(600);
    EXPECT_EQ(state.IsState(4, 0), 1);
    fake->setReachable(true);
    // The clock is moved in small steps inside the wait. The retry runs on another thread, and a
    // single large step could pass before that thread has begun its next pause.
    ASSERT_TRUE(eventually([&] {
        clock.advance(100);
        return state.IsState(5, 0) == 1;
    }));
    EXPECT_EQ(owner.recoveries.load(), 1);
    EXPECT_EQ(prop.values[14], 2001);
    // The recovery thread's end puts the condition back to normal.
    state.SetState(5, 0);
    EXPECT_EQ(state.IsState(6, 0), 1);
    port.Release();
}

TEST_F(DoubleTest, ClaimIsExclusive)
{
    iotest::Receiver rx;
    CSoPort a, b;
    LONG ext = 0;
    ASSERT_EQ(a.InitPort(u"Printer1", 1, &rx, &ext), OPOS_SUCCESS);
    ASSERT_EQ(b.InitPort(u"Printer1", 1, &rx, &ext), OPOS_SUCCESS);
    ASSERT_EQ(a.Claim(0), OPOS_SUCCESS);
    // With a timeout of 0 the second claim returns at once. The result is the general
    // OPOS_E_ILLEGAL; the reason, claimed by another, has to be read from PropClaimState.
    EXPECT_EQ(b.Claim(0), OPOS_E_ILLEGAL);
    LONG code = 0;
    b.GetProperty(CSoPort::PropClaimState, &code);
    EXPECT_EQ(code, OPOS_E_CLAIMED);
    a.Release();
    EXPECT_EQ(b.Claim(0), OPOS_SUCCESS);
}

TEST_F(DoubleTest, NamedValuesAreSharedByObjectsOfOnePrinter)
{
    iotest::writeDevice(u"Other", u"TCP:127.0.0.1:1");
    CSoPort a, b, other;
    LONG ext = 0;
    ASSERT_EQ(a.InitPort(u"Printer1", 1, nullptr, &ext), OPOS_SUCCESS);
    // The name with the class in front must lead to the same printer, and so to the same store, as
    // the bare name used for a.
    ASSERT_EQ(b.InitPort(u"POSPrinter\\Printer1", 1, nullptr, &ext), OPOS_SUCCESS);
    ASSERT_EQ(other.InitPort(u"Other", 1, nullptr, &ext), OPOS_SUCCESS);
    // An array and not a pointer, so sizeof gives the size with the terminator: 17 characters and
    // the NUL are 36 bytes. The last call passes 6 instead, which covers "QV." without a
    // terminator and has to be refused.
    const char16_t name[] = u"QV.CustomValue.12";
    DWORD v = 0x31, got = 0, returned = 0;
    EXPECT_EQ(a.IOCtl(CSoPort::IoSetNumber, name, sizeof name, &v, 4, nullptr), 0);
    // The lower-case name finds the value stored under the mixed-case one. It has the same length,
    // so sizeof name fits it too.
    EXPECT_EQ(b.IOCtl(CSoPort::IoGetNumber, u"qv.customvalue.12", sizeof name, &got, 4, &returned), 0);
    EXPECT_EQ(got, 0x31u);
    EXPECT_EQ(returned, 4u);
    EXPECT_EQ(other.IOCtl(CSoPort::IoGetNumber, name, sizeof name, &got, 4, &returned),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    const char text[] = "RC80T";
    const char16_t id[] = u"QV.PrinterID.65";
    // The text is stored with its length 5 and without a terminator, so the reader has to rely on
    // the returned size; the check below builds its string from exactly that many bytes.
    EXPECT_EQ(a.IOCtl(CSoPort::IoSetText, id, sizeof id, const_cast<char*>(text), 5, nullptr), 0);
    char buf[8] = {};
    EXPECT_EQ(b.IOCtl(CSoPort::IoGetText, id, sizeof id, buf, sizeof buf, &returned), 0);
    EXPECT_EQ(std::string(buf, returned), std::string("RC80T", 5));
    // A name without its terminator inside the given size is refused.
    EXPECT_EQ(a.IOCtl(CSoPort::IoGetNumber, name, 6, &got, 4, &returned),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));
}

class CountingParts : public CDevicePreparationParts {
public:
    // Counted on the preparation's thread and read by the test, hence atomic.
    std::atomic<int> initialized{0}, released{0};
    LONG Initialize(LONG* e) override
    {
        *e = 0;
        ++initialized;
        return 0;
    }
    LONG Release(LONG* e) override
    {
        *e = 0;
        ++released;
        return 0;
    }
};

// The state says off before the preparation starts, so the course has to wait. The test proves
// that time alone does not start the parts, and that the printer's return does.
TEST(Preparation, InitializeRunsAfterPowerOn)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    CPtrCommonState state(nullptr, nullptr, nullptr);
    state.InitInstance();
    state.SetState(5, 2);   // printer off
    CDevicePreparationFactory factory;
    CDevicePreparation* prep = factory.CreateInstance(u"PRINTER1");
    ASSERT_NE(prep, nullptr);
    // A second request for the same name returns the same object and counts as another user, so
    // two releases are due at the end.
    EXPECT_EQ(factory.CreateInstance(u"PRINTER1"), prep);
    CountingParts parts;
    // Manual reset, so the event stays signalled after the course has set it, however late the
    // test looks, and a look does not use it up.
    plat::UniqueHandle done(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    ASSERT_EQ(prep->StartWithParts(0, done.get(), &parts, &state), OPOS_SUCCESS);
    // Waits until the preparation's thread is really paused on the clock. Otherwise the 1000 ms
    // could pass before its first wait, and the checks below would hold without proving anything.
    ASSERT_TRUE(clock.waitForSleepers(1));
    clock.advance(1000);
    EXPECT_EQ(parts.initialized.load(), 0);
    EXPECT_EQ(WaitForSingleObject(done.get(), 0), WAIT_TIMEOUT);
    state.SetState(5, 1);   // back
    ASSERT_TRUE(eventually([&] {
        clock.advance(100);
        return parts.initialized.load() == 1;
    }));
    EXPECT_EQ(WaitForSingleObject(done.get(), 0), WAIT_OBJECT_0);
    prep->Stop(0);
    // Stop hands the parts their Release, once.
    EXPECT_EQ(parts.released.load(), 1);
    factory.ReleaseInstance(u"PRINTER1");
    factory.ReleaseInstance(u"PRINTER1");
}

// A family as the services derive one: its power query over the preparation IO, and a log of the
// hooks the course calls.
class LoggingFamily : public CDevicePreparation {
public:
    using CDevicePreparation::CDevicePreparation;
    // The hooks run on the preparation's thread while the test reads the log; both go through this
    // lock.
    std::mutex mutex;
    std::vector<std::string> log;
    std::atomic<int> recoveredAfter{1};   // CheckDeviceErrorRecovery answers 1 at this call
    std::atomic<int> checks{0};
    void note(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        log.push_back(what);
    }
    // Returns a copy made under the lock, so the caller can compare it while the course goes on
    // writing.
    std::vector<std::string> notes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return log;
    }
    // Returns 1 when the setting is known and 0 when the query could not be sent or the reply is
    // too short; any other result of the wait is passed on. The reply begins with its header, so
    // for '_', '0', NUL the character at index 1 is '0' and *on becomes 0.
    LONG GetCurrentPowerNotifySetting(LONG* on) override
    {
        note("query");
        if (SendWithPrefix(m_powerNotifyQuery) != 0) return 0;
        const LONG w = PreparationIO().WaitReply(CDevicePreparationIO::ReplyInformation, ReplyTimeoutMs());
        if (w != 1) return w;
        const CoreBytes reply = PreparationIO().TakeReply(CDevicePreparationIO::ReplyInformation);
        // Guards the read of index 1 below: a reply of the header alone says nothing about the
        // setting.
        if (reply.size() < 2) return 0;
        *on = reply[1] == '0' ? 0 : 1;
        return 1;
    }
    LONG EnablePowerNotifySetting() override
    {
        note("enable");
        return 1;
    }
    LONG UpdateDeviceCapability() override
    {
        note("capability");
        return 0;
    }
    // Counts each call before comparing, so with recoveredAfter at 3 the answers are 0, 0, 1, and
    // checks tells the test how often the course asked.
    LONG CheckDeviceErrorRecovery() override { return ++checks >= recoveredAfter ? 1 : 0; }
    // The fifth parameter asks for the power query; the others stay 0 (no GS ( B, no status wait).
    LONG SetupDeviceFeatureFlags() override
    {
        // The base runs first; the flag set afterwards then stands whatever the base puts there.
        CDevicePreparation::SetupDeviceFeatureFlags();
        m_featureFlags[4] = 1;
        return 0;
    }
};

// 64 NUL bytes and the prepared blocks without GS ( B.
CoreBytes initialisation()
{
    // 64 padding bytes and 19 command bytes, 83 in all, starting with the device prefix 1B 3D 01.
    // The test compares the first write as a whole, so the order of the blocks counts as much as
    // their content.
    return CoreBytes(64, '\0') +
        bytes({0x1B, 0x3D, 0x01, 0x10, 0x05, 0x02, 0x1B, 0x40, 0x1D, 0x61, 0xFF, 0x1B, 0x63, 0x34, 0xFC, 0x1B, 0x63,
               0x33, 0x00});
}

class LoggingParts : public CDevicePreparationParts {
public:
    // The parts write into the family's log instead of one of their own, so a single list shows
    // the order between the family's hooks and the parts.
    explicit LoggingParts(LoggingFamily* family) : m_family(family) {}
    LONG Initialize(LONG* e) override
    {
        *e = 0;
        m_family->note("initialize");
        return 0;
    }
    LONG Recover(LONG* e) override
    {
        *e = 0;
        m_family->note("recover");
        return 0;
    }

private:
    LoggingFamily* m_family;
};

TEST_F(DoubleTest, PreparationBaseSendsNothing)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    auto fake = FakePrinter::get(u"Printer1");
    CPtrCommonState state(nullptr, nullptr, nullptr);
    state.InitInstance();
    CDevicePreparation prep(u"Printer1");
    CountingParts parts;
    plat::UniqueHandle done(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    ASSERT_EQ(prep.StartWithParts(0, done.get(), &parts, &state), OPOS_SUCCESS);
    // The parts run on the preparation's thread, which paces itself on the manual clock; the test
    // keeps moving the clock until the initialisation has happened.
    ASSERT_TRUE(eventually([&] {
        clock.advance(100);
        return parts.initialized.load() == 1;
    }));
    // The command blocks are prepared even though nothing is sent: a family class finds the prefix
    // and the queries ready and has only to use them.
    EXPECT_EQ(prep.DevicePrefix(), bytes({0x1B, 0x3D, 0x01}));
    EXPECT_EQ(prep.PowerNotifyQuery(), bytes({0x1D, 0x49, 0x71}));
    EXPECT_EQ(prep.SettingQuery(), bytes({0x1D, 0x49, 0x70}));
    EXPECT_TRUE(prep.PowerNotifySetSequence().empty());
    EXPECT_TRUE(fake->writes().empty()) << "a device without a family class keeps its bytes";
    EXPECT_EQ(fake->opens(), 0u) << "nor is its connection touched";
    prep.Stop(0);
}

TEST_F(DoubleTest, PreparationCourseAsksThePrinterBeforeTheParts)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    auto fake = FakePrinter::get(u"Printer1");
    // The printer answers the query with '0', notices off, which is why "enable" follows "query"
    // in the expected order below.
    fake->script(bytes({0x1D, 0x49, 0x71}), bytes({'_', '0', 0}));
    CPtrCommonState state(nullptr, nullptr, nullptr);
    state.InitInstance();
    LoggingFamily prep(u"Printer1");
    LoggingParts parts(&prep);
    plat::UniqueHandle done(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    ASSERT_EQ(prep.StartWithParts(0, done.get(), &parts, &state), OPOS_SUCCESS);
    ASSERT_TRUE(eventually([&] {
        clock.advance(100);
        return prep.notes().size() >= 4;
    }));
    EXPECT_EQ(prep.notes(), (std::vector<std::string>{"query", "enable", "capability", "initialize"}));
    ASSERT_GE(fake->writes().size(), 2u);
    EXPECT_EQ(fake->writes()[0], initialisation()) << "the core's initialisation first";
    EXPECT_EQ(fake->writes()[1], bytes({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x71})) << "prefix, then the query";

    // An error: the family is asked at each poll until it answers 1, then the parts recover once;
    // the same error does not start another course.
    prep.recoveredAfter = 3;
    // Forces item 0, the mechanical error, for the printer as a whole, without a status record
    // having to arrive.
    iocore::fake::setStateItem(0, -1, 1);
    ASSERT_TRUE(eventually([&] {
        clock.advance(100);
        // Four entries are there from the start, and the checks write none, so the log can reach
        // seven only through the hooks that lead up to and include "recover".
        return prep.notes().size() >= 7;
    }));
    EXPECT_EQ(prep.checks.load(), 3);
    EXPECT_EQ(prep.notes().back(), "recover");
    clock.advance(1000);
    // The error is still set after another 1000 ms, but no further check was made: one recovery
    // serves one error.
    EXPECT_EQ(prep.checks.load(), 3);
    prep.Stop(0);
    // The forced items are shared by the process, and tests that do not use this fixture do not
    // clear them.
    iocore::fake::clearStateItems();
}

// The core's initialisation by the parameters, on a preparation IO that answers an automatic status
// when asked to (and records what is sent).
class StatusIO : public CDevicePreparationIO {
public:
    std::vector<CoreBytes> sent;
    bool answers = true;
    bool failSend = false;
    LONG Send(const CoreBytes& b) override
    {
        // Recorded before the failure is returned, so a failed send still counts as one send in
        // the table below.
        sent.push_back(b);
        return failSend ? 1 : 0;
    }
    // Answers at once instead of waiting, and for the status kind alone; a wait for another kind
    // of reply fails.
    LONG WaitReply(LONG kind, DWORD) override { return kind == ReplyStatus && answers ? 1 : 0; }
    CoreBytes TakeReply(LONG) override { return {}; }
};

class ParameterFamily : public CDevicePreparation {
public:
    // Sets the first, second and fifth parameter directly. The family's own
    // SetupDeviceFeatureFlags is empty, so the values of the row are not replaced.
    ParameterFamily(LONG first, LONG second, LONG fifth) : CDevicePreparation(u"Printer1")
    {
        m_featureFlags[0] = first;
        m_featureFlags[1] = second;
        m_featureFlags[4] = fifth;
    }
    LONG SetupDeviceFeatureFlags() override { return 0; }
    // Counts how often the course got as far as the power query. It reports the notices as on.
    LONG GetCurrentPowerNotifySetting(LONG* on) override
    {
        ++queries;
        *on = 1;
        return 1;
    }
    void TurnOfflineExecutionOn() { m_offlineExecution = 1; }
    int queries = 0;
};

TEST(Preparation, InitialisationByTheParameters)
{
    // The block that the first parameter adds, searched for inside the first send. Its place there
    // is not checked, only whether it is present.
    const CoreBytes gsParenB = bytes({0x1D, 0x28, 0x42, 0x03, 0x00, 0x61, 0x46, 0x37});
    struct Row {
        const char* what;
        LONG first, second, fifth;
        bool answers, offline, failSend;
        LONG result;
        // Two sends happen in one case only, offline execution, where the prefix and FS ( e follow
        // as a send of their own.
        size_t sends;
        bool withGsParenB;
        // The query comes last: it needs the fifth parameter, a send that worked and, if the
        // second parameter asks for it, a status that came. The rows with fifth 1 and result 0
        // show both ways of not getting there.
        int queries;
    };
    const Row rows[] = {
        {"plain parameters", 0, 0, 0, false, false, false, 1, 1, false, 0},
        {"the first adds GS ( B", 1, 0, 0, false, false, false, 1, 1, true, 0},
        {"the second waits for a status", 0, 1, 1, true, false, false, 1, 1, false, 1},
        {"no status: the wait's result, no power query", 0, 1, 1, false, false, false, 0, 1, false, 0},
        {"offline execution: the prefix and FS ( e", 0, 0, 0, true, true, false, 1, 2, false, 0},
        {"a failed send", 0, 0, 1, true, false, true, 0, 1, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ParameterFamily prep(r.first, r.second, r.fifth);
        auto owned = std::make_unique<StatusIO>();
        // The object is handed over to the preparation, so a plain pointer is kept to set its
        // answers and read what was sent. It is valid for as long as prep holds that IO.
        StatusIO* io = owned.get();
        io->answers = r.answers;
        io->failSend = r.failSend;
        prep.SetPreparationIO(std::move(owned));
        // No course is started here, so the test calls the steps itself: the command blocks are
        // prepared first and the initialisation then uses them.
        prep.SetupRcmdCommand();
        if (r.offline) prep.TurnOfflineExecutionOn();
        EXPECT_EQ(prep.InitializeForCoreDevice(), r.result);
        // Ends the test on a wrong count, since the entries are read by index below.
        ASSERT_EQ(io->sent.size(), r.sends);
        EXPECT_EQ(io->sent[0].substr(0, 64), CoreBytes(64, '\0'));
        EXPECT_EQ(io->sent[0].find(gsParenB) != CoreBytes::npos, r.withGsParenB);
        EXPECT_NE(io->sent[0].find(bytes({0x1B, 0x40})), CoreBytes::npos) << "ESC @";
        if (r.offline) {
            EXPECT_EQ(io->sent[1], bytes({0x1B, 0x3D, 0x01, 0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF}));
        }
        EXPECT_EQ(prep.queries, r.queries);
    }
}

// The printer's real-time status as the four automatic-status bytes the state decodes. Real-time
// bits as devsim answers DLE EOT 1 to 4 (outside/devsim/docs/answers.md); automatic-status bits as
// the state reads them (README, state items).
TEST(Preparation, AutomaticStatusFromTheRealTimeStatus)
{
    struct Row {
        const char* what;
        // The four bytes are the answers to DLE EOT 1 to 4 in that order: printer, offline cause,
        // error cause, paper. 0x12 is the value with nothing reported.
        CDevicePreparation::RealTimeStatus status;
        CoreBytes asb;
    };
    // The bits change place. In row 1, 0x1E has 0x04 and 0x08 over 0x12 and both keep their
    // positions: 0x10 | 0x0C = 0x1C. In row 2 the same bits of the second answer become 0x20 and
    // 0x40, giving 0x70. Row 5 turns the paper bits 0x0C into 0x03; row 6 adds 0x60, which becomes
    // 0x0C.
    const Row rows[] = {
        /* 0 */ {"all clear", {0x12, 0x12, 0x12, 0x12}, bytes({0x10, 0x00, 0x00, 0x00})},
        /* 1 */ {"drawer high and offline (DLE EOT 1 0x04, 0x08)", {0x1E, 0x12, 0x12, 0x12}, bytes({0x1C, 0, 0, 0})},
        /* 2 */ {"cover open and feed button (DLE EOT 2 0x04, 0x08)", {0x12, 0x1E, 0x12, 0x12}, bytes({0x70, 0, 0, 0})},
        /* 3 */ {"mechanical and cutter (DLE EOT 3 0x04, 0x08)", {0x12, 0x12, 0x1E, 0x12}, bytes({0x10, 0x0C, 0, 0})},
        /* 4 */ {"unrecoverable and auto-recoverable (DLE EOT 3 0x20, 0x40)", {0x12, 0x12, 0x72, 0x12},
                 bytes({0x10, 0x60, 0, 0})},
        /* 5 */ {"near end (DLE EOT 4 0x0C)", {0x12, 0x12, 0x12, 0x1E}, bytes({0x10, 0, 0x03, 0})},
        /* 6 */ {"paper end (DLE EOT 4 0x0C and 0x60)", {0x12, 0x12, 0x12, 0x7E}, bytes({0x10, 0, 0x0F, 0})},
        /* 7 */ {"the offline cause's paper-end and error bits stay out (DLE EOT 2 0x20, 0x40)",
                 {0x12, 0x72, 0x12, 0x12}, bytes({0x10, 0, 0, 0})},
    };
    CDevicePreparation prep(u"Printer1");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(prep.CreateASBDataFromRealTimeStatus(r.status), r.asb);
    }
}

// Answers each real-time read by its script, one byte each, and records what was sent.
class RealTimeIO : public CDevicePreparationIO {
public:
    std::vector<CoreBytes> sent;
    // An n that is missing here stays unanswered, which is how a test stages a printer that falls
    // silent in the middle of the reads.
    std::map<BYTE, BYTE> answers;   // by n of DLE EOT n
    LONG Send(const CoreBytes& b) override
    {
        sent.push_back(b);
        // Cleared with each send, so a read without an answer cannot be satisfied by a byte left
        // over from the one before.
        m_reply.clear();
        // The request follows the three prefix bytes: for 1B 3D 01 10 04 02 the command is at
        // index 3 and 4 and the last byte, 2, selects the answer. The length is checked first to
        // keep the indexed reads in range.
        if (b.size() >= 5 && b[3] == 0x10 && b[4] == 0x04 && answers.count(static_cast<BYTE>(b.back())))
            m_reply = CoreBytes(1, static_cast<char>(answers[static_cast<BYTE>(b.back())]));
        return 0;
    }
    LONG WaitReply(LONG kind, DWORD) override { return kind == ReplyByte && !m_reply.empty() ? 1 : 0; }
    // Hands the byte out once and leaves the store empty, so the same answer cannot be read twice.
    CoreBytes TakeReply(LONG) override { return std::exchange(m_reply, CoreBytes()); }

private:
    CoreBytes m_reply;
};

// A family whose automatic status from the real-time status is its own: it keeps the record it was
// handed and answers the base's bytes with the cover open added.
class RealTimeFamily : public CDevicePreparation {
public:
    RealTimeFamily() : CDevicePreparation(u"Printer1") {}
    std::vector<RealTimeStatus> records;
    // The bit 0x20 of the first byte is added to the base's result. As the base would not report
    // an open cover for these answers, the state's cover item later shows whether the family's
    // bytes were used.
    CoreBytes CreateASBDataFromRealTimeStatus(const RealTimeStatus& status) override
    {
        records.push_back(status);
        CoreBytes asb = CDevicePreparation::CreateASBDataFromRealTimeStatus(status);
        asb[0] = static_cast<char>(asb[0] | 0x20);
        return asb;
    }
};

TEST(Preparation, AStateWithoutAnAutomaticStatusGetsOneFromTheRealTimeStatus)
{
    const CoreBytes prefix = bytes({0x1B, 0x3D, 0x01});
    struct Row {
        const char* what;
        bool heard;               // the state had the printer's own automatic status
        std::map<BYTE, BYTE> answers;
        size_t sends;
        size_t records;           // the family's operation asked
        LONG cover;               // state item 10 afterwards
    };
    // In row 0 the first answer 0x1A has the offline bit 0x08, so the base gives 0x18 and the
    // family 0x38: cover open and offline. In row 2 all four reads go out, but without the last
    // answer no record is made and the cover stays -1. In row 3 the byte 0x00 ends the reads after
    // the first.
    const Row rows[] = {
        /* 0 */ {"unheard: the four reads once, the family's bytes handed over", false,
                 {{1, 0x1A}, {2, 0x12}, {3, 0x12}, {4, 0x12}}, 4, 1, 1},
        /* 1 */ {"heard: nothing asked, its status kept", true, {{1, 0x12}, {2, 0x12}, {3, 0x12}, {4, 0x12}}, 0, 0, 0},
        /* 2 */ {"the paper read unanswered: nothing handed over", false, {{1, 0x12}, {2, 0x12}, {3, 0x12}}, 4, 0, -1},
        /* 3 */ {"a byte that is no real-time status: the reads end", false, {{1, 0x00}}, 1, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RealTimeFamily prep;
        auto owned = std::make_unique<RealTimeIO>();
        RealTimeIO* io = owned.get();
        io->answers = r.answers;
        prep.SetPreparationIO(std::move(owned));
        prep.SetupRcmdCommand();
        CPtrCommonState state(nullptr, nullptr, nullptr);
        state.InitInstance();
        // Gives the state a status of its own before the preparation looks at it. That status must
        // not be replaced by one worked out from the real-time reads.
        if (r.heard) state.SetState(1, bytes({0x10, 0x00, 0x00, 0x00}));
        prep.UseState(&state);
        prep.SetRealTimeASBForAllDeviceCategory();
        ASSERT_EQ(io->sent.size(), r.sends);
        for (size_t i = 0; i < io->sent.size(); ++i)
            EXPECT_EQ(io->sent[i], prefix + bytes({0x10, 0x04, static_cast<int>(i + 1)})) << "read " << i;
        // The family's operation is called with a complete set of four answers or not at all.
        ASSERT_EQ(prep.records.size(), r.records);
        if (r.records) {
            EXPECT_EQ(prep.records[0].printer, 0x1A);
            EXPECT_EQ(prep.records[0].paper, 0x12);
        }
        EXPECT_EQ(state.IsState(10, 0), r.cover) << "the cover as the family's bytes said";
        if (r.records) {
            EXPECT_EQ(state.IsState(9, 0), 1) << "offline, from DLE EOT 1 0x08";
        }
        // Once it has a status, a second pass asks nothing.
        io->sent.clear();
        prep.SetRealTimeASBForAllDeviceCategory();
        // Checked where a status was handed over. After rows 2 and 3 the state still has none, so
        // a further pass has a reason to ask again.
        if (r.records) {
            EXPECT_TRUE(io->sent.empty());
        }
    }
}

TEST_F(DoubleTest, PreparationRealTimeStatusAndReturnFromReset)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    auto fake = FakePrinter::get(u"Printer1");
    fake->script(bytes({0x10, 0x04, 0x01}), bytes({0x16}));
    CDevicePreparation prep(u"Printer1");
    prep.SetupRcmdCommand();
    // No course is running, so the test attaches the IO to the printer before the first send and
    // detaches it afterwards.
    prep.PreparationIO().Attach();
    LONG status = -1;
    EXPECT_EQ(prep.GetPrinterStatus(&status), 1);
    EXPECT_EQ(status, 0x16);
    EXPECT_EQ(fake->writes().back(), bytes({0x1B, 0x3D, 0x01, 0x10, 0x04, 0x01}));
    prep.PreparationIO().Detach();

    CPtrCommonState state(nullptr, nullptr, nullptr);
    state.InitInstance();
    // Without a state there is nothing to watch, and the wait answers 0 at once; this call is made
    // on the test's own thread with nobody to move the clock.
    EXPECT_EQ(prep.WaitDeviceReturnFromReset(1000), 0) << "without a state";
    prep.UseState(&state);
    // -1 stands for a wait that has not ended yet, as the function itself is expected to answer 1
    // or 0.
    std::atomic<LONG> back{-1};
    // The wait runs on a thread of its own because it pauses on the manual clock, which this
    // thread has to move.
    std::thread waiter([&] { back = prep.WaitDeviceReturnFromReset(10000); });
    state.SetState(5, 2);   // gone
    clock.advance(500);
    state.SetState(5, 1);   // back
    ASSERT_TRUE(eventually([&] {
        clock.advance(100);
        return back.load() != -1;
    }));
    waiter.join();
    EXPECT_EQ(back.load(), 1);
    // The printer goes away and does not return, so the 2000 ms run out and the answer is 0. The
    // variable still holds 1 from the first wait, so a 0 can come from this thread only.
    std::thread never([&] { back = prep.WaitDeviceReturnFromReset(2000); });
    state.SetState(5, 2);
    ASSERT_TRUE(eventually([&] {
        clock.advance(100);
        return back.load() == 0;
    }));
    never.join();
}

// A creator answers for the models it knows and returns null for the others, after which the
// factory falls back to the base class. The name may stand anywhere within the model text.
CDevicePreparation* MakeLogging(const std::u16string& model)
{
    return model.find(u"RC-80T") != std::u16string::npos ? new LoggingFamily(model) : nullptr;
}

TEST_F(DoubleTest, PreparationFactoryAsksTheRegisteredCreators)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string model = u"RC-80T";
    // The size is in bytes and includes the terminator: six characters and the NUL make 14.
    RegSetValueExW(key, u"DeviceName", 0, REG_SZ, reinterpret_cast<const BYTE*>(model.c_str()),
                   static_cast<DWORD>((model.size() + 1) * 2));
    RegCloseKey(key);
    // No DeviceName is written for this printer, so the creator does not recognise it and the
    // second object must be of the base class.
    iotest::writeDevice(u"Printer2", u"TCP:127.0.0.1:1");
    // Registered for the process and not for one factory, as the call names no object. It has to
    // be undone before the test ends, or later tests would get this family too.
    CDevicePreparationFactory::RegisterCreator(&MakeLogging);
    CDevicePreparationFactory factory;
    CDevicePreparation* a = factory.CreateInstance(u"Printer1");
    CDevicePreparation* b = factory.CreateInstance(u"Printer2");
    EXPECT_NE(dynamic_cast<LoggingFamily*>(a), nullptr) << "the model name picks the family";
    EXPECT_EQ(dynamic_cast<LoggingFamily*>(b), nullptr);
    EXPECT_NE(b, nullptr);
    // Given back before the creator is removed, so the request for Printer1 further down makes a
    // new object instead of returning the one already built.
    factory.ReleaseInstance(u"Printer1");
    factory.ReleaseInstance(u"Printer2");
    CDevicePreparationFactory::UnregisterCreator(&MakeLogging);
    CDevicePreparation* c = factory.CreateInstance(u"Printer1");
    EXPECT_EQ(dynamic_cast<LoggingFamily*>(c), nullptr);
    factory.ReleaseInstance(u"Printer1");
}

// Covers the life of a counter: counted, saved, loaded by another object, rendered, refused in an
// update and reset.
TEST(Statistics, CountsPersistAndRender)
{
    iotest::MachineRoot root;
    {
        CPtrStatistics s(u"POSPrinter\\Printer1");
        ASSERT_EQ(s.InitStatistics(), OPOS_SUCCESS);
        // 0x20009 is PaperCutCount, the name used for it further down. SetValue with a number
        // adds, so 2 and 1 make 3 and the second call does not replace the first.
        s.SetValue(0x20009, 2);
        s.SetValue(0x20009, 1);
        // Writes the file. The object goes out of scope right after, so the 3 read below can come
        // from nowhere else.
        EXPECT_EQ(s.ExitStatistics(), OPOS_SUCCESS);
    }
    CPtrStatistics s(u"POSPrinter\\Printer1");
    ASSERT_EQ(s.InitStatistics(), OPOS_SUCCESS);
    EXPECT_EQ(s.Value(0x20009), 3);
    // Used in both directions: it names the wanted statistics on the way in and holds the XML on
    // the way out. StampFiredCount must be missing from the result because it was not asked for.
    std::u16string xml = u"PaperCutCount";
    LONG ext = 0;
    ASSERT_EQ(s.RetrieveStatistics(xml, &ext), OPOS_SUCCESS);
    std::string x = plat::toUtf8(xml);
    EXPECT_NE(x.find("<Name>PaperCutCount</Name>"), std::string::npos) << x;
    EXPECT_NE(x.find("<Value>3</Value>"), std::string::npos) << x;
    EXPECT_EQ(x.find("StampFiredCount"), std::string::npos);
    EXPECT_EQ(s.UpdateStatistics(u"PaperCutCount=7,NoSuchCount=1", &ext), OPOS_E_ILLEGAL);
    // Positions count from 0, so the unknown second name is reported as 1. The first pair was
    // valid, yet its 7 is not taken either: the names are checked before a value is changed.
    EXPECT_EQ(ext, badArgument(1));
    EXPECT_EQ(s.Value(0x20009), 3) << "a refused update changes nothing";
    EXPECT_EQ(s.ResetStatistics(u"PaperCutCount", &ext), OPOS_SUCCESS);
    EXPECT_EQ(s.Value(0x20009), 0);
}

// A claim reads the counters again only when the file changed since this object read or wrote it:
// another object's (process's) counts come in, the object's own saved counts stay, and a count not
// yet saved gives way to the file's as before.
TEST(Statistics, AClaimReadsTheCountersAgainWhenTheFileChanged)
{
    iotest::MachineRoot root;
    CPtrStatistics a(u"POSPrinter\\Printer1");
    ASSERT_EQ(a.InitStatistics(), OPOS_SUCCESS);
    a.SetValue(0x20009, 2);
    ASSERT_EQ(a.ExitStatistics(), OPOS_SUCCESS);
    ASSERT_EQ(a.InitStatistics(), OPOS_SUCCESS);
    EXPECT_EQ(a.Value(0x20009), 2) << "the file as this object wrote it";
    ASSERT_EQ(a.ExitStatistics(), OPOS_SUCCESS);
    {
        CPtrStatistics b(u"POSPrinter\\Printer1");
        ASSERT_EQ(b.InitStatistics(), OPOS_SUCCESS);
        // The second object loads the saved 2 and adds 5, so the file then holds 7, which the
        // first object has to pick up at its next InitStatistics.
        b.SetValue(0x20009, 5);
        ASSERT_EQ(b.ExitStatistics(), OPOS_SUCCESS);
    }
    ASSERT_EQ(a.InitStatistics(), OPOS_SUCCESS);
    EXPECT_EQ(a.Value(0x20009), 7) << "another object's counts";
    // Makes 8 in memory without saving. The InitStatistics that follows must bring back the 7 of
    // the file.
    a.SetValue(0x20009, 1);
    ASSERT_EQ(a.InitStatistics(), OPOS_SUCCESS);
    EXPECT_EQ(a.Value(0x20009), 7) << "a count not saved gives way to the file's";
}

// ---- events to a control object

class TestControl : public plat::com::DispatchObject {
public:
    TestControl() : DispatchObject(dispatchMap(), this) {}
    // Events come in on the service object's event thread, while the test reads them from its own.
    std::mutex mutex;
    std::vector<std::string> events;
    void SOStatusUpdate(LONG status) { add("status " + std::to_string(status)); }
    // The response is recorded as it arrives, before it is overwritten, so the log shows what was
    // proposed and the service object sees what the control chose.
    void SOError(LONG rc, LONG ext, LONG locus, LONG* response)
    {
        add("error " + std::to_string(rc) + " " + std::to_string(ext) + " " + std::to_string(locus) + " " +
            std::to_string(*response));
        *response = OPOS_ER_CLEAR;
    }
    void SOOutputComplete(LONG id) { add("complete " + std::to_string(id)); }
    void SODirectIO(LONG n, LONG* data, BSTR*)
    {
        add("directio " + std::to_string(n) + " " + std::to_string(*data));
    }
    void SOData(LONG status) { add("data " + std::to_string(status)); }
    void add(std::string s)
    {
        std::lock_guard<std::mutex> l(mutex);
        events.push_back(std::move(s));
    }
    std::vector<std::string> got()
    {
        std::lock_guard<std::mutex> l(mutex);
        return events;
    }
    // Declared here and defined below the table, because the table's entries refer to members of
    // the finished class.
    static std::span<const plat::com::DispatchEntry> dispatchMap();
};
const plat::com::DispatchEntry kControlTable[] = {
    POS_DISP_FUNCTION(TestControl, SOData, 1),         POS_DISP_FUNCTION(TestControl, SODirectIO, 2),
    POS_DISP_FUNCTION(TestControl, SOError, 3),        POS_DISP_FUNCTION(TestControl, SOOutputComplete, 4),
    POS_DISP_FUNCTION(TestControl, SOStatusUpdate, 5),
};
std::span<const plat::com::DispatchEntry> TestControl::dispatchMap() { return kControlTable; }

class TestService : public CSoBase {
public:
    TestService() : CSoBase(dispatchMap(), this) {}
    std::atomic<LONG> lastResponse{0};
    // Passes the error on to the base, which fires it at the control, and keeps the control's
    // response, which would otherwise be visible on the event thread alone.
    LONG FireError(LONG rc, LONG ext, LONG locus) override
    {
        return lastResponse = CSoBase::FireError(rc, ext, locus);
    }
    // An empty table: these tests call the service object directly and not by dispatch.
    static std::span<const plat::com::DispatchEntry> dispatchMap() { return {}; }
};

// Queues four events while frozen, removes one, and checks that the rest arrive in their order
// after the thaw, with the control's answer to the error carried back.
TEST_F(DoubleTest, EventsReachTheControlInOrderAfterFreeze)
{
    // Both objects are reference counted and made with new, so they are given back with Release at
    // the end and not deleted.
    auto* control = new TestControl();
    auto* so = new TestService();
    // A refused OpenInit must leave the object closed; otherwise the next call would fail as open
    // already.
    EXPECT_EQ(so->OpenInit("POSPrinter", "Missing", control->dispatch(), 30, 0), OPOS_E_NOEXIST);
    ASSERT_EQ(so->OpenInit("POSPrinter", "Printer1", control->dispatch(), 30, 0), OPOS_SUCCESS);
    EXPECT_EQ(so->m_deviceKey, u"POSPrinter\\Printer1");
    EXPECT_EQ(so->m_claimSetup, 1);
    so->m_property->SetPropertyNumber(6, OPOS_E_EXTENDED);
    EXPECT_EQ(so->m_property->GetPropertyNumber(6), OPOS_E_EXTENDED);
    // Sets the property (number 4) and holds the queue. Events queued from here on are kept, not
    // lost.
    so->Freeze(1);
    EXPECT_EQ(so->m_property->GetPropertyNumber(4), 1);
    so->m_events->QueueEvent(COposEvent::StatusUpdate, 24, 0, 0, u"");
    so->m_events->QueueEvent(COposEvent::OutputComplete, 7, 0, 0, u"");
    so->m_events->QueueEvent(COposEvent::Error, OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE, 0, u"");
    so->m_events->QueueEvent(COposEvent::DirectIO, 0, 0x12, 0, u"");
    // Real time, to give the event thread a chance to deliver something wrongly before the list is
    // checked for being empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(control->got().empty()) << "frozen";
    // Takes out the queued output-complete event while the queue is held. That is why three events
    // are awaited below and "complete 7" is not among them.
    so->m_events->RemoveAll(COposEvent::OutputComplete);
    so->Freeze(0);
    ASSERT_TRUE(eventually([&] { return control->got().size() == 3; }));
    EXPECT_EQ(control->got(),
              (std::vector<std::string>{
                  "status 24",
                  plat::format("error %d %d 0 %d", OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE, OPOS_ER_RETRY),
                  "directio 0 18"}));
    // 12 is OPOS_ER_CLEAR, which the control put in place of the proposed retry. The direct I/O
    // event was queued after the error and has already arrived, so the response has been stored by
    // now.
    EXPECT_EQ(so->lastResponse.load(), 12);
    // Gives back the control object, which the service object holds from OpenInit on, before
    // either of the two is released.
    so->OpenExit();
    so->Release();
    control->Release();
}

}   // namespace

namespace {

// A plain function, so that the class record below can hold its address and the factory can make
// objects without knowing their type.
IUnknown* createTestService() { return new TestService(); }
const CSoRuntimeClass kTestServiceClass{"TestService", &createTestService};
constexpr CLSID kTestClsid = plat::com::guid("{6F1D2C8A-3B44-4E0B-9C11-5A7E2D90B113}");

TEST(Factory, MakesObjectsOfItsClass)
{
    // Creating the factory object is enough to make its class known: the static GetClassObject
    // below finds it by the class id alone.
    COleObjectFactoryApart factory(kTestClsid, &kTestServiceClass, FALSE, u"IoCoreTest.Service.1");
    void* pv = nullptr;
    EXPECT_EQ(COleObjectFactoryApart::GetClassObject(IID_IUnknown, IID_IClassFactory, &pv),
              CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(COleObjectFactoryApart::GetClassObject(kTestClsid, IID_IClassFactory, &pv), S_OK);
    auto* cf = static_cast<IClassFactory*>(pv);
    void* obj = nullptr;
    // Asks for the dispatch interface at once, so the test covers the creation as well as the
    // query for the interface a control uses.
    ASSERT_EQ(cf->CreateInstance(nullptr, IID_IDispatch, &obj), S_OK);
    ASSERT_NE(obj, nullptr);
    static_cast<IDispatch*>(obj)->Release();
    cf->Release();
}

// Two requests with one name must lead to the same share or queue, and a different name to a
// separate one.
TEST(Share, OneShareAndQueuePerName)
{
    CShareInfoFactory f;
    EXPECT_EQ(f.CreateEJPtrShareInfoPtr(u""), nullptr);
    IEJPtrShareAccessPtr* a = f.CreateEJPtrShareInfoPtr(u"PRINTER1");
    IEJPtrShareAccessPtr* b = f.CreateEJPtrShareInfoPtr(u"PRINTER1");
    IEJPtrShareAccessPtr* c = f.CreateEJPtrShareInfoPtr(u"PRINTER2");
    (*a)->SetSetupMark(1);
    // The mark was set through a and is seen through b. PRINTER2 stays free, so the setup of one
    // printer does not hold up another.
    EXPECT_EQ((*b)->IsSetupBusy(), 1);
    EXPECT_EQ((*c)->IsSetupBusy(), 0);
    (*a)->SetSetupMark(0);
    EXPECT_EQ((*b)->IsSetupBusy(), 0);
    IEJPtrStoreAccessPtr* q1 = f.CreateEJPtrStoreQueuePtr(u"PRINTER1");
    IEJPtrStoreAccessPtr* q2 = f.CreateEJPtrStoreQueuePtr(u"PRINTER1");
    CEJTransactionData record;
    record.SetCommand("ABC\n");
    record.SetDummySize(2);
    (*q1)->Push(record);
    CEJTransactionData out;
    // Pushed through one pointer and popped through the other, with the command and the dummy size
    // both intact. The assertion keeps the test from reading a record that was never filled.
    ASSERT_TRUE((*q2)->Pop(out));
    EXPECT_EQ(out.GetCommand(), "ABC\n");
    EXPECT_EQ(out.GetDummySize(), 2);
    // Each pointer that was handed out is given back separately, also those that lead to the same
    // share or queue.
    for (auto* p : {a, b, c}) f.ReleaseEJPtrShareInfoPtr(p);
    for (auto* q : {q1, q2}) f.ReleaseEJPtrStoreQueuePtr(q);
}

}   // namespace
