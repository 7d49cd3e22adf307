#include "pagekit/FrameworkUtil.h"
#include "pagekit/tests/PageViewFixture.h"

#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace pagekit;
using Texts = std::vector<std::string>;

TEST(FrameworkUtil, SplitAndTextValues)
{
    struct Row {
        const char* text;
        Texts pieces;
    };
    // Every comma closes a piece; what follows the last one is a piece, even empty.
    const Row rows[] = {
        /* 0 */ {"a,,b", {"a", "", "b"}},
        /* 1 */ {"a,", {"a", ""}},
        /* 2 */ {"", {}},
        /* 3 */ {"abc", {"abc"}},
        /* 4 */ {",", {"", ""}},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        Texts out = {"stale"};
        SplitText(rows[i].text, ',', out);
        EXPECT_EQ(out, rows[i].pieces) << "row " << i;
        SplitSpecList(rows[i].text, out);
        EXPECT_EQ(out, rows[i].pieces) << "row " << i << " (spec list)";
    }

    EXPECT_EQ(EnableTextToValue("Enable"), 1);
    EXPECT_EQ(EnableTextToValue("Disable"), 0);
    EXPECT_EQ(EnableTextToValue("enable"), -1) << "case matters";
    EXPECT_EQ(EnableValueToText(1), "Enable");
    EXPECT_EQ(EnableValueToText(2), "");
    EXPECT_EQ(CertStatusTextToValue("Used"), 2);
    EXPECT_EQ(CertStatusTextToValue("Unused"), 1);
    EXPECT_EQ(CertStatusTextToValue("Revoked"), 0) << "unknown reads as no certificate";
    EXPECT_EQ(CertStatusValueToText(0), "No Certificate");
    EXPECT_EQ(CertStatusValueToText(7), "");
    EXPECT_EQ(IntToDecimalText(-42), "-42");
    EXPECT_EQ(Utf8ToWide("caf\xc3\xa9"), u"caf\u00e9");
    EXPECT_EQ(WideToUtf8(std::u16string(u"ab\0cd", 5)), "ab") << "up to the terminator";

    int a = 9, b = 9;
    ParseRangeSpec("1,10", a, b);
    EXPECT_EQ(std::pair(a, b), std::pair(1, 10));
    ParseRangeSpec("3,x,7", a, b);
    EXPECT_EQ(std::pair(a, b), std::pair(3, 0));
    ParseRangeSpec("12", a, b);
    EXPECT_EQ(std::pair(a, b), std::pair(0, 0)) << "no comma";
    ParseRangeSpec("99999999999,1", a, b);
    EXPECT_EQ(a, 2147483647) << "saturates";
}

TEST(FrameworkUtil, ServerCertList)
{
    struct Row {
        const char* spec;   // nullptr: no key
        std::size_t slots;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"1,5", 5, "the second number is the count"},
        /* 1 */ {nullptr, 10, "no key: ten"},
        /* 2 */ {"1,16", 16, "more than ten"},
        /* 3 */ {"1,250", 100, "at most 100 slots"},
        /* 4 */ {"5", 10, "fewer than two numbers counts as unreadable"},
        /* 5 */ {"1,", 10, "an empty second number"},
        /* 6 */ {"1,x", 10, "a second that is no number"},
        /* 7 */ {"", 10, "an empty text"},
        /* 8 */ {"1,3,1", 3, "a step after the two numbers"},
        /* 9 */ {"1, 4", 4, "spaces around a number"},
        /* 10 */ {"1,-3", 10, "a sign is no number"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        pvtest::MapParser parser;
        if (r.spec) parser.values[servercert::kCountKey] = r.spec;
        std::vector<CertEntry> entries(3);
        ReadServerCertCount(JsonParserRef(&parser), entries);
        EXPECT_EQ(entries.size(), r.slots) << "row " << n << ": " << r.source;
    }

    // Entry n-1 from "ServerCert_n/", numbered n; a settings file's unprefixed keys in every entry.
    pvtest::MapParser parser;
    parser.values["Setting/CertSts/ServerCert_2/Status"] = "Used";
    parser.values["Setting/CertSts/ServerCert_2/Subject"] = "CN=Two";
    parser.values["Setting/CertSts/ServerCert_3/Status"] = "Unused";
    std::vector<CertEntry> entries(3);
    ReadServerCertList(JsonParserRef(&parser), entries);
    EXPECT_EQ(entries[0].number, 1);
    EXPECT_EQ(entries[0].status.status, 0);
    EXPECT_EQ(entries[1].number, 2);
    EXPECT_EQ(entries[1].status.status, 2);
    EXPECT_EQ(entries[1].status.statusAsRead, 2);
    EXPECT_EQ(entries[1].status.subject, "CN=Two");
    EXPECT_EQ(entries[2].status.status, 1);
    parser.values["Status"] = "Unused";
    parser.values["Issuer"] = "CN=File";
    for (CertEntry& e : entries) e.number = 0;
    ReadCertListUnprefixed(JsonParserRef(&parser), entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].number, int(i) + 1) << i;
        EXPECT_EQ(entries[i].status.status, 1) << i;
        EXPECT_EQ(entries[i].status.issuer, "CN=File") << i;
        EXPECT_EQ(entries[i].status.subject, "") << i;
    }
}

TEST(FrameworkUtil, Base64)
{
    struct Row {
        std::string bytes;
        const char* text;
    };
    // RFC 4648 section 10.
    const Row rows[] = {/* 0 */ {"f", "Zg=="}, /* 1 */ {"fo", "Zm8="}, /* 2 */ {"foo", "Zm9v"},
                        /* 3 */ {"foobar", "Zm9vYmFy"}, /* 4 */ {std::string("\0\xff", 2), "AP8="}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        std::string text;
        ASSERT_TRUE(Base64Encode(Bytes(rows[i].bytes.begin(), rows[i].bytes.end()), text)) << "row " << i;
        EXPECT_EQ(text, rows[i].text) << "row " << i;
        Bytes back;
        ASSERT_TRUE(Base64Decode(text, back)) << "row " << i;
        EXPECT_EQ(std::string(back.begin(), back.end()), rows[i].bytes) << "row " << i;
    }
    std::string text = "stale";
    Bytes bytes = {1};
    EXPECT_FALSE(Base64Encode({}, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(Base64Decode("", bytes));
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "=Zm9"})
        EXPECT_FALSE(Base64Decode(bad, bytes)) << bad;
}

TEST(FrameworkUtil, SealingAndDigest)
{
    for (const std::string& s :
         {std::string(), std::string("x"), std::string(16, 'y'), std::string("\0\1\2", 3)}) {
        Bytes sealed, opened = {7};
        ASSERT_TRUE(EncryptWithBuiltInPassPhrase(Bytes(s.begin(), s.end()), sealed)) << s.size();
        ASSERT_TRUE(DecryptWithBuiltInPassPhrase(sealed, opened)) << s.size();
        EXPECT_EQ(std::string(opened.begin(), opened.end()), s);
        std::string text;
        ASSERT_TRUE(DecryptToText(sealed, text));
        EXPECT_EQ(text, s);
    }
    Bytes untouched = {5};
    EXPECT_FALSE(DecryptWithBuiltInPassPhrase({}, untouched));
    EXPECT_EQ(untouched, Bytes{5});

    Bytes digest;
    ASSERT_TRUE(Sha256Bytes({'a', 'b', 'c'}, digest));
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest[0], 0xba);
    EXPECT_FALSE(Sha256Bytes({}, digest));
}

TEST(FrameworkUtil, UploadPlaintext)
{
    struct Row {
        const char* password;
        std::string expected;   // the plaintext in front of "DATA"
    };
    // The password, padded with zeros to 32 bytes; no block without a password.
    const Row rows[] = {
        /* 0 */ {"abcde", std::string("abcde") + std::string(27, '\0')},
        /* 1 */ {"", ""},
        /* 2 */ {"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        Bytes sealed, plain;
        ASSERT_EQ(SealUploadData({'D', 'A', 'T', 'A'}, rows[i].password, sealed), 1) << "row " << i;
        ASSERT_TRUE(DecryptWithBuiltInPassPhrase(sealed, plain)) << "row " << i;
        EXPECT_EQ(std::string(plain.begin(), plain.end()), rows[i].expected + "DATA") << "row " << i;
    }
    Bytes sealed = {1};
    EXPECT_EQ(SealUploadData({'D'}, std::string(33, 'p'), sealed), -5000)
        << "longer than the block: the printer would not find the data";
    EXPECT_TRUE(sealed.empty());
}

TEST(FrameworkUtil, ReadAndSealFile)
{
    plat::testing::TempFolder folder;
    Bytes out = {1};
    EXPECT_EQ(ReadAndSealFile(folder.at("missing"), "", out), -5000);
    ASSERT_TRUE(plat::writeFileAtomic(folder.at("empty"), ""));
    EXPECT_EQ(ReadAndSealFile(folder.at("empty"), "", out), -5000);
    ASSERT_TRUE(plat::writeFileAtomic(folder.at("big"), std::string((1u << 20) + 1, 'b')));
    EXPECT_EQ(ReadAndSealFile(folder.at("big"), "", out), -5000) << "above the block buffer";
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ReadAndSealFile(folder.path(), "", out), -5000) << "a folder";

    ASSERT_TRUE(plat::writeFileAtomic(folder.at("cert.p12"), "KEY"));
    ASSERT_EQ(ReadAndSealFile(folder.at("cert.p12"), "pw", out), 1);
    Bytes plain;
    ASSERT_TRUE(DecryptWithBuiltInPassPhrase(out, plain));
    EXPECT_EQ(plain.size(), 35u);
    EXPECT_EQ(std::string(plain.end() - 3, plain.end()), "KEY");
}

// The engine's size protocol as the block read and the upload command meet it.
class SizeProtocolEngine : public pvtest::DeviceInfoDouble {
public:
    SizeProtocolEngine() : pvtest::DeviceInfoDouble(log) {}
    int GetBlockData(const char* name, const char* key, BYTE* buffer, DWORD size, DWORD* needed, int) override
    {
        sizes.push_back(size);
        names = std::string(name) + "/" + key;
        *needed = DWORD(block.size());
        if (size < block.size()) return -5001;
        std::copy(block.begin(), block.end(), buffer);
        return 1;
    }
    int GetCommand(int command, int option, const void* input, DWORD inputSize, BYTE* output,
                   DWORD* size) override
    {
        const auto* r = static_cast<const UploadRequest*>(input);
        record = std::string(r->category) + " " + std::to_string(r->categoryLength) + " " + r->item + " " +
            std::to_string(r->itemLength) + " " + std::to_string(r->dataLength) + " " +
            std::to_string(command) + " " + std::to_string(option) + " " + std::to_string(inputSize);
        sizes.push_back(*size);
        const DWORD n = 7;
        if (!output || *size < n) {
            *size = n;
            return -5001;
        }
        std::fill(output, output + n, BYTE(0xAB));
        *size = n;
        return 1;
    }
    std::vector<std::string> log;
    std::vector<DWORD> sizes;
    std::string names, record;
    Bytes block;
};

TEST(FrameworkUtil, SizeProtocol)
{
    SizeProtocolEngine engine;
    Bytes sealed;
    ASSERT_TRUE(EncryptWithBuiltInPassPhrase(Bytes((1u << 20) + 5, 'z'), sealed));
    engine.block = sealed;
    Bytes out;
    ASSERT_EQ(ReadNetworkBlockData(&engine, "Big_1", out), 1);
    EXPECT_EQ(engine.names, "Network/Big_1");
    EXPECT_EQ(engine.sizes, (std::vector<DWORD>{1u << 20, DWORD(sealed.size())}))
        << "1 MiB first, then one retry";
    EXPECT_EQ(out.size(), (1u << 20) + 5);

    engine.sizes.clear();
    Bytes command;
    ASSERT_EQ(MakeUploadCommand(&engine, "CertCa_2", {1, 2, 3}, command), 1);
    EXPECT_EQ(engine.record, "Network 8 CertCa_2 9 3 51 0 " + std::to_string(sizeof(UploadRequest)))
        << "native record; text lengths with their terminator";
    EXPECT_EQ(engine.sizes, (std::vector<DWORD>{0, 7}));
    EXPECT_EQ(command, Bytes(7, 0xAB));
    EXPECT_EQ(MakeUploadCommand(nullptr, "CertCa_2", {1}, command), -5000);
}

}   // namespace
