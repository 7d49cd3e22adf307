// The label families' setting replies as the exchanges read them: the paper layout (its fields,
// the 80 mm mark, the bound on a field), customized values 117 and 116, memory switches 8 and 6
// (the liner-free width mode, also for a width none of 40, 58 and 80), the type information and
// the liner-free column-mode table at open.
#include "posprinter/models/wide/v13/V13SettingSteps.h"

#include <gtest/gtest.h>

#include <string>

using namespace posprinter;

namespace {

// Takes a std::string so that a reply built with an explicit length keeps its zero bytes.
CStringEx reply(const std::string& text)
{
    CStringEx r;
    r.AssignString(text);
    return r;
}

// Puts the separator 0x1F after each part, the last one included, so a field is always closed by
// its own mark.
std::string fields(std::initializer_list<const char*> parts)
{
    std::string s;
    for (const char* p : parts) {
        s += p;
        s += '\x1F';
    }
    return s;
}

TEST(V13SettingReplies, ThePaperLayout)
{
    struct Row {
        std::string text;
        bool parsed;
        LONG is80, first, eighth;
        const char* why;
    };
    // Eight fields with distinct first and last values, so a parser that is off by one field shows
    // up in the two that are checked.
    const std::string eight = fields({"65", "1", "2", "3", "4", "5", "6", "576"});
    // A field is built digit by digit, a non-digit counting as 0: "4a9" goes 4, 40, 409. Nine
    // digits are the most allowed; a tenth makes the whole reply unparsed, with the results left
    // at 0. A ninth field is ignored, so 576 stays the last one.
    const Row rows[] = {
        {"7980\x1F" + eight + "\0", true, 1, 65, 576, "an 80 mm label layout"},
        {"7958\x1F" + eight + "\0", true, 0, 65, 576, "not 80"},
        {"x9xx\x1F" + eight + "\0", true, 0, 65, 576, "'9' second is enough"},
        {"a8xx\x1F" + eight + "\0", false, 0, 0, 0, "neither '7' first nor '9' second"},
        {"7980\x1F" + fields({"4a9"}) + "\0", true, 1, 409, 0, "a non-digit counts 0"},
        {"7980\x1F" + fields({"123456789"}) + "\0", true, 1, 123456789, 0, "nine digits"},
        {"7980\x1F" + fields({"1234567890"}) + "\0", false, 0, 0, 0, "ten digits: unparsed"},
        {"7980\x1F" + eight + fields({"99"}) + "\0", true, 1, 65, 576, "the scan stops after the eighth"},
        {"", false, 0, 0, 0, "empty"},
        {"7", true, 0, 0, 0, "a bare '7'"},
    };
    for (const Row& r : rows) {
        V13PaperLayout layout;
        // A leftover value: the parser has to clear the fields itself, also when it returns false,
        // because the refused rows expect 0 here.
        layout.fields[0] = -5;
        EXPECT_EQ(V13ParsePaperLayout(reply(r.text), &layout), r.parsed) << r.why;
        EXPECT_EQ(layout.is80mm, r.is80) << r.why;
        EXPECT_EQ(layout.fields[0], r.first) << r.why;
        EXPECT_EQ(layout.fields[7], r.eighth) << r.why;
    }
}

TEST(V13SettingReplies, CustomizedValuesAndMemorySwitches)
{
    // The value starts at the seventh character, after the three header bytes and three that are
    // not looked at here. One digit instead of two counts as unread and gives 0.
    EXPECT_EQ(V13PaperWidthFromReply(reply("7\x06\x75xxx58")), 58);
    EXPECT_EQ(V13PaperWidthFromReply(reply("7\x06\x75xxx80")), 80);
    EXPECT_EQ(V13PaperWidthFromReply(reply("7\x06\x75xxx5")), 0) << "too short";
    // 257 is 0x0101, the two bytes 01 01 that command 117 writes for two-colour paper in
    // V13RcmdTest. 256 differs only in the low byte and reads as 0.
    EXPECT_EQ(V13PaperTypeFromReply(reply("7\x06\x74xxx257")), 1);
    EXPECT_EQ(V13PaperTypeFromReply(reply("7\x06\x74xxx256")), 0);
    EXPECT_EQ(V13PaperTypeFromReply(reply("7\x06\x74xxx25")), 0) << "too short";
    // Of the switch characters only the first differs between this reply and the next, and it
    // alone decides the result.
    EXPECT_EQ(V13MemorySwitch8FromReply(reply("7\x04\x08xx1000\0")), 1);
    EXPECT_EQ(V13MemorySwitch8FromReply(reply("7\x04\x08xx0000\0")), 0);
    EXPECT_EQ(V13MemorySwitch8FromReply(reply("7\x04")), 0);
}

TEST(V13SettingReplies, TheLinerFreeWidthMode)
{
    struct Row {
        LONG mm;
        const char* switches;   // characters 5 to 10
        LONG mode;
    };
    // Which switches count depends on the width. At 40 and 58 mm the fourth decides: 3 or 4, and 5
    // or 2. At 80 mm the first two do: "11" is 1, "01" is 0 and "10" falls to 6. A width outside
    // these three gives 6 whatever the switches say.
    const Row rows[] = {
        {40, "000100", 3}, {40, "000000", 4}, {58, "000100", 5}, {58, "000000", 2}, {80, "110000", 1},
        {80, "010000", 0}, {80, "100000", 6}, {0, "111111", 6},  {62, "000100", 6},
    };
    for (const Row& r : rows) {
        // Starts at -1, which is not a mode in the table, so a call that returned true without
        // writing would be noticed.
        LONG mode = -1;
        EXPECT_TRUE(V13WidthModeFromReply(r.mm, reply(std::string("7\x04\x06xx") + r.switches), &mode));
        EXPECT_EQ(mode, r.mode) << r.mm << " mm, " << r.switches;
    }
    LONG mode = -1;
    // A complete reply has 11 bytes: five in front and six switches. A shorter one returns false
    // and must leave the caller's value alone.
    EXPECT_FALSE(V13WidthModeFromReply(58, reply("7\x04\x06xx00000"), &mode)) << "10 bytes";
    EXPECT_EQ(mode, -1);
}

TEST(V13SettingReplies, TypeInformationAndTheOpenColumnModes)
{
    EXPECT_EQ(V13TypeInfoFromReply(reply(std::string("_!xx\x01y", 6))), 1);
    // The explicit length is needed because the flag byte is zero; without it the string would end
    // there and the test would be about a short reply instead.
    EXPECT_EQ(V13TypeInfoFromReply(reply(std::string("_!xx\x00y", 6))), 0);
    // The flag byte itself is present and set, but the reply is one byte short, so it must not be
    // used.
    EXPECT_EQ(V13TypeInfoFromReply(reply(std::string("_!xx\x01", 5))), 0) << "five bytes";
    EXPECT_EQ(V13TypeInfoFromReply(reply(std::string("_#xx\x01y", 6))), 0);

    struct Row {
        LONG column, p0, p1, p2;
    };
    // Columns 0 and 7 give the defaults 6, 5 and 4. Columns 1 to 4 change one of the three each,
    // and -1 gives 6 for all.
    for (const Row& r : {Row{-1, 6, 6, 6}, Row{1, 6, 5, 3}, Row{2, 6, 2, 4}, Row{3, 1, 5, 4}, Row{4, 0, 5, 4},
                         Row{0, 6, 5, 4}, Row{7, 6, 5, 4}}) {
        EXPECT_EQ(V13LinerFreeOpenWidthMode(0, r.column), r.p0) << r.column;
        EXPECT_EQ(V13LinerFreeOpenWidthMode(-1, r.column), r.p0) << "-1 reads as 0";
        EXPECT_EQ(V13LinerFreeOpenWidthMode(1, r.column), r.p1) << r.column;
        EXPECT_EQ(V13LinerFreeOpenWidthMode(2, r.column), r.p2) << r.column;
        // A first argument of 5 is read like 2, so values above the table use its last entry, just
        // as -1 uses its first.
        EXPECT_EQ(V13LinerFreeOpenWidthMode(5, r.column), r.p2) << r.column;
    }
}

}   // namespace
