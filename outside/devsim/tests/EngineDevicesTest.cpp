// What devsim simulates for the command engines: the replies of the scanner, the customer display,
// the receipt-enhancement settings and the real-time requests, in-process on a manual clock.
#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/Printer.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string hex(const Bytes& b)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (auto c : b) {
        if (!s.empty()) s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

class EngineDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(printer);
    }
    // Sends the bytes and takes what the printer answered at once.
    std::string exchange(const Bytes& command)
    {
        printer->receive(command.data(), command.size());
        Bytes reply(256);
        reply.resize(printer->transmit(reply.data(), reply.size(), 0));
        return hex(reply);
    }
    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
    std::unique_ptr<devsim::Printer> printer;
};

TEST_F(EngineDevices, Replies)
{
    struct Row {
        const char* what;
        Bytes command;
        std::string reply;   // outside/devsim/README.md, what the command engines meet
    };
    const Row rows[] = {
        /*  0 */ {"scanner ready", {0x1C, 0x28, 0x50, 0x03, 0x00, 0x31, 0x00, 0x00}, "3F 22 30 30 00"},
        /*  1 */ {"device 2 absent", {0x1C, 0x28, 0x50, 0x03, 0x00, 0x31, 0x00, 0x01}, "3F 22 31 31 00"},
        /*  2 */
        {"nothing scanned", {0x1C, 0x28, 0x50, 0x04, 0x00, 0x32, 0x00, 0x00, 0x01}, "3F 73 40 30 00"},
        /*  3 */
        {"binary request",
         {0x1C, 0x28, 0x50, 0x05, 0x00, 0x49, 0x00, 0x01, 0x00, 0xAB},
         "53 27 40 31 01 00 AB"},
        /*  4 */
        {"type name",
         {0x10, 0x14, 0x12, 0x00, 0x03},
         "37 4D 43 " + hex(Bytes{'R', 'C', '-', '8', '0', 'T'}) +
             " 20 54 68 65 72 6D 61 6C 20 52 65 63 65 69 70 74 00"},
        /*  5 */ {"status with parameter", {0x10, 0x04, 0x00, 0x01}, "12"},
        /*  6 */ {"display idle", {0x10, 0x04, 0x12, 0x02}, "12"},
        /*  7 */ {"enhancement cleared", {0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x30}, "37 48 32 31 00"},
        /*  8 */ {"enhancement set", {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3E, 0x02, 0x41, 0x42, 0x32, 0x0C}, ""},
        /*  9 */
        {"enhancement read",
         {0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x30},
         "37 48 32 30 32 41 42 32 31 32 00"},
        /* 10 */
        {"extended items",
         {0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x32},
         "37 48 32 32 32 30 30 30 30 30 00"},
        /* 11 */
        {"ready digit",
         {0x10, 0x14, 0x06, 0x01, 0x03, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08},
         "37 5C 30 00"},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(exchange(rows[i].command), rows[i].reply) << "row " << i << " " << rows[i].what;
    EXPECT_EQ(printer->unknownCommands(), 0u);
    // A busy display sets bit 0x04 of its status until it is idle again.
    devsim::setCustomerDisplayBusy(*printer, true);
    EXPECT_EQ(exchange({0x10, 0x04, 0x12, 0x02}), "16");
    devsim::setCustomerDisplayBusy(*printer, false);
    EXPECT_EQ(exchange({0x10, 0x04, 0x12, 0x02}), "12");

    const unsigned restarts = printer->restarts();
    exchange({0x10, 0x14, 0x14, 0x00, 0x00, 0x01, 0x08});
    EXPECT_EQ(printer->restarts(), restarts + 1);
}

TEST_F(EngineDevices, TheReaderNoticesItsStatusAndScansAreReadInBlocks)
{
    // Notices on: the reader's status at once (connected, nothing waiting).
    EXPECT_EQ(exchange({0x1C, 0x28, 0x50, 0x03, 0x00, 0x30, 0x00, 0x01}), "3F 21 30 42 00");
    devsim::scanPeripheral(*printer, Bytes(40, 0x31));
    Bytes notice(16);
    notice.resize(printer->transmit(notice.data(), notice.size(), 0));
    EXPECT_EQ(hex(notice), "3F 21 30 43 00");
    const std::string first = exchange({0x1C, 0x28, 0x50, 0x04, 0x00, 0x32, 0x00, 0x00, 0x01});
    EXPECT_EQ(first.substr(0, 11), "3F 73 41 30");
    EXPECT_EQ(first.size(), (4 + 64 + 1) * 3u - 1);
    Bytes rest;
    for (int i = 0; i < 8; ++i) rest.insert(rest.end(), {'3', '1'});   // the last 8 bytes as text
    // After the last block: nothing waits any more.
    EXPECT_EQ(exchange({0x06}), "3F 73 40 30 " + hex(rest) + " 00 3F 21 30 42 00");
    EXPECT_EQ(exchange({0x06}), "");
    // An empty read changes nothing and is not noticed.
    EXPECT_EQ(exchange({0x1C, 0x28, 0x50, 0x04, 0x00, 0x32, 0x00, 0x00, 0x01}), "3F 73 40 30 00");
    // The scanner no longer ready, and ready again; a scan kept while notices are off is not noticed.
    devsim::setPeripheralReady(*printer, '1');
    EXPECT_EQ(exchange({}), "3F 21 30 40 00");
    devsim::setPeripheralReady(*printer, '0');
    EXPECT_EQ(exchange({}), "3F 21 30 42 00");
    EXPECT_EQ(exchange({0x1C, 0x28, 0x50, 0x03, 0x00, 0x30, 0x00, 0x00}), "");
    devsim::scanPeripheral(*printer, Bytes{0x41});
    EXPECT_EQ(exchange({}), "");
}

TEST_F(EngineDevices, TheDisplayTakesWhatIsSentToIt)
{
    exchange({0x1B, 0x3D, 0x02, 'H', 'i', 0x1F, 0x28, 0x45, 0x03, 0x00, 0x01, 'I', 'N'});
    EXPECT_EQ(devsim::customerDisplayText(*printer)[0], "Hi" + std::string(18, ' '));
    EXPECT_TRUE(devsim::customerDisplaySettingMode(*printer));
    // Real-time commands still reach the printer.
    EXPECT_EQ(exchange({0x10, 0x04, 0x01}), "12");
    exchange({0x0C, 0x1B, 0x3D, 0x01, 'P', 0x0A});
    EXPECT_EQ(devsim::customerDisplayText(*printer)[0], std::string(20, ' '));
    const auto text = [&] {
        std::vector<std::string> t;
        for (const auto& l : printer->commandLog())
            if (l.rfind("TEXT", 0) == 0) t.push_back(l);
        return t;
    }();
    EXPECT_EQ(text, std::vector<std::string>{"TEXT \"P\""});
}

}   // namespace
