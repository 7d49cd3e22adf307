// The test-print engine against a scripted port: the bytes of every block and operation.
#include "engines/SelfTestEngine/SelfTestEngine.h"
#include "engines/common/tests/ScriptedPort.h"

#include <gtest/gtest.h>

namespace {

using engines::Bytes;
using engines::CSelfTestEngine;
using enginestest::hex;

const std::string kPreamble = "1B 53 1D 54 00 1B 61 00 1B 21 00";
const std::string kTrailer = "1B 4A FA 1D 56 01";

std::tm fixedTime()
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 2;
    return t;
}

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

class SelfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.setLocalTimeSource(&fixedTime);
        engine.RegisterCallback(&SelfTest::progress, this);
    }
    static int progress(int percent, void* self)
    {
        static_cast<SelfTest*>(self)->reports.push_back(percent);
        return 0;
    }
    std::vector<std::string> sent() const
    {
        std::vector<std::string> all;
        for (const auto& w : port.writes) all.push_back(hex(w));
        return all;
    }
    enginestest::PumpedClock time;
    enginestest::ScriptedPort port{time.clock};
    CSelfTestEngine engine{&port};
    std::vector<int> reports;
};

TEST_F(SelfTest, BufferBlocks)
{
    struct Row {
        const char* what;
        std::function<void(CSelfTestEngine&)> add;
        std::string bytes;   // test-print engine: interfaces and edge cases
    };
    const Row rows[] = {
        /* 0 */ {
            "graphic 16x8", [](auto& e) { e.AddGraphicPattern(16, 8); },
            "1D 28 4C 1A 00 30 70 30 01 01 31 10 00 08 00 88 88 44 44 22 22 11 11 88 88 44 44 22 22 11 11 "
            "1D 28 4C 02 00 30 32"},
        /* 1 */
        {"graphic 8x6: every declared row is written", [](auto& e) { e.AddGraphicPattern(8, 6); },
         "1D 28 4C 10 00 30 70 30 01 01 31 08 00 06 00 88 44 22 11 88 44 1D 28 4C 02 00 30 32"},
        /* 2 */ {"graphic too large for its length", [](auto& e) { e.AddGraphicPattern(4096, 200); }, ""},
        /* 3 */
        {"barcode", [](auto& e) { e.AddBarcodeSample(); },
         "1B 61 01 1D 77 02 1D 68 A2 1D 66 01 1D 48 02 1D 6B 04 30 31 32 33 34 35 36 37 38 39 00"},
        /* 4 */
        {"rolling type 0", [](auto& e) { e.AddRollingPattern(0, 3, 2); }, "1B 4D 00 20 21 22 0A 21 22 23 0A"},
        /* 5 */ {"switch on", [](auto& e) { e.AddSwitchCommand(1); }, "1D 28 7A 02 00 30 31"},
        /* 6 */ {"switch off", [](auto& e) { e.AddSwitchCommand(2); }, "1D 28 7A 02 00 30 30"},
        /* 7 */
        {"bytes",
         [](auto& e) {
             const BYTE b[] = {1, 2};
             e.AppendBytes(b, 2);
             e.AppendBytes(nullptr, 2);
         },
         "01 02"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        engine.ClearBuffer();
        rows[i].add(engine);
        EXPECT_EQ(hex(engine.buffer()), rows[i].bytes) << "row " << i << " " << rows[i].what;
    }

    engine.ClearBuffer();
    engine.AddDateTime(1, 1);
    EXPECT_EQ(text(engine.buffer()), "Date            : 2024/03/05\nTime            : 09:07:02\n");
    engine.ClearBuffer();
    engine.AddDateTime(0, 1);
    EXPECT_EQ(text(engine.buffer()), "Time            : 09:07:02\n");

    // Two-colour pattern, width 300: 25 and 30 columns, the second half of each font in red.
    engine.ClearBuffer();
    engine.AddRollingPattern(2, 300, 4);
    Bytes expected{0x1B, 0x4D, 0x00, 0x1B, 0x72, 0x00};
    auto lines = [&expected](int columns) {
        for (int i = 0; i < 4; ++i) {
            if (i >= 2) expected.insert(expected.end(), {0x1B, 0x72, 0x01});
            for (int c = 0; c < columns; ++c) expected.push_back(BYTE(0x20 + i + c));
            expected.push_back(0x0A);
        }
    };
    lines(25);
    expected.insert(expected.end(), {0x0A, 0x1B, 0x72, 0x00, 0x1B, 0x4D, 0x01});
    lines(30);
    expected.insert(expected.end(), {0x1B, 0x72, 0x00});
    EXPECT_EQ(hex(engine.buffer()), hex(expected));

    const Bytes table = CSelfTestEngine::CharacterTable();
    ASSERT_EQ(table.size(), 528u);
    EXPECT_EQ(text(Bytes(table.begin(), table.begin() + 32)), "   2 3 4 5 6 7 8 9 a b c d e f\n\n");
    EXPECT_EQ(hex(Bytes(table.begin() + 32, table.begin() + 38)),
              "30 20 20 20 20 30");   // "0  " 0x20 ' ' 0x30
    engine.ClearBuffer();
    engine.AddCharacterTable(1);
    EXPECT_EQ(engine.buffer().size(), 3u + 528u + 1u);
}

TEST_F(SelfTest, Operations)
{
    using V = std::vector<std::string>;
    struct Row {
        const char* what;
        std::function<int(CSelfTestEngine&)> call;
        V writes;
        std::vector<int> reports;   // test-print engine: interfaces
    };
    const Row rows[] = {
        /* 0 */ {"buzzer default",
                 [](auto& e) { return e.SoundBuzzer(0, 0); },
                 V{"1B 28 41 04 00 30 3A 01 0A"},
                 {50, 100}},
        /* 1 */
        {"buzzer pattern",
         [](auto& e) { return e.SoundBuzzer(1, 2); },
         V{"1B 28 41 03 00 61 01 02"},
         {50, 100}},
        /* 2 */ {"drawer", [](auto& e) { return e.KickDrawer(1); }, V{"1B 70 01 32 C8"}, {0, 100}},
        /* 3 */
        {"test print", [](auto& e) { return e.SendTestPrint(2, 0x40); }, V{"1D 28 41 02 00 02 40"}, {}},
        /* 4 */
        {"reset phase 0",
         [](auto& e) { return e.ResetStep(0); },
         V{"10 14 06 01 03 01 03 14 01 06 02 08", "1D 28 45 03 00 01 49 4E 1D 28 45 04 00 02 4F 55 54"},
         {50}},
        /* 5 */ {"reset phase 1", [](auto& e) { return e.ResetStep(1); }, V{"10 14 14 00 00 01 08"}, {}},
        /* 6 */
        {"character test without tables",
         [](auto& e) { return e.PrintCharacterTest(0, 0); },
         V{kPreamble, "1C 2E", kTrailer, kPreamble},
         {0, 10, 20, 50, 90, 100}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        port.writes.clear();
        reports.clear();
        EXPECT_EQ(rows[i].call(engine), 1) << "row " << i << " " << rows[i].what;
        EXPECT_EQ(sent(), rows[i].writes) << "row " << i << " " << rows[i].what;
        EXPECT_EQ(reports, rows[i].reports) << "row " << i << " " << rows[i].what;
    }
    EXPECT_EQ(port.recoveries, 1);

    port.flowControl.clear();
    const auto start = time.now();
    engine.ResetStep(0);
    EXPECT_GE(time.now() - start, 500u);
    EXPECT_EQ(port.flowControl, (std::vector<DWORD>{1, 0, 1, 0}));

    // A callback pair of nulls is stored as it is: no more reports.
    EXPECT_EQ(engine.RegisterCallback(nullptr, nullptr), 1);
    reports.clear();
    engine.SoundBuzzer(0, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SelfTest, PrintingAndFailures)
{
    port.writes.clear();
    EXPECT_EQ(engine.PrintBuffer(1), -5000);
    EXPECT_EQ(sent(), std::vector<std::string>{kPreamble});

    engine.AddBarcodeSample();
    port.writes.clear();
    EXPECT_EQ(engine.PrintBuffer(1), 1);
    EXPECT_EQ(sent(), (std::vector<std::string>{kPreamble, hex(engine.buffer()), kTrailer}));
    EXPECT_FALSE(engine.buffer().empty());

    // A failed table write is reported, and the paper is still fed and cut.
    port.writes.clear();
    port.queueWriteResult(0, 11);
    port.queueWriteResult(0, 2);
    port.queueWriteResult(0x80000005u, 0);
    EXPECT_EQ(engine.PrintCharacterTest(1, 0), -6001);
    ASSERT_EQ(port.writes.size(), 4u);
    EXPECT_EQ(hex(port.writes[2]), kTrailer);

    // A port that takes nothing does not hold the engine.
    port.queueWriteResult(0, 0);
    EXPECT_EQ(engine.SoundBuzzer(0, 0), -6001);

    CSelfTestEngine orphan{nullptr};
    EXPECT_EQ(orphan.SoundBuzzer(0, 0), -5000);
    EXPECT_EQ(orphan.PrintBuffer(0), -5000);
    orphan.AddSwitchCommand(1);
    EXPECT_EQ(orphan.buffer().size(), 7u);
}

}   // namespace
