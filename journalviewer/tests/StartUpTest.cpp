// Start-up on a machine root of the test's own: the printer profile, the folders, the port record
// bytes and the link code.
#include "journalviewer/StartUp.h"

#include "platform/base/Path.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace journalviewer;
using namespace suitetest;

// Gives each test a settings file whose sections cover serial, network and parallel ports, a port
// name in lower case, and two models that must be refused. USB devices come from a list the test
// fills, so no real hardware is consulted.
class StartUpTest : public MachineRootTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, so that the settings file is written under the test's own
        // root.
        MachineRootTest::SetUp();
        ASSERT_TRUE(
            writeText(parserSettingsFile(),
                      "[COM3]\nModel=QV-C47II\nPort=COM3\nFontType=KANJI JAPANESE\nDPI=180\nPaperWidth=80\n"
                      "[192.168.0.20]\nModel=KX-362\nPort=WVNPRT012\n"
                      "[ab12cd]\nModel=QV-C47\nPort=LPT2\n"
                      "[lower]\nPort=com3\n"
                      "[evil]\nModel=../x\nPort=COM1\n"
                      "[long]\nModel=" +
                          std::string(128, 'M') + "\n"));
    }
    std::vector<std::string> m_usbPaths;
    // The returned function reads m_usbPaths when it is called, so a test may fill the list before
    // or after this. It must not outlive the fixture.
    UsbInterfaceLister lister()
    {
        return
            [this](UsbClass c) { return c == UsbClass::Printer ? m_usbPaths : std::vector<std::string>{}; };
    }
};

TEST_F(StartUpTest, ReadsTheProfileAndFillsTheRecords)
{
    // The four numbers are the expected portKind, interfaceType, portNumber and parallelNumber.
    // COM3 gives portNumber 2 and LPT2 gives parallelNumber 1, both one less than the name says,
    // while WVNPRT012 gives its 12 unchanged. A section without a Model keeps the default QV-C47,
    // but a refused Model leaves the name empty.
    struct Row {
        const char* commandLine;
        const char* section;
        const char* model;
        const char* port;
        std::uint32_t kind, itf, number, parallel;
        LinkCode link;
        const char* source;
    } rows[] = {
        /*  0 */ {"COM3", "COM3", "QV-C47II", "COM3", 0, 0, 2, 0, LinkCode::SerialOrUsb,
                  "start-up: COM3 gives number 2"},
        /*  1 */
        {"192.168.0.20", "192.168.0.20", "KX-362", "WVNPRT012", 4, 6, 12, 0, LinkCode::ParallelOrNetwork,
         "start-up: a dotted address; WVNPRT012 gives 12"},
        /*  2 */
        {"\\\\?\\USB#VID_0001&PID_0002#AB12CD#{x}", "ab12cd", "QV-C47", "LPT2", 1, 1, 0, 1,
         LinkCode::SerialOrUsb, "start-up: a USB path names its serial; found by the search"},
        /*  3 */
        {"\\\\?\\USB#VID_0001&PID_0002", "usb", "QV-C47", "", 0, 0, 0, 0, LinkCode::SerialOrUsb,
         "start-up: no second '#' gives USB, lower-cased by the search, which finds it in any USB path"},
        /*  4 */
        {"lower", "lower", "QV-C47", "com3", 0, 0, 0, 0, LinkCode::None, "start-up: com3 is no kind"},
        /*  5 */ {"evil", "evil", "", "COM1", 0, 0, 0, 0, LinkCode::None, "an unsafe model is no model"},
        /*  6 */
        {"long", "long", "", "", 0, 0, 0, 0, LinkCode::None, "a model over 127 characters is no model"},
    };
    // The serial ab12cd is only in the second path, so the search has to go past the first. Both
    // paths contain "usb", which is why row 3 gets a link code although it has no section and no
    // port.
    m_usbPaths = {"\\\\?\\usb#vid_0001&pid_0003#zz99#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}",
                  "\\\\?\\usb#vid_0001&pid_0002#ab12cd#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.commandLine << ": " << r.source);
        StartUp s(lister());
        s.ReadParserSettings(r.commandLine);
        const auto& p = s.profile();
        EXPECT_EQ(p.sectionName, r.section);
        EXPECT_EQ(p.model, r.model);
        EXPECT_EQ(p.port, r.port);
        EXPECT_EQ(s.linkCode(), r.link);
        const auto& rec = s.connection().port;
        EXPECT_EQ(rec.portKind, r.kind);
        EXPECT_EQ(rec.open.interfaceType, r.itf);
        EXPECT_EQ(rec.open.portNumber, r.number);
        EXPECT_EQ(rec.open.parallelNumber, r.parallel);
        // A serial port has kind 0, and so does a record left empty; the number 2 is what marks
        // COM3 as filled.
        bool filled = r.kind != 0 || r.number != 0;
        if (filled) {
            // The record's words as the library reads them.
            const std::uint32_t want[] = {r.itf,      1, r.number, 1, 8, 0,   1, 0,
                                          r.parallel, 0, 0,        0, 0, 200, 0, 5000};
            // Compares the first 16 words of the open record in one go. Only the interface type,
            // port number and parallel number differ between rows; the other words are the same
            // for each kind of port.
            EXPECT_EQ(std::memcmp(&rec.open, want, sizeof want), 0);
            EXPECT_EQ(rec.word2, 4u);
            EXPECT_EQ(rec.word4, 8u);
            EXPECT_STREQ(rec.portName, r.port);
        }
        // The folder depends on the model alone: row 4 has no link code and still gets BIN/QV-C47.
        if (*r.model) {
            std::string graphics = plat::joinPath(dataFolder(), std::string("BIN/") + r.model);
            EXPECT_TRUE(plat::directoryExists(graphics));
            EXPECT_STREQ(s.connection().modelName, r.model);
            EXPECT_EQ(s.connection().graphicsFolder, graphics);
            EXPECT_EQ(s.connection().settingCommandFile, graphics + "/SettingComand.bin");
        } else {
            EXPECT_EQ(s.connection().modelName[0], '\0');
        }
    }
    // Joined to BIN, "../x" would end up beside it in the data folder, so that is where to look.
    EXPECT_FALSE(plat::fileExists(plat::joinPath(dataFolder(), "x"))) << "Model ../x made nothing";
    // Folders stay on disk from row to row. Rows 2, 3 and 4 share QV-C47, and the refused models
    // add no entry.
    EXPECT_EQ(plat::listDirectory(plat::joinPath(dataFolder(), "BIN")),
              (std::vector<std::string>{"KX-362", "QV-C47", "QV-C47II"}));
}

TEST_F(StartUpTest, AnEmptyOrOverlongCommandLineSkipsStartUp)
{
    // Both lines must leave the profile at its defaults: the model still reads QV-C47, but the
    // connection gets no model name and no folder is made.
    for (std::string line : {std::string(), std::string(260, 'C')}) {
        SCOPED_TRACE(line.size());
        StartUp s(lister());
        s.ReadParserSettings(line);
        EXPECT_EQ(s.profile().sectionName, "");
        EXPECT_EQ(s.profile().model, "QV-C47");
        EXPECT_EQ(s.linkCode(), LinkCode::None);
        EXPECT_EQ(s.connection().modelName[0], '\0');
    }
    EXPECT_FALSE(plat::directoryExists(plat::joinPath(dataFolder(), "BIN")));
}

TEST_F(StartUpTest, NoUsbMatchLeavesLinkCodeZero)
{
    // m_usbPaths is empty here, so no device can match, and the name has no section to supply a
    // port.
    StartUp s(lister());
    s.ReadParserSettings("SomePrinter");
    EXPECT_EQ(s.profile().sectionName, "someprinter") << "the search lower-cases the section name";
    EXPECT_EQ(s.linkCode(), LinkCode::None);
}

}   // namespace
