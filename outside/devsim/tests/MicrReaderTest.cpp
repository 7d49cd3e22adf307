// The MICR reader in the slip path: a check offered, read by FS a 0 n and its line sent back,
// ejected to the exit and taken; the status bytes on the legacy bits (QV-N184) and on the
// back-head station (QV-Y8111III); the reader's replies and the commands its printers take.
#include "outside/devsim/MicrScrambleKey.h"
#include "outside/devsim/Printer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

using outtest::Bytes;
using plat::testing::operator+;

constexpr auto& bytes = outtest::textBytes<Bytes>;

devsim::Options options()
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    return o;
}

class Reader {
public:
    explicit Reader(const char* model) : p(devsim::Printer::create(model, options())) {}
    void send(const Bytes& b) { p->receive(b.data(), b.size()); }
    Bytes answer()
    {
        std::uint8_t buf[256];
        const size_t got = p->transmit(buf, sizeof buf, 0);
        return Bytes(buf, buf + got);
    }
    bool logged(const std::string& line) const
    {
        const auto log = p->commandLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    std::unique_ptr<devsim::Printer> p;
};

const Bytes kAsbOn = {0x1D, 'a', 0xFF}, kExtendedOn = {0x1C, '(', 'e', 2, 0, 0x33, 0xFF};
const Bytes kRead = {0x1C, 'a', '0', 0x00}, kEject = {0x0C}, kMicrStatus = {0x10, 0x04, 0x08, 0x01};
const Bytes kDetails = {0x1C, '(', 'f', 8, 0, 0x30, 0xFF, 0x31, 0x01, 0x32, 0x30, 0x33, 0x31};
const Bytes kRelease = {0x1D, '(', 'G', 2, 0, 0x30, 0x44};

Bytes asb(std::uint8_t b2, std::uint8_t b3) { return {0x10, 0x00, b2, b3}; }
Bytes extended(std::uint8_t b1) { return {0x39, b1, 0x40, 0x00}; }

// On the legacy bits the fourth byte's 0x04 top, 0x08 bottom, 0x20 entrance and 0x40 read under way
// are clear while they hold; the full-slip bits (third byte's paths 0x60, fourth byte's top and
// bottom 0x01, 0x02) follow the check too. Byte 1 of the extended status: 0x01 out of MICR mode.
TEST(DevsimMicrReader, ACheckReadAndTakenOnTheLegacyBits)
{
    Reader r("QV-N184");
    ASSERT_TRUE(r.p);
    r.send(kAsbOn + kExtendedOn);
    EXPECT_EQ(r.answer(), asb(0x60, 0x6F) + extended(0x41)) << "nothing in the path, out of MICR mode";
    r.send(kMicrStatus);
    EXPECT_EQ(r.answer(), Bytes{0x16});

    ASSERT_TRUE(r.p->offerMicrCheck("t907150448t 4089157302o 0715 a00000?2345a"));
    EXPECT_EQ(r.answer(), asb(0x00, 0x4F)) << "at the entrance: the paths and W";
    EXPECT_FALSE(r.p->insertSlip()) << "no form while a check is in the path";
    EXPECT_FALSE(r.p->offerMicrCheck("t1t")) << "one check at a time";

    r.send(kRead);
    const Bytes line = bytes("t907150448t 4089157302o 0715 a00000?2345a");
    EXPECT_EQ(r.answer(), (asb(0x00, 0x20) + extended(0x40) + Bytes{0x5F, 0x40} + line + Bytes{0x00} +
                           asb(0x00, 0x60) + extended(0x41)))
        << "taken in (top, bottom, V) in MICR mode, the line, then the mode off and V clear";
    EXPECT_TRUE(r.logged("-- MICR line sent: 41 characters")) << "the line itself is not logged";
    EXPECT_TRUE(r.logged("FS a 0 00"));

    r.send(kRelease);
    EXPECT_EQ(r.answer(), Bytes{}) << "released where it is";
    EXPECT_TRUE(r.logged("-- MICR check released"));

    std::atomic<int> atExit{0};
    r.p->addListener([&](devsim::Signal s) { atExit += s == devsim::Signal::MicrCheckAtExit; });
    r.send(kEject);
    EXPECT_EQ(r.answer(), asb(0x00, 0x6A)) << "at the exit: the top sensor alone";
    EXPECT_TRUE(r.logged("-- MICR check waits at the exit"));
    EXPECT_EQ(atExit, 1);
    EXPECT_FALSE(r.p->offerMicrCheck("t1t"));
    ASSERT_TRUE(r.p->removeSlip()) << "slip take takes the check";
    EXPECT_EQ(r.answer(), asb(0x60, 0x6F));
    EXPECT_FALSE(r.p->takeMicrCheck()) << "nothing left to take";
    EXPECT_EQ(r.p->unknownCommands(), 0u);
}

// The read's other courses: FS a before the check (MICR mode while the reader waits), the reading
// details' reply form, a take asked before the check came out.
TEST(DevsimMicrReader, AReadThatWaitsTheDetailsFormAndATakeAskedEarly)
{
    Reader r("QV-N184");
    ASSERT_TRUE(r.p);
    r.send(kDetails + kRead + kMicrStatus);
    EXPECT_EQ(r.answer(), Bytes{0x12}) << "in MICR mode, waiting for a check";
    EXPECT_TRUE(r.logged("-- MICR read waits for a check"));
    ASSERT_TRUE(r.p->offerMicrCheck("t123t"));
    EXPECT_EQ(r.answer(), (Bytes{0x37, 0x2A, 0x40, 0x40, 0x1F, 't', '1', '2', '3', 't', 0x00}));
    r.send(kMicrStatus);
    EXPECT_EQ(r.answer(), Bytes{0x16});
    ASSERT_TRUE(r.p->takeMicrCheck()) << "asked while the check is held";
    EXPECT_TRUE(r.logged("-- MICR check to be taken as it comes out"));
    r.send(kAsbOn);
    EXPECT_EQ(r.answer(), asb(0x00, 0x60));
    r.send(kEject);
    EXPECT_EQ(r.answer(), asb(0x60, 0x6F)) << "taken as it came out";
    EXPECT_TRUE(r.logged("-- MICR check ejected and taken as it came out"));
    // A form in the slip path keeps the check out, and FF without a read check is the slip's.
    ASSERT_TRUE(r.p->insertSlip());
    EXPECT_FALSE(r.p->offerMicrCheck("t123t"));
}

// An ordinary form on the legacy bits: the paths are W, the sensors A and B, as the full-slip
// bits say them.
TEST(DevsimMicrReader, AFormOnTheLegacyBits)
{
    Reader r("QV-N184");
    ASSERT_TRUE(r.p);
    r.send(kAsbOn);
    (void)r.answer();
    ASSERT_TRUE(r.p->insertSlip());
    EXPECT_EQ(r.answer(), asb(0x00, 0x4F)) << "laid in";
    r.send({0x1B, 'c', '0', 0x04});
    EXPECT_EQ(r.answer(), asb(0x00, 0x40)) << "held: top, bottom and the paths";
}

// The back-head station: the check as a form's station bits (0x02 at the entry, 0x04 held, 0x20 in
// the station) and the extended status's 0x10 while it is in the path.
TEST(DevsimMicrReader, ACheckOnTheBackHeadStation)
{
    Reader r("QV-Y8111III");
    ASSERT_TRUE(r.p);
    r.send(kAsbOn + kExtendedOn);
    EXPECT_EQ(r.answer(), asb(0x00, 0x00) + extended(0x41));
    ASSERT_TRUE(r.p->offerMicrCheck("t123t"));
    EXPECT_EQ(r.answer(), asb(0x00, 0x22) + extended(0x51));
    r.send(kDetails + kRead);
    EXPECT_EQ(r.answer(), (asb(0x00, 0x24) + extended(0x50) + Bytes{0x37, 0x2A, 0x40, 0x40, 0x1F} + bytes("t123t") +
                           Bytes{0x00} + extended(0x51)));
    r.send(kEject);
    EXPECT_EQ(r.answer(), asb(0x00, 0x20)) << "ejected, lying in the station";
    ASSERT_TRUE(r.p->takeMicrCheck());
    EXPECT_EQ(r.answer(), asb(0x00, 0x00) + extended(0x41));
}

// Reading details with the pair 0x34 0x01 ask for the line scrambled: each character c travels as
// micrScrambleKey - c, the third byte's bit 2 set; without the pair the line goes plain.
TEST(DevsimMicrReader, TheLineScrambledWhenTheDetailsAskForIt)
{
    Reader r("QV-Y8111V");
    ASSERT_TRUE(r.p);
    const Bytes scrambledDetails = {0x1C, '(', 'f', 0x0A, 0, 0x30, 0xFF, 0x31, 0x01, 0x32, 0x31, 0x33, 0x31, 0x34, 0x01};
    const auto scrambled = [](char c) { return static_cast<std::uint8_t>(devsim::micrScrambleKey - static_cast<std::uint8_t>(c)); };
    for (bool scramble : {true, false}) {
        SCOPED_TRACE(scramble ? "scrambled" : "plain");
        ASSERT_TRUE(r.p->offerMicrCheck("t1?"));
        r.send((scramble ? scrambledDetails : kDetails) + kRead);
        const Bytes expected = scramble ? Bytes{0x37, 0x2A, 0x44, 0x40, 0x1F, scrambled('t'), scrambled('1'), scrambled('?'), 0x00}
                                        : Bytes{0x37, 0x2A, 0x40, 0x40, 0x1F, 't', '1', '?', 0x00};
        EXPECT_EQ(r.answer(), expected);
        r.send(kEject);
        ASSERT_TRUE(r.p->takeMicrCheck());
    }
}

// What the reader's printers answer: DLE EOT 8 1, GS I 2 and 0x21, GS ( B (the automatic status
// again), the power notification switch (GS ( E 4 1) and the power block after a restart; the
// commands taken and logged without effect.
TEST(DevsimMicrReader, RepliesAndTakenCommands)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    Reader r("QV-Y8111III");
    ASSERT_TRUE(r.p);
    struct Row {
        Bytes command, reply;
        const char* what;
    };
    const Row rows[] = {
        /* 0 */ {kMicrStatus, {0x16}, "DLE EOT 8 1: idle"},
        /* 1 */ {{0x1D, 'I', 0x02}, {0x42}, "GS I 2: the type byte"},
        /* 2 */ {{0x1D, 'I', 0x21}, {'=', '!', 0x40, 0x64, 0x40, 0x00}, "GS I 0x21: the back head"},
        /* 3 */ {{0x1D, '(', 'B', 3, 0, 'a', 'F', '7'}, asb(0x00, 0x00), "GS ( B: the automatic status again"},
        /* 4 */ {{0x1D, '(', 'E', 2, 0, 4, 1}, {0x37, '!', '0', '0', '0', '0', '0', '0', '0', '1', 0x00}, "switch 8"},
        /* 5 */ {{0x1D, 's', 0, 0, 3}, {}, "GS s: the lamp"},
        /* 6 */ {{0x1C, 'c'}, {}, "FS c: the cleaning"},
        /* 7 */ {{0x1D, '(', 'J', 2, 0, 1, 1}, {}, "GS ( J"},
        /* 8 */ {{0x1D, '(', 'H', 2, 0, 0x40, 1}, {}, "GS ( H 0x40"},
        /* 9 */ {{0x1D, '(', 'H', 3, 0, 0x31, 0x30, 1}, {}, "GS ( H 0x31"},
        /*10 */ {{0x1D, 'j', 3}, {}, "GS j"},
        /*11 */ {{0x1B, 'F', 1}, {}, "ESC F"},
        /*12 */ {{0x10, 0x05, 2}, {}, "DLE ENQ 2"},
        /*13 */ {{0x10, 0x05, 3}, {}, "DLE ENQ 3"},
        /*14 */ {{0x1D, '(', 'G', 2, 0, 0x50, 0x20}, {}, "GS ( G 0x50 0x20: MICR mode"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        r.send(rows[i].command);
        EXPECT_EQ(r.answer(), rows[i].reply) << "row " << i << ": " << rows[i].what;
    }
    EXPECT_EQ(r.p->unknownCommands(), 0u);
    EXPECT_TRUE(r.logged("GS s 00 00 03"));
    EXPECT_TRUE(r.logged("FS c"));

    r.p->requestRestart();
    clock.advance(r.p->model().restartMs + 1);
    ASSERT_TRUE(r.p->present());
    EXPECT_EQ(r.answer(), (Bytes{0x3B, 0x31, 0x00})) << "power notification on: ';' '1' after the restart";

    // A printer without a reader knows none of them.
    Reader plain("RC80T");
    ASSERT_TRUE(plain.p);
    for (const Bytes& c : {Bytes{0x1D, 's', 0, 0, 3}, Bytes{0x1C, 'c'}, kRead}) plain.send(c);
    EXPECT_EQ(plain.p->unknownCommands(), 3u);
    EXPECT_FALSE(plain.p->offerMicrCheck("t123t"));

    // A full-slip station's model takes GS s as its slip's lamp.
    Reader slip("QV-Y4111II");
    ASSERT_TRUE(slip.p);
    for (const Bytes& c : {Bytes{0x1D, 's', 0, 0, 2}, Bytes{0x1D, 's', 0, 0, 0}}) slip.send(c);
    EXPECT_EQ(slip.p->unknownCommands(), 0u);
    EXPECT_TRUE(slip.logged("-- slip lamp on"));
    EXPECT_TRUE(slip.logged("-- slip lamp off"));
}

}   // namespace
