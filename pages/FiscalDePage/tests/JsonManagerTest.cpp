// The JSON manager's path semantics, results and file dump.
#include "pages/FiscalDePage/JsonManager.h"

#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace fiscaldepage;

namespace {

// The result of Serialize is ignored: a manager that is not loaded gives "", since a failed
// Serialize empties its output.
std::string Text(const CJsonManager& j)
{
    std::string out;
    j.Serialize(out);
    return out;
}

// A text that does not parse marks the test failed but still returns the manager, so the calling
// test runs on.
CJsonManager Loaded(const std::string& text)
{
    CJsonManager j;
    EXPECT_TRUE(j.Parse(text));
    return j;
}

}   // namespace

TEST(JsonManager, GetsByPathWithTheirResults)
{
    CJsonManager j;
    j.Parse(R"({"a":{"n":2.5,"b":true,"s":"x","o":{}},"t":"top"})");
    struct Row {
        const char* path;
        // Expected result per getter: 0 is a value of the asked type, 1 a value of another type,
        // an empty path or a path through a text, 3 a missing key. "a/" looks for an empty key
        // inside "a", which is not there, so it gives 3.
        int number, boolean, text;
    } rows[] = {
        {"a/n", 0, 1, 1}, {"a/b", 1, 0, 1},  {"a/s", 1, 1, 0},  {"t", 1, 1, 0},
        {"", 1, 1, 1},    {"a/zz", 3, 3, 3}, {"zz/n", 3, 3, 3}, {"t/x", 1, 1, 1},   // through a text
        {"a/o", 1, 1, 1}, {"a/", 3, 3, 3},
    };
    for (const auto& r : rows) {
        // The start values show what a failure does to the output: the number keeps its -7, while
        // the text loses "stale" and becomes empty.
        double n = -7;
        bool b = false;
        std::string s = "stale";
        EXPECT_EQ(j.GetNumber(r.path, n), r.number) << r.path;
        EXPECT_EQ(j.GetBool(r.path, b), r.boolean) << r.path;
        EXPECT_EQ(j.GetString(r.path, s), r.text) << r.path;
        if (r.number != 0) {
            EXPECT_EQ(n, -7) << r.path;
        }
        if (r.text != 0) {
            EXPECT_EQ(s, "") << r.path;
        }
    }
    double n = 0;
    EXPECT_EQ(j.GetNumber("a/n", n), 0);
    EXPECT_EQ(n, 2.5);
}

TEST(JsonManager, NotLoadedDocuments)
{
    CJsonManager fresh;
    double n = 0;
    EXPECT_EQ(fresh.GetNumber("a", n), 2);
    std::string out = "x";
    EXPECT_FALSE(fresh.Serialize(out));
    EXPECT_EQ(out, "");
    fresh.Reset();
    EXPECT_EQ(fresh.GetNumber("", n), 2);   // an empty object, whatever the path
    EXPECT_FALSE(fresh.Serialize(out));
    EXPECT_FALSE(fresh.Parse(""));
    // An array at the top parses, yet a path lookup answers 2, as for a document that was not
    // loaded.
    CJsonManager array = Loaded("[1,2]");
    EXPECT_EQ(array.GetNumber("0", n), 2);
}

TEST(JsonManager, SetsCreateObjectsOnTheWay)
{
    CJsonManager j;
    EXPECT_EQ(j.SetString("a/b/c", "v"), 0);
    EXPECT_EQ(Text(j), R"({"a":{"b":{"c":"v"}}})");

    CJsonManager request;
    request.SetString("storage/type", "TSE");
    request.SetString("storage/vendor", "TSE1");
    // A trailing slash sets a member with an empty key, giving "input":{"":""}.
    request.SetString("input/", "");
    request.SetString("b", "2");
    request.SetString("a", "1");
    // Keys are written in sorted order, not in the order set: "storage" was set first and comes
    // out last.
    EXPECT_EQ(Text(request), R"({"a":"1","b":"2","input":{"":""},"storage":{"type":"TSE","vendor":"TSE1"}})");
}

TEST(JsonManager, SetReplacesOnlyTexts)
{
    CJsonManager j = Loaded(R"({"n":1,"s":"x","o":{"k":"v"},"t":"top"})");
    EXPECT_EQ(j.SetString("n", "text"), 1);   // a number stays
    EXPECT_EQ(j.SetString("o", "text"), 1);   // an object stays
    EXPECT_EQ(j.SetNumber("s", 4), 0);        // a text gives way to a number
    EXPECT_EQ(j.SetBool("o/k", true), 0);
    EXPECT_EQ(j.SetString("", "x"), 1);
    // Taken before the two failing sets, so that a half-made object left on the way would show.
    const std::string before = Text(j);
    EXPECT_EQ(j.SetString("t/deeper", "x"), 1);   // through a text: fails unchanged
    EXPECT_EQ(j.SetString("n/deeper", "x"), 1);
    EXPECT_EQ(Text(j), before);
    EXPECT_EQ(before, R"({"n":1,"o":{"k":true},"s":4,"t":"top"})");
}

TEST(JsonManager, ParseReplacesAndReportsErrors)
{
    CJsonManager j = Loaded(R"({"a":1})");
    EXPECT_TRUE(j.Parse(R"({"b":"\u00e4"})"));
    // The escape is decoded on parsing and written back as the two UTF-8 bytes C3 A4, not as an
    // escape.
    EXPECT_EQ(Text(j), "{\"b\":\"\xC3\xA4\"}");
    EXPECT_FALSE(j.Parse(R"({"c":)"));
}

TEST(JsonManager, SavesToFolderAndDefaultName)
{
    plat::testing::TempFolder dir;
    CJsonManager j = Loaded(R"({"k":"v"})");
    // An empty name falls back to jsonData.json, which the loop below reads.
    j.SaveToFile(dir.path(), "");
    j.SaveToFile(dir.path(), "named.json");
    CJsonManager().SaveToFile(dir.path(), "empty.json");   // not loaded: nothing written
    for (const char* name : {"jsonData.json", "named.json"}) {
        std::ifstream in(dir.path() + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), R"({"k":"v"})") << name;
    }
    EXPECT_FALSE(std::ifstream(dir.path() + "/empty.json").good());
    j.SaveToFile(dir.path() + "/missing/folder", "x.json");   // silently skipped
}
