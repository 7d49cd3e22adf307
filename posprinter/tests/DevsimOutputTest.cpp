// The printer control's parts with the real device core, against the
// simulated printer served on loopback (output, real-time status, the printer information); the
// logical device comes from the registry tool.
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "printerkit/parts/CPtrCommonInfo.h"
#include "printerkit/parts/CPtrCommonStateRealtime.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "testing/DevsimProgram.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

namespace posprinter::testing {
namespace {

using namespace plat::opos;

// The control, with its holders open to the real-time part built beside it.
class OpenControl : public CPtrCommonCtl {
public:
    OpenControl(::CSoProperty* property, ::COposEvent* events) : CPtrCommonCtl(nullptr, property, events) {}
    CPtrBaseProperty** PropertyHolder() { return &m_property; }
    CPtrCommonRcmd** RcmdHolder() { return &m_rcmd; }
    CPtrIO** IoHolder() { return &m_io; }
};

size_t blackDots(const devsim::Bitmap& b)
{
    size_t n = 0;
    for (auto d : b.dots) n += d;
    return n;
}

class DevsimOutputTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        printer = devsim::Printer::create("RC80T");
        ASSERT_TRUE(printer);
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
        const std::string reg =
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Sim1]\r\n"
                         "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                         // A receipt with its paper-empty sensor, through the station overrides.
                         "\"Custom\"=dword:00000001\r\n"
                         "\"RecCapability\"=dword:00002080\r\n",
                         server->port());
        const std::string file = at("sim1.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, reg));
        std::string out;
        // The bound is on the fixture's clock, four times faster than real time: 80 s are the 20
        // real seconds the other tests give reg on a loaded machine.
        auto rc = plat::runProcess(std::string(POS_BIN_DIR) + "/reg", {"import", file}, 80000, &out,
                                   {{}, {"POSSUITE_ROOT=" + m_root}, false});
        ASSERT_TRUE(rc.has_value());
        ASSERT_EQ(*rc, 0u) << out;
        plat::resetRegistry();
        control = std::make_unique<OpenControl>(&soProperty, &events);
        LONG ext = 0;
        ASSERT_EQ(control->InitClass(u"POSPrinter\\Sim1", &ext), OPOS_SUCCESS);
        property = control->GetProperty();
        io = control->PortPart();
        ASSERT_EQ(io->Claim(5000), OPOS_SUCCESS);
    }
    void TearDown() override
    {
        if (io) io->Release();
        control.reset();
        server.reset();
        printer.reset();
        MachineRootTest::TearDown();
    }

    plat::ScaledClock clock{4.0};
    plat::ScopedClock scoped{clock};
    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;
    ::CSoProperty soProperty;
    ::COposEvent events{nullptr};
    std::unique_ptr<OpenControl> control;
    CPtrBaseProperty* property = nullptr;
    CPtrIO* io = nullptr;
};

TEST_F(DevsimOutputTest, TextIsConfirmedAndPrinted)
{
    const std::string line = "HELLO";
    CStringEx data(line.data(), static_cast<int>(line.size()));
    data.push_back('\n');
    LONG ext = -1;
    // Waits for the port's send report of this output.
    ASSERT_EQ(io->OutputCommand(data, {0, -2, 1, 0x02, 41, 0, 0x10, 0}, &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    // The send report says the bytes left; the printer takes them from its connection after.
    ASSERT_TRUE(suitetest::logShows(*printer, line));
    printer->flushPage();
    ASSERT_FALSE(printer->pages().empty());
    const devsim::Bitmap page = printer->pages().back().picture;
    EXPECT_EQ(blackDots(page), blackDots(devsim::renderTextLine(line)));

    // With the process-id request the printer's answer ends the print wait.
    property->SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    ASSERT_EQ(io->OutputCommand(data, {0, -2, 1, 0x02, 0x123, 0, 0x30, 0}, &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
}

TEST_F(DevsimOutputTest, RealtimeStatusFollowsThePrinter)
{
    property->SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
    property->SetPropertyNumber(pid::CapCoverSensor, 1, -1, 1);
    CPtrCommonStateRealtime realtime(control->PropertyHolder(), control->RcmdHolder(), control->IoHolder());
    struct Row {
        int line;
        std::function<void(devsim::Printer&)> set;
        LONG result, ext;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, [](devsim::Printer&) {}, OPOS_SUCCESS, 0, "ready"},
        {/* 1 */ __LINE__, [](devsim::Printer& p) { p.setCoverOpen(true); }, OPOS_E_EXTENDED,
         OPOS_EPTR_COVER_OPEN, "cover open"},
        {/* 2 */ __LINE__, [](devsim::Printer& p) { p.setPaper(devsim::Paper::Empty); }, OPOS_E_EXTENDED,
         OPOS_EPTR_REC_EMPTY, "no paper"},
        {/* 3 */ __LINE__, [](devsim::Printer& p) { p.setOffline(true); }, OPOS_E_OFFLINE, 0, "offline"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        printer->setCoverOpen(false);
        printer->setPaper(devsim::Paper::Present);
        printer->setOffline(false);
        row.set(*printer);
        LONG ext = -1;
        EXPECT_EQ(realtime.GetRealtimeStatus(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
    }
}

TEST_F(DevsimOutputTest, PrinterInformationFromThePrinter)
{
    // The RC80T model file: model id 32, type id 2, ROM version 6, GS I 4 0; its texts.
    property->SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    // No automatic status is asked for here: the requests go out without a status first.
    property->SetPropertyNumber(pid::StatusRequests, 0, -1, 1);
    CPtrCommonInfo info(control->PropertyHolder(), control->RcmdHolder(), io);
    LONG ext = -1;
    ASSERT_EQ(info.ReadPrinterInfo(&ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    const LONG numbers[] = {32, 0, 1, 0, 0, 0, 6, 0};
    for (LONG n = 1; n <= 8; ++n) {
        LONG v = -99;
        EXPECT_EQ(info.GetInfoNumber(n, &v), OPOS_SUCCESS) << n;
        EXPECT_EQ(v, numbers[n - 1]) << n;
    }
    const char* texts[] = {"2.04 TLV", "TALVO", "RC-80T", "T8A0012345", "", "0"};
    for (LONG t = 9; t <= 14; ++t) {
        std::string text = "untouched";
        EXPECT_EQ(info.GetInfoString(t, text), OPOS_SUCCESS) << t;
        EXPECT_EQ(text, texts[t - 9]) << t;
    }
}

}   // namespace
}   // namespace posprinter::testing
