// The TSE client against scripted managers: the requests it builds, the codes it maps, the outputs
// it reads, the bracket, and the fetch of an export.
#include "pages/FiscalDePage/TSEManager.h"

#include "pages/FiscalDePage/testing/ScriptedManagers.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

using namespace fiscaldepage;
using fiscaldepage::testing::ScriptedPeripheral;
using fiscaldepage::testing::ScriptedRealTime;
using fiscaldepage::testing::ScriptedReply;

namespace {

constexpr const char* kChallenge = "c2FtcGxlQ2hhbGxlbmdlU2VlZA==";
constexpr const char* kKey = "TestSecretKey1";
// printf '%s' challenge key | openssl dgst -sha256 -binary | base64
constexpr const char* kExpectedHash = "DgEur3p0gie0uxmqn4ySNWH6MsIZrWYcwp12bBY78OU=";

// A request without a "function" text gives "", so Answer treats it like any function other than
// the challenge.
std::string Function(const std::string& request)
{
    CJsonManager j;
    j.Parse(request);
    std::string f;
    j.GetString("function", f);
    return f;
}

// The scripted managers record what the client sends, and the tests read the requests back from
// them. They are declared before the client because it keeps pointers to both.
class TSEClient : public ::testing::Test {
protected:
    // Replies "GetChallenge" with the challenge and every other function with `reply`.
    void Answer(const std::string& reply)
    {
        // The reply is captured by value, as the script runs long after Answer has returned. The
        // challenge gets its own successful reply because a login asks for it first and stops if
        // it fails.
        peripheral.script = [reply](const std::string& request) {
            if (Function(request) == "GetChallenge")
                return ScriptedReply{1,
                                     std::string(R"({"result":"EXECUTION_OK","output":{"challenge":")") +
                                         kChallenge + "\"}}"};
            return ScriptedReply{1, reply};
        };
    }
    CJsonManager Sent(size_t i)
    {
        // Parses the recorded request anew on each call. The index check of at() throws if fewer
        // requests were sent, which fails the test instead of reading past the end.
        CJsonManager j;
        j.Parse(peripheral.requests.at(i));
        return j;
    }
    std::string SentText(size_t i, const std::string& path)
    {
        // A missing member and one that is not a text both come back as "", so numbers and
        // booleans have to be read through Sent.
        std::string v;
        Sent(i).GetString(path, v);
        return v;
    }

    ScriptedRealTime realTime;
    ScriptedPeripheral peripheral;
    CTSEManager tse{&realTime, &peripheral, 1};
};

}   // namespace

TEST(TSEResultCodes, MapsEveryResultText)
{
    // Success needs the exact text: a trailing space or lower case gives -2, the code for unknown
    // texts. JSON_ERROR, by contrast, is found anywhere in the text, so "xJSON_ERROR_y" gives -1.
    const std::pair<const char*, int> rows[] = {
        {"EXECUTION_OK", 0},
        {"EXECUTION_OK ", -2},
        {"execution_ok", -2},
        {"xJSON_ERROR_y", -1},
        {"JSON_ERROR_PARSE", -1},
        {"OTHER_ERROR_UNKNOWN_STORAGE", -3},
        {"OTHER_ERROR_NO_STORAGE_FOUND", -3},
        {"OTHER_ERROR_INVALID_ADMIN_USER_ID", -4},
        {"OTHER_ERROR_HOST_AUTHENTICATION_FAILED", -4},
        {"OTHER_ERROR_CURRENTLY_EXPORTING", -9},
        {"OTHER_ERROR_NO_TIME_SET_BEFORE_EXPORT", -9},
        {"OTHER_ERROR_ALREADY_ALL_DATA_EXPORTED", -9},
        {"OTHER_ERROR_ALL_DATA_NOT_EXPORTED_YET", -9},
        {"OTHER_ERROR_PARAMETER_MISMATCH", -9},
        {"TSE1_ERROR_EXPORT_NO_DATA_AVAILABLE", -10},
        {"TSE1_ERROR_AUTHENTICATION_FAILED", -5},
        {"TSE1_ERROR_AUTHENTICATION_PIN_BLOCKED", -6},
        {"TSE1_ERROR_TSE_INVALID_PARAMETER", -1},
        {"TSE1_ERROR_CERTIFICATE_EXPIRED", -11},
        {"", -2},
        {"SOMETHING_ELSE", -2},
    };
    for (const auto& [text, code] : rows) EXPECT_EQ(CTSEManager::MapResultCode(text), code) << text;
}

TEST_F(TSEClient, RequestWithoutInputsIsOneExactLine)
{
    Answer(R"({"result":"EXECUTION_OK"})");
    EXPECT_EQ(tse.LogOutForAdmin(), 0);
    ASSERT_EQ(peripheral.requests.size(), 1u);
    // The whole text is compared because the members come out in sorted key order. A function
    // without inputs still sends an "input" object, holding one empty key with an empty text.
    EXPECT_EQ(peripheral.requests[0],
              R"({"compress":{"required":false,"type":""},"function":"LogOutForAdmin",)"
              R"("input":{"":""},"storage":{"type":"TSE","vendor":"TSE1"}})");
    EXPECT_EQ(peripheral.lastIndex, 0);
    EXPECT_EQ(peripheral.lastMode, 1);
    // Kind 2 opens the exchange and kind 1 closes it, each sent once around the request.
    EXPECT_EQ(realTime.kinds, (std::vector<int>{2, 1}));
}

TEST_F(TSEClient, RepliesThatDoNotParseOrOverflow)
{
    // The first number is what the scripted manager returns. With 1 the reply text is judged, so
    // text that is not JSON, or is empty, gives -2; a negative number such as -64 becomes the
    // client's result as it is. A reply one byte longer than the buffer size gives -5001.
    const std::pair<ScriptedReply, int> rows[] = {
        {{1, "not json"}, -2},
        {{1, std::string(R"({"result":"EXECUTION_OK"})") + '\0' + "junk"}, 0},   // up to the first zero
        {{1, ""}, -2},
        {{-64, ""}, -64},
        {{1, std::string(CTSEManager::kReplyBufferSize + 1, ' ')}, -5001},
    };
    for (const auto& row : rows) {
        peripheral.script = [reply = row.first](const std::string&) { return reply; };
        EXPECT_EQ(tse.CancelExport(), row.second) << row.first.reply.substr(0, 20);
    }
}

TEST_F(TSEClient, HostHashIsBase64OfSha256OfChallengeAndKey)
{
    // The expected value was computed with openssl, so HashOf is not checked against itself.
    // Challenge and key are joined with nothing between them.
    EXPECT_EQ(CTSEManager::HashOf(kChallenge, kKey), kExpectedHash);
    Answer(R"({"result":"EXECUTION_OK"})");
    EXPECT_EQ(tse.AuthenticateHost("Admin", kKey), 0);
    // One host login makes two requests: the challenge for the user, then the function with the
    // hash made from that challenge.
    ASSERT_EQ(peripheral.requests.size(), 2u);
    EXPECT_EQ(SentText(0, "function"), "GetChallenge");
    EXPECT_EQ(SentText(0, "input/userId"), "Admin");
    EXPECT_EQ(SentText(1, "function"), "AuthenticateHost");
    EXPECT_EQ(SentText(1, "input/hash"), kExpectedHash);
}

TEST_F(TSEClient, FailedChallengeSendsNoFunction)
{
    // Every request gets the same failure here, so the challenge itself fails. Its mapped code -3
    // is returned and, with no challenge to hash, the login is not sent.
    peripheral.script = [](const std::string&) {
        return ScriptedReply{1, R"({"result":"OTHER_ERROR_UNKNOWN_STORAGE"})"};
    };
    std::int32_t retries = 9;
    EXPECT_EQ(tse.AuthenticateHost("Admin", kKey), -3);
    EXPECT_EQ(tse.AuthenticateUserForAdmin("Admin", "1234", kKey, retries), -3);
    EXPECT_EQ(peripheral.requests.size(), 2u);   // the two challenges only
    // The login was never sent, so there is no count to read and the caller's value stays.
    EXPECT_EQ(retries, 9);
}

TEST_F(TSEClient, AdminLoginReadsRetriesOnlyWhenFailed)
{
    // The count is read only for AUTHENTICATION_FAILED. A count of 0 turns -5 into -6, the same
    // code as a blocked PIN; without a count the code stays -5. The success and blocked rows carry
    // a count too, but the caller's 77 must survive.
    struct Row {
        const char* reply;
        int code, retries;
    } rows[] = {
        {R"({"result":"TSE1_ERROR_AUTHENTICATION_FAILED","output":{"remainingRetries":0}})", -6, 0},
        {R"({"result":"TSE1_ERROR_AUTHENTICATION_FAILED","output":{"remainingRetries":2}})", -5, 2},
        {R"({"result":"TSE1_ERROR_AUTHENTICATION_FAILED"})", -5, 77},
        {R"({"result":"EXECUTION_OK","output":{"remainingRetries":1}})", 0, 77},
        {R"({"result":"TSE1_ERROR_AUTHENTICATION_PIN_BLOCKED","output":{"remainingRetries":3}})", -6, 77},
    };
    for (const auto& r : rows) {
        Answer(r.reply);
        // Cleared for each row so that index 1 is always this row's login, after its challenge at
        // index 0.
        peripheral.requests.clear();
        std::int32_t retries = 77;
        EXPECT_EQ(tse.AuthenticateUserForAdmin("Admin", "1234", kKey, retries), r.code) << r.reply;
        EXPECT_EQ(retries, r.retries) << r.reply;
        ASSERT_EQ(peripheral.requests.size(), 2u);
        EXPECT_EQ(SentText(1, "input/pin"), "1234");
        EXPECT_EQ(SentText(1, "input/hash"), kExpectedHash);
    }
}

TEST_F(TSEClient, UnblockReadsRetriesOnFailure)
{
    // A missing count gives -8 here, where the login gives -5, and a count of 0 gives -7 instead
    // of -6. The other results ignore the count: INVALID_PARAMETER stays -1 and leaves 77 even
    // with a count of 0 in its reply.
    struct Row {
        const char* reply;
        int code, retries;
    } rows[] = {
        {R"({"result":"EXECUTION_OK","output":{"remainingRetries":0}})", 0, 77},
        {R"({"result":"TSE1_ERROR_TSE_INVALID_PARAMETER","output":{"remainingRetries":0}})", -1, 77},
        {R"({"result":"TSE1_ERROR_AUTHENTICATION_FAILED"})", -8, 77},
        {R"({"result":"TSE1_ERROR_AUTHENTICATION_FAILED","output":{"remainingRetries":4}})", -5, 4},
        {R"({"result":"TSE1_ERROR_AUTHENTICATION_FAILED","output":{"remainingRetries":0}})", -7, 0},
    };
    for (const auto& r : rows) {
        Answer(r.reply);
        peripheral.requests.clear();
        std::int32_t retries = 77;
        EXPECT_EQ(tse.UnblockUserForAdmin("Admin", "123456", "5678", retries), r.code) << r.reply;
        EXPECT_EQ(retries, r.retries) << r.reply;
        ASSERT_EQ(peripheral.requests.size(), 1u);   // no hash of its own
        EXPECT_EQ(SentText(0, "input/puk"), "123456");
        EXPECT_EQ(SentText(0, "input/newPin"), "5678");
    }
}

TEST_F(TSEClient, StorageInfoFilledOnlyOnSuccess)
{
    // The values stand in "smartInformation" beside "output", not inside it, and three different
    // objects each have a "healthStatus", so the full path decides which field is filled.
    Answer(
        R"({"result":"EXECUTION_OK","output":{},"smartInformation":{"tseHealth":"PASS","isReplacementNeeded":true,)"
        R"("remainingTenYearsDataRetention":3001.9,"spareBlockStatus":{"healthStatus":"OK",)"
        R"("remainingSpareBlocks":97},"eraseLifetimeStatus":{"healthStatus":"Gut","remainingEraseCounts":-2.7},)"
        R"("dataIntegrity":{"healthStatus":"Pr\u00fcfung","uncorrectableECCErrors":1}}})");
    TSEStorageInfo info;
    EXPECT_EQ(tse.GetStorageInfo(info), 0);
    EXPECT_EQ(info.tseHealth, "PASS");
    EXPECT_TRUE(info.isReplacementNeeded);
    // Fractions are cut towards zero: 3001.9 becomes 3001, and below -2.7 becomes -2, where
    // rounding down would give -3.
    EXPECT_EQ(info.remainingTenYearsDataRetention, 3001);
    EXPECT_EQ(info.spareBlockHealth, "OK");
    EXPECT_EQ(info.remainingSpareBlocks, 97);
    EXPECT_EQ(info.eraseLifetimeHealth, "Gut");
    EXPECT_EQ(info.remainingEraseCounts, -2);
    EXPECT_EQ(info.dataIntegrityHealth,
              "Pr\xC3\xBC"
              "fung");
    EXPECT_EQ(info.uncorrectableECCErrors, 1);

    // The failing reply also carries a health text. The structure must keep "PASS" from the first
    // call, which shows that nothing is read unless the result is a success.
    Answer(R"({"result":"OTHER_ERROR_NO_STORAGE_FOUND","smartInformation":{"tseHealth":"FAIL"}})");
    EXPECT_EQ(tse.GetStorageInfo(info), -3);
    EXPECT_EQ(info.tseHealth, "PASS");
}

TEST_F(TSEClient, ExportKindsChooseFunctionAndInputs)
{
    Answer(R"({"result":"EXECUTION_OK","output":{"tarExportSize":123456}})");
    TSEExportRequest archive;
    std::int32_t size = -1;
    EXPECT_EQ(tse.StartExport(archive, size), 0);
    EXPECT_EQ(size, 123456);
    EXPECT_EQ(SentText(0, "function"), "ArchiveExport");

    // The end number is the largest unsigned 32-bit value. It would turn negative if it passed
    // through a signed 32-bit integer on its way into the request; a double holds it exactly.
    TSEExportRequest interval{TSEExportKind::TransactionInterval, "POS-1", 10, 4294967295u, "", ""};
    // The scripted reply still offers 123456, so a size that stays -1 proves that the interval
    // export does not read it.
    size = -1;
    EXPECT_EQ(tse.StartExport(interval, size), 0);
    EXPECT_EQ(size, -1);   // read for the archive only
    auto sent = Sent(1);
    double start = 0, end = 0;
    sent.GetNumber("input/startTransactionNumber", start);
    sent.GetNumber("input/endTransactionNumber", end);
    EXPECT_EQ(SentText(1, "function"), "ExportFilteredByTransactionNumberInterval");
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 4294967295.0);
    EXPECT_EQ(SentText(1, "input/clientId"), "POS-1");

    TSEExportRequest period{TSEExportKind::PeriodOfTime, "", 0, 0, "2026-01-02T00:00:00Z",
                            "2026-03-04T23:59:59Z"};
    EXPECT_EQ(tse.StartExport(period, size), 0);
    EXPECT_EQ(SentText(2, "function"), "ExportFilteredByPeriodOfTime");
    EXPECT_EQ(SentText(2, "input/startDate"), "2026-01-02T00:00:00Z");
    EXPECT_EQ(SentText(2, "input/endDate"), "2026-03-04T23:59:59Z");
    // The period was built with an empty client, and SentText gives "" for an absent member too,
    // so this holds whether or not the member is sent.
    EXPECT_EQ(SentText(2, "input/clientId"), "");

    // A kind outside the three known ones chooses neither a function nor inputs, so the request
    // consists of the compression and storage parts alone.
    TSEExportRequest unknown;
    unknown.kind = 3;
    tse.StartExport(unknown, size);
    EXPECT_EQ(peripheral.requests[3],
              R"({"compress":{"required":false,"type":""},"storage":{"type":"TSE","vendor":"TSE1"}})");
}

TEST_F(TSEClient, ExportDataChunksAndStatus)
{
    // The code tells the fetch how to go on: 0 is the last chunk, 1 means more will follow, and a
    // negative code ends the transfer. A missing status counts as incomplete and gives 1. Data
    // that is not base64 gives -2, and a failed result delivers no bytes even if its reply has
    // some.
    struct Row {
        ScriptedReply reply;
        int code;
        std::string data;
    } rows[] = {
        {{1, R"({"result":"EXECUTION_OK","output":{"exportData":"UQ==","exportStatus":"EXPORT_COMPLETE"}})"},
         0,
         "Q"},
        {{1,
          R"({"result":"EXECUTION_OK","output":{"exportData":"UQ==","exportStatus":"EXPORT_INCOMPLETE"}})"},
         1,
         "Q"},
        {{1, R"({"result":"EXECUTION_OK","output":{"exportData":"UQ=="}})"}, 1, "Q"},
        {{1, R"({"result":"EXECUTION_OK","output":{"exportStatus":"EXPORT_COMPLETE"}})"}, 0, ""},
        {{1, R"({"result":"EXECUTION_OK","output":{"exportData":"**not base64**"}})"}, -2, ""},
        {{1, R"({"result":"TSE1_ERROR_EXPORT_NO_DATA_AVAILABLE","output":{"exportData":"UQ=="}})"}, -10, ""},
        {{-64, ""}, -64, ""},   // a time-out ends the transfer
    };
    for (const auto& r : rows) {
        peripheral.script = [reply = r.reply](const std::string&) { return reply; };
        // Filled beforehand to show that the buffer is replaced and not appended to, and that it
        // is emptied on failure.
        Bytes data{9, 9};
        EXPECT_EQ(tse.GetExportData(data), r.code) << r.reply.reply;
        EXPECT_EQ(std::string(data.begin(), data.end()), r.data) << r.reply.reply;
    }
    // Unlike the other functions, GetExportData sends no opening or closing command. FetchExport
    // puts one pair around the whole transfer instead of one around each chunk.
    EXPECT_TRUE(realTime.kinds.empty());   // the caller brackets the transfer
}

TEST_F(TSEClient, TimeAndFinalizeInputs)
{
    Answer(R"({"result":"EXECUTION_OK"})");
    // The clock may pass to the next second during the call, so the sent time is compared with a
    // text taken before and one taken after it.
    const std::string before = CTSEManager::UtcNowText();
    EXPECT_EQ(tse.UpdateTime("Admin"), 0);
    const std::string after = CTSEManager::UtcNowText();
    const std::string sent = SentText(0, "input/newDateTime");
    EXPECT_TRUE(std::regex_match(sent, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << sent;
    EXPECT_TRUE(sent == before || sent == after) << sent;
    // Starts as true, so that only a false really read from the request can pass; the result 0
    // also shows that it was sent as a boolean and not as a text.
    bool sync = true;
    EXPECT_EQ(Sent(0).GetBool("input/useTimeSync", sync), 0);
    EXPECT_FALSE(sync);
    // Compares the hour at positions 11 and 12 with UTC, since local time sent with a "Z" would
    // still match the pattern above.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    EXPECT_EQ(std::stoi(sent.substr(11, 2)), utc.tm_hour);

    for (bool deleteData : {true, false}) {
        peripheral.requests.clear();
        EXPECT_EQ(tse.FinalizeExport(deleteData), 0);
        // Starts as the opposite of the expected value, so a read that did nothing would fail.
        bool value = !deleteData;
        EXPECT_EQ(Sent(0).GetBool("input/deleteData", value), 0);
        EXPECT_EQ(value, deleteData);
    }
}

TEST(TSEClientManagers, MissingManagerSendsNothing)
{
    ScriptedRealTime realTime;
    ScriptedPeripheral peripheral;
    // Either manager missing gives -5002. The check comes before the exchange is opened: even the
    // client that has a real-time manager sends it no command.
    CTSEManager noPeripheral(&realTime, nullptr);
    CTSEManager noRealTime(nullptr, &peripheral);
    TSEStorageInfo info;
    std::int32_t n = 0;
    for (CTSEManager* tse : {&noPeripheral, &noRealTime}) {
        EXPECT_EQ(tse->GetStorageInfo(info), -5002);
        EXPECT_EQ(tse->AuthenticateUserForAdmin("Admin", "1234", kKey, n), -5002);
        EXPECT_EQ(tse->LogOutForAdmin(), -5002);
    }
    EXPECT_EQ(peripheral.count, 0);
    EXPECT_TRUE(realTime.kinds.empty());
}

TEST_F(TSEClient, BracketThatNeverOpens)
{
    // Elapsed time is read from the clock put in place for this scope, so the pauses between
    // attempts are measured on it and not on the wall clock.
    plat::ScaledClock clock(1000.0);
    plat::ScopedClock scoped(clock);
    // Each real-time command now fails. Called directly, both ends of the bracket report -2,
    // whatever the manager's own code was.
    realTime.answer = -6001;
    EXPECT_EQ(tse.BeginExchange(), -2);
    EXPECT_EQ(tse.EndExchange(), -2);
    // Drops the two direct calls above, so that the list checked at the end holds only what
    // CancelExport sends.
    realTime.kinds.clear();
    const auto start = clock.nowMs();
    // Opening is tried five times with a pause for each, then given up with -9999. The closing
    // command is still sent once, but the request itself never reaches the peripheral manager.
    EXPECT_EQ(tse.CancelExport(), -9999);
    EXPECT_GE(clock.nowMs() - start, 5u * CTSEManager::kBracketPauseMs);
    EXPECT_EQ(peripheral.count, 0);
    EXPECT_EQ(realTime.kinds, (std::vector<int>{2, 2, 2, 2, 2, 1}));
}

// ---- the fetch ----

namespace {

// An export of scripted chunks: GetExportData hands them out with their codes.
class ChunkedExport final : public ITSEManager {
public:
    // The comma operator appends the letter first and then returns 0, so the log keeps the order
    // of the calls: B, G, E and F.
    int BeginExchange() override { return log += "B", 0; }
    int EndExchange() override { return log += "E", 0; }
    int UpdateTime(const std::string&) override { return 0; }
    int AuthenticateUserForAdmin(const std::string&, const std::string&, const std::string&,
                                 std::int32_t&) override
    {
        return 0;
    }
    int LogOutForAdmin() override { return 0; }
    int AuthenticateHost(const std::string&, const std::string&) override { return 0; }
    int DeauthenticateHost(const std::string&) override { return 0; }
    int UnblockUserForAdmin(const std::string&, const std::string&, const std::string&,
                            std::int32_t&) override
    {
        return 0;
    }
    int GetStorageInfo(TSEStorageInfo&) override { return 0; }
    int StartExport(const TSEExportRequest&, std::int32_t&) override { return 0; }
    int GetExportData(Bytes& data) override
    {
        log += "G";
        // A fetch that asks for more chunks than were scripted makes at() throw, so reading on
        // after the last chunk fails the test.
        const auto [code, bytes] = chunks.at(next++);
        // The bytes are handed out with failing codes too, so the test can show that FetchExport
        // does not pass them on.
        data.assign(bytes.begin(), bytes.end());
        return code;
    }
    int FinalizeExport(bool) override { return log += "F", 0; }
    int CancelExport() override { return 0; }

    std::vector<std::pair<int, std::string>> chunks;
    size_t next = 0;
    std::string log;
};

}   // namespace

TEST(FetchExport, HandsChunksOnAndEndsOnFailures)
{
    // Each row lists the chunks, the announced total, the expected result, the bytes that reached
    // the sink and the order of calls. A failing code ends the fetch at once and its bytes "zz"
    // are dropped. A sink that returns false gives -9999. In each case the log ends with E, so the
    // exchange is closed after failures as well.
    struct Row {
        std::vector<std::pair<int, std::string>> chunks;
        std::int64_t total;
        bool sinkRefusesSecond;
        int result;
        std::string kept;
        std::string log;
    } rows[] = {
        {{{1, "ab"}, {1, "cd"}, {0, "e"}}, 5, false, 0, "abcde", "BGGGE"},
        {{{1, "ab"}, {-64, "zz"}}, 5, false, -64, "ab", "BGGE"},
        {{{1, "ab"}, {-10, "zz"}}, 5, false, -10, "ab", "BGGE"},
        {{{1, "ab"}, {0, "cd"}}, 5, true, -9999, "ab", "BGGE"},
        {{{0, ""}}, 0, false, 0, "", "BGE"},
    };
    for (const auto& r : rows) {
        ChunkedExport tse;
        tse.chunks = r.chunks;
        std::string kept;
        std::vector<int> steps;
        int handed = 0;
        const int result = FetchExport(
            tse, r.total,
            [&](const Bytes& chunk) {
                // Refuses the second chunk before keeping it: "ab" is taken, "cd" is not. The
                // counter moves only in the row that asks for a refusal.
                if (r.sinkRefusesSecond && ++handed == 2) return false;
                kept.append(chunk.begin(), chunk.end());
                return true;
            },
            [&](int step) { steps.push_back(step); });
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(kept, r.kept);
        EXPECT_EQ(tse.log, r.log);   // never finalizes
        // Stops here if no step was reported, as front() on an empty vector is undefined.
        ASSERT_FALSE(steps.empty());
        // The fetch reports only its share of the progress: it begins at 30 and must not pass 80.
        EXPECT_EQ(steps.front(), 30);
        for (int s : steps) EXPECT_LE(s, 80);
    }
}

TEST(FetchExport, ProgressUnitOfSmallAndLargeExports)
{
    ChunkedExport small;
    // One step stands for total / 50 bytes, but at least 1. For 11 bytes that is 1, so the 10-byte
    // chunk moves 30 to 40 and the single byte moves it to 41. The empty last chunk reports
    // nothing. The empty sink shows that a fetch may run without one.
    small.chunks = {{1, "abcdefghij"}, {1, "k"}, {0, ""}};
    std::vector<int> steps;
    FetchExport(small, 11, {}, [&](int s) { steps.push_back(s); });   // below 50 bytes: unit 1
    EXPECT_EQ(steps, (std::vector<int>{30, 40, 41}));

    ChunkedExport large;
    // With 1000 bytes a step is 1000 / 50 = 20 bytes, so each chunk of 500 adds 25: 30, 55, 80. A
    // complete large export thus ends exactly at the upper limit.
    large.chunks = {{1, std::string(500, 'x')}, {1, std::string(500, 'x')}, {0, ""}};
    steps.clear();
    FetchExport(large, 1000, {}, [&](int s) { steps.push_back(s); });   // unit 20
    EXPECT_EQ(steps, (std::vector<int>{30, 55, 80}));
}
