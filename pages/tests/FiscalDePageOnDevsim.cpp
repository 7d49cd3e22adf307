// The fiscal information page in the real utility on the simulated printer's TSE, on the offscreen
// presentation: listed only when the printer offers it, the TSE's health and details read from
// devsim (pictured), the export into a file answered by the save dialog (devsim's TAR, its records
// deleted only after), the failures that keep the records and leave no file, the PIN and PUK
// rows, and no secret in the traces or in devsim's log.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/FiscalDePage/ExportLogDlg.h"
#include "pages/FiscalDePage/FiscalDeView.h"

#include "outside/devsim/Tse.h"

#include <cstdio>

namespace {

using namespace fiscaldepage;
namespace user = plat::ui::user;
namespace find = plat::ui::find;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("fiscaldepageshots", "pages_FiscalDePageOnDevsim");

// The same values stand as narrow literals in the expectNoSecretIn calls below, so change both
// together. kPin is a prefix of kPuk, so a search for the PIN also hits a leaked PUK.
constexpr char16_t kPin[] = u"12345";
constexpr char16_t kKey[] = u"TseKey08";
constexpr char16_t kPuk[] = u"123456";
constexpr char16_t kNewPin[] = u"54321";

// The names a TAR lists (tar -tf).
std::vector<std::string> tarNames(const std::string& path)
{
    // Runs tar in a shell and reads one name per output line. The path goes between single quotes,
    // so it must hold none itself. Errors are dropped and the exit status is not looked at, so a
    // file that is missing gives an empty list, just as an archive without entries does.
    std::vector<std::string> names;
    const std::string command = "tar -tf '" + path + "' 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return names;
    char line[512];
    // fgets takes at most 511 characters at a time, so a longer name would come back as two
    // entries.
    while (std::fgets(line, sizeof line, p)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        names.push_back(name);
    }
    ::pclose(p);
    return names;
}

bool shown(HWND dialog, int id) { return ::IsWindowVisible(find::control(dialog, id)) != FALSE; }
bool enabled(HWND dialog, int id) { return ::IsWindowEnabled(find::control(dialog, id)) != FALSE; }
std::u16string textOf(HWND dialog, int id) { return plat::win::windowText(find::control(dialog, id)); }

// Drives dialogs that block their caller. A test leaves a script in m_export or m_unblock, and the
// click that opens the dialog brings the modal handler to run it. The unblock dialog is opened
// from inside an export script, so the handler can run nested in itself. Message boxes are
// answered at once and their texts gathered in m_boxes for the scripts to compare.
class FiscalDePageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        for (const char* f : {"FiscalDePage.so", "ImmediateCmdEngine.so", "PeripheralEngine.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
        m_files.emplace("fiscalexports");
        plat::ui::setModalHandler([this](HWND d) {
            // A dialog is told by a control it holds: a PUK field means the unblock dialog, a kind
            // list the export dialog. Other modal dialogs are left untouched by this handler.
            if (find::control(d, IDC_PUK)) {
                // Nothing closes the unblock dialog here, so an m_unblock script has to bring it
                // to its own end, by a successful unblock or by using up the PUK attempts.
                if (m_unblock) m_unblock(d);
            } else if (find::control(d, IDC_KIND)) {
                if (m_export) m_export(d);
                // Close is pressed after the script even when an ASSERT failed in it, since that
                // only leaves the lambda. The result is not checked because the dialog may have
                // closed by itself already, as after the last PUK attempt.
                user::click(find::control(d, IDC_CLOSE));
            }
        });
        plat::ui::answerMessageBoxesBy([this](const plat::ui::MessageBoxRecord& box) {
            m_boxes.push_back(box.text);
            return plat::ui::defaultAnswer(box.type);
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it has to go before the fixture does.
        plat::ui::setModalHandler(nullptr);
        plat::ui::answerFileDialogsBy(nullptr);
        PagesOnDevsim::TearDown();
    }
    // Has to run before start(), as open() does it, for the page to be in the menu tree. The test
    // that expects the page to be absent starts without it.
    void offerThePage()
    {
        m_printer->setSetting("Setting/Storage/Support", "YES");
        m_printer->setSetting("Setting/TSE/HasExperienced", "YES");
    }
    // The page chosen through the menu tree.
    HWND open()
    {
        // What a test wants the page to read, such as a forced TSE result or other records, has to
        // be set on the printer before this call. A page that cannot be chosen gives nullptr,
        // which the callers assert on.
        offerThePage();
        start();
        const std::vector<std::u16string> pages = listedPages();
        EXPECT_NE(std::find(pages.begin(), pages.end(), u"Fiscal Information"), pages.end());
        CWnd* view = selectPage(u"FiscalDePage.dll");
        return view ? view->m_hWnd : nullptr;
    }
    // Opens the export dialog from the page; script drives it, then it is closed.
    void onExportDialog(HWND page, std::function<void(HWND)> script)
    {
        // The script has to be finished when the click and the pumping return, because it is
        // dropped right after. The scripts capture locals of the test by reference, so none may
        // stay behind for a later dialog.
        m_export = std::move(script);
        EXPECT_TRUE(user::click(::GetDlgItem(page, IDC_OPEN_EXPORT)));
        plat::win::pumpUntilIdle();
        m_export = nullptr;
    }
    // The credentials typed and the export pressed; the message box it gave.
    std::u16string exportWith(HWND d, std::u16string_view pin, std::u16string_view key)
    {
        user::replaceText(find::control(d, IDC_PIN), pin);
        user::replaceText(find::control(d, IDC_KEY), key);
        m_boxes.clear();
        EXPECT_TRUE(user::click(find::control(d, IDC_EXPORT)));
        return m_boxes.empty() ? u"<none>" : m_boxes.back();
    }
    // The kind is the position in the list: 0 exports everything, 1 an interval of transaction
    // numbers, 2 a period of days.
    void chooseKind(HWND d, int kind) { EXPECT_TRUE(user::chooseItem(find::control(d, IDC_KIND), kind)); }
    // Only joins the path and creates nothing, so a name with a subfolder points into a folder
    // that does not exist.
    std::string exportPath(const std::string& name) const { return plat::joinPath(m_files->path(), name); }
    // Counts what the simulated TSE still holds, asked of devsim directly and not through the
    // utility. The failure tests expect 3 here and a complete export leaves 0.
    size_t records() { return devsim::tseRecords(*m_printer).size(); }

    std::optional<plat::testing::TempFolder> m_files;
    std::function<void(HWND)> m_export;
    std::function<void(HWND)> m_unblock;
    std::vector<std::u16string> m_boxes;
};

TEST_F(FiscalDePageOnDevsim, ListedOnlyWhenThePrinterOffersIt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    EXPECT_EQ(std::find(pages.begin(), pages.end(), u"Fiscal Information"), pages.end());
}

TEST_F(FiscalDePageOnDevsim, ShowsTheHealthAndTheDetailsOfTheTse)
{
    HWND page = open();
    ASSERT_NE(page, nullptr);
    HWND info = ::GetDlgItem(page, IDC_INFO_LIST);
    EXPECT_EQ(pagestest::listText(info, 0, 0), u"TSE health");
    EXPECT_EQ(pagestest::listText(info, 0, 1), u"PASS");
    EXPECT_EQ(pagestest::listText(info, 1, 1), u"Not needed");
    HWND details = ::GetDlgItem(page, IDC_DETAILS_LIST);
    // The rows come in pairs, a health text and a figure, and only the first row of a pair names
    // its group. The second has an empty first cell.
    const char16_t* expected[6][3] = {
        {u"Spare blocks", u"Health", u"Gut \u2013 gepr\u00fcft"},
        {u"", u"Remaining spare blocks", u"98%"},
        {u"Erase lifetime", u"Health", u"Ausreichend"},
        {u"", u"Remaining erase counts", u"9000%"},
        {u"Data integrity", u"Health", u"Fehlerfrei, Pr\u00fcfsumme g\u00fcltig"},
        {u"", u"Uncorrectable ECC errors", u"0"},
    };
    EXPECT_EQ(::SendMessageW(details, LVM_GETITEMCOUNT, 0, 0), 6);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(pagestest::listText(details, row, column), expected[row][column])
                << row << "," << column;
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_OPEN_EXPORT)));
    const std::string picture = g_presentation->latestFramePicture("fiscal-information.png");
    ASSERT_FALSE(picture.empty());
}

TEST_F(FiscalDePageOnDevsim, AStorageInformationThatCannotBeReadShowsDashes)
{
    // Set before open(), so that the page meets the failure when it reads the TSE. The row labels
    // stay, the values turn into dashes and the export cannot be opened.
    devsim::setTseResult(*m_printer, "GetStorageInfo", "OTHER_ERROR_UNKNOWN_STORAGE");
    HWND page = open();
    ASSERT_NE(page, nullptr);
    HWND details = ::GetDlgItem(page, IDC_DETAILS_LIST);
    EXPECT_EQ(pagestest::listText(::GetDlgItem(page, IDC_INFO_LIST), 0, 1), u"-");
    EXPECT_EQ(pagestest::listText(::GetDlgItem(page, IDC_INFO_LIST), 1, 1), u"-");
    for (int row = 0; row < 6; ++row) EXPECT_EQ(pagestest::listText(details, row, 2), u"-") << row;
    EXPECT_EQ(pagestest::listText(details, 0, 0), u"Spare blocks");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_OPEN_EXPORT)));
}

TEST_F(FiscalDePageOnDevsim, ExportsTheRecordsIntoTheChosenFile)
{
    // Capturing starts before the utility does, so the search for secrets at the end covers the
    // start and the page's reads as well as the exports.
    pagestest::TraceCapture trace;
    HWND page = open();
    ASSERT_NE(page, nullptr);
    const std::string all = exportPath("all.tar"), interval = exportPath("interval.tar"),
                      period = exportPath("period.tar");
    // The answers are used up in this order, one for each export below, so it has to match the
    // order of the exports and not that of the declarations above.
    pagestest::answerFileDialogsWith({interval, period, all});
    onExportDialog(page, [&](HWND d) {
        EXPECT_EQ(textOf(d, IDC_USER), u"Administrator");
        EXPECT_FALSE(shown(d, IDC_OPEN_UNBLOCK));
        EXPECT_FALSE(shown(d, IDC_START_NUMBER));
        EXPECT_FALSE(shown(d, IDC_START_DAY));
        // Transaction numbers 2 to 3 of client POS-1: the third record only.
        chooseKind(d, 1);
        EXPECT_TRUE(shown(d, IDC_START_NUMBER));
        EXPECT_FALSE(shown(d, IDC_START_DAY));
        user::replaceText(find::control(d, IDC_START_NUMBER), u"2");
        user::replaceText(find::control(d, IDC_END_NUMBER), u"3");
        // The client matters here: numbers 2 to 3 alone would also take TX_0002_POS-2.log, and the
        // file is expected to hold only TX_0003_POS-1.log.
        user::typeText(find::control(d, IDC_CLIENT), u"POS-1");
        EXPECT_EQ(exportWith(d, kPin, kKey), u"The fiscal data was exported.");
        // The period of February 2026, every client: the second record.
        chooseKind(d, 2);
        EXPECT_TRUE(shown(d, IDC_START_DAY));
        EXPECT_FALSE(shown(d, IDC_START_NUMBER));
        // The client typed for the first export is still in the field. February's record belongs
        // to POS-2, so leaving POS-1 there would filter it out.
        user::replaceText(find::control(d, IDC_CLIENT), u"");
        SYSTEMTIME from{}, to{};
        from.wYear = to.wYear = 2026;
        from.wMonth = to.wMonth = 2;
        from.wDay = 1;
        to.wDay = 28;
        user::pickDate(find::control(d, IDC_START_DAY), from);
        user::pickDate(find::control(d, IDC_END_DAY), to);
        EXPECT_EQ(exportWith(d, kPin, kKey), u"The fiscal data was exported.");
        // Everything.
        chooseKind(d, 0);
        EXPECT_EQ(exportWith(d, kPin, kKey), u"The fiscal data was exported.");
    });
    EXPECT_EQ(tarNames(interval), std::vector<std::string>{"TX_0003_POS-1.log"});
    EXPECT_EQ(tarNames(period), std::vector<std::string>{"TX_0002_POS-2.log"});
    // Each export deleted what it exported: everything is then the first record.
    EXPECT_EQ(tarNames(all), std::vector<std::string>{"TX_0001_POS-1.log"});
    EXPECT_EQ(records(), 0u);
    const std::vector<std::string> log = m_printer->commandLog();
    const auto logged = [&](const std::string& text) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("-- TSE ExportFilteredByTransactionNumberInterval: EXECUTION_OK"));
    EXPECT_TRUE(logged("-- TSE ExportFilteredByPeriodOfTime: EXECUTION_OK"));
    EXPECT_TRUE(logged("-- TSE ArchiveExport: EXECUTION_OK"));
    EXPECT_TRUE(std::filesystem::directory_iterator(m_files->path()) !=
                std::filesystem::directory_iterator());
    // Exactly the three chosen files may be in the folder; a partial or temporary file left by an
    // export would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_files->path()), {}), 3);
    trace.stop();
    expectNoSecretIn(trace, {"12345", "TseKey08"});
}

TEST_F(FiscalDePageOnDevsim, FailuresKeepTheRecordsAndLeaveNoFile)
{
    HWND page = open();
    ASSERT_NE(page, nullptr);
    // One path for each failure, in order: the fetch is refused, the file cannot be created
    // because the folder "gone" does not exist, and the filter matches nothing.
    const std::string forced = exportPath("forced.tar"), unwritable = exportPath("gone/unwritable.tar"),
                      nothing = exportPath("nothing.tar");
    pagestest::answerFileDialogsWith({forced, unwritable, nothing});
    onExportDialog(page, [&](HWND d) {
        devsim::setTseResult(*m_printer, "GetExportData", "OTHER_ERROR_TSE_TIMEOUT");
        EXPECT_EQ(exportWith(d, kPin, kKey).substr(0, 34), u"The operation could not be complet");
        devsim::setTseResult(*m_printer, "GetExportData", "");
        EXPECT_EQ(exportWith(d, kPin, kKey).substr(0, 34), u"The operation could not be complet");
        chooseKind(d, 1);
        // The interval from 10 to 20 lies above the three records the TSE holds.
        user::replaceText(find::control(d, IDC_START_NUMBER), u"10");
        user::replaceText(find::control(d, IDC_END_NUMBER), u"20");
        EXPECT_EQ(exportWith(d, kPin, kKey),
                  u"No data was exported.\r\n\r\nThe TSE holds no records for this choice.\r\n"
                  u"Change the filter and try again.");
    });
    EXPECT_EQ(records(), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_files->path()), {}), 0);
}

TEST_F(FiscalDePageOnDevsim, APrinterThatGoesAwayDuringTheFetchKeepsItsRecords)
{
    // Records large enough for several chunks; the printer's server stops after the first.
    std::vector<devsim::TseRecord> big;
    // Gives BIG_1.log to BIG_3.log, filled with b, c and d, 100000 bytes each and 300000 together.
    // The day is built with a fixed leading zero, so the loop can go up to 9 at most.
    for (std::uint32_t i = 1; i <= 3; ++i)
        big.push_back({"BIG_" + std::to_string(i) + ".log", i, "POS-1",
                       "2026-01-0" + std::to_string(i) + "T10:00:00Z", std::string(100000, char('a' + i))});
    devsim::setTseRecords(*m_printer, big);
    HWND page = open();
    ASSERT_NE(page, nullptr);
    pagestest::answerFileDialogsWith({exportPath("away.tar")});
    // The export blocks this thread until its message box is answered, so the server is stopped
    // from a second one, which waits for the first fetch to show up in devsim's log. No ASSERT may
    // stand between here and the join: leaving the test with the thread unjoined would end the
    // whole process.
    std::thread stopper([this] {
        const bool fetched = m_printer->waitForLog(
            [](const std::vector<std::string>& lines) {
                return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
                    return l.find("-- TSE GetExportData") != std::string::npos;
                });
            },
            600000);
        EXPECT_TRUE(fetched);
        m_server.reset();
    });
    onExportDialog(page, [&](HWND d) {
        EXPECT_EQ(exportWith(d, kPin, kKey).substr(0, 34), u"The operation could not be complet");
    });
    stopper.join();
    // Only the server was reset; the printer object lives on and can still be asked for its
    // records.
    EXPECT_EQ(records(), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_files->path()), {}), 0);
}

TEST_F(FiscalDePageOnDevsim, TheExportButtonFollowsTheEntries)
{
    HWND page = open();
    ASSERT_NE(page, nullptr);
    onExportDialog(page, [&](HWND d) {
        HWND pin = find::control(d, IDC_PIN), key = find::control(d, IDC_KEY);
        EXPECT_FALSE(enabled(d, IDC_EXPORT));
        // Each step spoils one entry while the other is valid, so the button's state can be put
        // down to that entry: first a PIN of four digits, later a key one character short.
        user::replaceText(pin, u"1234");
        user::replaceText(key, kKey);
        EXPECT_FALSE(enabled(d, IDC_EXPORT));
        user::replaceText(pin, kPin);
        EXPECT_TRUE(enabled(d, IDC_EXPORT));
        user::replaceText(key, u"TseKey0");
        EXPECT_FALSE(enabled(d, IDC_EXPORT));
        user::replaceText(key, kKey);
        chooseKind(d, 1);
        // From 10 to 9 is refused and from 10 to 10 accepted, so equal bounds are a valid
        // interval. The pair also shows that numbers are compared and not texts, as "10" sorts
        // before "9".
        user::replaceText(find::control(d, IDC_START_NUMBER), u"10");
        user::replaceText(find::control(d, IDC_END_NUMBER), u"9");
        EXPECT_FALSE(enabled(d, IDC_EXPORT));
        user::replaceText(find::control(d, IDC_END_NUMBER), u"10");
        EXPECT_TRUE(enabled(d, IDC_EXPORT));
        // The arrows keep the numbers within 0 and 4294967295.
        user::replaceText(find::control(d, IDC_START_NUMBER), u"0");
        user::spin(find::control(d, IDC_START_SPIN), -1);
        EXPECT_EQ(textOf(d, IDC_START_NUMBER), u"0");
        // 4294967295 is the largest unsigned 32-bit number. One step up has to stay there and not
        // wrap to 0, and one step down has to give 4294967294, which a signed value would not.
        user::replaceText(find::control(d, IDC_END_NUMBER), u"4294967295");
        user::spin(find::control(d, IDC_END_SPIN), 1);
        EXPECT_EQ(textOf(d, IDC_END_NUMBER), u"4294967295");
        user::spin(find::control(d, IDC_END_SPIN), -1);
        EXPECT_EQ(textOf(d, IDC_END_NUMBER), u"4294967294");
        // A period that ends before it starts.
        chooseKind(d, 2);
        SYSTEMTIME from{}, to{};
        from.wYear = to.wYear = 2026;
        from.wMonth = to.wMonth = 3;
        from.wDay = 2;
        to.wDay = 1;
        user::pickDate(find::control(d, IDC_START_DAY), from);
        user::pickDate(find::control(d, IDC_END_DAY), to);
        EXPECT_FALSE(enabled(d, IDC_EXPORT));
        // The same day as start and end is a valid period, just as equal numbers are a valid
        // interval.
        to.wDay = 2;
        user::pickDate(find::control(d, IDC_END_DAY), to);
        EXPECT_TRUE(enabled(d, IDC_EXPORT));
        // The client id takes no at sign nor letters beyond A-Z and a-z.
        user::typeText(find::control(d, IDC_CLIENT), u"a@b\u00e4c");
        // The refused characters are dropped one by one and the typing goes on: of the five
        // characters typed, a, b and c remain.
        EXPECT_EQ(textOf(d, IDC_CLIENT), u"abc");
        g_presentation->latestPicture("Export");
    });
}

TEST_F(FiscalDePageOnDevsim, ABlockedPinIsUnblockedWithThePuk)
{
    pagestest::TraceCapture trace;
    HWND page = open();
    ASSERT_NE(page, nullptr);
    const std::string after = exportPath("after-unblock.tar");
    // A failed login uses up a file answer too, so three paths are spent on the wrong PINs before
    // the export that succeeds gets its own.
    pagestest::answerFileDialogsWith({exportPath("a.tar"), exportPath("b.tar"), exportPath("c.tar"), after});
    m_unblock = [&](HWND u) {
        EXPECT_EQ(textOf(u, IDC_UNBLOCK_USER), u"Administrator");
        EXPECT_FALSE(enabled(u, IDC_UNBLOCK));
        user::replaceText(find::control(u, IDC_PUK), kPuk);
        user::replaceText(find::control(u, IDC_NEW_PIN), kNewPin);
        m_boxes.clear();
        EXPECT_TRUE(user::click(find::control(u, IDC_UNBLOCK)));
        // The whole list is compared, so a second message box would fail the test as well.
        EXPECT_EQ(m_boxes, std::vector<std::u16string>{u"The PIN was unblocked. Log in with the new PIN."});
    };
    onExportDialog(page, [&](HWND d) {
        // The wrong PIN is given three times: 2 attempts left, 1 left, then blocked.
        EXPECT_EQ(exportWith(d, u"11111", kKey),
                  u"The login failed.\r\n\r\nThe PIN or the secret key is not correct.\r\nAttempts left: 2");
        EXPECT_EQ(textOf(d, IDC_PIN), u"");
        EXPECT_EQ(exportWith(d, u"11111", kKey),
                  u"The login failed.\r\n\r\nThe PIN or the secret key is not correct.\r\nAttempts left: 1");
        EXPECT_EQ(exportWith(d, u"11111", kKey),
                  u"The login failed.\r\n\r\nThe PIN is blocked.\r\nUnblock the PIN with the PUK first.");
        EXPECT_TRUE(shown(d, IDC_OPEN_UNBLOCK));
        for (int id : {IDC_PIN, IDC_KEY, IDC_KIND, IDC_EXPORT}) EXPECT_FALSE(enabled(d, id)) << id;
        EXPECT_TRUE(user::click(find::control(d, IDC_OPEN_UNBLOCK)));
        EXPECT_FALSE(shown(d, IDC_OPEN_UNBLOCK));
        for (int id : {IDC_PIN, IDC_KEY, IDC_KIND}) EXPECT_TRUE(enabled(d, id)) << id;
        EXPECT_EQ(exportWith(d, kNewPin, kKey), u"The fiscal data was exported.");
    });
    // All three records are in the file, so the failed logins before it deleted none.
    EXPECT_EQ(tarNames(after).size(), 3u);
    EXPECT_EQ(records(), 0u);
    trace.stop();
    expectNoSecretIn(trace, {"12345", "TseKey08", "123456", "54321"});
}

TEST_F(FiscalDePageOnDevsim, UsedUpPukAttemptsCloseBothDialogsAndTheExportStaysOff)
{
    HWND page = open();
    ASSERT_NE(page, nullptr);
    pagestest::answerFileDialogsWith({exportPath("a.tar"), exportPath("b.tar"), exportPath("c.tar")});
    bool exportClosed = false;
    m_unblock = [&](HWND u) {
        const std::u16string wrongPuk = u"000000";
        const char16_t* answers[] = {
            u"The PIN could not be unblocked.\r\n\r\nThe PUK is not correct.\r\nAttempts left: 2",
            u"The PIN could not be unblocked.\r\n\r\nThe PUK is not correct.\r\nAttempts left: 1",
            (u"The PIN could not be unblocked.\r\n\r\nThe PUK attempts are used up. The PIN can no longer be "
             u"unblocked."),
        };
        // The answers stand in the order of the attempts, so the loop tries the wrong PUK three
        // times.
        for (const char16_t* answer : answers) {
            user::replaceText(find::control(u, IDC_PUK), wrongPuk);
            user::replaceText(find::control(u, IDC_NEW_PIN), kNewPin);
            m_boxes.clear();
            EXPECT_TRUE(user::click(find::control(u, IDC_UNBLOCK)));
            EXPECT_EQ(m_boxes.empty() ? u"<none>" : m_boxes.back(), answer);
            // The third wrong PUK closes the dialog, so its field can no longer be read. The
            // comparison is of pointers, which works because answer is copied from this same
            // array.
            if (answer == answers[2]) break;
            EXPECT_EQ(textOf(u, IDC_PUK), u"");
        }
    };
    onExportDialog(page, [&](HWND d) {
        for (int i = 0; i < 3; ++i) exportWith(d, u"11111", kKey);
        ASSERT_TRUE(shown(d, IDC_OPEN_UNBLOCK));
        EXPECT_TRUE(user::click(find::control(d, IDC_OPEN_UNBLOCK)));
        // Noted inside the script, before the modal handler presses Close, so it shows that the
        // dialog went away by itself. Destroyed and hidden both count. If the ASSERT above fails,
        // the flag stays false and the check after the dialog fails too.
        exportClosed = !::IsWindow(d) || !::IsWindowVisible(d);
    });
    EXPECT_TRUE(exportClosed);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_OPEN_EXPORT)));
    EXPECT_EQ(devsim::tseStatus(*m_printer).pukRetries, 0);
}

}   // namespace
