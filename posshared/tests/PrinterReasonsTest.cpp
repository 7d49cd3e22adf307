// The reasons the three printer services and the Unicode adapter give for a failed open or claim,
// as a person meets them: logical devices imported with reg, the services registered with regsvr,
// oposctl run on devsim printers (QV-C47II for the first service and the adapter, QV-C46V for the
// second, QV-C943M for the legacy service). Each failed step's line ends in a reason that names
// the key, the value or the printer's condition behind it; an asynchronous job retried on an open
// cover fails once per change of the printer's status.
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/File.h"
#include "platform/base/Strings.h"
#include "testing/ModuleInstallation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using OposctlExit = plat::testing::OposctlExit;

const std::string kBin = POS_BIN_DIR;
constexpr const char* kModules[] = {"PrinterServiceA.so", "PrinterServiceB.so", "PrinterServiceL.so",
                                    "UnicodeBridge.so"};

// One printer service: its ProgID, the devsim model it is installed on, its DeviceName there,
// the port's form and the values its logical devices need besides.
struct Service {
    const char* prefix;   // of its logical devices' names
    const char* progId;
    const char* model;
    const char* deviceName;
    const char* portForm;
    const char* extra;
};
constexpr Service kServices[] = {
    {"A", "SOTALVO.POSPrinter.140", "QV-C47II", "QV-C47II", "TCP:127.0.0.1:%d", "\"GroupID\"=\"Ptrs_E\"\r\n"},
    {"B", "SOTALVO.POSPrinter.200", "QV-C46V", "QV-C46VI", "TCP:127.0.0.1:%d",
     "\"DeviceID\"=dword:00000020\r\n\"StandAlone\"=dword:00000001\r\n"},
    {"L", "SOTALVO.POSPrinter.1", "QV-C943M", "QV-C943M", "NET:127.0.0.1:%d", ""},
};
constexpr char kVersion[] = "\"InternalVersion\"=dword:001e8480\r\n";

// A 16 x 8 picture of 24 bits per pixel, all white.
std::string picture24()
{
    const std::uint32_t row = 48, size = 54 + row * 8;
    std::string f = "BM";
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(size, 4), put(0, 4), put(54, 4);
    put(40, 4), put(16, 4), put(8, 4), put(1, 2), put(24, 2), put(0, 4), put(row * 8, 4);
    put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    f.append(row * 8, '\xFF');
    return f;
}

class PrinterReasons : public suitetest::ModuleInstallation {
protected:
    void SetUp() override
    {
        ModuleInstallation::SetUp();
        for (size_t i = 0; i < std::size(kServices); ++i) {
            printers[i] = devsim::Printer::create(kServices[i].model);
            ASSERT_TRUE(printers[i]) << kServices[i].model;
            servers[i] = devsim::TcpServer::start(*printers[i], "127.0.0.1", 0);
            ASSERT_TRUE(servers[i]);
        }
        for (const char* module : kModules) ASSERT_TRUE(suitetest::registerModule(kBin + "/" + module));
    }
    void TearDown() override
    {
        for (auto& s : servers) s.reset();
        for (auto& p : printers) p.reset();
        ModuleInstallation::TearDown();
    }
    // The logical devices: for each service NAME (X the service's prefix) XGood, XNoVersion,
    // XWrongVersion, XNoName, XNoPort and XUnknown; the adapter's UGood, UNoConnected and
    // UUnregistered in front of the first service's QV-C47II. With the kit key unless told not.
    void installDevices(bool kitKey = true)
    {
        std::string reg;
        if (kitKey)
            reg += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n";
        const auto device = [&](const std::string& name, const char* progId, const std::string& values) {
            reg += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\" + name +
                "]\r\n@=\"" + progId + "\"\r\n" + values + "\r\n";
        };
        for (size_t i = 0; i < std::size(kServices); ++i) {
            const Service& s = kServices[i];
            const std::string p = s.prefix;
            const std::string name = plat::format("\"DeviceName\"=\"%s\"\r\n", s.deviceName);
            const std::string port = "\"Port\"=\"" + plat::format(s.portForm, servers[i]->port()) + "\"\r\n";
            device(p + "Good", s.progId, name + port + kVersion + s.extra);
            device(p + "NoVersion", s.progId, name + port + s.extra);
            device(p + "WrongVersion", s.progId,
                   name + port + "\"InternalVersion\"=dword:001e8481\r\n" + s.extra);
            device(p + "NoName", s.progId, port + kVersion + s.extra);
            device(p + "NoPort", s.progId, name + kVersion + s.extra);
            device(p + "Unknown", s.progId, "\"DeviceName\"=\"No such printer\"\r\n" + port + kVersion + s.extra);
        }
        const std::string adapted =
            plat::format("\"DeviceName\"=\"QV-C47II\"\r\n\"Port\"=\"TCP:127.0.0.1:%d\"\r\n",
                         servers[0]->port()) +
            kVersion + kServices[0].extra;
        device("UGood", "SOTALVO.POSPrinterU.140",
               adapted + "\"ConnectedSOName\"=\"SOTALVO.POSPrinter.140\"\r\n");
        device("UNoConnected", "SOTALVO.POSPrinterU.140", adapted);
        device("UUnregistered", "SOTALVO.POSPrinterU.140",
               adapted + "\"ConnectedSOName\"=\"SOTALVO.Nothing.1\"\r\n");
        import("devices", reg);
    }
    // oposctl's lines for the actions on `device`, its exit status checked.
    std::vector<std::string> run(const std::string& device, const std::vector<std::string>& actions,
                                 OposctlExit expected)
    {
        std::vector<std::string> args = {"POSPrinter", device};
        args.insert(args.end(), actions.begin(), actions.end());
        std::vector<std::string> lines;
        EXPECT_TRUE(oposctl(args, lines, expected)) << device;
        return lines;
    }
    static std::string joined(const std::vector<std::string>& lines)
    {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    // The line that begins with `failed` holds `reason` in its reason="...".
    static void expectReason(const std::vector<std::string>& lines, const std::string& failed,
                             const char* reason)
    {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with(failed + " reason=\"");
        });
        ASSERT_NE(line, lines.end()) << "no \"" << failed << " reason=...\" in\n" << joined(lines);
        EXPECT_NE(line->find(reason), std::string::npos) << *line;
    }

    std::array<std::unique_ptr<devsim::Printer>, std::size(kServices)> printers;
    std::array<std::unique_ptr<devsim::TcpServer>, std::size(kServices)> servers;
};

constexpr char kOpen109[] = "open rc=109 (OPOS_E_NOEXIST) ext=0 openresult=403 (OPOS_OR_CONFIG)";
constexpr char kOpen104Version[] =
    "open rc=104 (OPOS_E_NOSERVICE) ext=10020 (OPOS_EX_IMAGE_NOT_FOUND) openresult=403 "
    "(OPOS_OR_CONFIG)";
constexpr char kOpen104Family[] = "open rc=104 (OPOS_E_NOSERVICE) ext=0 openresult=306 (OPOS_OR_FAILEDOPEN)";
constexpr char kOpen106Port[] = "open rc=106 (OPOS_E_ILLEGAL) ext=0 openresult=306 (OPOS_OR_FAILEDOPEN)";
constexpr char kOpenAdapter[] = "open rc=104 (OPOS_E_NOSERVICE) ext=101 openresult=303 (OPOS_OR_REGPROGID)";
constexpr char kClaimNotReady[] = "claim rc=106 (OPOS_E_ILLEGAL) ext=10019 (OPOS_EX_NOT_READY)";

TEST_F(PrinterReasons, EachFailedOpenOrClaimNamesWhatIsMissingOrWrong)
{
    installDevices();
    const std::string picture = at("picture24.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(picture, picture24()));
    const std::vector<std::string> open = {"close"}, claim = {"claim", "1000", "release", "close"},
                                   bitmap = {"claim", "1000", "enable", "call",    "PrintBitmap", "2",
                                             picture, "-11",  "-2",     "release", "close"};
    struct Row {
        const char* device;
        const std::vector<std::string>& actions;
        int coverOpen;        // the printer (index of kServices) whose cover is open, -1 none
        std::string failed;   // the failed step's line up to its reason
        const char* reason;   // part of the reason
    };
    const Row rows[] = {
        // The device key's values the open reads: codes as each service's open gives them (the
        // first service keeps the extended code 0 of its family's creation for another version).
        /*  0 */ {"ANoVersion", open, -1, kOpen109, "ANoVersion has no number (DWORD) value \\\"InternalVersion\\\""},
        /*  1 */ {"BNoVersion", open, -1, kOpen109, "BNoVersion has no number (DWORD) value \\\"InternalVersion\\\""},
        /*  2 */ {"LNoVersion", open, -1, kOpen109, "LNoVersion has no number (DWORD) value \\\"InternalVersion\\\""},
        /*  3 */
        {"AWrongVersion", open, -1, "open rc=104 (OPOS_E_NOSERVICE) ext=0 openresult=403 (OPOS_OR_CONFIG)",
         "AWrongVersion is 2000001; this service opens devices of InternalVersion 2000000"},
        /*  4 */ {"BWrongVersion", open, -1, kOpen104Version, "WrongVersion is 2000001;"},
        /*  5 */ {"LWrongVersion", open, -1, kOpen104Version, "WrongVersion is 2000001;"},
        /*  6 */ {"ANoName", open, -1, kOpen109, "ANoName has no text value \\\"DeviceName\\\""},
        /*  7 */ {"BNoName", open, -1, kOpen109, "BNoName has no text value \\\"DeviceName\\\""},
        /*  8 */ {"LNoName", open, -1, kOpen109, "LNoName has no text value \\\"DeviceName\\\""},
        /*  9 */
        {"AUnknown", open, -1, kOpen104Family, "No such printer\\\" names no printer model this service serves"},
        /* 10 */
        {"BUnknown", open, -1, kOpen104Family, "No such printer\\\" names no printer model this service serves"},
        /* 11 */
        {"LUnknown", open, -1, kOpen104Family, "No such printer\\\" names no printer model this service serves"},
        // The port part is made with the control: without a port value the control is not made.
        /* 12 */ {"ANoPort", open, -1, kOpen106Port, "ANoPort has no text value \\\"Port\\\""},
        /* 13 */ {"BNoPort", open, -1, kOpen106Port, "BNoPort has no text value \\\"Port\\\""},
        /* 14 */
        {"LNoPort", open, -1,
         "open rc=106 (OPOS_E_ILLEGAL) ext=10002 (OPOS_EX_PRINTER_OFF) openresult=403 (OPOS_OR_CONFIG)",
         "LNoPort has no text value \\\"Port\\\""},
        // The adapter's own key: no ProgID to connect to, or one nothing is registered for.
        /* 15 */ {"UNoConnected", open, -1, kOpenAdapter, "UNoConnected has no text value \\\"ConnectedSOName\\\""},
        /* 16 */
        {"UUnregistered", open, -1, kOpenAdapter,
         "\\\"SOTALVO.Nothing.1\\\" names no registered service object"},
        // A claim with the cover open: the settings check fails with 106/10019 (the legacy
        // service's set-up step answers the cover's own code, 201).
        /* 17 */ {"AGood", claim, 0, kClaimNotReady, "the printer's cover is open"},
        /* 18 */ {"BGood", claim, 1, kClaimNotReady, "the printer's cover is open"},
        /* 19 */ {"LGood", claim, 2, "claim rc=106 (OPOS_E_ILLEGAL) ext=201", "the printer's cover is open"},
        /* 20 */ {"UGood", claim, 0, kClaimNotReady, "the printer's cover is open"},
        // A bitmap takes no picture of 24 bits per pixel (114/207).
        /* 21 */
        {"AGood", bitmap, -1, "call PrintBitmap rc=114 (OPOS_E_EXTENDED) ext=207 (OPOS_EPTR_BADFORMAT)",
         "has 24 bits per pixel: a bitmap is an uncompressed BMP of 1, 2, 4, 8, 16 or 32 bits"},
        /* 22 */
        {"BGood", bitmap, -1, "call PrintBitmap rc=114 (OPOS_E_EXTENDED) ext=207 (OPOS_EPTR_BADFORMAT)",
         "has 24 bits per pixel"},
        /* 23 */
        {"LGood", bitmap, -1, "call PrintBitmap rc=114 (OPOS_E_EXTENDED) ext=207 (OPOS_EPTR_BADFORMAT)",
         "has 24 bits per pixel"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + " " + r.device);
        if (r.coverOpen >= 0) printers[static_cast<size_t>(r.coverOpen)]->setCoverOpen(true);
        const bool opens = &r.actions != &open;
        expectReason(run(r.device, r.actions, opens ? OposctlExit::StepFailed : OposctlExit::NotOpened),
                     r.failed, r.reason);
        if (r.coverOpen >= 0) printers[static_cast<size_t>(r.coverOpen)]->setCoverOpen(false);
    }
}

TEST_F(PrinterReasons, AnOpenWithoutTheKitKeyNamesIt)
{
    installDevices(false);
    for (const char* device : {"AGood", "BGood", "LGood"}) {
        SCOPED_TRACE(device);
        expectReason(run(device, {"close"}, OposctlExit::NotOpened), kOpen109,
                     "ServiceInfo\\\\TALVO OPOS RXK cannot be opened");
    }
}

// A printer gone after the device was enabled (its server stopped, the connection closed) answers
// the next print with 107 and extended code 0, on every service.
TEST_F(PrinterReasons, APrinterLostAfterEnablingIsNamed)
{
    installDevices();
    for (size_t i = 0; i < std::size(kServices); ++i) {
        const std::string device = std::string(kServices[i].prefix) + "Good";
        SCOPED_TRACE(device);
        plat::testing::OposctlProcess app(kBin,
                                          {"POSPrinter", device, "claim", "1000", "set", "PowerNotify", "1",
                                           "enable", "wait-status", "60000", "2002", "2003", "2004", "call",
                                           "PrintNormal", "2", "s:x\\n", "release", "close"});
        ASSERT_TRUE(app.started());
        ASSERT_EQ(app.waitForLine("enable "), "enable rc=0 ext=0");
        servers[i].reset();
        const plat::testing::OposctlRun ended = app.finish(60000);
        EXPECT_TRUE(plat::testing::endedWith(ended, OposctlExit::StepFailed));
        expectReason(ended.lines, "call PrintNormal rc=107 (OPOS_E_NOHARDWARE) ext=0",
                     "no longer answers at its port: it is off, or its connection was lost");
    }
}

// The first claim writes the QV-C47II's setting and waits for its restart; a cover opened then
// fails the initialisation that follows, with the printer's status as the extended code.
TEST_F(PrinterReasons, ACoverOpenedDuringTheFirstClaimsRestartIsNamed)
{
    installDevices();
    plat::testing::OposctlProcess app(kBin, {"POSPrinter", "AGood", "claim", "1000", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(printers[0]->waitForLog(
        [](const std::vector<std::string>& log) {
            return std::any_of(log.begin(), log.end(),
                               [](const std::string& l) { return l.starts_with("-- restart"); });
        },
        60000))
        << joined(printers[0]->commandLog());
    printers[0]->setCoverOpen(true);
    const plat::testing::OposctlRun ended = app.finish(120000);
    EXPECT_TRUE(plat::testing::endedWith(ended, OposctlExit::StepFailed));
    expectReason(ended.lines, "claim rc=106 (OPOS_E_ILLEGAL) ext=201", "the printer's cover is open");
}

// A job retried on an open cover waits for the printer's status to change: one error event for
// the cover's opening, the job printed once it is closed.
TEST_F(PrinterReasons, ARetriedJobFailsOncePerStatusChange)
{
    installDevices();
    for (size_t i = 0; i < std::size(kServices); ++i) {
        const std::string device = std::string(kServices[i].prefix) + "Good";
        SCOPED_TRACE(device);
        plat::testing::OposctlProcess app(
            kBin,
            {"POSPrinter", device,           "claim",  "1000",        "enable",     "set",        "AsyncMode",
             "1",          "error-response", "11",     "wait-status", "60000",      "since-open", "11",
             "call",       "PrintNormal",    "2",      "s:x\\n",      "wait-event", "60000",      "error",
             "wait-event", "60000",          "output", "release",     "close"});
        ASSERT_TRUE(app.started());
        ASSERT_EQ(app.waitForLine("enable "), "enable rc=0 ext=0");
        printers[i]->setCoverOpen(true);
        ASSERT_NE(app.waitForLine("wait-event event SOError"), "");
        printers[i]->setCoverOpen(false);
        const plat::testing::OposctlRun ended = app.finish(60000);
        EXPECT_TRUE(plat::testing::endedWith(ended, OposctlExit::Success));
        const auto errors = std::count_if(ended.lines.begin(), ended.lines.end(), [](const std::string& l) {
            return l.starts_with("event SOError");
        });
        EXPECT_EQ(errors, 1) << joined(ended.lines);
        EXPECT_NE(std::find(ended.lines.begin(), ended.lines.end(), "wait-event event SOOutputComplete id=1"),
                  ended.lines.end())
            << joined(ended.lines);
    }
}

}   // namespace
