// Command bytes in, reply bytes and effects out, for the commands the suite sends.
#include "outside/devsim/Printer.h"
#include "outside/testing/OutsideTesting.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using outtest::Bytes;

// The layer's byte builders under short names: numbers and text.
constexpr auto& b = outtest::bytes<Bytes>;
constexpr auto& s = outtest::textBytes<Bytes>;
using outtest::operator+;

// Starts an RC80T with the caller's limits; the models folder in the passed options is
// overwritten, so a caller need not set it. A failed start is recorded by EXPECT_TRUE, which does
// not end the test, and a null pointer is returned. Callers therefore assert on the result before
// they dereference it.
std::unique_ptr<devsim::Printer> makePrinter(devsim::Options o = {})
{
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    std::string error;
    auto p = devsim::Printer::create("RC80T", o, &error);
    EXPECT_TRUE(p) << error;
    return p;
}

// Takes whatever the printer has queued, in chunks of up to 256 bytes, until transmit returns 0.
// It also serves to throw away earlier output, so that the next drain shows just the answer to
// what was sent in between. It does not wait for a reply that is due later: tests with a clock
// wait for pending() first.
Bytes drain(devsim::Printer& p)
{
    Bytes out;
    std::uint8_t buf[256];
    while (size_t n = p.transmit(buf, sizeof buf, 0)) out.insert(out.end(), buf, buf + n);
    return out;
}

using Setup = void (*)(devsim::Printer&);
// Stands in for "no preparation", so that the table tests can call every row's setup without
// checking for null.
void none(devsim::Printer&) {}
void drawerHigh(devsim::Printer& p) { p.setDrawerOpen(true); }
void coverOpen(devsim::Printer& p) { p.setCoverOpen(true); }
void paperEmpty(devsim::Printer& p) { p.setPaper(devsim::Paper::Empty); }
void paperNearEnd(devsim::Printer& p) { p.setPaper(devsim::Paper::NearEnd); }
void cutterError(devsim::Printer& p) { p.setError(devsim::PrinterError::AutoCutter); }
void fatalError(devsim::Printer& p) { p.setError(devsim::PrinterError::Unrecoverable); }
void sensorTwo(devsim::Printer& p) { p.setSensor(2, true); }
// Leaves sensor 3 on and sensor 2 off. The row that uses it expects 0x08 in the fourth status
// byte, not 0x0C or 0, which shows that clearing one sensor's bit leaves the other's alone.
void sensorsOnThenTwoOff(devsim::Printer& p)
{
    p.setSensor(2, true);
    p.setSensor(3, true);
    p.setSensor(2, false);
}

// One exchange on a new printer: setup runs first, then `in` is received. `reply` is the complete
// output, so an extra byte fails the row as a missing one does.
struct Row {
    const char* name;
    Setup setup;
    Bytes in;
    Bytes reply;
    // The printer's total of unknown commands after the row, compared exactly; 0 also proves that
    // the row's bytes were all recognised.
    unsigned unknown;
    // What the expected bytes rest on; it is printed when the reply differs and has no effect on
    // the check.
    const char* source;
};

// Enters the setting mode. The length 3, low byte first, counts the function byte 1 and the two
// letters. Memory switch and customize writes have to follow it, as the row "write outside mode"
// shows.
const Bytes kIn = b({0x1D, 0x28, 0x45, 3, 0, 1, 'I', 'N'});
const Bytes kInReply = b({0x37, 0x20, 0x00});

// Shared by RepliesAndCounts and TruncatedCommandWaitsForTheRest, so a new row is also tried at
// every split point. Status replies are the fixed bits 0x12 with the condition's bits added: the
// cover gives 0x12 | 0x08 = 0x1A, and paper end in DLE EOT 4 gives 0x12 | 0x0C | 0x60 = 0x7E. The
// literals after \x1F are broken in two because a hex escape takes in every hex digit that follows
// it. Failures name a row by its index, so the numbers in front must stay in step with the order.
const std::vector<Row> kRows = {
    /*  0*/ {"DLE EOT 1 online", none, b({0x10, 0x04, 1}), b({0x12}), 0,
             "printer status, fixed bits 1 and 4"},
    /*  1*/ {"DLE EOT 1 drawer", drawerHigh, b({0x10, 0x04, 1}), b({0x16}), 0, "bit 2: drawer pin 3 high"},
    /*  2*/ {"DLE EOT 1 cover", coverOpen, b({0x10, 0x04, 1}), b({0x1A}), 0, "bit 3: offline"},
    /*  3*/ {"DLE EOT 2 cover", coverOpen, b({0x10, 0x04, 2}), b({0x16}), 0, "offline cause bit 2: cover"},
    /*  4*/
    {"DLE EOT 2 paper end", paperEmpty, b({0x10, 0x04, 2}), b({0x32}), 0, "bit 5: stopped by paper end"},
    /*  5*/
    {"DLE EOT 3 cutter", cutterError, b({0x10, 0x04, 3}), b({0x1A}), 0, "error cause bit 3: autocutter"},
    /*  6*/ {"DLE EOT 3 fatal", fatalError, b({0x10, 0x04, 3}), b({0x32}), 0, "bit 5: unrecoverable"},
    /*  7*/ {"DLE EOT 4 near end", paperNearEnd, b({0x10, 0x04, 4}), b({0x1E}), 0, "bits 2,3: near end"},
    /*  8*/ {"DLE EOT 4 empty", paperEmpty, b({0x10, 0x04, 4}), b({0x7E}), 0, "bits 5,6: paper end"},
    /*  9*/ {"GS I 1", none, b({0x1D, 0x49, 1}), b({32}), 0, "model file modelId"},
    /* 10*/ {"GS I 2", none, b({0x1D, 0x49, 2}), b({2}), 0, "model file typeId"},
    /* 11*/ {"GS I 3", none, b({0x1D, 0x49, 3}), b({6}), 0, "model file romVersionId"},
    /* 12*/ {"GS I 0x41", none, b({0x1D, 0x49, 0x41}), s("_2.04 TLV") + b({0}), 0, "firmware, '_' text NUL"},
    /* 13*/ {"GS I 0x42", none, b({0x1D, 0x49, 0x42}), s("_TALVO") + b({0}), 0, "maker"},
    /* 14*/ {"GS I 0x43", none, b({0x1D, 0x49, 0x43}), s("_RC-80T") + b({0}), 0, "model name"},
    /* 15*/ {"GS I 0x44", none, b({0x1D, 0x49, 0x44}), s("_T8A0012345") + b({0}), 0, "serial number"},
    /* 16*/ {"GS I 0x70", none, b({0x1D, 0x49, 0x70}), s("_0") + b({0}), 0, "3 bytes, '1' only for 58 mm"},
    /* 17*/ {"GS I 0x24", none, b({0x1D, 0x49, 0x24}), s("=$32") + b({0}), 0, "extended model id"},
    /* 18*/ {"GS r 1 near end", paperNearEnd, b({0x1D, 0x72, 1}), b({0x03}), 0, "bits 4 and 7 clear"},
    /* 19*/ {"GS r 2 drawer", drawerHigh, b({0x1D, 0x72, 2}), b({0x01}), 0, "drawer pin 3"},
    /* 20*/ {"ESC v empty", paperEmpty, b({0x1B, 0x76}), b({0x0F}), 0, "as GS r 1"},
    /* 21*/ {"GS a on", none, b({0x1D, 0x61, 0xFF}), b({0x10, 0, 0, 0}), 0, "first status at once"},
    /* 22*/
    {"GS a cover", coverOpen, b({0x1D, 0x61, 0xFF}), b({0x38, 0, 0, 0}), 0, "offline 0x08, cover 0x20"},
    /* 23*/
    {"GS a paper", paperEmpty, b({0x1D, 0x61, 0xFF}), b({0x18, 0, 0x0F, 0}), 0, "paper end 0x0C, near 0x03"},
    /* 24*/
    {"GS a sensor 2", sensorTwo, b({0x1D, 0x61, 0xFF}), b({0x10, 0, 0, 0x04}), 0, "fourth byte bit 2"},
    /* 25*/
    {"GS a sensor 3", sensorsOnThenTwoOff, b({0x1D, 0x61, 0xFF}), b({0x10, 0, 0, 0x08}), 0,
     "fourth byte bit 3, bit 2 off again"},
    /* 26*/
    {"process id", none, b({0x1D, 0x28, 0x48, 6, 0, 0x30, 0x30}) + s("0A1F"),
     b({0x37, 0x22}) + s("0A1F") + b({0}), 0, "7-byte reply, second byte 0x22"},
    /* 27*/
    {"memory switch read", none, b({0x1D, 0x28, 0x45, 2, 0, 4, 1}), s("7!00000000") + b({0}), 0,
     "switches 1..8"},
    /* 28*/
    {"customize read", none, b({0x1D, 0x28, 0x45, 2, 0, 6, 3}),
     s("7'3\x1F"
       "6") +
         b({0}),
     0, "number, 0x1F, value in decimal"},
    /* 29*/
    {"memory switch write", none,
     kIn + b({0x1D, 0x28, 0x45, 10, 0, 3, 1}) + s("10222221") + b({0x1D, 0x28, 0x45, 2, 0, 4, 1}),
     kInReply + s("7!10000001") + b({0}), 0, "'2' keeps a switch"},
    /* 30*/
    {"write outside mode", none,
     b({0x1D, 0x28, 0x45, 10, 0, 3, 1}) + s("11111111") + b({0x1D, 0x28, 0x45, 2, 0, 4, 1}),
     s("7!00000000") + b({0}), 0, "ignored without IN"},
    /* 31*/
    {"customize write", none,
     kIn + b({0x1D, 0x28, 0x45, 4, 0, 5, 0x74, 1, 2, 0x1D, 0x28, 0x45, 2, 0, 6, 0x74}),
     kInReply +
         s("7'116\x1F"
           "513") +
         b({0}),
     0, "value 1 + 256 * 2"},
    /* 32*/
    {"clear buffers", none, b({0x10, 0x14, 8, 1, 3, 20, 1, 6, 2, 8}), b({0x37, 0x25, 0}), 0, "\"7%\""},
    /* 33*/
    {"DLE DC4 7 1", coverOpen, b({0x10, 0x14, 7, 1}), b({0x38, 0, 0, 0}), 0, "status as automatic status"},
    /* 34*/
    {"DLE DC4 6", none, b({0x10, 0x14, 6, 1, 3, 1, 3, 20, 1, 6, 2, 8}), b({0x37, 0x5C, 0x30, 0}), 0,
     "first data byte '0': ready"},
    /* 35*/
    {"deselected", none, b({0x1B, 0x3D, 0, 0x1D, 0x49, 1, 0x10, 0x04, 1, 0x1B, 0x3D, 1, 0x1D, 0x49, 2}),
     b({0x12, 2}), 0, "only ESC = and real-time commands while deselected"},
    /* 36*/ {"unknown ESC", none, b({0x1B, 0x7E, 0x1D, 0x49, 1}), b({32}), 1, "counted, next command works"},
    /* 37*/ {"unknown control", none, b({0x01, 0x1D, 0x49, 1}), b({32}), 1, "counted"},
    /* 38*/
    {"unknown GS ( fn", none, b({0x1D, 0x28, 0x5A, 2, 0, 1, 2, 0x1D, 0x49, 1}), b({32}), 1,
     "length-prefixed: skipped whole"},
    /* 39*/ {"GS I unknown n", none, b({0x1D, 0x49, 0x7F}), b({}), 1, "no reply"},
    /* 40*/
    {"print then status", none, s("Hello") + b({0x0A, 0x1D, 0x56, 0x00, 0x10, 0x04, 1}), b({0x12}), 0,
     "printing gives no reply"},
};

TEST(DevsimInterpreter, RepliesAndCounts)
{
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& r = kRows[i];
        // A new printer for each row, since mode, switches, deselection and the unknown count
        // would otherwise carry over into the next one.
        auto p = makePrinter();
        ASSERT_TRUE(p);
        r.setup(*p);
        // Drops anything the start or the setup may have queued, so that the comparison below sees
        // the answer to r.in alone.
        drain(*p);
        p->receive(r.in.data(), r.in.size());
        EXPECT_EQ(drain(*p), r.reply) << "row " << i << " " << r.name << " (" << r.source << ")";
        EXPECT_EQ(p->unknownCommands(), r.unknown) << "row " << i << " " << r.name;
    }
}

// A model id that GS I 1 cannot carry (bit 4 or 7 set): GS I 1 answers 1, GS I 0x24 the id.
TEST(DevsimInterpreter, AnExtendedModelId)
{
    // Built here and not with makePrinter, which is tied to RC80T.
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    std::string error;
    auto p = devsim::Printer::create("KX-362", o, &error);
    ASSERT_TRUE(p) << error;
    drain(*p);
    const Bytes id = b({0x1D, 0x49, 1}), extended = b({0x1D, 0x49, 0x24});
    p->receive(id.data(), id.size());
    EXPECT_EQ(drain(*p), b({1}));
    p->receive(extended.data(), extended.size());
    // The id is sent in decimal after "=$". 162 is 0xA2, which has bit 7 set, hence the plain 1
    // from GS I 1 above; RC80T's 32 has neither bit and is sent as it is.
    EXPECT_EQ(drain(*p), s("=$162") + b({0}));
}

// The detailed offline causes of DLE DC4 7 4: 0x40 each until set; bit 6 always set.
TEST(DevsimInterpreter, OfflineDetailBytes)
{
    auto p = makePrinter();
    ASSERT_TRUE(p);
    const Bytes request = b({0x10, 0x14, 7, 4});
    p->receive(request.data(), request.size());
    EXPECT_EQ(drain(*p), b({0x37, 0x23, 0x40, 0x40, 0x40, 0x40, 0x40, 0}));
    // Bit 6 is added to what was set: 0x02 is sent as 0x42, 0x00 as 0x40 and 0x15 as 0x55, while
    // 0x41 has the bit already and stays. The getter below returns the fifth byte with the bit
    // included too.
    p->setOfflineDetail({0x02, 0x41, 0x00, 0x00, 0x15});
    p->receive(request.data(), request.size());
    EXPECT_EQ(drain(*p), b({0x37, 0x23, 0x42, 0x41, 0x40, 0x40, 0x55, 0}));
    p->requestRestart(1);
    EXPECT_EQ(p->offlineDetail()[4], 0x55);   // kept across a restart
}

// DLE DC4 7 5: the battery as set, charger and level as digits; kept across a restart.
TEST(DevsimInterpreter, BatteryReplyAsSet)
{
    auto p = makePrinter();
    ASSERT_TRUE(p);
    drain(*p);
    const Bytes request = b({0x10, 0x14, 7, 5});
    p->receive(request.data(), request.size());
    // The state before anything is set: charger off, level 6.
    EXPECT_EQ(drain(*p), b({0x37, 0x45, '0', '6', 0}));
    EXPECT_TRUE(p->setBattery(3, true));
    p->receive(request.data(), request.size());
    EXPECT_EQ(drain(*p), b({0x37, 0x45, '1', '3', 0}));
    // Levels outside the range are refused and change nothing: after these two calls the level
    // still reads 3 and the charger still reads as on.
    EXPECT_FALSE(p->setBattery(7, false));
    EXPECT_FALSE(p->setBattery(-1, false));
    p->requestRestart(1);
    EXPECT_EQ(p->batteryLevel(), 3);
    EXPECT_TRUE(p->batteryCharging());
}

// Commands arrive in pieces over a port: every split point must give the same result.
TEST(DevsimInterpreter, TruncatedCommandWaitsForTheRest)
{
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& r = kRows[i];
        // The cut runs from 1 to size - 1, so neither piece is empty; a 5-byte command is tried at
        // 4 places. In rows with several commands the cut also falls between two of them, or
        // inside text or a command's data.
        for (size_t cut = 1; cut < r.in.size(); ++cut) {
            // The printer has to be new for every cut as well, because a repeated write or count
            // would hide or fake a difference.
            auto p = makePrinter();
            ASSERT_TRUE(p);
            r.setup(*p);
            drain(*p);
            p->receive(r.in.data(), cut);
            p->receive(r.in.data() + cut, r.in.size() - cut);
            // Output is read after both pieces have arrived, so the test fixes what is answered
            // but not at which piece.
            EXPECT_EQ(drain(*p), r.reply) << "row " << i << " " << r.name << " split at " << cut;
            EXPECT_EQ(p->unknownCommands(), r.unknown) << "row " << i << " " << r.name << " split at " << cut;
        }
    }
}

TEST(DevsimInterpreter, AutomaticStatusFollowsChanges)
{
    auto p = makePrinter();
    ASSERT_TRUE(p);
    Bytes on = b({0x1D, 0x61, 0x02});   // online/offline group only
    p->receive(on.data(), on.size());
    // Switching the automatic status on answers with the current state at once, before any change.
    EXPECT_EQ(drain(*p), b({0x10, 0, 0, 0}));
    p->setCoverOpen(true);
    EXPECT_EQ(drain(*p), b({0x38, 0, 0, 0}));
    p->setDrawerOpen(true);   // not watched
    // The mask decides which changes trigger a status, not what a status contains. The drawer
    // sends nothing here, but when the cover closes below, the status is 0x10 | 0x04 = 0x14, with
    // the drawer's bit in it.
    EXPECT_EQ(drain(*p), Bytes{});
    p->setCoverOpen(false);
    EXPECT_EQ(drain(*p), b({0x14, 0, 0, 0}));
    Bytes off = b({0x1D, 0x61, 0x00});
    p->receive(off.data(), off.size());
    p->setCoverOpen(true);
    EXPECT_EQ(drain(*p), Bytes{});
}

TEST(DevsimInterpreter, EffectsAndLog)
{
    auto p = makePrinter();
    ASSERT_TRUE(p);
    // In order: a kick by ESC p, a kick by DLE DC4 1, a line of text, a cut after feeding 0x10
    // rows, and the buzzer. Both kinds of kick add to the same pulse count, hence 2 below. The
    // buzzer command comes after the cut and prints nothing, so it does not start a second page.
    Bytes in = b({0x1B, 0x70, 0, 25, 250, 0x10, 0x14, 1, 0, 1}) + s("AB") +
        b({0x0A, 0x1D, 0x56, 0x42, 0x10}) + b({0x1B, 0x28, 0x41, 4, 0, 0x30, 0x31, 3, 2});
    p->receive(in.data(), in.size());
    EXPECT_EQ(p->drawerPulses(), 2u);
    EXPECT_EQ(p->buzzerPulses(), 1u);
    EXPECT_EQ(p->cuts(), 1u);
    ASSERT_EQ(p->pages().size(), 1u);
    EXPECT_EQ(p->pages()[0].picture.height, 30 + 0x10);   // one line, then the feed before the cut
    auto log = p->commandLog();
    // The log has one entry per command, with its parameters as two-digit hex: 25 and 250 become
    // 19 and FA. Length bytes are kept, as in the last entry, and neighbouring text bytes are
    // joined into one TEXT entry.
    const std::vector<std::string> expected = {
        "ESC p 00 19 FA", "DLE DC4 01 00 01", "TEXT \"AB\"", "LF", "GS V 42 10", "ESC ( A 04 00 30 31 03 02"};
    EXPECT_EQ(log, expected);
}

// GS ( V cuts: 0x30 m and 0x33 m 0 at once, 0x31 m n after feeding n; another function or amount
// is not simulated. The sensors of the fourth status byte are sent as they change.
TEST(DevsimInterpreter, ParenCutAndTheStatusSensors)
{
    auto p = makePrinter();
    ASSERT_TRUE(p);
    // Seven commands of GS ( V among four lines of text. A is cut by 0x33 0 0, B by 0x33 1 0, C by
    // 0x30 1 and D by 0x31 0 0x10. The two left over, 0x33 with amount 5 and function 0x32, do not
    // cut and are counted as unknown, which gives 4 cuts, 4 pages and 2 unknown commands.
    Bytes in = s("A") + b({0x0A, 0x1D, 0x28, 0x56, 3, 0, 0x33, 0, 0}) + s("B") +
        b({0x0A, 0x1D, 0x28, 0x56, 3, 0, 0x33, 1, 0, 0x1D, 0x28, 0x56, 3, 0, 0x33, 0, 5}) + s("C") +
        b({0x0A, 0x1D, 0x28, 0x56, 2, 0, 0x30, 1}) + s("D") + b({0x0A, 0x1D, 0x28, 0x56, 3, 0, 0x31, 0, 0x10}) +
        b({0x1D, 0x28, 0x56, 2, 0, 0x32, 0});
    p->receive(in.data(), in.size());
    EXPECT_EQ(p->cuts(), 4u);
    ASSERT_EQ(p->pages().size(), 4u);
    // Pages C and D each hold one line of one letter, so their heights differ by the 0x10 fed
    // before D's cut and nothing else.
    EXPECT_EQ(p->pages()[3].picture.height, p->pages()[2].picture.height + 0x10);   // fed before the cut
    EXPECT_EQ(p->unknownCommands(), 2u);
    const auto log = p->commandLog();
    ASSERT_GE(log.size(), 3u);
    // Entries 0 and 1 are the text "A" and its line feed, so the first cut is entry 2.
    EXPECT_EQ(log[2], "GS ( V 03 00 33 00 00");

    const Bytes on = b({0x1D, 0x61, 0x08});
    p->receive(on.data(), on.size());
    EXPECT_EQ(drain(*p), b({0x10, 0, 0, 0}));
    EXPECT_TRUE(p->setSensor(3, true));
    EXPECT_EQ(drain(*p), b({0x10, 0, 0, 0x08}));
    // The result tells whether the sensor number is accepted, not whether something changed: this
    // repeat returns true and sends nothing, while sensors 1 and 4 below return false.
    EXPECT_TRUE(p->setSensor(3, true));   // no change, nothing sent
    EXPECT_EQ(drain(*p), Bytes{});
    EXPECT_FALSE(p->setSensor(1, true));
    EXPECT_FALSE(p->setSensor(4, true));
    EXPECT_EQ(drain(*p), Bytes{});
}

// Function 0x61 answers 37 54 30 NUL once the pattern has sounded count times, each the model's
// buzzerPatternMs (500 on RC80T) on the printer's clock.
TEST(DevsimInterpreter, TheBuzzerPatternAnswersWhenSounded)
{
    // The clock is put in place before the printer is made, so that the printer runs on it from
    // the start. Being declared first, it is also destroyed after the printer.
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    auto p = makePrinter();
    ASSERT_TRUE(p);
    // The last byte is the count: 2 soundings of 500 ms end at 1000 ms. The clock is therefore
    // stopped at 999, where nothing may be sent, and then moved by 1.
    Bytes pattern = b({0x1B, 0x28, 0x41, 3, 0, 0x61, 1, 2});
    p->receive(pattern.data(), pattern.size());
    clock.advance(999);
    EXPECT_EQ(drain(*p), Bytes{}) << "still sounding";
    clock.advance(1);
    // Waits for the whole 4-byte answer, because draining straight after the clock moves could
    // come too early and find nothing.
    EXPECT_TRUE(outtest::eventually([&] { return p->pending() == 4; }, 5000));
    EXPECT_EQ(drain(*p), b({0x37, 0x54, 0x30, 0x00}));
    Bytes other = b({0x1B, 0x28, 0x41, 4, 0, 0x30, 0x31, 3, 2});
    p->receive(other.data(), other.size());
    clock.advance(5000);
    EXPECT_EQ(drain(*p), Bytes{}) << "other functions answer nothing";
    // One pulse for each of the two buzzer commands; the repeat counts 2 and 3 inside them are not
    // added up.
    EXPECT_EQ(p->buzzerPulses(), 2u);
}

// Oversized and endless input is discarded without being kept.
TEST(DevsimInterpreter, HugeCommandIsSkippedAsItArrives)
{
    auto p = makePrinter();
    ASSERT_TRUE(p);
    // The size fields ask for 65535 * 65535 = 4294836225 bytes, which a signed 32-bit count could
    // not hold. The four blocks sent below make 262144 bytes, so the printer is still far from the
    // command's end.
    Bytes head = b({0x1D, 0x76, 0x30, 0, 0xFF, 0xFF, 0xFF, 0xFF});   // 65535 x 65535 bytes of raster
    p->receive(head.data(), head.size());
    Bytes zeros(1 << 16, 0);
    for (int i = 0; i < 4; ++i) p->receive(zeros.data(), zeros.size());
    // Counted once, and already while its data is still arriving.
    EXPECT_EQ(p->unknownCommands(), 1u);
    // These three bytes fall inside the announced raster data and are swallowed as such, so no
    // model id comes back.
    Bytes ask = b({0x1D, 0x49, 1});
    p->receive(ask.data(), ask.size());
    EXPECT_EQ(drain(*p), Bytes{}) << "still inside the skipped command";
}

// Smaller limits than the defaults: a 1 KiB command limit, 64-row pages, no pages kept.
TEST(DevsimInterpreter, SmallerLimitsFromOptions)
{
    devsim::Options o;
    o.maxCommandBytes = 1024;
    o.maxPageRows = 64;
    o.keepPages = 1;
    auto p = makePrinter(o);
    ASSERT_TRUE(p);
    // GS v 0 of 127 x 8 bytes (1024 in all) prints; 128 x 8 (1032) is too large and discarded.
    for (int width : {127, 128}) {
        // The header is 8 bytes and the data is width * 8, so the limit covers both together: 8 +
        // 127 * 8 = 1024 is still allowed. The discarded command must be sent in full, or the
        // status request after it would be taken for its data.
        Bytes raster = b({0x1D, 0x76, 0x30, 0, width, 0, 8, 0}) + Bytes(size_t(width) * 8, 0);
        p->receive(raster.data(), raster.size());
    }
    EXPECT_EQ(p->unknownCommands(), 1u);
    Bytes status = b({0x10, 0x04, 1});
    p->receive(status.data(), status.size());
    EXPECT_EQ(drain(*p), b({0x12})) << "answers once the discarded command has passed";
    // Five lines of text on a page of 64 rows: cut short.
    Bytes text;
    for (int i = 0; i < 5; ++i) text = text + s("LINE") + b({0x0A});
    p->receive(text.data(), text.size());
    // Ends the page without a cut, so that it appears in pages().
    p->flushPage();
    auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    // A text line is 30 rows high, as EffectsAndLog shows, so five lines would need 150 rows; the
    // page stops at the limit of 64.
    EXPECT_EQ(pages[0].picture.height, 64);

    // The limits are handed over when a printer is made, so the changed value needs a second
    // printer, which gets the same text.
    o.keepPages = 0;
    auto none = makePrinter(o);
    ASSERT_TRUE(none);
    none->receive(text.data(), text.size());
    none->flushPage();
    EXPECT_TRUE(none->pages().empty()) << "no pages kept, none drawn";
}

}   // namespace

namespace {

// Kicks open one of the two drawers; each stays open until closed. Rows: the kick, the status
// answered after it (GS a watching the drawers: byte 1 bit 0x04 drawer 1, byte 4 bit 0x40 drawer 2).
struct KickRow {
    const char* what;
    Bytes kick;
    Bytes status;
    // The number of the drawer that this kick opens, 1 or 2. The test takes 3 - drawer as the
    // other one, which must stay closed.
    int drawer;
};
// The connector pin is chosen by a byte of 0 for pin 2 (drawer 1) or 1 for pin 5 (drawer 2), in
// both commands. Drawer 1 shows as 0x10 | 0x04 = 0x14 in the first status byte, drawer 2 as 0x40
// in the fourth.
const KickRow kKicks[] = {
    /* 0*/ {"ESC p pin 2", b({0x1B, 0x70, 0, 100, 255}), b({0x14, 0, 0, 0}), 1},
    /* 1*/ {"ESC p pin 5", b({0x1B, 0x70, 1, 100, 255}), b({0x10, 0, 0, 0x40}), 2},
    /* 2*/ {"DLE DC4 1 pin 2", b({0x10, 0x14, 1, 0, 3}), b({0x14, 0, 0, 0}), 1},
    /* 3*/ {"DLE DC4 1 pin 5", b({0x10, 0x14, 1, 1, 3}), b({0x10, 0, 0, 0x40}), 2},
};

}   // namespace

TEST(DevsimInterpreter, KicksOpenADrawerUntilItIsClosed)
{
    for (const KickRow& row : kKicks) {
        SCOPED_TRACE(row.what);
        auto p = makePrinter();
        ASSERT_TRUE(p);
        Bytes watch = b({0x1D, 0x61, 0x01});
        p->receive(watch.data(), watch.size());
        EXPECT_EQ(drain(*p), b({0x10, 0, 0, 0}));
        p->receive(row.kick.data(), row.kick.size());
        // The kick itself triggers the status, without a further request, since the drawers are
        // being watched.
        EXPECT_EQ(drain(*p), row.status);
        EXPECT_TRUE(p->drawerOpen(row.drawer));
        EXPECT_FALSE(p->drawerOpen(3 - row.drawer));
        EXPECT_EQ(p->drawerPulses(), 1u);
        p->receive(row.kick.data(), row.kick.size());   // open already: counted, nothing changes
        EXPECT_EQ(drain(*p), Bytes{});
        EXPECT_EQ(p->drawerPulses(), 2u);
        p->setDrawerOpen(row.drawer, false);
        // Closing brings back the same status as before the kick, so no bit of either drawer is
        // left behind.
        EXPECT_EQ(drain(*p), b({0x10, 0, 0, 0}));
    }
}

TEST(DevsimInterpreter, KickedDrawerClosesAfterTheConfiguredTime)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    devsim::Options o;
    o.drawerCloseMs = 1500;
    auto p = makePrinter(o);
    ASSERT_TRUE(p);
    // Watching and kicking go out together, so the first drain holds two statuses of 4 bytes: the
    // one sent at once, with the drawer closed, and the one for the opening.
    Bytes in = b({0x1D, 0x61, 0x01, 0x1B, 0x70, 0, 100, 255});
    p->receive(in.data(), in.size());
    EXPECT_EQ(drain(*p), b({0x10, 0, 0, 0, 0x14, 0, 0, 0}));
    clock.advance(1499);
    EXPECT_TRUE(p->drawerOpen(1));
    clock.advance(1);
    // The closing may take effect a moment after the clock has moved, and the status is waited for
    // separately because it may follow the drawer's new state.
    EXPECT_TRUE(outtest::eventually([&] { return !p->drawerOpen(1); }, 5000));
    EXPECT_TRUE(outtest::eventually([&] { return p->pending() == 4; }, 5000));
    EXPECT_EQ(drain(*p), b({0x10, 0, 0, 0}));
}

TEST(DevsimInterpreter, DrawerSensorLevelFollowsTheModel)
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    std::string error;
    // The model is loaded by itself so that one property can be changed in memory before the
    // printer is made from it; the model file stays as it is.
    auto model = devsim::loadModelFile(POS_BIN_DIR "/devsim-models/RC80T.json", &error);
    ASSERT_TRUE(model) << error;
    model->drawerOpenHigh = false;
    auto p = devsim::Printer::create(*model, o, &error);
    ASSERT_TRUE(p) << error;
    // Closed drawers read high with a low open level; DLE EOT 1 and GS r 2 read drawer 1's sensor.
    Bytes ask = b({0x10, 0x04, 1, 0x1D, 0x72, 2, 0x1D, 0x61, 0x01});
    p->receive(ask.data(), ask.size());
    // Three answers in a row: DLE EOT 1 gives 0x12 | 0x04 = 0x16, GS r 2 gives 0x01, and the
    // automatic status has 0x04 in its first byte and 0x40 in its fourth, as both closed drawers
    // read high.
    EXPECT_EQ(drain(*p), b({0x16, 0x01, 0x14, 0, 0, 0x40}));
    p->setDrawerOpen(2, true);
    // Opening drawer 2 clears its 0x40, the reverse of what a model with a high open level does;
    // 0x14 stays because drawer 1 is still closed.
    EXPECT_EQ(drain(*p), b({0x14, 0, 0, 0}));
}

TEST(DevsimInterpreter, StandardThermalModelsAnswerTheirInformationAndColour)
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    struct Row {
        const char* model;
        std::uint8_t rom;
        Bytes infoBits;   // GS I 0x6F: '_', four digits, NUL
        std::uint32_t customize116;
    };
    // Each digit of infoBits is 0x40 plus four bits, lowest group first. 'L' is 0x4C, so its group
    // holds 0x0C; as the third digit it covers bits 8 to 11, which makes these bits 10 and 11. The
    // value 257 is sent in decimal, like the 513 in the table above.
    const Row rows[] = {
        {"QV-C46III", 97, s("_@@@@") + b({0}), 0},
        {"QV-C46IV", 100, s("_@@@@") + b({0}), 257},
        {"QV-C46IVTackpad", 100, s("_@@L@") + b({0}), 257},   // bits 10 and 11
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.model);
        std::string error;
        auto p = devsim::Printer::create(r.model, o, &error);
        ASSERT_TRUE(p) << error;
        Bytes ask = b({0x1D, 0x49, 0x03, 0x1D, 0x49, 0x6F, 0x1D, 0x49, 0x71});
        p->receive(ask.data(), ask.size());
        // Three requests in one go are answered in the order they were sent: the ROM byte, the
        // info digits, then "_0".
        EXPECT_EQ(drain(*p), b({r.rom}) + r.infoBits + s("_0") + b({0}));
        Bytes custom = b({0x1D, 0x28, 0x45, 2, 0, 6, 116});
        p->receive(custom.data(), custom.size());
        const Bytes reply = drain(*p);
        // Searches for the value's digits anywhere in the reply. The number 116, which is sent
        // back in front of the value, contains neither "0" nor "257" and so cannot match by
        // accident.
        EXPECT_NE(std::string(reply.begin(), reply.end()).find(std::to_string(r.customize116)), std::string::npos);
        // Both colours are known; the second one prints black as the first.
        Bytes colours = b({0x1D, 0x28, 0x4E, 2, 0, 0x30, 0x32}) + s("RED") + b({0x0A, 0x1D, 0x28, 0x4E, 2, 0, 0x30,
                                                                             0x31, 0x1D, 0x28, 0x4E, 2, 0, 0x30, 0x33});
        // Selects colour 2, prints a line, goes back to colour 1 and then asks for colour 3; the
        // last request is the one that raises the count.
        p->receive(colours.data(), colours.size());
        EXPECT_EQ(p->unknownCommands(), 1u) << "only colour 3 is not simulated";
    }
}
