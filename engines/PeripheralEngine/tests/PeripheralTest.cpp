// The peripheral-equipment engine and its device objects against a scripted port on a manual clock.
#include "engines/PeripheralEngine/PeripheralEngine.h"
#include "engines/common/tests/ScriptedPort.h"

#include <gtest/gtest.h>

namespace {

using engines::Bytes;
using enginestest::hex;
using enginestest::ReadStep;

// The members are built in the order they are declared and destroyed in reverse. The port is made
// from the clock and the engine holds the port's address, so moving one of them up would hand out
// an object that does not exist yet.
class Peripheral : public ::testing::Test {
protected:
    // The object stays owned by the engine, which gives it up through DeleteEquipment, so tests
    // must not delete the pointer. A refused creation fails the expectation here and normally
    // shows up as a null return.
    IPeripheralEquipment* create(int device)
    {
        void* out = nullptr;
        EXPECT_EQ(engine.CreateEquipment(device, &out), 1);
        return static_cast<IPeripheralEquipment*>(out);
    }
    enginestest::PumpedClock time;
    enginestest::ScriptedPort port{time.clock};
    engines::CPeripheralEngine engine{&port};
};

TEST(PeripheralParser, ReplyForms)
{
    using engines::CPeripheralEquipmentParser;
    struct Row {
        BYTE type, device;
        Bytes reply;
        int result;
        std::string kept;   // peripheral equipment engine, reply form table
    };
    // In the 0x73 and 0x74 forms a status byte stands before the device: 0x40 ends the reply with
    // 1, 0x41 gives 2. The 0x22 and 0x23 forms have no status, so the device follows at once. Text
    // data ends at the first 00, which is why row 7 drops its 0x37. Binary data has a count
    // instead, low byte first: in row 9, 02 00 keeps 09 08 and leaves the 07.
    const Row rows[] = {
        /*  0 */ {49, 0x30, {0x3F, 0x22, 0x30, 0x30, 0x00}, 1, "30"},
        /*  1 */ {49, 0x30, {0x3F, 0x22, 0x31, 0x30, 0x00}, -9991, ""},   // other device
        /*  2 */ {49, 0x30, {0x3F, 0x22, 0x30, 0x30}, -9991, ""},         // no terminator
        /*  3 */ {49, 0x30, {0x3F, 0x22, 0x30}, -9991, ""},               // nothing after the device
        /*  4 */ {50, 0x30, {0x3F, 0x73, 0x40, 0x30, 0x41, 0x42, 0x00}, 1, "41 42"},
        /*  5 */ {50, 0x30, {0x3F, 0x73, 0x41, 0x30, 0x41, 0x00}, 2, "41"},     // more blocks wait
        /*  6 */ {50, 0x30, {0x3F, 0x73, 0x42, 0x30, 0x41, 0x00}, -9991, ""},   // unknown status
        /*  7 */ {52, 0x31, {0x3F, 0x23, 0x31, 'R', 'C', 0x00, 0x37}, 1, "52 43"},
        /*  8 */ {73, 0x31, {0x3F, 0x74, 0x40, 0x31, 0x30, 0x00}, 1, "30"},
        /*  9 */ {151, 0x30, {0x53, 0x27, 0x40, 0x30, 0x02, 0x00, 0x09, 0x08, 0x07}, 1, "09 08"},
        /* 10 */ {151, 0x30, {0x53, 0x27, 0x40, 0x30, 0x03, 0x00, 0x09, 0x08}, -9991, ""},   // short block
        /* 11 */ {50, 0x30, {0x3F, 0x22}, -9991, ""},
        /* 12 */ {50, 0x30, {}, -6000, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // A new parser for each row keeps the data of one reply from being added to the next.
        CPeripheralEquipmentParser parser(rows[i].type, rows[i].device);
        EXPECT_EQ(parser.Parse(rows[i].reply), rows[i].result) << "row " << i;
        Bytes kept;
        parser.GetData(kept);
        EXPECT_EQ(hex(kept), rows[i].kept) << "row " << i;
    }
    EXPECT_EQ(hex(engines::HexDecode({'0', 'A', '1', 'b'})), "0A 1B");
    // An odd number of digits decodes to nothing at all, not to the complete pairs before the last
    // digit.
    EXPECT_EQ(hex(engines::HexDecode({'0', 'A', '1'})), "");
    // A character that is no hex digit counts as zero, so 'x' and '1' give 0x01.
    EXPECT_EQ(hex(engines::HexDecode({'x', '1'})), "01");
}

TEST_F(Peripheral, DeviceList)
{
    // Starting from a non-null pointer lets the check below prove that a refused creation clears
    // the output.
    void* out = &port;
    EXPECT_EQ(engine.CreateEquipment(0, &out), -5000);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(engine.CreateEquipment(1, nullptr), -5000);
    ASSERT_NE(create(1), nullptr);
    // A device number can be in use once only. Until it is deleted, a second creation gives -5004
    // rather than another object.
    EXPECT_EQ(engine.CreateEquipment(1, &out), -5004);
    EXPECT_EQ(engine.DeleteEquipment(7), -5000);
    EXPECT_EQ(engine.DeleteEquipment(1), 1);
    EXPECT_EQ(engine.DeleteEquipment(1), -5000);
}

TEST_F(Peripheral, NoticesReachTheCallback)
{
    auto* one = create(1);
    auto* two = create(2);
    // The callback is a plain function pointer and cannot capture, so its results go to a static
    // vector. That outlives the test body and is cleared first in case the test is repeated in one
    // process.
    static std::vector<int> seen;
    seen.clear();
    // Adding 100 for a non-null user pointer lets one number prove two things: 102 is the count
    // byte 2 with the user data passed along.
    auto callback = +[](int value, void* user) { seen.push_back(value + (user ? 100 : 0)); };
    EXPECT_EQ(one->StartReceive(nullptr, nullptr), -5000);
    int user = 0;
    // Device 2 registers first, so its prefix is the first entry. Device numbers start at 1 but
    // their wire codes at 0x30, which makes device 2 end in 0x31.
    ASSERT_EQ(two->StartReceive(callback, &user), 1);
    ASSERT_EQ(one->StartReceive(callback, &user), 1);
    ASSERT_EQ(port.prefixes.size(), 2u);
    EXPECT_EQ(hex(port.prefixes[0]), "3F 21 31");
    EXPECT_EQ(hex(port.prefixes[1]), "3F 21 30");

    // Without its closing 00 the block is not taken as a notice and the callback does not run.
    EXPECT_FALSE(port.deliver({0x3F, 0x21, 0x30, 0x02}));
    EXPECT_TRUE(port.deliver({0x3F, 0x21, 0x30, 0x02, 0x00}));
    EXPECT_FALSE(port.deliver({0x3F, 0x21, 0x30, 0x02, 0x00}, &user));   // not its registration
    EXPECT_EQ(seen, std::vector<int>{102});

    EXPECT_EQ(one->StopReceive(), 1);
    EXPECT_EQ(port.unregistered.size(), 1u);
    // A registration refused by the port comes back as -5000, the same code as for a missing
    // callback.
    port.refuseRegistration = true;
    EXPECT_EQ(one->StartReceive(callback, &user), -5000);
}

TEST_F(Peripheral, DeviceFunctions)
{
    auto* scanner = create(1);
    struct Row {
        const char* what;
        std::function<int()> call;
        Bytes reply;
        int result;
        std::string sent;   // peripheral equipment engine, device functions table
    };
    // The two bytes after 1C 28 50 are a length, low byte first, counting what follows them: 03 00
    // covers 30 00 01. Rows 2 and 3 send the same bytes, and only the reply's fourth byte decides
    // between ready (0x30) and -6001 (0x32).
    const Row rows[] = {
        /* 0 */ {"notices on", [&] { return scanner->SetNotification(1); }, {}, 1, "1C 28 50 03 00 30 00 01"},
        /* 1 */
        {"notices off", [&] { return scanner->SetNotification(0); }, {}, 1, "1C 28 50 03 00 30 00 00"},
        /* 2 */
        {"ready",
         [&] { return scanner->CheckReady(); },
         {0x3F, 0x22, 0x30, 0x30, 0x00},
         1,
         "1C 28 50 03 00 31 00 00"},
        /* 3 */
        {"not ready",
         [&] { return scanner->CheckReady(); },
         {0x3F, 0x22, 0x30, 0x32, 0x00},
         -6001,
         "1C 28 50 03 00 31 00 00"},
        /* 4 */ {"control", [&] { return engine.SendControl(5); }, {}, 1, "1C 28 50 03 00 48 00 05"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Bytes reply = rows[i].reply;
        port.setResponder([reply](const Bytes&) {
            // No read steps means the port stays silent. Functions that only send must still
            // return 1 then.
            return reply.empty() ? std::vector<ReadStep>{} : std::vector<ReadStep>{{0, reply}};
        });
        EXPECT_EQ(rows[i].call(), rows[i].result) << "row " << i << " " << rows[i].what;
        EXPECT_EQ(hex(port.writes.back()), rows[i].sent) << "row " << i << " " << rows[i].what;
    }

    port.setResponder([](const Bytes&) {
        return std::vector<ReadStep>{{0, {0x3F, 0x23, 0x30, 'V', '1', 0x00}}};
    });
    BYTE info[8];
    DWORD got = 0;
    // The answer "V1" needs two bytes but there is room for one, so the call fails with -5001 and
    // reports the size to retry with.
    EXPECT_EQ(scanner->QueryInfo(0x41, info, 1, &got), -5001);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(hex(port.writes.back()), "1C 28 50 04 00 34 00 00 41");
    EXPECT_EQ(scanner->QueryInfo(0x41, info, sizeof info, &got), 1);
    EXPECT_EQ(info[0], 'V');
}

TEST_F(Peripheral, ReadDataKeepsWhatDidNotFit)
{
    auto* scanner = create(1);
    // Two blocks: the first asks for an acknowledgement before the second follows.
    port.setResponder([](const Bytes& w) -> std::vector<ReadStep> {
        // The first block has the status 0x41, so the engine must write 0x06 to get the second.
        // The text "4142" and "43" decodes to the three bytes 41 42 43.
        if (w == Bytes{0x06}) return {{0, {0x3F, 0x73, 0x40, 0x30, '4', '3', 0x00}}};
        return {{0, {0x3F, 0x73, 0x41, 0x30, '4', '1', '4', '2', 0x00}}};
    });
    BYTE small[1];
    DWORD got = 0;
    // One byte of room is too little for three. The call reports 3 and must keep the data, because
    // the device has already given it up.
    EXPECT_EQ(scanner->ReadData(small, 1, &got, 0), -5001);
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(hex(port.writes.front()), "1C 28 50 04 00 32 00 00 01");
    // The number of writes is noted here to show that the next read is served from the kept bytes
    // without asking the device again.
    const size_t writes = port.writes.size();
    BYTE out[3];
    EXPECT_EQ(scanner->ReadData(out, 3, &got, 0), 1);
    EXPECT_EQ(hex(Bytes(out, out + 3)), "41 42 43");
    EXPECT_EQ(port.writes.size(), writes);   // no new exchange
    EXPECT_EQ(scanner->ReadData(nullptr, 3, &got, 0), -5000);
    EXPECT_EQ(scanner->ReadData(out, 0, &got, 0), -5000);

    // An empty or undecodable block is no data and no failure.
    port.setResponder([](const Bytes&) {
        return std::vector<ReadStep>{{0, {0x3F, 0x73, 0x40, 0x30, 0x00}}};
    });
    EXPECT_EQ(scanner->ReadData(out, 3, &got, 1), 1);
    port.setResponder([](const Bytes&) {
        return std::vector<ReadStep>{{0, {0x3F, 0x73, 0x40, 0x30, '4', 0x00}}};
    });
    // A lone '4' is half a pair and decodes to nothing, so the call succeeds with a count of 0.
    EXPECT_EQ(scanner->ReadData(out, 3, &got, 1), 1);
    EXPECT_EQ(got, 0u);
}

TEST_F(Peripheral, DeviceRequests)
{
    port.setResponder([](const Bytes&) {
        return std::vector<ReadStep>{{0, {0x3F, 0x74, 0x40, 0x32, '0', 'a', 0x00}}};
    });
    BYTE out[4];
    DWORD got = 9;
    // Devices are counted from 0 here, so device 2 answers as 0x32, whereas CreateEquipment's
    // device 1 is 0x30. The reply text "0a" becomes the single byte 0x0A.
    EXPECT_EQ(engine.DeviceRequest(2, 0, "ID", out, sizeof out, &got), 1);
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(hex(port.writes.back()), "1C 28 50 06 00 49 00 02 01 49 44");
    port.setResponder([](const Bytes&) {
        return std::vector<ReadStep>{{0, {0x53, 0x27, 0x40, 0x30, 0x05, 0x00, 1, 2, 3, 4, 5}}};
    });
    // With 1 as the second argument the reply is the binary form: 05 00 announces five raw bytes,
    // which are not hex decoded. They exceed the four bytes of room, hence -5001 with the needed
    // size.
    EXPECT_EQ(engine.DeviceRequest(0, 1, "", out, sizeof out, &got), -5001);
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(engine.DeviceRequest(0, 1, "", nullptr, 4, &got), -5000);
    // The count was 5 after the previous call, so 0 shows that a rejected call resets it.
    EXPECT_EQ(got, 0u);
}

}   // namespace
