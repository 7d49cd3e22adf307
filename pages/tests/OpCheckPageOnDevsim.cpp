// The operation-check page in the real utility on the simulated printer, on the offscreen
// presentation: chosen through the menu tree it shows the model's tests; test printing prints the
// pattern, the date and time, the font samples and the barcode and ends with the restart request;
// the drawer test opens drawer 2 only when only drawer 2 is chosen; the reset restarts the printer;
// the scanner's lines reach the scanner dialog.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/OpCheckPage/DeviceTesters.h"
#include "pages/OpCheckPage/OperationCheckView.h"
#include "pages/OpCheckPage/ScannerTester.h"

#include "outside/devsim/EngineDevices.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using namespace opcheck;

// Runs the operation-check page's print and device tests and checks each outcome on two sides: the
// message boxes the page raises, and the simulated printer's command log, pulse counts, drawers
// and restarts. Files of the installation are edited or replaced first, then open() starts the
// utility and selects the page, and press() clicks one test button and hands back the boxes. A
// test whose button brings up a dialog installs a modal handler before press(), because the dialog
// is worked from inside that click. Counters and logs keep growing over a test, so the checks
// compare with a value taken beforehand or with a running total.
pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("opcheckpageshots", "pages_OpCheckPageOnDevsim");

class OpCheckPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    // A failed copy is a fatal failure in SetUp, so GoogleTest does not run the test's body.
    void SetUp() override
    {
        // Must come first: the copies below go into the installation held by the base fixture.
        PagesOnDevsim::SetUp();
        // Holds what several tests share. The customer display's engine is not in it; the test
        // that needs it copies it itself.
        for (const char* f : {"OpCheckPage.so", "SelfTestEngine.so", "ImmediateCmdEngine.so",
                              "PeripheralEngine.so", "PictureEngineLib.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
    }
    // The page chosen through the menu tree.
    COperationCheckView* open()
    {
        // Edits of installed files belong before this call, so that the utility starts with them.
        start();
        const std::vector<std::u16string> pages = listedPages();
        EXPECT_NE(std::find(pages.begin(), pages.end(), u"Operation Check"), pages.end());
        // The page is asked for by its .dll name although it is installed as .so. The cast yields
        // null both when no page came up and when the view is of another class, so callers check
        // the result before they use it.
        return dynamic_cast<COperationCheckView*>(selectPage(u"OpCheckPage.dll"));
    }
    // Clicks a button of the page as a person does; the message boxes it raised.
    std::vector<plat::ui::MessageBoxRecord> press(HWND page, int id)
    {
        // Filled by the handler below through a reference, in the order in which the boxes appear.
        // An empty list therefore means that the page said nothing.
        std::vector<plat::ui::MessageBoxRecord> boxes;
        // Each box is recorded and then given its default answer, so that a box cannot hold up the
        // click that raised it.
        plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
            boxes.push_back(box);
            return plat::ui::defaultAnswer(box.type);
        });
        // An EXPECT, not an ASSERT: ASSERT cannot be used in a function that returns a value, and
        // the handler below must be taken out even after a failed click.
        EXPECT_TRUE(plat::ui::user::click(::GetDlgItem(page, id)));
        // Lets messages posted by the click run while the recorder is still in place, so boxes
        // raised late are caught too.
        plat::win::pumpUntilIdle();
        // The recorder refers to the local list, so it has to be replaced before this function
        // returns.
        plat::ui::answerMessageBoxesByDefault();
        return boxes;
    }
    // Replaces a text of an installed file (the first occurrence, which must be there).
    void editInstalled(const std::string& file, const std::string& from, const std::string& to)
    {
        const std::string path = plat::joinPath(m_install->program(), file);
        std::stringstream text;
        // A file that cannot be read leaves the text empty, and the search below then fails the
        // test with the file's name.
        text << std::ifstream(path).rdbuf();
        std::string content = text.str();
        const size_t at = content.find(from);
        ASSERT_NE(at, std::string::npos) << file << ": " << from;
        // An empty replacement cuts the passage out.
        content.replace(at, from.size(), to);
        // The temporary stream is closed at the end of the statement, so the new content is on
        // disk before another edit or the utility reads it.
        std::ofstream(path, std::ios::trunc) << content;
    }
    // The installed model database with this list of device tests.
    void withDeviceTests(const std::string& list)
    {
        // The search text holds the key and the full original list, spacing included. Once the
        // list has been changed, a second call in the same test no longer finds it.
        editInstalled("ModelInfo_RC-80T.json", "\"DeviceTest\": { \"val\": \"1,2,3,4,8,9\" }",
                      "\"DeviceTest\": { \"val\": \"" + list + "\" }");
    }
    // Walks the consecutive control ids from first and leaves out hidden buttons, so the length of
    // the result is the number of buttons on show. A hidden button between two visible ones leaves
    // no gap in the list.
    std::vector<std::u16string> buttonTexts(HWND page, int first, int count)
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < count; ++i) {
            HWND b = ::GetDlgItem(page, first + i);
            if (::IsWindowVisible(b)) texts.push_back(plat::win::windowText(b));
        }
        return texts;
    }
    // Waits for the line instead of looking once, because the printer can take a command after the
    // page has reported. The text may stand anywhere in a log line, unlike in countLines, which
    // looks at beginnings only.
    bool logHas(const std::string& line)
    {
        return m_printer->waitForLog(
            [&](const std::vector<std::string>& lines) {
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.find(line) != std::string::npos; });
            },
            5000);
    }
};

TEST_F(OpCheckPageOnDevsim, ShowsTheModelsTestsAndPrintsTheTestPage)
{
    // The model's list is left as installed here, so its six kinds 1, 2, 3, 4, 8 and 9 fill the
    // six device buttons in that order.
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    // Print tests of combo 100; device tests of the model's list ("1,2,3,4,8,9"), all six bound.
    const char16_t* printButtons[] = {u"Test Printing", u"Print Logo", u"Print Font"};
    for (int i = 0; i < 3; ++i) {
        HWND b = ::GetDlgItem(page, IDC_PRINT_TEST_FIRST + i);
        EXPECT_TRUE(::IsWindowVisible(b));
        EXPECT_EQ(plat::win::windowText(b), printButtons[i]);
    }
    EXPECT_EQ(buttonTexts(page, IDC_DEVICE_TEST_FIRST, kDeviceButtons),
              (std::vector<std::u16string>{u"Communication Test", u"Open Drawer", u"Buzzer Test",
                                           u"Customer Display Test", u"Barcode Scanner Test", u"Printer Reset"}));
    // Fatal, because the next line reads index 5, the last of the six: kind 9, the printer reset.
    ASSERT_EQ(view->DeviceTesters().size(), 6u);
    EXPECT_EQ(view->DeviceTesters()[5]->GetKind(), 9);
    const std::string picture = g_presentation->latestFramePicture("operation-check.png");
    ASSERT_FALSE(picture.empty());

    const auto boxes = press(page, IDC_PRINT_TEST_FIRST);
    // Fatal, so that boxes[0] is not read from an empty list.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The test print was sent. Check the printout.");
    // This request closes the job, so once it is logged the text and barcode lines before it can
    // be checked without further waiting.
    ASSERT_TRUE(logHas("DLE DC4 14 00 00 01 08"));
    // The request is the last command (the printer's own notes aside); date and time were printed.
    std::vector<std::string> commands;
    // Lines that begin with "-- " are the printer's notes. One of them may follow the request, so
    // they are left out before the last entry is compared.
    for (const std::string& l : m_printer->commandLog())
        if (l.rfind("-- ", 0) != 0) commands.push_back(l);
    EXPECT_EQ(commands.back(), "DLE DC4 14 00 00 01 08");
    // Only the beginnings are compared, as the printed date and time differ from run to run.
    for (const char* line : {"TEXT \"Date            : ", "TEXT \"Time            : ", "GS k 04"})
        EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [&](const std::string& l) {
            return l.rfind(line, 0) == 0;
        })) << line;
    const auto pages = m_printer->pages();
    ASSERT_GE(pages.size(), 1u);
    const devsim::Bitmap& printed = pages.back().picture;
    // Counts the set dots of the last page. The limit is a coarse one: it shows that the sheet
    // carries a good deal of print, not what it looks like.
    EXPECT_GT(std::count(printed.dots.begin(), printed.dots.end(), 1), 10000);
}

TEST_F(OpCheckPageOnDevsim, DrawerTestOpensTheChosenDrawerOnly)
{
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    // Installed before the click, since press() comes back only after the dialog has been closed.
    plat::ui::setModalHandler([](HWND d) {
        // Other windows are passed over; the control for drawer 2 marks the dialog that is meant.
        if (!::GetDlgItem(d, IDC_DRAWER_2)) return;
        // Takes itself out at once, so the steps below run for one dialog only.
        plat::ui::setModalHandler(nullptr);
        // OK stays disabled until a drawer is chosen, so the dialog cannot be confirmed without a
        // choice.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, IDOK)));
        const std::string shot = g_presentation->latestPicture("Open_Drawer");
        EXPECT_FALSE(shot.empty());
        if (!shot.empty()) pagestest::keepPicture(shot, "open-drawer.png");
        plat::ui::user::click(::GetDlgItem(d, IDC_DRAWER_2));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, IDOK)));
        plat::ui::user::click(::GetDlgItem(d, IDOK));
    });
    const unsigned before = m_printer->drawerPulses();
    const auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 1);
    // Also covers the case where the dialog never came up and the handler did not remove itself.
    plat::ui::setModalHandler(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The drawer was opened.");
    // Exactly one more pulse: together with the two drawer checks below it rules out that both
    // drawers were pulsed.
    EXPECT_EQ(m_printer->drawerPulses(), before + 1);
    EXPECT_TRUE(m_printer->drawerOpen(2));
    EXPECT_FALSE(m_printer->drawerOpen(1));
}

// A picture with every dot set, one element per dot: side 64 gives 4096 elements of value 1. The
// sides are widened before they are multiplied, so the product is formed in size_t.
devsim::Bitmap square(int side)
{
    devsim::Bitmap b;
    b.width = side;
    b.height = side;
    b.dots.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 1);
    return b;
}

// The host's logo block with these keys (the count as given).
void storeLogos(SharedAppInfo& info, int count, std::initializer_list<const char*> keys)
{
    // Starts as zeros, so whatever is not written below, such as the rest of each entry, reads as
    // zero.
    std::vector<BYTE> block(CLogoPrintTester::kLogoBlockSize, 0);
    // Copied as given and not derived from the keys, which lets a test store a count of 0 with a
    // key still in the block.
    std::memcpy(block.data() + CLogoPrintTester::kCountOffset, &count, sizeof count);
    size_t at = CLogoPrintTester::kEntriesOffset;
    for (const char* key : keys) {
        // Two characters only, without the terminating zero; the next key starts one full entry
        // size further on.
        std::memcpy(block.data() + at, key, 2);
        at += CPrintLogoManager::kEntrySize;
    }
    const PluginDataEntry entry{CLogoPrintTester::kLogoBlockId, kPluginDataVersion, 0,
                                CLogoPrintTester::kLogoBlockSize};
    // Registered on the first call only. A later call in the same test finds the id and just
    // replaces the whole content.
    if (info.pPluginDataMgr->Find(entry.id0) < 0) info.pPluginDataMgr->Register(&entry);
    info.pPluginDataMgr->SetData(entry.id0, block.data(), CLogoPrintTester::kLogoBlockSize);
}

// Searching backwards from position 0 can match only at the start, so this counts the lines that
// begin with head.
size_t countLines(const std::vector<std::string>& lines, const std::string& head)
{
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.rfind(head, 0) == 0; }));
}

TEST_F(OpCheckPageOnDevsim, PrintsTheRegisteredLogosThenCuts)
{
    // The two characters are the logo's key in the printer; the host's block below names the same
    // logo as "A1".
    ASSERT_TRUE(m_printer->defineNvGraphic('A', '1', square(64)));
    ASSERT_TRUE(m_printer->defineNvGraphic('B', '2', square(32)));
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    // Stored after the page is open, so the logo test has to look the block up when its button is
    // pressed.
    storeLogos(m_host->Info(), 2, {"A1", "B2"});
    auto boxes = press(view->m_hWnd, IDC_PRINT_TEST_FIRST + 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The test print was sent. Check the printout.");
    ASSERT_TRUE(logHas("DLE DC4 14 00 00 01 08"));
    // A named copy, because the iterator found below is moved on and read over several lines.
    std::vector<std::string> log = m_printer->commandLog();
    const auto first = std::find_if(
        log.begin(), log.end(), [](const std::string& l) { return l.rfind("GS ( L 06 00 30 45", 0) == 0; });
    ASSERT_NE(first, log.end());
    // 41 31 are the character codes of 'A' and '1', and 42 32 in the next line those of 'B' and
    // '2'. The logos are printed in the block's order, with the cut directly after the last.
    EXPECT_EQ(*first, "GS ( L 06 00 30 45 41 31 01 01");
    EXPECT_EQ(*(first + 1), "GS ( L 06 00 30 45 42 32 01 01");
    EXPECT_EQ(*(first + 2), "GS V 01");

    // No logos: the page says so and prints nothing (once the printer is back from its restart).
    ASSERT_TRUE(pumpUntil([&] { return m_printer->restarts() >= 1 && m_printer->present(); }));
    // The state pane has to follow the printer back as well; a state left from the restart could
    // decide the outcome instead of the missing logos.
    ASSERT_TRUE(waitForState(0));
    // The key "A1" is still there, but the count of 0 decides.
    storeLogos(m_host->Info(), 0, {"A1"});
    boxes = press(view->m_hWnd, IDC_PRINT_TEST_FIRST + 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"No logos are registered. Register logos first.");
    // The log still holds the two logo commands of the first press, so 2 means that this press
    // added none.
    EXPECT_EQ(countLines(m_printer->commandLog(), "GS ( L 06 00 30 45"), 2u);
}

TEST_F(OpCheckPageOnDevsim, RefusesAPictureLibraryThatLacksAnEntryPoint)
{
    // Replaces the library SetUp installed, and does so before the utility starts. Without
    // overwrite_existing the copy would fail on the existing file.
    std::filesystem::copy_file(std::string(POS_BIN_DIR) + "/tests/picture-nosheet/PictureEngineLib.so",
                               plat::joinPath(m_install->program(), "PictureEngineLib.so"),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(m_printer->defineNvGraphic('A', '1', square(64)));
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    // One logo is registered, so that the test gets past the message about missing logos and
    // depends on the library.
    storeLogos(m_host->Info(), 1, {"A1"});
    const auto boxes = press(view->m_hWnd, IDC_PRINT_TEST_FIRST + 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The test could not be carried out. Check the printer.");
    EXPECT_EQ(countLines(m_printer->commandLog(), "GS ( L 06 00 30 45"), 0u);
}

TEST_F(OpCheckPageOnDevsim, CommunicationAndBuzzerTests)
{
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The printer answered: communication is working.");
    // No buzzer choice in the printer's settings, the built-in buzzer present: it sounds.
    const unsigned before = m_printer->buzzerPulses();
    boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The buzzer sounded.");
    // The built-in buzzer may pulse more than once for one test, so any increase will do.
    EXPECT_GT(m_printer->buzzerPulses(), before);
}

TEST_F(OpCheckPageOnDevsim, ScannerThatIsNotReadyEndsTheTestWithAWarning)
{
    // Buttons follow the list's order: in "1,2,3,4,8" the scanner, kind 8, is the fifth entry and
    // so has the first id plus 4.
    withDeviceTests("1,2,3,4,8");
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    // '1' makes the device not ready, '0' ready again.
    devsim::setPeripheralReady(*m_printer, '1');
    const auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The test could not be carried out. Check the printer.");
}

TEST_F(OpCheckPageOnDevsim, CustomerDisplayTestRunsTheDisplaysSelfTest)
{
    // Has to be in place before the utility starts; the button is then expected to be enabled.
    ASSERT_TRUE(m_install->copyFromBin("CustDisplayEngine.so", 0755));
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 3)));
    const auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The test is done.");
    // The box alone shows only what the page believes; this line shows that the text reached the
    // display.
    EXPECT_TRUE(logHas("DISPLAY \"SELF TEST"));
}

TEST_F(OpCheckPageOnDevsim, ResetTestRestartsThePrinter)
{
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    const unsigned before = m_printer->restarts();
    const auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 5);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The test is done.");
    EXPECT_GT(m_printer->restarts(), before);
}

TEST_F(OpCheckPageOnDevsim, ScannerTestShowsTheScannedLines)
{
    withDeviceTests("1,2,3,4,8");
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    const auto dataOf = [](HWND d) { return plat::win::windowText(::GetDlgItem(d, IDC_SCANNER_DATA)); };
    const auto lineOf = [](HWND d) { return plat::win::windowText(::GetDlgItem(d, IDC_SCANNER_LINE)); };
    // The test ends without a box, which would also be so if the dialog had never opened. This
    // flag tells the two apart.
    bool driven = false;
    plat::ui::setModalHandler([&](HWND d) {
        if (!::GetDlgItem(d, IDC_SCANNER_DATA)) return;
        plat::ui::setModalHandler(nullptr);
        driven = true;
        // The reader says it is connected as soon as its notices are on.
        EXPECT_TRUE(pumpUntil([&] { return lineOf(d) == u"The scanner is connected."; }));
        // The lone carriage return comes out as a carriage return and line feed, so "AB" and "CD"
        // stand on two lines of the box.
        devsim::scanPeripheral(*m_printer, {'A', 'B', '\r', 'C', 'D'});
        EXPECT_TRUE(pumpUntil([&] { return dataOf(d) == u"AB\r\nCD"; })) << plat::toUtf8(dataOf(d));
        const std::string shot = g_presentation->latestPicture("Barcode_Scanner_Test");
        EXPECT_FALSE(shot.empty());
        if (!shot.empty()) pagestest::keepPicture(shot, "barcode-scanner.png");
        // A second scan is added below; Clear empties the box only.
        devsim::scanPeripheral(*m_printer, {'E', 'F'});
        // The new scan is joined on without a separator: "CD" and "EF" become "CDEF".
        EXPECT_TRUE(pumpUntil([&] { return dataOf(d) == u"AB\r\nCDEF"; })) << plat::toUtf8(dataOf(d));
        plat::ui::user::click(::GetDlgItem(d, IDC_SCANNER_CLEAR));
        plat::win::pumpUntilIdle();
        EXPECT_EQ(dataOf(d), u"");
        // What follows a zero byte is dropped; a scan larger than the reader's buffer is read again
        // with a buffer of its size.
        devsim::scanPeripheral(*m_printer, {'A', 0x00, 'B'});
        EXPECT_TRUE(pumpUntil([&] { return dataOf(d) == u"A"; })) << plat::toUtf8(dataOf(d));
        devsim::scanPeripheral(*m_printer, std::vector<std::uint8_t>(6000, 'Z'));
        // The "A" of the scan before is still there, so 6001 characters are expected. On failure
        // only the length is printed, not the long text.
        EXPECT_TRUE(pumpUntil([&] { return dataOf(d) == u"A" + std::u16string(6000, u'Z'); }))
            << dataOf(d).size();
        // The scanner gone: the dialog says so; back, it says it is connected again.
        devsim::setPeripheralReady(*m_printer, '1');
        EXPECT_TRUE(pumpUntil([&] { return lineOf(d) == u"The scanner is not connected."; }));
        devsim::setPeripheralReady(*m_printer, '0');
        EXPECT_TRUE(pumpUntil([&] { return lineOf(d) == u"The scanner is connected."; }));
        // Closes the dialog, which lets the press() below return.
        plat::ui::user::click(::GetDlgItem(d, IDOK));
    });
    const auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 4);
    plat::ui::setModalHandler(nullptr);
    EXPECT_TRUE(driven);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpCheckPageOnDevsim, CommunicationTestTellsAnotherModel)
{
    // Changes the name in the model database only. The printer still answers as RC-80T, so the two
    // names differ.
    editInstalled("ModelInfo_RC-80T.json", "\"ModelName\": { \"val\": \"RC-80T\"",
                  "\"ModelName\": { \"val\": \"RC-58M\"");
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    const auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The connected printer is another model than the one selected.");
}

// Any other outcome of the first test, here a printer that is gone, is warning 1.
TEST_F(OpCheckPageOnDevsim, CommunicationTestWithoutThePrinter)
{
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    // Done after open(), so that the page is already up when the printer goes away.
    m_server.reset();
    const auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The printer did not answer. Check the cable and the printer's power.");
}

TEST_F(OpCheckPageOnDevsim, BuzzerOnTheDrawerConnectorSoundsOnTheChosenPin)
{
    // With this setting the buzzer test asks for a drawer connector first; without it, as in the
    // test of the built-in buzzer, no dialog is handled.
    m_printer->setSetting("Setting/Buzzer/Select", "InternalBuzzer");
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    plat::ui::setModalHandler([&](HWND d) {
        if (!::GetDlgItem(d, IDC_BUZZER_DRAWER_2)) return;
        plat::ui::setModalHandler(nullptr);
        EXPECT_EQ(plat::win::windowText(d), u"Buzzer Test");
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, IDOK)));
        plat::ui::user::click(::GetDlgItem(d, IDC_BUZZER_DRAWER_2));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, IDOK)));
        const std::string shot = g_presentation->latestPicture("Buzzer_Test");
        EXPECT_FALSE(shot.empty());
        if (!shot.empty()) pagestest::keepPicture(shot, "buzzer-drawer.png");
        plat::ui::user::click(::GetDlgItem(d, IDOK));
    });
    const unsigned pulses = m_printer->drawerPulses();
    const unsigned buzzes = m_printer->buzzerPulses();
    auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 2);
    plat::ui::setModalHandler(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The buzzer sounded.");
    // Sounding on the connector counts as a drawer pulse, here on pin 2, while the built-in
    // buzzer's count must stay as it was.
    EXPECT_EQ(m_printer->drawerPulses(), pulses + 1);
    EXPECT_TRUE(m_printer->drawerOpen(2));
    EXPECT_FALSE(m_printer->drawerOpen(1));
    EXPECT_EQ(m_printer->buzzerPulses(), buzzes);

    // Cancelled: nothing is pulsed and nothing is said.
    plat::ui::setModalHandler([&](HWND d) {
        if (!::GetDlgItem(d, IDC_BUZZER_DRAWER_2)) return;
        plat::ui::setModalHandler(nullptr);
        plat::ui::user::click(::GetDlgItem(d, IDCANCEL));
    });
    boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 2);
    plat::ui::setModalHandler(nullptr);
    EXPECT_TRUE(boxes.empty());
    // Still the one pulse of the first press.
    EXPECT_EQ(m_printer->drawerPulses(), pulses + 1);
}

// The lists of tests as the language file and the model database give them: a print item of kind
// 4 ends the print tests; kind 5 of the model's list has no tester and takes no button.
TEST_F(OpCheckPageOnDevsim, PrintListEndsAtKindFourAndModelListSkipsKindsWithoutTester)
{
    // Turns the logo item into kind 4. The list ends there, so the font item behind it is lost too
    // and only "Test Printing" remains.
    editInstalled("LANG/0409.DAT", "CMB_100=Print Logo||2", "CMB_100=Print Logo||4");
    withDeviceTests("1,5,2");
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(buttonTexts(view->m_hWnd, IDC_PRINT_TEST_FIRST, 3),
              std::vector<std::u16string>{u"Test Printing"});
    EXPECT_EQ(buttonTexts(view->m_hWnd, IDC_DEVICE_TEST_FIRST, kDeviceButtons),
              (std::vector<std::u16string>{u"Communication Test", u"Open Drawer"}));
}

// Without the model's list the device tests are combo 200's items in their order (kinds 5 to 7
// have no tester); all six bound.
TEST_F(OpCheckPageOnDevsim, WithoutTheModelsListTheLanguageFilesOrderHolds)
{
    // The comma before the block is cut out with it, so the file stays valid JSON.
    editInstalled("ModelInfo_RC-80T.json",
                  ",\n  \"OperationTest\": { \"DeviceTest\": { \"val\": \"1,2,3,4,8,9\" } }", "");
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(buttonTexts(view->m_hWnd, IDC_DEVICE_TEST_FIRST, kDeviceButtons),
              (std::vector<std::u16string>{u"Communication Test", u"Open Drawer", u"Buzzer Test",
                                           u"Customer Display Test", u"Barcode Scanner Test", u"Printer Reset"}));
}

// A print test asks the printer's state first: offline it is refused, with the paper near its end
// it prints. A result of 3 (a cancelled choice) says nothing.
TEST_F(OpCheckPageOnDevsim, PrintTestFollowsThePrintersState)
{
    COperationCheckView* view = open();
    ASSERT_NE(view, nullptr);
    // The drawer choice cancelled: no message.
    plat::ui::setModalHandler([&](HWND d) {
        if (!::GetDlgItem(d, IDC_DRAWER_2)) return;
        plat::ui::setModalHandler(nullptr);
        plat::ui::user::click(::GetDlgItem(d, IDCANCEL));
    });
    const unsigned pulses = m_printer->drawerPulses();
    auto boxes = press(view->m_hWnd, IDC_DEVICE_TEST_FIRST + 1);
    plat::ui::setModalHandler(nullptr);
    EXPECT_TRUE(boxes.empty()) << plat::toUtf8(boxes.empty() ? u"" : boxes[0].text);
    EXPECT_EQ(m_printer->drawerPulses(), pulses);

    // Counts the closing request, one for each test page sent. It reads the log anew at each call,
    // so it gives the total so far.
    const auto printed = [&] { return countLines(m_printer->commandLog(), "DLE DC4 14 00 00 01 08"); };
    m_printer->setOffline(true);
    // The page goes by the state the utility has seen, so the pane must show offline, 16, before
    // the click.
    ASSERT_TRUE(waitForState(16));
    boxes = press(view->m_hWnd, IDC_PRINT_TEST_FIRST);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The test could not be carried out. Check the printer.");
    EXPECT_EQ(printed(), 0u);
    m_printer->setOffline(false);
    m_printer->setCoverOpen(true);
    // Waits until the pane has left offline (16) and shows neither 0 nor near end (18), the state
    // in which printing is allowed below. The open cover's own number is not fixed here.
    ASSERT_TRUE(pumpUntil([&] {
        CUtilStatusView* pane = m_frame->StatusPane();
        return pane && pane->m_nState != 16 && pane->m_nState != 0 && pane->m_nState != 18;
    }));
    boxes = press(view->m_hWnd, IDC_PRINT_TEST_FIRST);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The printer is not ready. Try again when it is ready.");
    EXPECT_EQ(printed(), 0u);
    m_printer->setCoverOpen(false);
    m_printer->setPaper(devsim::Paper::NearEnd);
    // 18 is the state for paper near its end; waiting for it also makes sure that the open cover
    // is no longer shown.
    ASSERT_TRUE(waitForState(18));
    boxes = press(view->m_hWnd, IDC_PRINT_TEST_FIRST);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The test print was sent. Check the printout.");
    // The printer takes the job after the page has said so: its end is awaited.
    EXPECT_TRUE(logHas("DLE DC4 14 00 00 01 08"));
    // One in all: of the three presses only the last printed.
    EXPECT_EQ(printed(), 1u);
}

}   // namespace
