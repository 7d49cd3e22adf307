// The customer-display engine against a scripted port on a manual clock.
#include "engines/CustDisplayEngine/CustDisplayEngine.h"
#include "engines/common/tests/ScriptedPort.h"

#include <gtest/gtest.h>

namespace {

using engines::Bytes;
using enginestest::hex;
using enginestest::ReadStep;

class CustDisplay : public ::testing::Test {
protected:
    std::vector<std::string> sent() const
    {
        std::vector<std::string> all;
        for (const auto& w : port.writes) all.push_back(hex(w));
        return all;
    }
    enginestest::PumpedClock time;
    enginestest::ScriptedPort port{time.clock};
    engines::CCustDisplayEngine engine{&port};
};

TEST_F(CustDisplay, OperationsSendTheirCommands)
{
    using V = std::vector<std::string>;
    const BYTE records[18] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 2, 1, 1, 1, 1, 0, 0, 0, 0};
    struct Row {
        const char* what;
        std::function<int(engines::CCustDisplayEngine&)> call;
        V writes;   // customer display engine: operations and edge cases
    };
    const Row rows[] = {
        /* 0 */ {"InitializeKD", [](auto& e) { return e.InitializeKD(); },
                 V{"1B 3D 02", "1B 40", "1B 3D 01"}},
        /* 1 */ {"ModeIn", [](auto& e) { return e.ModeIn(); }, V{"1B 3D 02", "1F 28 45 03 00 01 49 4E"}},
        /* 2 */ {"ModeOut", [](auto& e) { return e.ModeOut(); }, V{"1F 28 45 04 00 02 4F 55 54", "1B 3D 01"}},
        /* 3 */
        {"SetMemorySwitch", [&](auto& e) { return e.SetMemorySwitch(records, 2); },
         V{"1F 28 45 13 00 03 " + hex(Bytes(records, records + 18))}},
        /* 4 */
        {"RunTest self test", [](auto& e) { return e.RunTest(2, nullptr, 0); },
         V{"1B 3D 02", "1F 40", "1B 3D 01"}},
        /* 5 */
        {"RunTest ABC", [](auto& e) { return e.RunTest(1, "ABC", 3); },
         V{"1B 3D 02", "41", "42", "43", "0C", "42 43", "0C", "43", "0C", "0C", "1B 3D 01"}},
        /* 6 */
        {"RunTest zero inside", [](auto& e) { return e.RunTest(1, "AB\0CD", 5); },
         V{"1B 3D 02", "41", "42", "0C", "42", "0C", "0C", "1B 3D 01"}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        port.writes.clear();
        EXPECT_EQ(rows[i].call(engine), 1) << "row " << i << " " << rows[i].what;
        EXPECT_EQ(sent(), rows[i].writes) << "row " << i << " " << rows[i].what;
    }

    // Typing waits 250 ms after each byte and each redraw.
    const auto start = time.now();
    EXPECT_EQ(engine.RunTest(1, "ABC", 3), 1);
    EXPECT_GE(time.now() - start, 6u * 250u);

    EXPECT_EQ(engine.RunTest(1, nullptr, 3), -5000);
    EXPECT_EQ(engine.RunTest(1, "A", 0), -5000);
    EXPECT_EQ(engine.RunTest(3, "A", 1), -9995);
    EXPECT_EQ(engine.SetMemorySwitch(nullptr, 1), -5000);
    EXPECT_EQ(engine.SetMemorySwitch(records, 0), -5000);

    engines::CCustDisplayEngine orphan{nullptr};
    EXPECT_EQ(orphan.RunTest(1, "A", 1), -5002);
    EXPECT_EQ(orphan.ModeIn(), -9998);
}

TEST_F(CustDisplay, StatusBit)
{
    struct Row {
        BYTE reply;
        int result, busy;   // customer display engine, GetStatus edge cases
    };
    const Row rows[] = {/* 0 */ {0x16, 1, 1}, /* 1 */ {0x12, 1, 0}, /* 2 */ {0x06, -9991, -1}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const BYTE reply = rows[i].reply;
        port.setResponder([reply](const Bytes&) { return std::vector<ReadStep>{{0, {reply}}}; });
        int busy = -1;
        EXPECT_EQ(engine.GetStatus(&busy), rows[i].result) << "row " << i;
        EXPECT_EQ(busy, rows[i].busy) << "row " << i;
        EXPECT_EQ(hex(port.writes.back()), "10 04 12 02") << "row " << i;
    }
    EXPECT_EQ(engine.GetStatus(nullptr), -5000);
}

TEST_F(CustDisplay, CommandsBuilt)
{
    DWORD size = 0;
    EXPECT_EQ(engine.GetCommand(1, 0, nullptr, nullptr, &size), -5001);
    EXPECT_EQ(size, 11u);
    BYTE out[32];
    ASSERT_EQ(engine.GetCommand(1, 0, nullptr, out, &size), 1);
    EXPECT_EQ(hex(Bytes(out, out + 11)), "1B 3D 02 1F 28 45 03 00 01 49 4E");
    size = sizeof out;
    ASSERT_EQ(engine.GetCommand(2, 0, nullptr, out, &size), 1);
    EXPECT_EQ(size, DWORD(sizeof out));   // left as it was
    EXPECT_EQ(hex(Bytes(out, out + 12)), "1F 28 45 04 00 02 4F 55 54 1B 3D 01");

    // The record count is used whole; more records than the 16-bit length holds are refused.
    std::vector<BYTE> many(300 * 9, 0x01);
    std::vector<BYTE> big(300 * 9 + 6);
    size = DWORD(big.size());
    ASSERT_EQ(engine.GetCommand(3, 300, many.data(), big.data(), &size), 1);
    EXPECT_EQ(hex(Bytes(big.begin(), big.begin() + 6)), "1F 28 45 8D 0A 03");
    std::vector<BYTE> huge(7282 * 9, 0x01);
    EXPECT_EQ(engine.GetCommand(3, 7281, huge.data(), nullptr, &size), -5001);
    EXPECT_EQ(size, 7281u * 9u + 6u);
    EXPECT_EQ(engine.GetCommand(3, 7282, huge.data(), nullptr, &size), -5000);
    EXPECT_EQ(engine.GetCommand(3, 1, nullptr, out, &size), -5000);
    EXPECT_EQ(engine.GetCommand(4, 0, nullptr, out, &size), -9999);
    EXPECT_EQ(engine.GetCommand(1, 0, nullptr, out, nullptr), -5000);
    EXPECT_TRUE(port.writes.empty());
}

}   // namespace
