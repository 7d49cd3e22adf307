// The store scan on a journal tree of the test's own, laid out as the capture writes it.
#include "journalviewer/JournalStore.h"

#include "journalviewer/StartUp.h"
#include "outside/devsim/Printer.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Profile.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>

namespace {

using namespace journalviewer;
using namespace suitetest;

// Local calendar time as milliseconds since 1970.
std::int64_t localMs(int y, int mo, int d, int h, int mi, int sec, int ms)
{
    // tm_year counts from 1900 and tm_mon from 0, so December 2023 goes in as 123 and 11; the
    // fields not set here stay 0.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    // timegm takes the fields as UTC, so the result does not move with the machine's time zone.
    // The cast comes before the multiplication, which keeps the product in 64 bits. 2023-12-29
    // 23:59:59.999 gives 1703894399 * 1000 + 999 = 1703894399999.
    return static_cast<std::int64_t>(timegm(&tm)) * 1000 + ms;
}

// Keeps the tests' journals under the data folder of the machine root. makeTree() lets a simulated
// printer capture receipts and then changes the tree by hand; tests that need only a few files
// write them with day() and receipt() instead.
class JournalStoreTest : public MachineRootTest {
protected:
    // The digits are used as given, without a check, so a test can also name a folder for a day
    // that does not exist. There is no trailing slash; callers add their own.
    std::string day(const std::string& digits) const
    {
        return plat::joinPath(dataFolder(), "EJ/RC80T/" + digits);
    }
    // The default bytes are ESC @, one line of text and the GS V cut, the same receipt makeTree()
    // sends to the printer.
    void receipt(const std::string& file, std::string_view bytes = "\x1B@Receipt\n\x1DVA\x03")
    {
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // goes on.
        ASSERT_TRUE(writeText(file, bytes));
    }
    // The journal devsim captures from 29 Dec 2023 to 3 Jan 2024, and the files a store also
    // holds: another tag, a sub-folder, an empty file, a [TMP] file, a short name, a foreign file, an empty day.
    void makeTree()
    {
        // Declared before the scope that installs it, so the clock is still alive when the scope
        // ends.
        plat::ManualClock clock;
        plat::ScopedClock scope(clock);
        // The last millisecond of 29 December, so the first receipt falls just before midnight and
        // the others belong to later days.
        const std::int64_t start = localMs(2023, 12, 29, 23, 59, 59, 999);
        devsim::Options o;
        o.journalRoot = dataFolder();
        o.journalStartMs = start;
        std::string error;
        auto printer = devsim::Printer::create("RC80T", o, &error);
        ASSERT_TRUE(printer) << error;
        // The times ascend from start, so the difference taken below is not negative when it is
        // cast to unsigned.
        for (std::int64_t when :
             {start, localMs(2023, 12, 30, 8, 10, 0, 0), localMs(2023, 12, 30, 9, 30, 15, 250),
              localMs(2023, 12, 31, 9, 30, 15, 250), localMs(2023, 12, 31, 12, 0, 0, 0),
              localMs(2024, 1, 1, 10, 0, 0, 0), localMs(2024, 1, 3, 0, 0, 0, 1)}) {
            // Clock value 1000 stands for start. The receipt of 30 December 08:10 lies 29400001 ms
            // after it, so the clock is set to 29401001 and the capture names the file 081000000.
            clock.set(1000 + static_cast<std::uint64_t>(when - start));
            const std::string r = "\x1B@Receipt\n\x1DVA\x03";
            printer->receive(reinterpret_cast<const std::uint8_t*>(r.data()), r.size());
        }
        // Destroying the printer ends the capture before its files are read, renamed and
        // overwritten below.
        printer.reset();
        // The file name is the time of day as HHMMSSmmm, here 23:59:59.999, which also shows that
        // clock value 1000 was taken as the journal's start.
        EXPECT_EQ(plat::readFile(day("20231229") + "/[1]235959999.bin"), "\x1B@Receipt\n\x1DVA\x03")
            << "a receipt is its bytes through the cut";
        // A tag that sorts after the later receipt's: the list sorts by time, not by name.
        ASSERT_EQ(::rename((day("20231230") + "/[1]081000000.bin").c_str(),
                           (day("20231230") + "/[9]081000000.bin").c_str()),
                  0);
        // The noon receipt moves one level down and gets another tag; it must still be listed
        // under 31 December, whose folder holds the sub-folder.
        ASSERT_EQ(::mkdir((day("20231231") + "/till2").c_str(), 0755), 0);
        ASSERT_EQ(::rename((day("20231231") + "/[1]120000000.bin").c_str(),
                           (day("20231231") + "/till2/[2]120000000.bin").c_str()),
                  0);
        // A section named by a receipt's time holds the coupons printed with it: 1 + 2 under
        // 093015250 is listed as 3. No receipt of this day has the time 000000000.
        ASSERT_TRUE(writeText(day("20231231") + "/Coupon.ini",
                              "[Coupon]\nLoadNo=1\n[Load000]\nCount=4\nTime=0\n"
                              "[093015250]\nCoupon000=1\nCoupon003=2\n[000000000]\nCoupon000=0\n"));
        // This is the name the captured receipt of 10:00 already has, so that receipt becomes the
        // empty file, and 1 January is left with nothing to list.
        receipt(day("20240101") + "/[1]100000000.bin", "");
        receipt(day("20240101") + "/[TMP]110000000.bin");
        // Seven digits where a receipt's name has nine.
        receipt(day("20240101") + "/[1]1200000.bin");
        receipt(day("20240101") + "/notes.txt");
        ASSERT_EQ(::mkdir(day("20240102").c_str(), 0755), 0);
    }
};

TEST_F(JournalStoreTest, ListsASelectionAcrossTheYear)
{
    makeTree();
    JournalStore store("RC80T", Language::English);
    // Both ends of the range count. The receipts at 29 December 23:59:59.999 and 3 January
    // 00:00:00.001 lie just outside it, so an error of one day at either end would change the
    // number of items.
    auto items = store.listSelection({2023, 12, 30}, {2024, 1, 2});
    struct Row {
        const char* date;
        const char* time;
        const char* coupon;
        const char* file;
        const char* source;
    } rows[] = {
        /* 0 */ {"12/30/2023", "08:10:00 000", "", "20231230/[9]081000000.bin", "store: oldest first"},
        /* 1 */ {"12/30/2023", "09:30:15 250", "", "20231230/[1]093015250.bin", "store"},
        /* 2 */
        {"12/31/2023", "09:30:15 250", "3", "20231231/[1]093015250.bin", "store: Coupon000=1, Coupon003=2"},
        /* 3 */
        {"12/31/2023", "12:00:00 000", "", "20231231/till2/[2]120000000.bin",
         "store: a sub-folder, the day's date"},
    };
    // Fatal on purpose: the loop below indexes rows by the item number and would run past the
    // table if more were listed.
    ASSERT_EQ(items.size(), std::size(rows))
        << "empty, [TMP], short and foreign files and days outside are not listed";
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << rows[i].source);
        // Captions number the listed receipts from 1 across the whole selection and do not start
        // again with each day.
        EXPECT_EQ(items[i].caption, std::to_string(i + 1));
        EXPECT_EQ(items[i].date, rows[i].date);
        EXPECT_EQ(items[i].time, rows[i].time);
        EXPECT_EQ(items[i].coupon, rows[i].coupon);
        EXPECT_EQ(items[i].path, plat::joinPath(dataFolder(), std::string("EJ/RC80T/") + rows[i].file));
    }
    // A day whose folder holds four files, none of which counts as a receipt.
    EXPECT_EQ(store.listSelection({2024, 1, 1}, {2024, 1, 1}).size(), 0u);
    // One receipt on 29 December, two on the 30th, two on the 31st and one on 3 January make 6.
    EXPECT_EQ(store.listSelection({2023, 12, 29}, {2024, 1, 3}).size(), 6u);
}

// Only the days a month has are looked at (a folder named for 30 February is no day), and a link
// in a day's folder is no receipt.
TEST_F(JournalStoreTest, OnlyTheDaysOfEachMonthAndNoLinks)
{
    // 2024 is a leap year and 2023 is not, so only 20240229 and 20230331 are real days; the other
    // three folders hold a well-named receipt that must not be found.
    for (const char* d : {"20240229", "20240230", "20230229", "20230331", "20230431"})
        receipt(day(d) + "/[1]100000000.bin");
    // The link has a valid receipt name and points to a real receipt; if it were followed,
    // 02/29/2024 would be listed twice.
    ASSERT_EQ(::symlink((day("20240229") + "/[1]100000000.bin").c_str(), (day("20240229") + "/[1]110000000.bin").c_str()),
              0);
    JournalStore store("RC80T", Language::English);
    std::vector<std::string> listed;
    // The range covers 731 days: the store itself takes more than the 366 that ejtool accepts.
    for (const auto& item : store.listSelection({2023, 1, 1}, {2024, 12, 31})) listed.push_back(item.date);
    EXPECT_EQ(listed, (std::vector<std::string>{"03/31/2023", "02/29/2024"})) << "across years";
    listed.clear();
    // Starts and ends inside 2023, so the folders for 29 February and 31 April lie between its
    // months and are still passed over.
    for (const auto& item : store.listSelection({2023, 2, 1}, {2023, 4, 30})) listed.push_back(item.date);
    EXPECT_EQ(listed, (std::vector<std::string>{"03/31/2023"})) << "within a year";
}

// A day's coupons file is found whatever the case of its name; the exact name wins over another.
TEST_F(JournalStoreTest, TheCouponsFileIsFoundInAnyCase)
{
    ASSERT_TRUE(plat::createDirectories(day("20240105"), 0755));
    receipt(day("20240105") + "/[1]093015250.bin");
    ASSERT_TRUE(writeText(day("20240105") + "/COUPON.INI", "[093015250]\nCoupon000=2\n"));
    JournalStore store("RC80T", Language::English);
    auto items = store.listSelection({2024, 1, 5}, {2024, 1, 5});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].coupon, "2");
    // Both spellings now lie side by side, which takes a file system that tells case apart. The
    // same store object must answer 5 instead of 2, so the coupons are read again on each listing.
    ASSERT_TRUE(writeText(day("20240105") + "/Coupon.ini", "[093015250]\nCoupon000=5\n"));
    items = store.listSelection({2024, 1, 5}, {2024, 1, 5});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].coupon, "5");
}

// The root is EJ/Path in the parser settings, and an empty value falls back to the EJ folder under
// the data folder.
TEST_F(JournalStoreTest, TheRootComesFromTheSettings)
{
    TempFolder elsewhere("journal-root");
    // Under a configured root the model's folder comes directly, with no EJ level between them.
    receipt(elsewhere.at("QV-C47/20240603/[1]093015250.bin"));
    ASSERT_TRUE(writeText(parserSettingsFile(), "[EJ]\nPath=" + elsewhere.path() + "/\n"));
    JournalStore store("QV-C47", Language::Korean);
    auto items = store.listSelection({2024, 6, 3}, {2024, 6, 3});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].date, "2024-06-03");
    EXPECT_EQ(JournalStore::rootFolder(), elsewhere.path() + "/");

    // The key is present but empty. rootFolder() is asked again with no new store made, so it has
    // to follow the changed settings file.
    ASSERT_TRUE(writeText(parserSettingsFile(), "[EJ]\nPath=\n"));
    EXPECT_EQ(JournalStore::rootFolder(), plat::joinPath(dataFolder(), "EJ") + "/");
    EXPECT_TRUE(JournalStore("", Language::English).listSelection({2024, 6, 3}, {2024, 6, 3}).empty())
        << "no model lists nothing";
}

TEST_F(JournalStoreTest, EjtoolListsTheSelection)
{
    makeTree();
    // The section name is what ejtool gets as its argument; the model, and with it the journal
    // folder, comes from the section.
    ASSERT_TRUE(writeText(parserSettingsFile(), "[COM3]\nModel=RC80T\nPort=COM3\nFontType=KANJI JAPANESE\n"));
    const std::string ejtool = plat::joinPath(POS_BIN_DIR, "ejtool");
    std::string out;
    ASSERT_EQ(plat::runProcess(ejtool, {"list", "COM3", "20231231", "20240101"}, 10000, &out), 0u) << out;
    // The fields are separated by tabs: number, date, time, coupon sum and path. The second
    // receipt has no coupons, so its field is empty and two tabs stand together. 1 January adds no
    // line.
    EXPECT_EQ(out,
              "1\t2023/12/31\t09:30:15 250\t3\t" + day("20231231") +
                  "/[1]093015250.bin\n"
                  "2\t2023/12/31\t12:00:00 000\t\t" +
                  day("20231231") + "/till2/[2]120000000.bin\n");
    ASSERT_EQ(plat::runProcess(ejtool, {"startup", "COM3"}, 10000, &out), 0u);
    EXPECT_NE(
        out.find(
            "port record: kind 0, words 2-5: 4 0 8 0, open block: 0 1 2 1 8 0 1 0 0 0 0 0 0 200 0 5000\n"),
        std::string::npos)
        << out;
    // Both ends count: 365 days of 2023 and two of 2024 make 367, one more than the limit.
    // Arguments that are refused end with 2, a missing section with 1.
    EXPECT_EQ(plat::runProcess(ejtool, {"list", "COM3", "20230101", "20240102"}, 10000, &out), 2u);
    EXPECT_EQ(out, "ejtool: 20230101 to 20240102 is 367 days; 1 to 366 can be listed\n");
    // 2023 has no 29 February, so eight digits alone do not make a day.
    EXPECT_EQ(plat::runProcess(ejtool, {"list", "COM3", "20230229", "20230301"}, 10000, &out), 2u);
    EXPECT_EQ(out, "ejtool: \"20230229\" is not a day (YYYYMMDD)\n");
    // Asked for its usage: given, and no error.
    EXPECT_EQ(plat::runProcess(ejtool, {"--help"}, 10000, &out), 0u);
    EXPECT_NE(out.find("usage: ejtool startup SECTION\n"), std::string::npos) << out;
}

TEST_F(JournalStoreTest, EjtoolNamesAMissingSection)
{
    makeTree();
    // [Empty] has a header and no keys, which must be told apart from a section that is missing.
    ASSERT_TRUE(writeText(parserSettingsFile(), "[COM3]\nModel=RC80T\n[Empty]\n"));
    // The capture for the render row exists, so the missing section is the only thing left to
    // complain about.
    const std::string capture = plat::joinPath(dataFolder(), "capture.bin");
    ASSERT_TRUE(writeText(capture, "receipt\n"));
    // The serial number is the part between the second and third #. It is written SER42 here and
    // comes back as ser42 in the message.
    const std::string usb = "\\\\?\\usb#vid_1234&pid_0202#SER42#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
    struct Row {
        std::vector<std::string> args;
        DWORD exitCode;
        std::string says;   // part of the output
    };
    // The tail shared by the refusals, which names the settings file that was searched.
    const std::string in = " in " + parserSettingsFile() + "; the journal page writes it for the printer\n";
    // Rows 0 to 3 are refused with 1. Row 5 finds a section without a Model key, and the model is
    // then QV-C47 rather than an error.
    const Row rows[] = {
        /* 0 */ {{"startup", "COM4"}, 1, "ejtool: no section [COM4]" + in},
        /* 1 */ {{"list", "LPT1", "20231231", "20240101"}, 1, "ejtool: no section [LPT1]" + in},
        /* 2 */ {{"render", "NET", capture}, 1, "ejtool: no section [NET]" + in},
        // a USB device path names its section by the serial number
        /* 3 */ {{"startup", usb}, 1, "ejtool: no section [ser42]" + in},
        // names without regard to case, and an empty section is there
        /* 4 */ {{"startup", "com3"}, 0, "model: RC80T\n"},
        /* 5 */ {{"startup", "EMPTY"}, 0, "model: QV-C47\n"},
    };
    const std::string ejtool = plat::joinPath(POS_BIN_DIR, "ejtool");
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        std::string out;
        EXPECT_EQ(plat::runProcess(ejtool, rows[i].args, 10000, &out), rows[i].exitCode) << out;
        EXPECT_NE(out.find(rows[i].says), std::string::npos) << out;
    }
    // Without the file at all: the file is named with the place it was looked for.
    ASSERT_TRUE(plat::removeFile(parserSettingsFile()));
    std::string out;
    EXPECT_EQ(plat::runProcess(ejtool, {"list", "COM3", "20231231", "20240101"}, 10000, &out), 1u) << out;
    EXPECT_EQ(out, "ejtool: RCMDParser.ini is missing (looked for " + parserSettingsFile() +
                       "), so there is no section [COM3]; the journal page writes it for the printer\n");
}

// Both functions take bare digits of a fixed length, eight for a date and nine for a time, and
// answer an empty text for the shorter inputs tried here.
TEST(ReceiptTexts, DatesInEveryLanguageAndTimes)
{
    struct Row {
        Language language;
        const char* digits;
        const char* text;
    } rows[] = {
        /* 0 */ {Language::Japanese, "20240603", "2024/06/03"},
        /* 1 */ {Language::ChineseSimplified, "20240603", "2024-06-03"},
        /* 2 */ {Language::ChineseTraditional, "20240603", "2024/06/03"},
        /* 3 */ {Language::Korean, "20240603", "2024-06-03"},
        /* 4 */ {Language::English, "20240603", "06/03/2024"},
        /* 5 */ {Language::English, "2024060", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.digits);
        EXPECT_EQ(FormatReceiptDate(r.digits, r.language), r.text);
    }
    // Split as 09, 30, 15 and 250; the next line drops the last digit and gets nothing.
    EXPECT_EQ(FormatReceiptTime("093015250"), "09:30:15 250");
    EXPECT_EQ(FormatReceiptTime("09301525"), "");
}

}   // namespace

namespace {

// The same fixture under a suite name of its own, for the tests that attach a Report to the store.
class ReportModeTest : public JournalStoreTest {};

// Two coupon files and one day, in English: the rows and exactly the seven lines of the CSV.
TEST_F(ReportModeTest, OneDayWithTwoCouponFilesGivesItsRowsAndTheSevenCsvLines)
{
    const std::string d = day("20240603");
    for (const char* t : {"080000000", "090000000", "100000000", "110000000", "120000000"})
        receipt(d + "/[1]" + t + ".bin");
    // Here the lines end in CR LF and the coupon files have full paths; the report must name them
    // by the last part only, as b.bmp.
    ASSERT_TRUE(writeText(d + "/Coupon.ini", "[Coupon]\r\nLoadNo=1\r\n[Load000]\r\nCount=2\r\nTime=0\r\n"
                                             "Coupon000=C:\\Coupons\\a.bmp\r\nCoupon001=C:\\Coupons\\b.bmp\r\n"
                                             "[080000000]\r\nCoupon000=2\r\n[110000000]\r\nCoupon001=1\r\n"));
    JournalStore store("RC80T", Language::English);
    Report report;
    // The store fills this object during the next listing, so the report has to stay alive until
    // another one, or null, is set.
    store.setReport(&report);
    auto items = store.listSelection({2024, 6, 3}, {2024, 6, 3});
    ASSERT_EQ(items.size(), 5u);
    // The sum comes first, then one mark for each coupon printed: two coupons of the first file
    // give [1] twice.
    EXPECT_EQ(items[0].coupon, "2 [1][1]");
    EXPECT_EQ(items[3].coupon, "1 [2]");
    EXPECT_EQ(items[1].coupon, "");
    ASSERT_EQ(report.files.size(), 2u);
    EXPECT_EQ(report.files[1].name, "b.bmp");
    // An empty lead column, the date, the two totals and one column for each of the two coupon
    // files.
    EXPECT_EQ(report.columns, 6);
    // Five receipts carried 2 coupons of a.bmp and 1 of b.bmp, so the day reads 5,3,2,1. The blank
    // row still has its six commas, and the closing line of file names has no line end.
    EXPECT_EQ(report.csv(Language::English), ",Date,Receipt total,Coupon Total,[1],[2],\r\n"
                                             ",06/03/2024,5,3,2,1,\r\n"
                                             ",,,,,,\r\n"
                                             ",Total,5,3,2,1,\r\n"
                                             "\r\n"
                                             "\r\n"
                                             "a.bmp,b.bmp,");
    // Out of report mode the list shows the sums only.
    store.setReport(nullptr);
    EXPECT_EQ(store.listSelection({2024, 6, 3}, {2024, 6, 3})[0].coupon, "2");
}

TEST_F(ReportModeTest, LoadInForceChoosesTheCouponFileAndAnEmptySelectionHasOnlyTheLastRows)
{
    const std::string d = day("20240604");
    receipt(d + "/[1]110000000.bin");
    receipt(d + "/[1]130000000.bin");
    // Load 0 holds from time 0 and load 1 from 12:00:00.000. Coupon001 therefore means b.bmp for
    // the receipt of 11:00 and A.BMP for the one of 13:00.
    const std::string ini = "[Coupon]\nLoadNo=2\n[Load000]\nCount=2\nTime=0\nCoupon000=a.bmp\nCoupon001=b.bmp\n"
                            "[Load001]\nCount=2\nTime=120000000\nCoupon000=c.bmp\nCoupon001=A.BMP\n"
                            "[110000000]\nCoupon001=1\n[130000000]\nCoupon001=1\n";
    ASSERT_TRUE(writeText(d + "/Coupon.ini", ini));
    // The same text parsed directly, so that FindCouponColumn can be asked for times at which no
    // receipt exists.
    auto file = plat::ProfileFile::parse(ini);
    JournalStore store("RC80T", Language::English);
    Report report;
    store.setReport(&report);
    store.listSelection({2024, 6, 4}, {2024, 6, 4});
    // Four entries but three files: A.BMP and a.bmp differ only in case and share a column.
    ASSERT_EQ(report.files.size(), 3u);
    EXPECT_EQ(report.files[2].name, "c.bmp");
    EXPECT_EQ(report.files[2].time, 120000000);
    struct Row {
        std::int64_t time;
        int coupon;
        int column;
    };
    const Row rows[] = {/* 0 */ {130000000, 1, 0},   // load 1: A.BMP is a.bmp, [1]
                        /* 1 */ {110000000, 1, 1},   // load 0: b.bmp, [2]
                        /* 2 */ {120000000, 0, 2},   // load 1 from its time on: c.bmp
                        /* 3 */ {90000000, 5, 5}};   // no such coupon: its own index
    // The column counts from 0, one below the number in the marks. Row 3 asks for coupon 5 of load
    // 0, which has two, and gets 5 back.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(FindCouponColumn(CouponIni(file), rows[i].time, rows[i].coupon, report.files), rows[i].column) << "row " << i;
    // One row for the day, then the blank row and the total.
    ASSERT_EQ(report.rows.size(), 3u);
    // Two receipts, two coupons in all, one each of a.bmp and b.bmp and none of c.bmp.
    EXPECT_EQ(report.rows[0], (std::vector<std::string>{"06/04/2024", "2", "2", "1", "1", "0"}));

    Report none;
    store.setReport(&none);
    EXPECT_TRUE(store.listSelection({2024, 7, 1}, {2024, 7, 3}).empty());
    // Days without receipts add no rows, and the total row then has its label but no sums.
    ASSERT_EQ(none.rows.size(), 2u);
    EXPECT_EQ(none.rows[0], std::vector<std::string>{""});
    EXPECT_EQ(none.rows[1], std::vector<std::string>{"Total"});
}

}   // namespace
