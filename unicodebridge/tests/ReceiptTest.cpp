// A receipt through the adapter as an installation prints one: both service modules registered
// with regsvr, the logical device imported with reg, oposctl driving it against the devsim
// program on loopback (each a process of its own).
#include "outside/devsim/Printer.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "platform/testing/PlatformTesting.h"
#include "testing/DevsimProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;

// Splits at newlines and keeps empty lines in between, but a final newline adds no empty line:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts. The step to end + 1 then moves start past
        // the size and ends the loop.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The devsim program's QV-C47II until the test ends, stopped as a person stops it.
struct Devsim : suitetest::DevsimProgram {
    // Hides the base class's start so that both tests run the same printer model.
    bool start(const std::string& out) { return DevsimProgram::start("QV-C47II", out); }
};

class Receipt : public plat::testing::MachineRootTest {};

TEST_F(Receipt, UnicodeTextPrintsInThePrintersPages)
{
    plat::resetRegistry();
    std::string out;
    // The first module is the adapter, the second the printer service it connects to. Both have to
    // be registered before oposctl opens the device.
    for (const char* module : {"UnicodeBridge.so", "PrinterServiceA.so"}) {
        const auto rc = plat::runProcess(kBin + "/regsvr", {kBin + "/" + module}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
    }
    const std::string folder = at("devsim");
    Devsim devsim;
    // Started before the registry text is built, because the Port value needs the port the
    // simulator listens on.
    ASSERT_TRUE(devsim.start(folder));
    // The default value names the adapter and ConnectedSOName the service behind it, so oposctl
    // opens the adapter while the data ends up at the printer. ModelName lets the adapter choose
    // its conversion table.
    const std::string reg = plat::format(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\C47IIU]\r\n"
        "@=\"SOTALVO.POSPrinterU.140\"\r\n"
        "\"ConnectedSOName\"=\"SOTALVO.POSPrinter.140\"\r\n"
        "\"DeviceName\"=\"QV-C47II\"\r\n"
        "\"ModelName\"=\"QV-C47II\"\r\n"
        "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
        "\"GroupID\"=\"Ptrs_E\"\r\n"
        "\"InternalVersion\"=dword:001e8480\r\n"
        "\"ClaimSetup\"=dword:00000001\r\n"
        "\"Unicode\"=dword:00000001\r\n\r\n",
        devsim.port);
    ASSERT_TRUE(plat::writeFileAtomic(at("device.reg"), reg));
    ASSERT_EQ(plat::runProcess(kBin + "/reg", {"import", at("device.reg")}, 20000, &out), std::optional<DWORD>(0))
        << out;

    // The arguments are commands that oposctl carries out in turn, so the two properties are read
    // before the print. The doubled backslash passes a backslash and an n; the printer is expected
    // to receive 0A for them.
    const auto run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "C47IIU", "claim", "1000", "enable", "get", "CharacterSet", "get", "BinaryConversion", "call",
         "PrintNormal", "2", "Caf\u00e9 5,00 \u20ac\\n", "call", "CutPaper", "90", "release", "close"},
        60000);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text();
    // Both start false, so a property line missing from the output fails the test just as a wrong
    // value does.
    bool characterSet = false, binaryConversion = false;
    for (const std::string& l : run.lines) {
        if (l.find(" rc=") != std::string::npos) {
            EXPECT_NE(l.find(" rc=0"), std::string::npos) << l;
        }
        if (l.find("CharacterSet") != std::string::npos) characterSet = l.find("997") != std::string::npos;
        if (l.find("BinaryConversion") != std::string::npos) binaryConversion = l.find("0") != std::string::npos;
    }
    EXPECT_TRUE(characterSet) << run.text();
    EXPECT_TRUE(binaryConversion) << run.text();

    // What a printer makes of the converted bytes, fed to one in this process.
    using namespace std::string_literals;
    // The expected stream for the printed line: "Caf", then 1B 74 00 and 82 for é in page 0, "
    // 5,00 ", then 1B 74 13 and D5 for the euro sign in page 19, a line feed, and page 0 again.
    // The ESC |3eoU marks are absent, as they are meant for the service and not for the printer.
    // The s suffix keeps the 00 bytes, at which a plain C string would end.
    const std::string bytes = "\x43\x61\x66\x1b\x74\x00\x82\x20\x35\x2c\x30\x30\x20\x1b\x74\x13\xd5\x0a\x1b\x74\x00"s;
    devsim::Options options;
    options.outFolder = at("reference");
    std::filesystem::create_directories(options.outFolder);
    // A second printer of the same model, writing to its own folder, turns the bytes into log
    // lines, so the test need not spell out the log format.
    auto reference = devsim::Printer::create("QV-C47II", options);
    ASSERT_TRUE(reference);
    reference->receive(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::vector<std::string> expected = reference->commandLog();
    // An empty expectation would match at the first position and make the search below
    // meaningless.
    ASSERT_FALSE(expected.empty());
    // A missing log file becomes an empty log, so the search fails and prints both sides instead
    // of reading an absent value.
    const std::vector<std::string> log = splitLines(plat::readFile(folder + "/commands.log").value_or(""));
    bool found = false;
    // Looks for the expected lines as one unbroken run, because claim, enable and the cut may put
    // other commands before and after them. The bound keeps std::equal from reading past the end
    // of the log.
    for (size_t i = 0; i + expected.size() <= log.size() && !found; ++i)
        found = std::equal(expected.begin(), expected.end(), log.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_TRUE(found) << ::testing::PrintToString(expected) << "\nin\n" << ::testing::PrintToString(log);

    // The line as that printer draws it stands on the cut page.
    reference->flushPage();
    const auto drawn = reference->pages();
    ASSERT_EQ(drawn.size(), 1u);
    devsim::Bitmap line = drawn[0].picture;
    const auto page = devsim::readPng(folder + "/page-0001.png");
    ASSERT_TRUE(page);
    // The reference's ink, cut to its rows.
    int top = line.height, bottom = -1;
    for (int y = 0; y < line.height; ++y)
        for (int x = 0; x < line.width; ++x)
            if (line.at(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LE(top, bottom);
    devsim::Bitmap ink;
    ink.width = line.width;
    ink.height = bottom - top + 1;
    // Dots are stored row by row, so whole rows form one range. With width 4, top 2 and bottom 3
    // it covers dots 8 to 15, two rows, matching the height of bottom - top + 1.
    ink.dots.assign(line.dots.begin() + static_cast<std::ptrdiff_t>(top) * line.width,
                    line.dots.begin() + static_cast<std::ptrdiff_t>(bottom + 1) * line.width);
    // Blank rows were cut away because the line can stand at another height on the real page; any
    // row from 0 up means it was found there.
    EXPECT_GE(suitetest::pageRowOf(*page, ink), 0);
}

// A logical device whose key names no model (no ModelName, and "Till" begins with none) cannot
// choose a conversion table: the open is refused with the configuration's open result and a
// reason naming the missing value, not every print later with 106 and nothing said.
TEST_F(Receipt, ADeviceWithoutModelNameIsRefusedAtOpen)
{
    plat::resetRegistry();
    std::string out;
    for (const char* module : {"UnicodeBridge.so", "PrinterServiceA.so"}) {
        const auto rc = plat::runProcess(kBin + "/regsvr", {kBin + "/" + module}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
    }
    Devsim devsim;
    ASSERT_TRUE(devsim.start(at("devsim")));
    // DeviceName still gives the model, but the adapter does not fall back on it: the missing
    // ModelName alone decides the refusal.
    const std::string reg = plat::format(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Till]\r\n"
        "@=\"SOTALVO.POSPrinterU.140\"\r\n"
        "\"ConnectedSOName\"=\"SOTALVO.POSPrinter.140\"\r\n"
        "\"DeviceName\"=\"QV-C47II\"\r\n"
        "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
        "\"GroupID\"=\"Ptrs_E\"\r\n"
        "\"InternalVersion\"=dword:001e8480\r\n"
        "\"Unicode\"=dword:00000001\r\n\r\n",
        devsim.port);
    ASSERT_TRUE(plat::writeFileAtomic(at("device.reg"), reg));
    ASSERT_EQ(plat::runProcess(kBin + "/reg", {"import", at("device.reg")}, 20000, &out), std::optional<DWORD>(0))
        << out;
    const auto run = plat::testing::runOposctl(
        kBin, {"POSPrinter", "Till", "claim", "1000", "call", "PrintNormal", "2", "A\\n", "close"}, 60000);
    // The claim and the print are on the command line too, but the run has to end at the failed
    // open.
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::NotOpened)) << run.text();
    const std::string text = run.text();
    EXPECT_NE(text.find("open rc=104"), std::string::npos) << text;
    EXPECT_NE(text.find("openresult=403"), std::string::npos) << text;
    // The adapter runs inside the oposctl process, so its reason can be checked just through the
    // printed text. The pattern leaves the quotation open because the message goes on after these
    // words.
    EXPECT_NE(text.find("reason=\"UnicodeBridge Till: the device key has no ModelName"), std::string::npos) << text;
}

}   // namespace
