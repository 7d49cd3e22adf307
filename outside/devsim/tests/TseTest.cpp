// devsim's fiscal security device on peripheral device 0, in-process: the replies of its
// functions, the chunks and filters of its export, the TAR it makes, and what its log shows.
#include "outside/devsim/Tse.h"

#include "outside/devsim/Printer.h"
#include "platform/base/Clock.h"
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <picojson.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string base64(const std::string& raw)
{
    std::string out(4 * ((raw.size() + 2) / 3) + 1, '\0');
    out.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                                   reinterpret_cast<const unsigned char*>(raw.data()),
                                                   static_cast<int>(raw.size()))));
    return out;
}

std::string unbase64(const std::string& text)
{
    std::string out(text.size() / 4 * 3 + 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    out.resize(static_cast<size_t>(n));
    size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    out.resize(out.size() - pad);
    return out;
}

class Tse : public ::testing::Test {
protected:
    void SetUp() override
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(printer);
    }
    // One request: the reply document.
    picojson::object call(const std::string& function, const std::string& input = R"({"":""})")
    {
        const std::string json = R"({"compress":{"required":false,"type":""},"function":")" + function +
            R"(","input":)" + input + R"(,"storage":{"type":"TSE","vendor":"TSE1"}})";
        Bytes c{0x1C, 0x28, 0x50, 0, 0, 0x49, 0x00, 0x00, 0x00};
        c.insert(c.end(), json.begin(), json.end());
        c[3] = static_cast<std::uint8_t>((json.size() + 4) & 0xFF);
        c[4] = static_cast<std::uint8_t>((json.size() + 4) >> 8);
        printer->receive(c.data(), c.size());
        Bytes reply(70000);
        reply.resize(printer->transmit(reply.data(), reply.size(), 0));
        EXPECT_GE(reply.size(), 6u);
        if (reply.size() < 6) return {};
        EXPECT_EQ(reply[0], 0x53);
        EXPECT_EQ(reply[1], 0x27);
        EXPECT_EQ(reply.size() - 6, size_t{reply[4]} + (size_t{reply[5]} << 8));
        picojson::value v;
        picojson::parse(v, std::string(reply.begin() + 6, reply.end()));
        return v.is<picojson::object>() ? v.get<picojson::object>() : picojson::object{};
    }
    static std::string result(const picojson::object& r)
    {
        auto it = r.find("result");
        return it != r.end() && it->second.is<std::string>() ? it->second.get<std::string>() : "";
    }
    static picojson::value output(const picojson::object& r, const char* member)
    {
        auto it = r.find("output");
        if (it == r.end() || !it->second.is<picojson::object>()) return {};
        auto m = it->second.get<picojson::object>().find(member);
        return m == it->second.get<picojson::object>().end() ? picojson::value() : m->second;
    }
    std::string hash(const std::string& key = "TseKey08")
    {
        const std::string challenge =
            output(call("GetChallenge", R"({"userId":"Administrator"})"), "challenge").to_str();
        const auto digest = plat::crypto::sha256(challenge + key);
        return base64(std::string(digest->begin(), digest->end()));
    }
    std::string login(const std::string& pin = "12345")
    {
        return result(
            call("AuthenticateUserForAdmin",
                 R"({"hash":")" + hash() + R"(","pin":")" + pin + R"(","userId":"Administrator"})"));
    }
    // Fetches the running export whole: its bytes, and the largest Base64 text of one reply.
    std::string fetch(size_t& largest)
    {
        std::string tar;
        largest = 0;
        for (int i = 0; i < 10000; ++i) {
            const auto r = call("GetExportData");
            EXPECT_EQ(result(r), "EXECUTION_OK");
            const std::string data = output(r, "exportData").to_str();
            largest = std::max(largest, data.size());
            tar += unbase64(data);
            if (output(r, "exportStatus").to_str() == "EXPORT_COMPLETE") break;
        }
        return tar;
    }

    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
    std::unique_ptr<devsim::Printer> printer;
};

}   // namespace

TEST_F(Tse, PinAndPukRetries)
{
    EXPECT_EQ(login("99999"), "TSE1_ERROR_AUTHENTICATION_FAILED");
    EXPECT_EQ(devsim::tseStatus(*printer).pinRetries, 2);
    EXPECT_EQ(result(call("AuthenticateUserForAdmin",
                          R"({"hash":"wrong","pin":"12345","userId":"Administrator"})")),
              "OTHER_ERROR_HOST_AUTHENTICATION_FAILED");
    EXPECT_EQ(login("99999"), "TSE1_ERROR_AUTHENTICATION_FAILED");
    const auto last = call("AuthenticateUserForAdmin",
                           R"({"hash":")" + hash() + R"(","pin":"0","userId":"Administrator"})");
    EXPECT_EQ(output(last, "remainingRetries").get<double>(), 0);
    EXPECT_EQ(login(), "TSE1_ERROR_AUTHENTICATION_PIN_BLOCKED");   // the right PIN no longer helps

    const std::string unblockWith = R"({"newPin":"54321","puk":")";
    EXPECT_EQ(result(call("UnblockUserForAdmin", unblockWith + R"(123456","userId":"Administrator"})")),
              "OTHER_ERROR_HOST_AUTHENTICATION_FAILED");   // host first
    EXPECT_EQ(result(call("AuthenticateHost", R"({"hash":")" + hash() + R"(","userId":"Administrator"})")),
              "EXECUTION_OK");
    const auto wrong = call("UnblockUserForAdmin", unblockWith + R"(000000","userId":"Administrator"})");
    EXPECT_EQ(result(wrong), "TSE1_ERROR_AUTHENTICATION_FAILED");
    EXPECT_EQ(output(wrong, "remainingRetries").get<double>(), 2);
    EXPECT_EQ(result(call("UnblockUserForAdmin", unblockWith + R"(123456","userId":"Administrator"})")),
              "EXECUTION_OK");
    EXPECT_EQ(login("12345"), "TSE1_ERROR_AUTHENTICATION_FAILED");
    EXPECT_EQ(login("54321"), "EXECUTION_OK");

    for (const auto& line : printer->commandLog()) {
        for (const char* secret : {"12345", "54321", "123456", "TseKey08", "hash"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_FALSE(printer->commandLog().empty());
}

TEST_F(Tse, ArchiveExportInChunksAsTar)
{
    // Records large enough for several replies.
    std::vector<devsim::TseRecord> records;
    for (int i = 1; i <= 3; ++i)
        records.push_back({"TX_" + std::to_string(i) + ".log", static_cast<std::uint32_t>(i), "POS-1",
                           "2026-01-0" + std::to_string(i) + "T10:00:00Z",
                           std::string(60000 * i, char('a' + i))});
    devsim::setTseRecords(*printer, records);
    EXPECT_EQ(login(), "EXECUTION_OK");
    EXPECT_EQ(result(call("ArchiveExport")), "OTHER_ERROR_NO_TIME_SET_BEFORE_EXPORT");
    EXPECT_EQ(result(call(
                  "UpdateTime",
                  R"({"newDateTime":"2026-12-30T11:00:00Z","useTimeSync":false,"userId":"Administrator"})")),
              "EXECUTION_OK");
    const auto started = call("ArchiveExport");
    ASSERT_EQ(result(started), "EXECUTION_OK");
    const std::string expected = devsim::makeTar(records);
    EXPECT_EQ(output(started, "tarExportSize").get<double>(), expected.size());
    EXPECT_EQ(result(call("ArchiveExport")), "OTHER_ERROR_CURRENTLY_EXPORTING");
    size_t largest = 0;
    const std::string tar = fetch(largest);
    EXPECT_EQ(tar, expected);
    EXPECT_EQ(largest, devsim::kTseChunkBase64);

    // A TAR the system's tar reads.
    const std::string path = ::testing::TempDir() + "devsim-tse-export.tar";
    std::ofstream(path, std::ios::binary).write(tar.data(), static_cast<std::streamsize>(tar.size()));
    std::FILE* listing = ::popen(("tar -tf '" + path + "'").c_str(), "r");
    ASSERT_TRUE(listing);
    std::string names;
    char buf[256];
    while (std::fgets(buf, sizeof buf, listing)) names += buf;
    EXPECT_EQ(::pclose(listing), 0);
    EXPECT_EQ(names, "TX_1.log\nTX_2.log\nTX_3.log\n");
    std::remove(path.c_str());

    EXPECT_EQ(result(call("FinalizeExport", R"({"deleteData":false})")), "EXECUTION_OK");
    EXPECT_EQ(devsim::tseRecords(*printer).size(), 3u);
    ASSERT_EQ(result(call("ArchiveExport")), "EXECUTION_OK");
    EXPECT_EQ(result(call("FinalizeExport", R"({"deleteData":true})")),
              "OTHER_ERROR_ALL_DATA_NOT_EXPORTED_YET");
    fetch(largest);
    EXPECT_EQ(result(call("FinalizeExport", R"({"deleteData":true})")), "EXECUTION_OK");
    EXPECT_TRUE(devsim::tseRecords(*printer).empty());
    EXPECT_EQ(result(call("ArchiveExport")), "TSE1_ERROR_EXPORT_NO_DATA_AVAILABLE");
}

TEST_F(Tse, FilteredExportsAndForcedResults)
{
    EXPECT_EQ(login(), "EXECUTION_OK");
    call("UpdateTime",
         R"({"newDateTime":"2026-12-30T11:00:00Z","useTimeSync":false,"userId":"Administrator"})");
    struct Row {
        const char* function;
        const char* input;
        const char* result;
        size_t records;   // of the model's three that the export holds
    } rows[] = {
        {"ExportFilteredByTransactionNumberInterval",
         R"({"clientId":"","endTransactionNumber":2,"startTransactionNumber":1})", "EXECUTION_OK", 2},
        {"ExportFilteredByTransactionNumberInterval",
         R"({"clientId":"POS-1","endTransactionNumber":3,"startTransactionNumber":1})", "EXECUTION_OK", 2},
        {"ExportFilteredByTransactionNumberInterval",
         R"({"clientId":"","endTransactionNumber":9,"startTransactionNumber":10})",
         "OTHER_ERROR_PARAMETER_MISMATCH", 0},
        {"ExportFilteredByPeriodOfTime",
         R"({"clientId":"","endDate":"2026-02-28T23:59:59Z","startDate":"2026-02-01T00:00:00Z"})",
         "EXECUTION_OK", 1},
        {"ExportFilteredByPeriodOfTime",
         R"({"clientId":"POS-9","endDate":"2026-12-31T23:59:59Z","startDate":"2026-01-01T00:00:00Z"})",
         "TSE1_ERROR_EXPORT_NO_DATA_AVAILABLE", 0},
        {"ExportFilteredByPeriodOfTime", R"({"clientId":""})", "TSE1_ERROR_TSE_INVALID_PARAMETER", 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(result(call(r.function, r.input)), r.result) << r.input;
        if (std::string(r.result) != "EXECUTION_OK") continue;
        size_t largest = 0;
        const std::string tar = fetch(largest);
        EXPECT_EQ(tar.size(), r.records * 1024 + 1024) << r.input;   // one header and one data block each
        EXPECT_EQ(result(call("CancelExport")), "EXECUTION_OK");
    }
    EXPECT_EQ(devsim::tseRecords(*printer).size(), 3u);

    devsim::setTseResult(*printer, "GetStorageInfo", "TSE1_ERROR_CERTIFICATE_EXPIRED");
    EXPECT_EQ(call("GetStorageInfo").size(), 1u);   // the result alone
    EXPECT_EQ(result(call("GetStorageInfo")), "TSE1_ERROR_CERTIFICATE_EXPIRED");
    devsim::setTseResult(*printer, "GetStorageInfo", "");
    const auto info = call("GetStorageInfo");
    ASSERT_TRUE(info.count("smartInformation"));
    EXPECT_EQ(info.at("smartInformation").get("dataIntegrity").get("healthStatus").to_str(),
              "Fehlerfrei, Pr\xC3\xBC"
              "fsumme g\xC3\xBCltig");
    EXPECT_EQ(result(call("NoSuchFunction")), "JSON_ERROR_UNKNOWN_FUNCTION");
}
