// The printer requests of the statistics unit and the engine's own port on the legacy service
// base's double: the request bytes, the set-up records by port name and registry values, a reply
// taken from the bytes the printer sends, and the waits for the output and the reply on the test
// clock (a printer that never answers, a reply that comes too late).
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "outside/testing/FakePrinterRootTest.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "posshared/statistics/CQVStatistics.h"
#include "posshared/statistics/CStatisticsCommand.h"
#include "posshared/statistics/CStatisticsReplies.h"
#include "posshared/statistics/StatisticsPortRecord.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace plat::opos;
using posshared::CStatisticsCommand;
using posshared::CStringEx;
using Bytes = std::vector<BYTE>;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\LP1";

Bytes bytesOf(const CStringEx& s) { return Bytes(s.begin(), s.end()); }

TEST(StatisticsCommand, RequestBytes)
{
    const struct {
        LONG kind, number;
        Bytes expected;
        const char* source;
    } rows[] = {
        /* 0 */ {CStatisticsCommand::kInfoKind, 0x41, {0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x41}, "GS I n, its number 41 hex"},
        /* 1 */ {CStatisticsCommand::kCounterKind, 0x114, {0x1B, 0x3D, 0x01, 0x1D, 0x67, 0x32, 0x00, 0x14, 0x01},
                 "GS g 2 0 nL nH, counter 114 hex"},
        /* 2 */ {CStatisticsCommand::kInfoKind, 0x144, {0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x44}, "only the low byte"},
        /* 3 */ {0x03000000, 0x41, {}, "high byte 3"},
        /* 4 */ {0, 0x41, {}, "kind 0"},
        /* 5 */ {CStatisticsCommand::kCounterKind | 0x14, 0x41, {}, "the low bits count too"},
    };
    CStatisticsCommand command;
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(bytesOf(command.GetCommand(rows[i].kind, rows[i].number)), rows[i].expected)
            << "row " << i << ": " << rows[i].source;
    // The builders empty what they are given first.
    CStringEx request("XYZ", 3);
    command.MakeCounterRequest(request, 20);
    EXPECT_EQ(bytesOf(request), (Bytes{0x1B, 0x3D, 0x01, 0x1D, 0x67, 0x32, 0x00, 20, 0}));
}

TEST(StatisticsReplies, PiecesFromTheHeaderToTheNul)
{
    posshared::CStatisticsReplies splitter;
    std::vector<CStringEx> replies;
    // Status bytes before it, a reply split across two calls, a second one in the same call.
    const BYTE first[] = {0x14, 0x00, 0x00, 0x0F, 0x5F, '1', '2'};
    const BYTE second[] = {'3', '4', 0x00, 0x5F, 'A', 'B', 0x00, 0x10};
    splitter.ClassifyData(first, sizeof first, replies);
    EXPECT_TRUE(replies.empty());
    splitter.ClassifyData(second, sizeof second, replies);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(bytesOf(replies[0]), (Bytes{4, 0x5F, '1', '2', '3', '4', 0}));
    EXPECT_EQ(bytesOf(replies[1]), (Bytes{4, 0x5F, 'A', 'B', 0}));
}

// The record of each "Port" value: the library of this program's folder by the first name it
// holds, the serial record with the line values for a "COM" port.
class StatisticsPortRecord : public outtest::FakePrinterRootTest {
protected:
    void setDword(const char16_t* name, DWORD v)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, name, v), ERROR_SUCCESS);
    }
};

class RecordEngine : public posshared::CQVStatistics {
public:
    using CQVStatistics::CQVStatistics;
};

TEST_F(StatisticsPortRecord, ByPortNameAndRegistryValues)
{
    setDword(u"Timeout", 3000);
    setDword(u"OutputBuf", 512);
    setDword(u"HandShake", 1);
    const std::string folder = plat::programFolder() + "/";
    const struct {
        const char* port;
        DWORD size;
        const char* library;
    } rows[] = {
        /* 0 */ {"COM7", sizeof(SERIAL_INIT_INFO), "LegacyComIo.Dll"},
        /* 1 */ {"LPT1", sizeof(PORT_INIT_INFO), "LegacyLptIo.dll"},
        /* 2 */ {"USB001", sizeof(PORT_INIT_INFO), "LegacyUsbIo.dll"},
        /* 3 */ {"NET:127.0.0.1:9100", sizeof(PORT_INIT_INFO), "LegacyNetIo.dll"},
        /* 4 */ {"WIRELESS:127.0.0.1", sizeof(PORT_INIT_INFO), "LegacyWlanIo.dll"},
        /* 5 */ {"COMUSB", sizeof(SERIAL_INIT_INFO), "LegacyComIo.Dll"},   // the first that matches
        /* 6 */ {"TCP:127.0.0.1:1", sizeof(PORT_INIT_INFO), ""},            // the folder alone
        /* 7 */ {"com1", sizeof(PORT_INIT_INFO), ""},                       // letter case kept
    };
    RecordEngine engine("POSPrinter\\LP1");
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].port);
        PORT_INIT_INFO* r = engine.SetPortInfo(rows[i].port);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->size, rows[i].size);
        EXPECT_EQ(std::string(r->libraryPath), folder + rows[i].library);
        EXPECT_EQ(std::string(r->portName), rows[i].port);
        EXPECT_EQ(r->timeout, 3000u);
        if (r->size == sizeof(SERIAL_INIT_INFO)) {
            const auto* s = reinterpret_cast<const SERIAL_INIT_INFO*>(r);
            EXPECT_EQ(s->outputBuffer, 512u);
            EXPECT_EQ(s->handShake, 1u);
        }
        posshared::FreePortInfo(r);
    }
    EXPECT_EQ(engine.SetPortInfo(nullptr), nullptr);

    // The index values and their record values; a missing index reads 0.
    const struct {
        DWORD baud, bits, parity, stop;
        DWORD baudRate;
        BYTE dataBits, parityCode, stopCode;
    } lines[] = {
        /* 0 */ {6, 1, 1, 1, 9600, 8, 2, 0},     // parity 1 even is the code 2, stop 1 one bit as 0
        /* 1 */ {13, 0, 2, 2, 256000, 7, 1, 2},  // parity 2 odd is the code 1
        /* 2 */ {0, 0, 0, 0, 150, 7, 0, 0},
        /* 3 */ {11, 1, 4, 0, 115200, 8, 4, 0},
    };
    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(i);
        setDword(u"BaudRate", lines[i].baud);
        setDword(u"BitLength", lines[i].bits);
        setDword(u"Parity", lines[i].parity);
        setDword(u"Stop", lines[i].stop);
        auto* s = reinterpret_cast<SERIAL_INIT_INFO*>(engine.SetPortInfo("COM1"));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->baudRate, lines[i].baudRate);
        EXPECT_EQ(s->dataBits, lines[i].dataBits);
        EXPECT_EQ(s->parity, lines[i].parityCode);
        EXPECT_EQ(s->stopBits, lines[i].stopCode);
        posshared::FreePortInfo(reinterpret_cast<PORT_INIT_INFO*>(s));
    }
}

// The engine's port on the double's fake printer of "COM1". The port's callbacks are counted, so
// that a test knows when a reply it sent has been seen.
class PortEngine : public posshared::CQVStatistics {
public:
    using CQVStatistics::CQVStatistics;
    // The port's thread may still be delivering a reply: it stops before the counters go.
    ~PortEngine() override { DestroyPortObjects(); }
    void DataEvent(const BYTE* data, LONG length) override
    {
        CQVStatistics::DataEvent(data, length);
        std::lock_guard lock(m);
        received += length;
        cv.notify_all();
    }
    bool receivedAtLeast(LONG n)
    {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return received >= n; });
    }
    void claim()
    {
        ClaimStatisticsPort();
        m_portClaimed = 1;
    }
    std::mutex m;
    std::condition_variable cv;
    LONG received = 0;
};

class StatisticsPort : public StatisticsPortRecord {
protected:
    // The waits of 5 s run on a clock fifty times as fast as real time.
    plat::ScaledClock clock{50};
    plat::ScopedClock scoped{clock};

    void SetUp() override
    {
        StatisticsPortRecord::SetUp();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        engine = std::make_unique<PortEngine>("POSPrinter\\LP1");
        ASSERT_EQ(engine->InitInstanceForDevice(posshared::CQVStatistics::kKindPrinter, "POSPrinter\\LP1"),
                  OPOS_SUCCESS);
        fake = iocore::fake::FakePrinter::get(u"COM1");
    }
    void TearDown() override
    {
        engine.reset();
        StatisticsPortRecord::TearDown();
    }
    LONG inquire(LONG kind, LONG number, std::string& text, LONG& ext)
    {
        CStringEx reply;
        const LONG rc = engine->InquireDevice(kind, number, reply, ext);
        text = reply.ToCString();
        return rc;
    }
    std::unique_ptr<PortEngine> engine;
    std::shared_ptr<iocore::fake::FakePrinter> fake;
};

const std::string kCounter20("\x1B\x3D\x01\x1D\x67\x32\x00\x14\x00", 9);

TEST_F(StatisticsPort, NotClaimedFailsAtOnceWithoutOutput)
{
    std::string text = "x";
    LONG ext = 0;
    const std::uint64_t start = clock.nowMs();
    EXPECT_EQ(inquire(2, 20, text, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_LT(clock.nowMs() - start, 1000u);
    EXPECT_TRUE(fake->writes().empty());
}

TEST_F(StatisticsPort, ACounterAndItsReplyText)
{
    engine->claim();
    fake->script(kCounter20, std::string("\x5F" "1234\0", 6));
    std::string text;
    LONG ext = -1;
    ASSERT_EQ(inquire(2, 20, text, ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(text, "1234");
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_EQ(fake->writes()[0], kCounter20);
    // A kind no request is built for: 111, nothing sent.
    EXPECT_EQ(inquire(3, 20, text, ext), OPOS_E_FAILURE);
    EXPECT_EQ(fake->writes().size(), 1u);
}

// No reply: the request ends after its 5 s with 106/10007. The reply that comes afterwards is
// nobody's: the next request gets its own.
TEST_F(StatisticsPort, NoReplyInTimeAndTheLateReplyDropped)
{
    engine->claim();
    std::string text;
    LONG ext = 0;
    const std::uint64_t start = clock.nowMs();
    EXPECT_EQ(inquire(2, 20, text, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    const std::uint64_t waited = clock.nowMs() - start;
    EXPECT_GE(waited, 5000u);
    EXPECT_LT(waited, 7000u);
    fake->emitData(std::string("\x5F" "77\0", 4));
    ASSERT_TRUE(engine->receivedAtLeast(4));
    fake->script(kCounter20, std::string("\x5F" "1300\0", 6));
    ASSERT_EQ(inquire(2, 20, text, ext), OPOS_SUCCESS);
    EXPECT_EQ(text, "1300");
}

// An output the port accepts but never reports sent fails the request after 5 s with 10015, one
// the port reports failed at once.
TEST_F(StatisticsPort, AnOutputThatNeverCompletesOrFails)
{
    engine->claim();
    std::string text;
    LONG ext = 0;
    fake->queueSendKinds({100});
    std::uint64_t start = clock.nowMs();
    EXPECT_EQ(inquire(2, 20, text, ext), OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_GE(clock.nowMs() - start, 5000u);
    fake->queueSendKinds({1});
    start = clock.nowMs();
    EXPECT_EQ(inquire(2, 20, text, ext), OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_LT(clock.nowMs() - start, 5000u);
}

}   // namespace
