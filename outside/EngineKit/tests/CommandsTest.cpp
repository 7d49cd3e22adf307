// The engines' command bytes, reply parsing and settings tree, without a printer.
#include "outside/EngineKit/JsonTree.h"
#include "outside/EngineKit/SettingsClient.h"
#include "outside/EngineKit/UserSetting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using enginekit::Bytes;

// Whole byte vectors are compared, so a wrong length, order or extra byte fails the row. In the
// expected bytes, the two after the command letter are a length, low byte first, counting
// everything that follows: function 1 has 3, for the function byte and "IN".
TEST(UserSettingCommands, BytesOfTheFamily)
{
    // One record is nine bytes, an id and then eight bit values of 0, 1 or 2. The command sends
    // the values as digit characters in the same order, so the length is 10: function, id and
    // eight digits.
    const BYTE switches[] = {3, 1, 0, 2, 2, 1, 0, 0, 1};
    // Each item is four bytes, a 16-bit id and a 16-bit value, both low byte first. The command
    // keeps only one byte of the id: 116, 0, 1, 1 goes out as 116, 1, 1. Two items of three bytes
    // plus the function byte give the length 7.
    const BYTE items[] = {116, 0, 0x01, 0x01, 5, 0, 3, 0};
    struct Row {
        const char* what;
        Bytes got;
        Bytes want;
    };
    const Row rows[] = {
        /* 0 */ {"function 1 IN", enginekit::modeInCommand(), {0x1D, '(', 'E', 3, 0, 1, 'I', 'N'}},
        /* 1 */ {"function 2 OUT", enginekit::modeOutCommand(), {0x1D, '(', 'E', 4, 0, 2, 'O', 'U', 'T'}},
        /* 2 */
        {"function 3 one record",
         enginekit::switchSetCommand(switches, 1),
         {0x1D, '(', 'E', 10, 0, 3, 3, '1', '0', '2', '2', '1', '0', '0', '1'}},
        /* 3 */ {"function 4", enginekit::switchGetCommand(7), {0x1D, '(', 'E', 2, 0, 4, 7}},
        /* 4 */
        {"function 5 two items",
         enginekit::customizeSetCommand(items, 2),
         {0x1D, '(', 'E', 7, 0, 5, 116, 0x01, 0x01, 5, 3, 0}},
        /* 5 */ {"function 6", enginekit::customizeGetCommand(116), {0x1D, '(', 'E', 2, 0, 6, 116}},
        /* 6 */
        {"exchange read",
         enginekit::exchangeCommand(enginekit::exchange::ReadTree),
         {0x1D, '(', 'y', 1, 0, 2}},
    };
    for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
}

// A refusal shows as an empty command, so a caller has to test for that before writing to the
// port.
TEST(UserSettingCommands, RefusesWhatTheFamilyCannotCarry)
{
    const BYTE badSwitch[] = {1, 0, 0, 3, 0, 0, 0, 0, 0};   // 3 is no bit value
    EXPECT_TRUE(enginekit::switchSetCommand(badSwitch, 1).empty());
    EXPECT_TRUE(enginekit::switchSetCommand(nullptr, 1).empty());
    // The pointer is good here; the count of 0 alone causes the refusal.
    EXPECT_TRUE(enginekit::customizeSetCommand(badSwitch, 0).empty());
}

TEST(UserSettingReplies, Parsing)
{
    struct Row {
        const char* body;
        bool ok;
        int id, value;
    };
    // The literals are split after \x1F because a hex escape takes in every hex digit that follows
    // it. Row 3 is one above the largest 16-bit value, and rows 2 and 5 lack the separator or the
    // numbers around it.
    const Row customize[] = {
        /* 0 */ {"116\x1F"
                 "257",
                 true, 116, 257},
        /* 1 */
        {"0\x1F"
         "0",
         true, 0, 0},
        /* 2 */ {"116", false, 0, 0},
        /* 3 */
        {"1\x1F"
         "65536",
         false, 0, 0},
        /* 4 */
        {"x\x1F"
         "1",
         false, 0, 0},
        /* 5 */ {"\x1F", false, 0, 0},
    };
    for (size_t i = 0; i < std::size(customize); ++i) {
        auto v = enginekit::parseCustomizeReply(customize[i].body);
        ASSERT_EQ(v.has_value(), customize[i].ok) << "row " << i;
        if (v) {
            EXPECT_EQ(*v, std::make_pair(customize[i].id, customize[i].value)) << "row " << i;
        }
    }
    auto bits = enginekit::parseSwitchReply("10000001");
    ASSERT_TRUE(bits);
    EXPECT_EQ((*bits)[0], 1);
    EXPECT_EQ((*bits)[7], 1);
    EXPECT_EQ((*bits)[3], 0);
    // The first text is one digit short; the second has the right length but ends in a character
    // that is no bit value.
    EXPECT_FALSE(enginekit::parseSwitchReply("1000000"));
    EXPECT_FALSE(enginekit::parseSwitchReply("1000000x"));
}

TEST(SizeProtocol, AskThenRead)
{
    DWORD size = 0;
    // Without a buffer the call answers -5001 and stores the size needed. That size then serves as
    // the capacity for the second call.
    EXPECT_EQ(enginekit::copyWithSize({1, 2, 3}, nullptr, &size), -5001);
    EXPECT_EQ(size, 3u);
    BYTE out[3] = {};
    EXPECT_EQ(enginekit::copyWithSize({1, 2, 3}, out, &size), 1);
    EXPECT_EQ(out[2], 3);
    char text[4];
    DWORD needed = 0;
    // The terminating NUL counts: "abcd" needs 5 bytes, so a buffer of 4 is refused.
    EXPECT_EQ(enginekit::copyText("abcd", text, sizeof text, &needed), -5001);
    EXPECT_EQ(needed, 5u);
}

TEST(ExchangeCommands, StagingCarriesLongTextsInPieces)
{
    // Ten bytes more than one piece holds forces a second, short piece.
    std::string text(enginekit::exchange::kPiece + 10, 'a');
    Bytes all = enginekit::stagedCommand(text, enginekit::exchange::Apply);
    // Two pieces (offsets 0 and kPiece) and the apply command.
    size_t first = 6 + 4 + enginekit::exchange::kPiece;
    ASSERT_EQ(all.size(), first + 6 + 4 + 10 + 6);
    EXPECT_EQ(all[5], enginekit::exchange::Stage);
    EXPECT_EQ(all[6], 0);
    EXPECT_EQ(all[first + 5], enginekit::exchange::Stage);
    // The offset is stored low byte first; the three low bytes are enough to compare with kPiece.
    const std::uint32_t offset = all[first + 6] | (all[first + 7] << 8) | (all[first + 8] << 16);
    EXPECT_EQ(offset, enginekit::exchange::kPiece);
    EXPECT_EQ(all.back(), enginekit::exchange::Apply);
}

TEST(ExchangeReplies, StatusLettersAndResults)
{
    struct Row {
        const char* body;
        bool ok;
        int result;
    };
    const Row rows[] = {
        /* 0 */ {"0{}", true, 1},   /* 1 */ {"B", true, -6001}, /* 2 */ {"F", true, -64},
        /* 3 */ {"N", true, -5003}, /* 4 */ {"E", true, -5000}, /* 5 */ {"X{}", false, 0},
        /* 6 */ {"", false, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The first character alone selects the status. An unknown letter or an empty body gives
        // no reply at all, which is different from a reply that carries an error result.
        auto r = enginekit::parseExchangeReply(rows[i].body);
        ASSERT_EQ(r.has_value(), rows[i].ok) << "row " << i;
        if (r) {
            EXPECT_EQ(enginekit::resultOf(r->status), rows[i].result) << "row " << i;
        }
    }
    auto a = enginekit::parseApplyReply(R"({"applied":2,"restart":true,"reconnect":false})");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->restart);
    EXPECT_FALSE(a->reconnect);
    EXPECT_FALSE(enginekit::parseApplyReply("[1]"));
}

TEST(ExchangeReplies, BlockDataRoundTripsAsHex)
{
    const BYTE data[] = {0x00, 0xFF, 0x10, 'A'};
    std::string req = enginekit::blockSetRequest("Network", "CertPkcs12_1", data, sizeof data);
    // The quotes in the searched text prove that the value is these eight digits and no more; the
    // leading 00 shows that data is taken by length and not cut at a zero byte.
    EXPECT_NE(req.find("\"00FF1041\""), std::string::npos);
    auto back = enginekit::parseBlockReply(R"({"data":"00ff1041"})");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Bytes(data, data + 4));
    // An odd number of digits is refused, and so are characters that are not hex. Lower case was
    // accepted above although requests are written in upper case.
    EXPECT_FALSE(enginekit::parseBlockReply(R"({"data":"0"})"));
    EXPECT_FALSE(enginekit::parseBlockReply(R"({"data":"zz"})"));
    for (const char* bad : {"", "..", "a/b", "a b", "\xC3\xA9"})
        EXPECT_FALSE(enginekit::isSafeName(bad)) << bad;
    EXPECT_TRUE(enginekit::isSafeName("Cert-1.pem_x"));
}

// Each test gets its own freshly loaded tree, so writes and deletions in one cannot reach another.
class Tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string t =
            R"({"Setting":{"Product":{"ModelName":"RC-80T"}},"List":[{"Name":"a"},{"Name":"b"}]})";
        ASSERT_EQ(tree.LoadText(t.data(), DWORD(t.size())), 1);
    }
    // Asks for the size first, then reads into a buffer of that size. Any first answer other than
    // -5001 is returned as it is and leaves `out` untouched.
    int read(const std::string& key, std::string& out)
    {
        DWORD needed = 0;
        int r = tree.ReadKey(key.data(), DWORD(key.size()), nullptr, 0, &needed);
        if (r != -5001) return r;
        std::string buf(needed, '\0');
        r = tree.ReadKey(key.data(), DWORD(key.size()), buf.data(), needed, &needed);
        out = buf.c_str();
        return r;
    }
    enginekit::JsonTree tree;
};

TEST_F(Tree, ReadsWithTheSizeProtocol)
{
    std::string v;
    EXPECT_EQ(read("Setting/Product/ModelName", v), 1);
    EXPECT_EQ(v, "RC-80T");
    EXPECT_EQ(read("Setting/Product/Missing", v), -5003);
    // A number in the path is a zero-based array index, so List/1 is the second element.
    EXPECT_EQ(read("List/1/Name", v), 1);
    EXPECT_EQ(v, "b");
    // An empty path segment is not skipped; it makes the key unknown.
    EXPECT_EQ(read("Setting//ModelName", v), -5003);
}

TEST_F(Tree, WriteNeedsTheKeyAddCreatesIt)
{
    const std::string key = "Setting/Buzzer/Select", value = "1";
    EXPECT_EQ(tree.WriteKey(key.data(), DWORD(key.size()), value.data(), 1), -5003);
    // Adding also creates the missing parent: the loaded tree has Setting but no Buzzer below it.
    EXPECT_EQ(tree.AddKey(key.data(), DWORD(key.size()), value.data(), 1), 1);
    EXPECT_EQ(tree.WriteKey(key.data(), DWORD(key.size()), "0", 1), 1);
    EXPECT_EQ(tree.get(key), "0");
    // An object is not a value to overwrite.
    EXPECT_EQ(tree.WriteKey("Setting", 7, "x", 1), -5003);
    EXPECT_EQ(tree.DeleteKey(key.data(), DWORD(key.size())), 1);
    EXPECT_FALSE(tree.get(key));
}

TEST_F(Tree, Arrays)
{
    DWORD count = 0;
    EXPECT_EQ(tree.GetArrayCount("List", 4, &count), 1);
    EXPECT_EQ(count, 2u);
    // Setting exists but is an object, and gets the same answer as a missing key.
    EXPECT_EQ(tree.GetArrayCount("Setting", 7, &count), -5003);
    char buf[8];
    DWORD needed = 9;
    EXPECT_EQ(tree.GetArrayMember("List", 4, 0, "Name", 4, buf, sizeof buf, &needed), 1);
    EXPECT_STREQ(buf, "a");
    EXPECT_EQ(tree.GetArrayMember("List", 4, 0, "Size", 4, buf, sizeof buf, &needed), -5003);
    // A failed lookup reports a needed size of 0.
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(tree.GetArrayMember("List", 4, 5, "Name", 4, buf, sizeof buf, &needed), -5003);
}

TEST_F(Tree, RefusesTextThatIsNoObject)
{
    // In turn: an array, a bare string, a cut-off object, no text, and a valid object with
    // something after it.
    for (const char* bad : {"[1,2]", "\"x\"", "{", "", "{\"a\":1}x"}) {
        EXPECT_EQ(tree.LoadText(bad, DWORD(std::strlen(bad))), -5000) << bad;
    }
    // A refused load leaves the earlier tree in place.
    EXPECT_EQ(tree.get("Setting/Product/ModelName"), "RC-80T");
}

}   // namespace
