#include "utility/model/JSONParser.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

namespace {

constexpr auto& bytes = suitetest::textBytes<std::vector<BYTE>>;

CJSONParser parsed(std::string_view text)
{
    CJSONParser p;
    EXPECT_EQ(p.Parse(bytes(text)), 1) << text;
    return p;
}

const char kDoc[] =
    R"({"a":{"b":5,"c":"x","o":{"d":"deep"}},"s":"top","arr":[{"k":"v0"},{"k":"v1","n":{"m":"w"}},3],"e":{}})";

TEST(JSONParser, ReadsByPath)
{
    CJSONParser p = parsed(kDoc);
    struct Row {
        const char* path;
        int result;
        const char* value;
    };
    const Row rows[] = {
        /*  0 */ {"s", 1, "top"},
        /*  1 */ {"a/c", 1, "x"},
        /*  2 */ {"a/o/d", 1, "deep"},
        /*  3 */ {"a/b", -3, ""},   // a number is not a string
        /*  4 */ {"a", -3, ""},     // an object neither
        /*  5 */ {"a//b", -2, ""},
        /*  6 */ {"/s", -2, ""},
        /*  7 */ {"s/", 1, "top"},   // an empty rest ends the walk
        /*  8 */ {"", -1, ""},
        /*  9 */ {"a/z", -2, ""},
        /* 10 */ {"s/x", -2, ""},   // a string cannot be walked into
        /* 11 */ {"a/b/c", -2, ""},
        /* 12 */ {"missing", -2, ""},
        /* 13 */ {"e/x", -2, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::string out = "stale";
        EXPECT_EQ(p.GetString(rows[i].path, out), rows[i].result) << "row " << i << " " << rows[i].path;
        EXPECT_EQ(out, rows[i].value) << "row " << i;
    }
}

TEST(JSONParser, Arrays)
{
    CJSONParser p = parsed(kDoc);
    int count = 99;
    EXPECT_EQ(p.GetArraySize("arr", &count), 1);
    EXPECT_EQ(count, 3);
    count = 99;
    EXPECT_EQ(p.GetArraySize("s", &count), -3);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(p.GetArraySize("nope", &count), -2);

    struct Row {
        const char* path;
        unsigned index;
        const char* sub;
        int result;
        const char* value;
    };
    const Row rows[] = {
        /* 0 */ {"arr", 0, "k", 1, "v0"},
        /* 1 */ {"arr", 1, "n/m", 1, "w"},
        /* 2 */ {"arr", 1, "zz", -2, ""},
        /* 3 */ {"arr", 2, "k", -3, ""},   // element is not an object
        /* 4 */ {"arr", 3, "k", -2, ""},   // past the end
        /* 5 */ {"s", 0, "k", -3, ""},     // not an array
        /* 6 */ {"nope", 0, "k", -2, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::string out = "stale";
        EXPECT_EQ(p.GetArrayString(rows[i].path, rows[i].index, rows[i].sub, out), rows[i].result)
            << "row " << i;
        EXPECT_EQ(out, rows[i].value) << "row " << i;
    }
}

TEST(JSONParser, SetAndAdd)
{
    CJSONParser p = parsed(R"({"a":{"b":"1","n":2},"z":"keep"})");
    EXPECT_EQ(p.SetString("a/c", "new"), -2);
    std::string out;
    EXPECT_EQ(p.GetString("a/c", out), -2);   // nothing added
    EXPECT_EQ(p.AddString("a/c", "new"), 1);
    EXPECT_EQ(p.GetString("a/c", out), 1);
    EXPECT_EQ(out, "new");

    EXPECT_EQ(p.SetString("a/b", "2"), 1);
    EXPECT_EQ(p.GetString("a/b", out), 1);
    EXPECT_EQ(out, "2");
    EXPECT_EQ(p.SetString("a/n", "3"), -3);
    EXPECT_EQ(p.SetString("", "3"), -1);

    EXPECT_EQ(p.AddString("z", "again"), -2);   // the last component exists
    EXPECT_EQ(p.AddString("a", "over"), -2);
    EXPECT_EQ(p.AddString("z/under", "v"), -2);   // a string on the way
    EXPECT_EQ(p.AddString("q//r", "v"), -2);
    EXPECT_EQ(p.AddString("/q", "v"), -2);
    EXPECT_EQ(p.AddString("", "v"), -1);

    EXPECT_EQ(p.AddString("x/y/w", "deep"), 1);
    EXPECT_EQ(p.GetString("x/y/w", out), 1);
    EXPECT_EQ(out, "deep");
    EXPECT_EQ(p.GetString("z", out), 1);
    EXPECT_EQ(out, "keep");
}

TEST(JSONParser, AddIntoDocumentWithOneKey)
{
    CJSONParser p = parsed(R"({"z":"1"})");
    EXPECT_EQ(p.AddString("a/b/c", "v"), 1);
    std::vector<BYTE> out;
    EXPECT_EQ(p.Serialize(out), 1);
    EXPECT_EQ(std::string(out.begin(), out.end()), R"({"a":{"b":{"c":"v"}},"z":"1"})");
}

TEST(JSONParser, RemoveLastKeyLeavesNoDocument)
{
    CJSONParser p = parsed(R"({"only":{"k":"v"}})");
    EXPECT_EQ(p.Remove("only/x"), -2);
    EXPECT_EQ(p.Remove("only/k"), 0x7FFFFFFF);
    std::string out;
    EXPECT_EQ(p.GetString("only/k", out), -2);
    EXPECT_EQ(p.Remove("only"), 0x7FFFFFFF);
    EXPECT_EQ(p.GetString("only", out), -4);
    EXPECT_EQ(p.GetString("", out), -4);
    int count = 5;
    EXPECT_EQ(p.GetArraySize("a", &count), -4);
    EXPECT_EQ(p.SetString("a", "v"), -4);
    EXPECT_EQ(p.AddString("a", "v"), -4);
    EXPECT_EQ(p.Remove("a"), -4);
    std::vector<BYTE> text;
    EXPECT_EQ(p.Serialize(text), -4);
}

TEST(JSONParser, ParseRefusesWhatIsNotAnObjectDocument)
{
    const char* rows[] = {
        /* 0 */ "",
        /* 1 */ "{",
        /* 2 */ "[1,2]",
        /* 3 */ "\"text\"",
        /* 4 */ "{\"a\":1} trailing",
        /* 5 */ "{\"a\":}",
        /* 6 */ "{} {}",
        /* 7 */ "{\"a\":1e999}",   // out of range: the parser throws
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CJSONParser p = parsed(R"({"old":"1"})");
        EXPECT_EQ(p.Parse(bytes(rows[i])), -1) << "row " << i;
        std::string out;
        EXPECT_EQ(p.GetString("old", out), -4) << "row " << i << ": the old document must be gone";
    }
    // Deep nesting is refused by the parser's depth limit, not by running out of stack.
    std::string deep = "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
    CJSONParser p;
    EXPECT_EQ(p.Parse(bytes(deep)), -1);
}

class JSONParserFile : public plat::testing::MachineRootTest {};

TEST_F(JSONParserFile, LoadFile)
{
    std::string path = at("ModelInfo_X.json");
    ASSERT_TRUE(plat::writeFileAtomic(path, R"({"ModelName":{"val":"X"}})"));
    CJSONParser p;
    EXPECT_TRUE(p.LoadFile(plat::toUtf16(path)));
    std::string out;
    EXPECT_EQ(p.GetString("ModelName/val", out), 1);
    EXPECT_EQ(out, "X");
    // Found without regard to case, as the system's file names are.
    EXPECT_TRUE(p.LoadFile(plat::toUtf16(at("modelinfo_x.JSON"))));

    EXPECT_FALSE(p.LoadFile(u""));
    EXPECT_FALSE(p.LoadFile(plat::toUtf16(at("missing.json"))));
    ASSERT_TRUE(plat::writeFileAtomic(at("empty.json"), ""));
    EXPECT_FALSE(p.LoadFile(plat::toUtf16(at("empty.json"))));
    ASSERT_TRUE(plat::writeFileAtomic(at("bad.json"), "{oops"));
    EXPECT_FALSE(p.LoadFile(plat::toUtf16(at("bad.json"))));
}

}   // namespace
