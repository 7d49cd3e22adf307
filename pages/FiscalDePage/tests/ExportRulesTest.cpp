// The export's rules without windows: the number steps, the file name, the client id's characters,
// the page check, the messages of each result, and the export into its file (the records deleted
// only once the file is in place).
#include "pages/FiscalDePage/ExportRules.h"

#include "pagekit/FrameworkUtil.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/PageContract.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <map>

using namespace fiscaldepage;

namespace {

// A TSE whose export is a list of chunks and whose calls are written down.
class ListedTse : public ITSEManager {
public:
    int BeginExchange() override { return note("BeginExchange"); }
    int EndExchange() override { return note("EndExchange"); }
    int UpdateTime(const std::string&) override { return note("UpdateTime", updateTime); }
    int AuthenticateUserForAdmin(const std::string&, const std::string&, const std::string&,
                                 std::int32_t&) override
    {
        return note("AuthenticateUserForAdmin");
    }
    int LogOutForAdmin() override { return note("LogOutForAdmin"); }
    int AuthenticateHost(const std::string&, const std::string&) override { return note("AuthenticateHost"); }
    int DeauthenticateHost(const std::string&) override { return note("DeauthenticateHost"); }
    int UnblockUserForAdmin(const std::string&, const std::string&, const std::string&,
                            std::int32_t&) override
    {
        return note("UnblockUserForAdmin");
    }
    int GetStorageInfo(TSEStorageInfo&) override { return note("GetStorageInfo"); }
    // Only an Archive start reports the size in total. The other kinds give -1, so a filtered
    // export has to learn its size from an Archive start first. startResult likewise applies to
    // filtered starts alone.
    int StartExport(const TSEExportRequest& r, std::int32_t& size) override
    {
        kinds.push_back(r.kind);
        size = r.kind == TSEExportKind::Archive ? total : -1;
        return note("StartExport", r.kind == TSEExportKind::Archive ? 0 : startResult);
    }
    int GetExportData(Bytes& data) override
    {
        data.clear();
        // With no chunks left there is no front to take, so the call answers last with data empty.
        if (chunks.empty()) return note("GetExportData", last);
        data = chunks.front();
        chunks.pop_front();
        // The chunk is popped before this check, so the final chunk itself carries last and no
        // extra empty call follows. Three chunks with last 0 answer 1, 1, 0. When last is a
        // failure, data is still filled, which lets a test show that a failed chunk is not used.
        return note("GetExportData", chunks.empty() ? last : tseresult::More);
    }
    int FinalizeExport(bool deleteData) override
    {
        finalized.push_back(deleteData);
        // Probed at the moment of the call, because a look after the export could not tell whether
        // the file came before or after the finalize. The test must set target beforehand.
        fileAtFinalize = plat::fileExists(target);
        return note("FinalizeExport");
    }
    int CancelExport() override { return note("CancelExport"); }

    // Logs the call by name and hands back its result. The default 0 makes a call succeed unless a
    // test scripts something else, and calls keeps the order across all methods.
    int note(const char* f, int r = 0)
    {
        calls.push_back(f);
        return r;
    }

    std::deque<Bytes> chunks;
    int last = tseresult::Ok;   // the answer with the last chunk
    // The tests use -2, which ends the export at once, and -11, which lets it go on.
    int updateTime = 0;
    int startResult = 0;
    std::int32_t total = 0;
    std::vector<std::string> calls;
    std::vector<std::int32_t> kinds;
    std::vector<bool> finalized;
    // Path that FinalizeExport looks for; it has to equal the target given to ExportToFile.
    std::string target;
    bool fileAtFinalize = false;
};

// Builds a text map holding just the given ids, by passing lines such as STR_300=T300 through the
// resource parser. Each text names its own id, so an expected message shows which texts were
// joined and in what order.
LangTextMap textsFor(std::initializer_list<int> ids)
{
    CLangResMgr store;
    std::vector<std::u16string> lines;
    for (int id : ids) {
        // The retry text needs a %d for the count to be filled in; with 2 retries it reads "left
        // 2".
        const std::u16string text =
            id == text::RetriesLeft ? u"left %d" : plat::toUtf16("T" + std::to_string(id));
        lines.push_back(u"STR_" + plat::toUtf16(std::to_string(id)) + u"=" + text);
    }
    store.ParseSectionLines(kLangStr, lines);
    return store.m_mapStr;
}

}   // namespace

TEST(FiscalExportRules, NumbersStayWithinTheirRange)
{
    EXPECT_EQ(StepNumber(0, -1), 0u);
    EXPECT_EQ(StepNumber(4294967295u, 1), 4294967295u);
    EXPECT_EQ(StepNumber(5, -1000000), 0u);
    // In 32 bits this sum would wrap round to 999904; the step has to stop at the upper limit
    // instead.
    EXPECT_EQ(StepNumber(4294967200u, 1000000), 4294967295u);
    EXPECT_EQ(StepNumber(41, 1), 42u);
    EXPECT_EQ(ParseNumber(u"4294967295"), 4294967295u);
    // A number too large for 32 bits becomes the maximum, not its low bits.
    EXPECT_EQ(ParseNumber(u"99999999999"), 4294967295u);
    EXPECT_EQ(ParseNumber(u""), 0u);
    // Parsing stops at the first character that is not a digit, so the 3 after the x is ignored.
    EXPECT_EQ(ParseNumber(u"12x3"), 12u);
}

TEST(FiscalExportRules, FileNameDatesAndClientId)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March and appears as 03 in
    // the file name.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 7;
    t.tm_min = 9;
    EXPECT_EQ(ExportFileName(t), u"Export_202603040709.tar");
    EXPECT_EQ(StartDateText({2024, 2, 29}), "2024-02-29T00:00:00Z");
    EXPECT_EQ(EndDateText({2024, 3, 1}), "2024-03-01T23:59:59Z");
    // The first six characters are the ends of the digit and letter ranges; the rest are the space
    // and punctuation that are accepted.
    for (char16_t c : std::u16string_view(u"09AZaz '()+,-./:=?")) EXPECT_TRUE(IsClientIdChar(c)) << char(c);
    // The last two are a-umlaut and sharp s: letters outside ASCII are refused. A failure prints
    // the code because such a character may not print as a char.
    for (char16_t c : std::u16string_view(u"@_*\"!#;<>[]\x00e4\x00df"))
        EXPECT_FALSE(IsClientIdChar(c)) << int(c);
}

TEST(FiscalExportRules, ExportButtonByKind)
{
    ExportEntries e;
    e.userValid = e.pinValid = e.keyValid = true;
    EXPECT_TRUE(ExportAllowed(e));
    e.kind = TSEExportKind::TransactionInterval;
    e.start = 10;
    e.end = 9;
    EXPECT_FALSE(ExportAllowed(e));
    // Both ends belong to the interval, so a single transaction, 10 to 10, is a valid choice.
    e.end = 10;
    EXPECT_TRUE(ExportAllowed(e));
    e.kind = TSEExportKind::PeriodOfTime;
    e.startDay = {2025, 3, 2};
    e.endDay = {2025, 3, 1};
    EXPECT_FALSE(ExportAllowed(e));
    e.endDay = {2025, 3, 2};
    EXPECT_TRUE(ExportAllowed(e));
    // This is a real day and lies before the end day, so the refusal comes from a lower limit on
    // the date, not from the order of the two.
    e.startDay = {1999, 12, 31};
    EXPECT_FALSE(ExportAllowed(e));
    e.kind = TSEExportKind::Archive;
    // An archive has no range to check, yet it still needs the PIN.
    e.pinValid = false;
    EXPECT_FALSE(ExportAllowed(e));
}

TEST(FiscalExportRules, PageCheckRows)
{
    struct Row {
        std::map<std::string, std::string> keys;
        int expected;
    };
    // Support must be exactly YES, as the lower-case row shows. TSECfg counts when the TSE key is
    // absent, but a TSE key saying NO wins over a TSECfg saying YES.
    const Row rows[] = {
        {{{"Setting/Storage/Support", "YES"}, {"Setting/TSECfg/HasExperienced", "YES"}}, 1},
        {{{"Setting/Storage/Support", "YES"}, {"Setting/TSE/HasExperienced", "YES"}}, 1},
        {{{"Setting/Storage/Support", "yes"}, {"Setting/TSE/HasExperienced", "YES"}}, -8000},
        {{{"Setting/Storage/Support", "YES"},
          {"Setting/TSE/HasExperienced", "NO"},
          {"Setting/TSECfg/HasExperienced", "YES"}},
         -8000},
        {{{"Setting/Storage/Support", "YES"}}, -8000},
        {{{"Setting/TSE/HasExperienced", "YES"}}, -8000},
        {{{"Setting/Storage/Support", "0"}, {"Setting/TSE/HasExperienced", "YES"}}, -8000},
    };
    for (const Row& row : rows) {
        // A missing key answers 0 and leaves text untouched, which is how the rows tell an absent
        // key from one with another value.
        const int r = PageCheck([&](const std::string& key, std::string& text) {
            auto it = row.keys.find(key);
            if (it == row.keys.end()) return 0;
            text = it->second;
            return pagekit::util::Ok;
        });
        EXPECT_EQ(r, row.expected) << row.keys.size();
    }
}

TEST(FiscalExportRules, ExportMessages)
{
    const LangTextMap t = textsFor({100, 200, 201, 202, 203, 204, 300, 301, 302, 303});
    struct Row {
        int result;
        const char16_t* text;
        unsigned kind;
        bool emptyPin, emptyKey, blocked;
    };
    // Codes without a message of their own, such as -25 and -64, share T100 with the file failure.
    // A wrong PIN (-5) and a blocked one (-6) both empty the PIN, but only -6 sets blocked.
    const Row rows[] = {
        {0, u"T300", msgbox::kInformation, false, false, false},
        {-10, u"T301\r\n\r\nT302\r\nT303", msgbox::kWarning, false, false, false},
        {-9, u"T301", msgbox::kWarning, false, false, false},
        {-8, u"T200", msgbox::kWarning, false, false, false},
        {-6, u"T200\r\n\r\nT203\r\nT204", msgbox::kWarning, true, false, true},
        {-5, u"T200\r\n\r\nT201\r\nleft 2", msgbox::kWarning, true, false, false},
        {-4, u"T200\r\n\r\n", msgbox::kWarning, false, true, false},
        {kFileFailed, u"T100", msgbox::kWarning, false, false, false},
        {-64, u"T100", msgbox::kWarning, false, false, false},
        {-25, u"T100", msgbox::kWarning, false, false, false},
    };
    for (const Row& r : rows) {
        // The count of 2 goes in for every row, yet only the -5 text shows it.
        const ExportOutcome o = ExportMessage(r.result, 2, t);
        EXPECT_EQ(o.text, r.text) << r.result;
        EXPECT_EQ(o.kind, r.kind) << r.result;
        EXPECT_EQ(o.emptyPin, r.emptyPin) << r.result;
        EXPECT_EQ(o.emptyKey, r.emptyKey) << r.result;
        EXPECT_EQ(o.blocked, r.blocked) << r.result;
    }
}

TEST(FiscalExportRules, UnblockMessages)
{
    const LangTextMap t = textsFor({100, 202, 205, 206, 207, 208, 209});
    struct Row {
        int result;
        std::int32_t retries;
        const char16_t* text;
        bool emptyPuk, emptyNewPin, close;
    };
    // The retry count decides between the two -5 rows: at 0 the dialog closes with the same text
    // as -7, at 2 it stays open and shows the count. Result -1 empties the new PIN and leaves the
    // PUK alone.
    const Row rows[] = {
        {0, 3, u"T206", false, false, true},
        {-2, 3, u"T100", false, false, false},
        {-5, 0, u"T205\r\n\r\nT207", true, false, true},
        {-5, 2, u"T205\r\n\r\nT209\r\nleft 2", true, false, false},
        {-7, 0, u"T205\r\n\r\nT207", false, false, true},
        {-1, 3, u"T205\r\n\r\nT208", false, true, false},
        {-8, 3, u"T205", false, false, false},
    };
    for (const Row& r : rows) {
        const UnblockOutcome o = UnblockMessage(r.result, r.retries, t);
        EXPECT_EQ(o.text, r.text) << r.result;
        EXPECT_EQ(o.emptyPuk, r.emptyPuk) << r.result;
        EXPECT_EQ(o.emptyNewPin, r.emptyNewPin) << r.result;
        EXPECT_EQ(o.close, r.close) << r.result;
        EXPECT_EQ(o.kind, r.result == 0 ? msgbox::kInformation : msgbox::kWarning) << r.result;
    }
}

TEST(FiscalExportRules, TheRecordsGoOnlyOnceTheFileIsInPlace)
{
    plat::testing::TempFolder folder("fiscalexport");
    const std::string target = plat::joinPath(folder.path(), "Export.tar");
    ListedTse tse;
    tse.target = target;
    // Matches the six bytes of the three chunks below. A fiftieth of it is 0, so the progress unit
    // falls back to its minimum of 1.
    tse.total = 6;
    tse.chunks = {{'a', 'b'}, {'c', 'd'}, {'e', 'f'}};
    std::vector<int> steps;
    TSEExportRequest request;
    ASSERT_EQ(ExportToFile(tse, "Admin", request, target, [&](int p) { steps.push_back(p); }), 0);
    EXPECT_EQ(plat::readFile(target), std::optional<std::string>("abcdef"));
    // The braces make a list of one element: FinalizeExport ran exactly once, with deletion
    // allowed.
    EXPECT_EQ(tse.finalized, std::vector<bool>{true});
    EXPECT_TRUE(tse.fileAtFinalize);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);   // owner-only
    // The target is the sole entry, so no temporary file may stay beside it.
    EXPECT_EQ(plat::listDirectory(folder.path()), std::vector<std::string>{"Export.tar"});
    // 25 is reported before the fetch, whose own range starts at 30.
    EXPECT_EQ(steps.front(), 25);
    for (int p : steps) EXPECT_LE(p, 80);
}

TEST(FiscalExportRules, FailuresKeepTheRecordsAndLeaveNoFile)
{
    struct Row {
        const char* name;
        int last;             // the answer with the last chunk
        bool folderMissing;   // the chosen folder does not exist
        int updateTime;
        int startResult;
        int kind;
        int expected;
        bool finalizes;
    };
    // Once the export has started, a failure must still finalize it, with deletion off. The last
    // two rows end before a usable export exists, so nothing is finalized. The no-data row needs
    // kind 1, since an Archive start never returns startResult.
    const Row rows[] = {
        {"fetch error", -2, false, 0, 0, 0, -2, true},
        {"engine time-out", -64, false, 0, 0, 0, -64, true},
        {"folder missing", 0, true, 0, 0, 0, kFileFailed, true},
        {"no data", 0, false, 0, -10, 1, -10, false},
        {"time refused", 0, false, -2, 0, 0, -2, false},
    };
    for (const Row& r : rows) {
        plat::testing::TempFolder folder("fiscalexport");
        const std::string target = plat::joinPath(
            r.folderMissing ? plat::joinPath(folder.path(), "gone") : folder.path(), "Export.tar");
        ListedTse tse;
        tse.target = target;
        // The first chunk succeeds before the second brings the failure, so data may already be
        // written and has to be gone afterwards.
        tse.chunks = {{'a'}, {'b'}};
        tse.last = r.last;
        tse.updateTime = r.updateTime;
        tse.startResult = r.startResult;
        TSEExportRequest request;
        request.kind = r.kind;
        EXPECT_EQ(ExportToFile(tse, "Admin", request, target), r.expected) << r.name;
        EXPECT_EQ(tse.finalized, r.finalizes ? std::vector<bool>{false} : std::vector<bool>{}) << r.name;
        // For the missing-folder row this also shows that the folder "gone" was not created.
        EXPECT_TRUE(plat::listDirectory(folder.path()).empty()) << r.name;
    }
}

TEST(FiscalExportRules, AFilteredExportAsksTheWholeSizeFirst)
{
    plat::testing::TempFolder folder("fiscalexport");
    const std::string target = plat::joinPath(folder.path(), "Export.tar");
    ListedTse tse;
    tse.target = target;
    tse.total = 2;
    tse.chunks = {{'x', 'y'}};
    TSEExportRequest request;
    request.kind = TSEExportKind::TransactionInterval;
    ASSERT_EQ(ExportToFile(tse, "Admin", request, target), 0);
    // The Archive start (0) serves to learn the size and is cancelled before the wanted interval
    // (1) is started.
    EXPECT_EQ(tse.kinds, (std::vector<std::int32_t>{0, 1}));
    const std::vector<std::string> expected = {"UpdateTime",  "StartExport",   "CancelExport",
                                               "StartExport", "BeginExchange", "GetExportData",
                                               "EndExchange", "FinalizeExport"};
    EXPECT_EQ(tse.calls, expected);
    // A certificate that has expired still exports.
    tse.calls.clear();
    tse.updateTime = tseresult::CertificateExpired;
    // Export.tar from the first run is still in the folder, so this run also covers a target that
    // already exists.
    tse.chunks = {{'x'}};
    EXPECT_EQ(ExportToFile(tse, "Admin", request, target), 0);
}
