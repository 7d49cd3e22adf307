// The receipt-enhancement engine against a scripted port on a manual clock.
#include "engines/ReceiptTuneEngine/ReceiptTuneEngine.h"
#include "engines/common/tests/ScriptedPort.h"

#include <gtest/gtest.h>

namespace {

using engines::Bytes;
using enginestest::hex;
using enginestest::ReadStep;

// The engine keeps the address of the port, and the port is built from the clock, so the three
// members must stay in this order.
class ReceiptTune : public ::testing::Test {
protected:
    void answerWith(Bytes reply)
    {
        // The lambda owns a copy of the reply and ignores what was written, so the same answer is
        // given to each write until another responder is set.
        port.setResponder([reply](const Bytes&) { return std::vector<ReadStep>{{0, reply}}; });
    }
    enginestest::PumpedClock time;
    enginestest::ScriptedPort port{time.clock};
    engines::CReceiptTuneEngine engine{&port};
};

TEST_F(ReceiptTune, CommandsSent)
{
    struct Row {
        const char* what;
        std::function<int(engines::CReceiptTuneEngine&)> call;
        std::string sent;   // receipt enhancement engine, edge cases
    };
    const BYTE first[] = {1, 0x41, 0x42, 2, 3};
    // Differs from the first record in its kind only. The kind alone therefore accounts for the
    // other function code, the missing value 03 and the length 05 instead of 06.
    const BYTE second[] = {2, 0x41, 0x42, 2, 3};
    const BYTE pairs[] = {2, 1, 5, 0};
    // The length bytes count from the function code on: 06 00 covers 3C 02 31 43 4C 52. Row 1
    // shows that an unknown kind is still sent, with 0xFF as its selector.
    const Row rows[] = {
        /* 0 */ {"ClearSetting(2)", [](auto& e) { return e.ClearSetting(2); },
                 "1C 28 45 06 00 3C 02 31 43 4C 52"},
        /* 1 */
        {"ClearSetting(9)", [](auto& e) { return e.ClearSetting(9); }, "1C 28 45 06 00 3C 02 FF 43 4C 52"},
        /* 2 */
        {"SetSetting kind 1", [&](auto& e) { return e.SetSetting(first); },
         "1C 28 45 06 00 3E 02 41 42 32 03"},
        /* 3 */
        {"SetSetting kind 2", [&](auto& e) { return e.SetSetting(second); }, "1C 28 45 05 00 3F 02 41 42 32"},
        /* 4 */
        {"SetExtendedSettings", [&](auto& e) { return e.SetExtendedSettings(pairs, 2); },
         "1C 28 45 06 00 40 02 40 31 43 30"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Emptied for each row, so the size check below proves that one call makes exactly one
        // write.
        port.writes.clear();
        EXPECT_EQ(rows[i].call(engine), 1) << "row " << i << " " << rows[i].what;
        ASSERT_EQ(port.writes.size(), 1u) << "row " << i;
        EXPECT_EQ(hex(port.writes[0]), rows[i].sent) << "row " << i << " " << rows[i].what;
    }
    // The record is well formed but its kind cannot be set, so it is refused as an argument.
    const BYTE third[] = {3, 0, 0, 0, 0};
    EXPECT_EQ(engine.SetSetting(third), -5000);
    EXPECT_EQ(engine.SetExtendedSettings(nullptr, 2), -5000);
    EXPECT_EQ(engine.SetExtendedSettings(pairs, 0), -5000);
}

TEST_F(ReceiptTune, RepliesRead)
{
    struct Row {
        BYTE kind;
        Bytes reply;
        int result;
        std::string record;   // receipt enhancement engine, edge cases
    };
    // After 37 48, row 0 holds the option '1' and the value '5', which become 01 and 05. Rows 3 to
    // 5 each break a different byte: the first data byte, the third one, and the header. Their
    // records are all zero because the engine clears the record before it asks.
    const Row rows[] = {
        /* 0 */ {1, {0x37, 0x48, 0x32, 0x30, 0x32, 0x41, 0x42, 0x31, 0x35, 0x00}, 1, "00 41 42 01 05"},
        /* 1 */ {1, {0x37, 0x48, 0x32, 0x31, 0x00}, 1, "00 00 00 FF 00"},
        /* 2 */
        {2,
         {0x37, 0x48, 0x32, 0x31, 0x32, 0x41, 0x42, 0x32, 0x39, 0x00},
         1,
         "00 41 42 02 00"},   // no value when on
        /* 3 */ {1, {0x37, 0x48, 0x33, 0x30, 0x00}, -9991, "00 00 00 00 00"},
        /* 4 */ {1, {0x37, 0x48, 0x32, 0x30, 0x33, 0x41, 0x00}, -9991, "00 00 00 00 00"},
        /* 5 */ {1, {0x37, 0x49, 0x32, 0x30, 0x00}, -9991, "00 00 00 00 00"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        answerWith(rows[i].reply);
        // The nines make leftovers visible: a zero in the result must have been written by the
        // engine.
        BYTE record[5] = {rows[i].kind, 9, 9, 9, 9};
        EXPECT_EQ(engine.GetSetting(record), rows[i].result) << "row " << i;
        EXPECT_EQ(hex(Bytes(record, record + 5)), rows[i].record) << "row " << i;
    }
    // The last row asked for kind 1, which travels as the selector 0x30.
    EXPECT_EQ(hex(port.writes.back()), "1C 28 45 03 00 3D 02 30");

    // The five states 30 31 30 31 30 come back as 0 1 0 1 0, each behind its item number counted
    // from 1.
    answerWith({0x37, 0x48, 0x32, 0x32, 0x32, 0x30, 0x31, 0x30, 0x31, 0x30, 0x00});
    BYTE pairs[10];
    ASSERT_EQ(engine.GetExtendedSettings(pairs, 5), 1);
    EXPECT_EQ(hex(Bytes(pairs, pairs + 10)), "01 00 02 01 03 00 04 01 05 00");
    EXPECT_EQ(hex(port.writes.back()), "1C 28 45 03 00 3D 02 32");
    BYTE few[4] = {7, 7, 7, 7};
    // Two pairs are too few for the five items, yet the call returns 1. The sevens turned to zeros
    // show that the buffer was cleared but not filled.
    EXPECT_EQ(engine.GetExtendedSettings(few, 2), 1);
    EXPECT_EQ(hex(Bytes(few, few + 4)), "00 00 00 00");
    // Only one state follows the three leading bytes where five are needed.
    answerWith({0x37, 0x48, 0x32, 0x32, 0x32, 0x30, 0x00});
    EXPECT_EQ(engine.GetExtendedSettings(pairs, 5), -9991);
}

TEST_F(ReceiptTune, CommandsBuilt)
{
    const BYTE kind = 2;
    DWORD size = 0;
    // A short or missing buffer is reported with -5001 and the size, as the display engine does.
    EXPECT_EQ(engine.GetCommand(1, &kind, 0, nullptr, &size), -5001);
    // Three header bytes, two length bytes and the six bytes they count make 11.
    EXPECT_EQ(size, 11u);
    BYTE out[16];
    size = sizeof out;
    ASSERT_EQ(engine.GetCommand(1, &kind, 0, out, &size), 1);
    EXPECT_EQ(hex(Bytes(out, out + size)), "1C 28 45 06 00 3C 02 31 43 4C 52");
    // Each successful call replaces size with the command's length, so the room has to be set
    // again before the next one.
    size = sizeof out;
    ASSERT_EQ(engine.GetCommand(4, nullptr, 0, out, &size), 1);
    EXPECT_EQ(hex(Bytes(out, out + size)), "1C 28 45 02 00 3D 02");
    const BYTE record[] = {1, 0x41, 0x42, 1, 7};
    size = sizeof out;
    ASSERT_EQ(engine.GetCommand(3, record, 0, out, &size), 1);
    EXPECT_EQ(hex(Bytes(out, out + size)), "1C 28 45 06 00 3E 02 41 42 31 07");
    const BYTE pairs[] = {1, 1};
    size = 3;
    // One pair gives a command of nine bytes, and with a room of 3 nothing is copied; size changes
    // from 3 to 9.
    EXPECT_EQ(engine.GetCommand(5, pairs, 1, out, &size), -5001);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(engine.GetCommand(6, pairs, 1, out, &size), -9995);
    EXPECT_EQ(engine.GetCommand(1, nullptr, 0, out, &size), -5000);
    EXPECT_EQ(engine.GetCommand(1, &kind, 0, out, nullptr), -5000);

    // With a null port the engine has no context, which the calls that talk to the printer report
    // as -5002.
    engines::CReceiptTuneEngine orphan{nullptr};
    BYTE rec[5] = {1};
    EXPECT_EQ(orphan.ClearSetting(1), -5002);
    EXPECT_EQ(orphan.GetSetting(rec), -5002);
    // The null buffer wins over the missing port, which fixes the order of the two checks.
    EXPECT_EQ(orphan.GetExtendedSettings(nullptr, 1), -5000);
    EXPECT_EQ(orphan.GetExtendedSettings(rec, 1), -5002);
    size = sizeof out;
    // Building a command needs no port, so this works even on an engine without one.
    EXPECT_EQ(orphan.GetCommand(2, nullptr, 0, out, &size), 1);
}

}   // namespace
