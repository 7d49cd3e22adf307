// This service's port part, printer information and real-time status on the real device core B,
// against the simulated printer served on loopback: printed text with its setting sequence, the
// process-id confirmation, the printer's identification and its real-time status.
#include "outside/IoCoreB/include/ProcessID.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter2/devcore/CoreB.h"
#include "posprinter2/output/CPtrCommonInfo.h"
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "posprinter2/output/CPtrCommonStateRealtime.h"
#include "posprinter2/output/CPtrIO.h"
#include "posprinter2/output/CPtrMltIFThread.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/DevsimProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace posprinter2::testing {
namespace {

using namespace plat::opos;
namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

// Fixes the device name at SIM1, while the fixture opens the logical device Sim1; everything else
// comes from PropertyDouble.
class NamedProperty : public printerkit::testing::PropertyDouble {
public:
    std::u16string GetDeviceName() override { return u"SIM1"; }
};

// Adds up the dot values rather than testing each one, so a result above zero is enough to show
// that something was printed.
size_t blackDots(const devsim::Bitmap& b)
{
    size_t n = 0;
    for (auto d : b.dots) n += d;
    return n;
}

CStringEx text(const std::string& t) { return CStringEx(t.data(), static_cast<int>(t.size())); }

// Runs CPtrIO against a simulated printer over a loopback socket. SetUp leaves the port opened and
// claimed, so a test can send output at once; TearDown undoes this in reverse. The raw pointer
// members exist because the constructors take the address of a pointer, and those addresses must
// stay valid as long as io lives.
class DevsimOutputTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        devcore::BindCoreB();
        out = at("out");
        ASSERT_TRUE(plat::createDirectories(out));
        devsim::Options o;
        o.outFolder = out;
        printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(printer);
        // Port 0 lets the system pick a free port, so the registry text below can only be built
        // once the server is running.
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Sim1", 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::string portText = "TCP:127.0.0.1:" + std::to_string(server->port());
        const std::u16string port(portText.begin(), portText.end());
        RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>((port.size() + 1) * 2));
        RegCloseKey(key);
        // The RC80T's receipt: 180 dots per inch and every setting command.
        for (auto [id, station, value] : std::initializer_list<std::tuple<LONG, LONG, LONG>>{
                 {stid::FunctionFlags, 0, 0x7}, {8529, 0, 1}, {8515, 0, 1}, {stid::Head, 0, 1},
                 {stid::DpiX, 0, 180},
                 {stid::DpiY, 0, 180}, {stid::BasePitchX, 0, 180}, {stid::BasePitchY, 0, 360},
                 {8002, -1, 437}, {pid::LineStartForm, -1, 1},
                 {8018, 0, 30}, {stid::CapPresent, 0, 1}, {pid::Claimed, -1, 1}})
            property.SetPropertyNumber(id, value, station, 1);
        rcmd = std::make_unique<CPtrCommonRcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
        options = std::make_unique<printerkit::CPtrOptions>(u"POSPrinter\\Sim1", &propertyPtr);
        state.reset(devcore::MakeState(&propertyPtr, &coreEvents, nullptr));
        state->InitInstance();
        state->EnableInitialized();
        statePtr = state.get();
        io = std::make_unique<CPtrIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store, &managerPtr);
        ioPtr = io.get();
        LONG ext = 0;
        // Only the logical name is passed here; the address of the server comes from the Port
        // value written above, so that value must exist first.
        ASSERT_EQ(io->Open(u"POSPrinter\\Sim1", &ext), OPOS_SUCCESS);
        ASSERT_EQ(io->Claim(5000), OPOS_SUCCESS);
    }
    void TearDown() override
    {
        // googletest calls TearDown even after a fatal failure in SetUp, so io may still be null
        // here.
        if (io) {
            io->Release();
            io->Close();
        }
        // io goes first because it holds pointers to the state, and the server goes before the
        // printer it was started on.
        io.reset();
        state.reset();
        server.reset();
        printer.reset();
        MachineRootTest::TearDown();
    }

    // Sends one line and waits until the printer logged it.
    void PrintLine(const std::string& line, LONG outputId)
    {
        LONG ext = -1;
        // The appended newline is what shows up as LF in the printer's log. The fifth field of the
        // braces is the output id.
        ASSERT_EQ(io->OutputCommand(text(line + "\n"), {0, -2, 1, 0x02, outputId, 0, 0x11, 0}, &ext), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        ASSERT_TRUE(suitetest::logShows(*printer, line));
    }

    std::vector<std::string> LogFile() const
    {
        std::ifstream in(plat::joinPath(out, "commands.log"));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    // Declared ahead of the other members so that the clock outlives them, and ahead of scoped,
    // which refers to it. The time limits in the tests are measured on this clock, not on wall
    // time.
    plat::ScaledClock clock{4.0};
    plat::ScopedClock scoped{clock};
    std::string out;
    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;
    NamedProperty property;
    printerkit::CPtrBaseProperty* propertyPtr = &property;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    printerkit::CPtrCommonRcmd* rcmdPtr = nullptr;
    std::unique_ptr<printerkit::CPtrOptions> options;
    printerkit::testing::RecordingEvents events;
    ::COposEvent coreEvents{nullptr};
    std::unique_ptr<printerkit::CPtrBaseState> state;
    printerkit::CPtrBaseState* statePtr = nullptr;
    printerkit::IEJPtrStoreAccessPtr storeQueue = std::make_shared<printerkit::testing::StoreQueueDouble>();
    printerkit::IEJPtrStoreAccessPtr* store = &storeQueue;
    ::CDeviceProcessIDManager manager;
    ::CDeviceProcessIDManager* managerPtr = &manager;
    std::unique_ptr<CPtrIO> io;
    printerkit::CPtrIO* ioPtr = nullptr;
};

TEST_F(DevsimOutputTest, TextWithItsSettingsIsPrinted)
{
    PrintLine("HELLO", 41);
    // Property 8018 is the line spacing in dots at 180 per inch, sent in units of 1/360 inch: 30
    // becomes 30 * 360 / 180 = 60 (ESC 3 3C), and 40 becomes 80 (ESC 3 50).
    property.SetPropertyNumber(8018, 40, 0, 1);
    PrintLine("WORLD", 42);
    // No cut is sent in this test, so the page has to be ended by hand before its picture can be
    // checked.
    printer->flushPage();
    ASSERT_FALSE(printer->pages().empty());
    EXPECT_GT(blackDots(printer->pages().back().picture), 0u);
    EXPECT_TRUE(plat::fileExists(plat::joinPath(out, "page-0001.png")));
    // The full receipt sequence before the first text; only the changed spacing before the second.
    const std::vector<std::string> expected = {
        "ESC = 01", "ESC a 00", "GS L 00 00", "ESC { 00", "FS C 00", "FS .",  "ESC t 00", "ESC R 00",
        "ESC ! 00", "GS M 00",  "ESC U 00",   "ESC 3 3C", "ESC r 00", "TEXT \"HELLO\"", "LF",
        "ESC = 01", "ESC 3 50", "TEXT \"WORLD\"", "LF",
    };
    auto log = LogFile();
    // Lines starting with "==" are left out; what remains must match the expected list exactly, so
    // one extra or repeated setting fails the test.
    std::erase_if(log, [](const std::string& l) { return l.rfind("==", 0) == 0; });
    EXPECT_EQ(log, expected);
}

TEST_F(DevsimOutputTest, ProcessIdReplyEndsThePrintWait)
{
    property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    LONG ext = -1;
    const std::uint64_t start = clock.nowMs();
    // Here 0x123 is the output id, and the seventh field is 0x30 where PrintLine passes 0x11.
    ASSERT_EQ(io->OutputCommand(text("ID\n"), {0, -2, 1, 0x02, 0x123, 0, 0x30, 0}, &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_LT(clock.nowMs() - start, 40000u) << "the reply, not the print time-out, ended the wait";
    // The wait must also take its id out of the manager again; an entry left behind would show up
    // here.
    EXPECT_EQ(manager.Registered(), 0u);
}

TEST_F(DevsimOutputTest, InformationFromThePrinter)
{
    property.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    CPtrCommonInfo info(&propertyPtr, &rcmdPtr, io.get());
    LONG ext = -1;
    ASSERT_EQ(info.ReadInformation(&ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    for (auto [id, want] : std::initializer_list<std::pair<LONG, LONG>>{{1, 32}, {2, 0}, {3, 1}, {4, 6}, {13, 2}}) {
        // The odd starting value makes a call that reports success without storing a number fail
        // the comparison.
        LONG v = -99;
        EXPECT_EQ(info.GetInfoNumber(id, &v), OPOS_SUCCESS) << id;
        EXPECT_EQ(v, want) << id;
    }
    const char* texts[] = {"2.04 TLV", "TALVO", "RC-80T", "T8A0012345", ""};
    for (LONG id = 6; id <= 10; ++id) {
        // The text expected for id 10 is empty, so the string starts non-empty to prove that the
        // call really cleared it.
        std::string t = "untouched";
        EXPECT_EQ(info.GetInfoString(id, t), OPOS_SUCCESS) << id;
        EXPECT_EQ(t, texts[id - 6]) << id;
    }
    DWORD type = 0, returned = 0;
    // The numbers in these names are not the ids used above: QV.PrinterID.2 holds 2 while
    // GetInfoNumber(2) gives 0, and QV.PrinterID.65 holds the text of GetInfoString(6). The size
    // is in bytes for a number, but for a text it equals the buffer's count of characters.
    EXPECT_EQ(io->IOCtl(printerkit::CSoPort::IoGetNumber, u"QV.PrinterID.2", 30, &type, sizeof type, &returned), 0);
    EXPECT_EQ(type, 2u);
    char16_t version[32] = {};
    EXPECT_EQ(io->IOCtl(printerkit::CSoPort::IoGetText, u"QV.PrinterID.65", 32, version, 32, &returned), 0);
    EXPECT_EQ(std::u16string(version), u"2.04 TLV");
    // The RC80T names no multilingual font: the store keeps no empty text.
    char16_t font[32] = {u'x'};
    const LONG r = io->IOCtl(printerkit::CSoPort::IoGetText, u"QV.PrinterID.69", 32, font, 32, &returned);
    // A missing entry and an empty text both pass. Since font starts with 'x', a call that returns
    // 0 without touching the buffer does not.
    EXPECT_TRUE(r == ERROR_FILE_NOT_FOUND || (r == 0 && font[0] == 0)) << r;
}

TEST_F(DevsimOutputTest, RealtimeStatusFollowsThePrinter)
{
    property.SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
    property.SetPropertyNumber(pid::CapCoverSensor, 1, -1, 1);
    CPtrCommonStateRealtime realtime(&propertyPtr, &rcmdPtr, &ioPtr);
    LONG ext = -1;
    // The check with the cover closed comes first, so the error after opening it can only come
    // from the cover.
    EXPECT_EQ(realtime.CheckRealtimeStatus(&ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    // The cover is opened on the simulated printer itself, so the second check has to notice the
    // change and not repeat its first answer.
    printer->setCoverOpen(true);
    EXPECT_EQ(realtime.CheckRealtimeStatus(&ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_COVER_OPEN);
}

TEST_F(DevsimOutputTest, InterfaceCheckOnThePrintersReply)
{
    CPtrMltIFThread keepAlive(io.get());
    const std::uint64_t start = clock.nowMs();
    EXPECT_EQ(keepAlive.CheckInterface(20000), OPOS_SUCCESS);
    // Success alone would not show what ended the wait; returning within 5000 of the 20000 ms
    // allowed does.
    EXPECT_LT(clock.nowMs() - start, 5000u) << "the first reply answered";
}

}   // namespace
}   // namespace posprinter2::testing
