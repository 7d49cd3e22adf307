// The real-time command engine against a scripted port on a manual clock.
#include "engines/ImmediateCmdEngine/ImmediateCmdEngine.h"
#include "engines/common/tests/ScriptedPort.h"

#include <gtest/gtest.h>

namespace {

using engines::Bytes;
using enginestest::hex;
using enginestest::ReadStep;

class ImmediateCmd : public ::testing::Test {
protected:
    void answerWith(Bytes reply)
    {
        port.setResponder([reply](const Bytes&) { return std::vector<ReadStep>{{0, reply}}; });
    }
    enginestest::PumpedClock time;
    enginestest::ScriptedPort port{time.clock};
    engines::CImmediateCmdEngine engine{&port};
};

TEST_F(ImmediateCmd, StatusKindsSendTheirRequestBytes)
{
    struct Row {
        int kind;
        std::string sent;   // real-time command engine, status kinds table
    };
    const Row rows[] = {
        /*  0 */ {1, "10 04 00 01"}, /*  1 */ {2, "10 04 01"},    /*  2 */ {3, "10 04 02"},
        /*  3 */ {4, "10 04 03"},    /*  4 */ {5, "10 04 04"},    /*  5 */ {6, "10 04 05"},
        /*  6 */ {7, "10 04 07 01"}, /*  7 */ {8, "10 04 07 02"}, /*  8 */ {9, "10 04 08 01"},
        /*  9 */ {12, "10 04 06"},   /* 10 */ {13, "10 04 FF"},   /* 11 */ {0, "10 04 FF"},
    };
    answerWith({0x16});
    for (size_t i = 0; i < std::size(rows); ++i) {
        port.writes.clear();
        DWORD status = 7;
        EXPECT_EQ(engine.GetRealTimeStatus(rows[i].kind, &status, 0), 1) << "row " << i;
        EXPECT_EQ(status, 0x16u) << "row " << i;
        ASSERT_EQ(port.writes.size(), 1u) << "row " << i;
        EXPECT_EQ(hex(port.writes[0]), rows[i].sent) << "row " << i;
    }

    // DLE EOT 0x12 without its parameter byte, and DLE DC4 1 alone, would leave the printer
    // waiting for the bytes of the next command: nothing is sent.
    port.writes.clear();
    DWORD status = 7;
    EXPECT_EQ(engine.GetRealTimeStatus(10, &status, 0), -9995);
    EXPECT_EQ(engine.GetRealTimeStatus(11, &status, 0), -9995);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(engine.SendRealTimeRequest(3), -9995);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(engine.GetRealTimeStatus(2, nullptr, 0), -5000);

    // A first byte without bits 0x02 and 0x10 is no status.
    answerWith({0x06});
    EXPECT_EQ(engine.GetRealTimeStatus(2, &status, 200), -9991);
}

TEST_F(ImmediateCmd, RequestAndWait)
{
    const auto start = time.now();
    EXPECT_EQ(engine.RequestAndWait(1, 0), -64);
    EXPECT_GE(time.now() - start, 5000u);
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(hex(port.writes[0]), "10 14 06 01 01 01 03 14 01 06 02 08");

    port.writes.clear();
    const auto waiting = time.now();
    EXPECT_EQ(engine.RequestAndWait(2, 3000), -64);
    EXPECT_GE(time.now() - waiting, 3000u);
    // Each try lasts its 500 ms and the reads within it.
    EXPECT_GE(port.writes.size(), 4u);
    EXPECT_LE(port.writes.size(), 6u);
    EXPECT_EQ(hex(port.writes[0]), "10 14 06 01 03 01 03 14 01 06 02 08");

    port.writes.clear();
    EXPECT_EQ(engine.RequestAndWait(3, 1000), -5000);
    EXPECT_TRUE(port.writes.empty());

    answerWith({0x37, 0x5C, 0x30, 0x00});
    EXPECT_EQ(engine.RequestAndWait(2, 3000), 1);
    answerWith({0x37, 0x5C, 0x31, 0x00});
    EXPECT_EQ(engine.RequestAndWait(2, 0), -6001);
    answerWith({0x37, 0x5C, 0x00});
    EXPECT_EQ(engine.RequestAndWait(2, 0), -6000);
}

TEST_F(ImmediateCmd, RequestStatusAndQueries)
{
    answerWith({0x37, 0x25, 0x00});
    EXPECT_EQ(engine.RequestStatus(0), 1);
    EXPECT_EQ(hex(port.writes.back()), "10 14 08 01 03 14 01 06 02 08");

    const Bytes typeName{0x37, 0x4D, 0x43, 'R', 'C', '-', '8', '0', 'T', 0x00};
    answerWith(typeName);
    char buffer[16] = {};
    EXPECT_EQ(engine.QueryByKind(0x66, buffer, 4), -5001);
    EXPECT_EQ(hex(port.writes.back()), "10 14 12 00 03");
    EXPECT_EQ(engine.QueryByKind(0x66, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "RC-80T");
    EXPECT_EQ(engine.QueryByKind(0x66, nullptr, 4), -5000);

    // Bytes before the first 0x37 are passed over; a following reply is no part of the text.
    answerWith({0x12, 0x00, 0x37, 0x4D, 0x43, 'A', 0x00, 0x37, 0x25, 0x00});
    std::fill(std::begin(buffer), std::end(buffer), 0);
    EXPECT_EQ(engine.QueryByKind(0x66, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "A");

    const auto start = time.now();
    EXPECT_EQ(engine.QueryByKind(0x10, buffer, sizeof buffer), -9995);
    EXPECT_EQ(hex(port.writes.back()), "10 14 12 FF FF");
    EXPECT_GE(time.now() - start, 5000u);

    engines::CImmediateCmdEngine orphan{nullptr};
    DWORD status = 0;
    EXPECT_EQ(orphan.SendRealTimeRequest(0), -5002);
    EXPECT_EQ(orphan.RequestAndWait(3, 0), -5002);
    EXPECT_EQ(orphan.RequestStatus(0), -5002);
    EXPECT_EQ(orphan.QueryByKind(0x66, buffer, 4), -5002);
    EXPECT_EQ(orphan.GetRealTimeStatus(2, &status, 0), -5002);
}

}   // namespace
