// The network-printer page's lists without windows: the supported-printer block read from the
// printer and parsed for its area, and the search's model filter.
#include "pages/NetPrinterPage/NetworkSearch.h"
#include "pages/NetPrinterPage/SupportPrinterList.h"

#include "pagekit/tests/PageViewFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace netprinter;
using Models = std::vector<std::string>;

namespace {

pagekit::Bytes bytes(const std::string& text) { return pagekit::Bytes(text.begin(), text.end()); }

pagekit::Bytes sealed(const std::string& text)
{
    pagekit::Bytes out;
    // A failed sealing is reported here, not later as a puzzling read error.
    EXPECT_TRUE(pagekit::EncryptWithBuiltInPassPhrase(bytes(text), out));
    return out;
}

// The printer's block group "Intelligent" as the device-information engine gives it.
class BlockPrinter : public pvtest::KeyMapDeviceInfo {
public:
    BlockPrinter() : KeyMapDeviceInfo(log) {}
    int ModeIn() override
    {
        ++modeIns;
        // Fails the first failingModeIns calls and then succeeds: with 9, the tenth call returns
        // 1.
        return modeIns > failingModeIns ? 1 : 0;
    }
    int ModeOut() override
    {
        ++modeOuts;
        return 1;
    }
    int GetBlockDataInfo(IDeviceJsonParser** parser) override
    {
        *parser = &info;
        return 1;
    }
    int GetBlockData(const char* group, const char* name, BYTE* buffer, DWORD size, DWORD* needed,
                     int) override
    {
        ++blockReads;
        // Any other group or name gets an error, so a test passes only if the reader asks for
        // exactly this block.
        if (std::string(group) != "Intelligent" || std::string(name) != "SupportPrinterInfo") return -5003;
        *needed = DWORD(data.size());
        // The needed size is set before this check, as a caller with too small a buffer gets both
        // the error and the size.
        if (size < data.size()) return -5001;
        std::memcpy(buffer, data.data(), data.size());
        return 1;
    }
    void registerBlock(const pagekit::Bytes& content, size_t reportedSize)
    {
        // The wanted block is the second of two, so the reader has to go past "Other" to find it.
        // The reported size is separate from the content, which lets a test name a wrong one.
        data = content;
        info.values = {{"BlockData/Intelligent/RegistrationNumber", "2"},
                       {"BlockData/Intelligent/1/Name", "Other"},
                       {"BlockData/Intelligent/1/Size", "4"},
                       {"BlockData/Intelligent/2/Name", "SupportPrinterInfo"},
                       {"BlockData/Intelligent/2/Size", std::to_string(reportedSize)}};
    }
    std::vector<std::string> log;
    pvtest::MapParser info;
    pagekit::Bytes data;
    int failingModeIns = 0, modeIns = 0, modeOuts = 0, blockReads = 0;
};

// For "WW" the parser takes RC-80T, passes over the JP element and the KD-Q64 display, takes
// RC-58M, drops the second RC-80T and stops at the empty area. QV-V13 is therefore never reached.
const char kList[] = R"({"SupportPrinterList":[
    {"Area":"WW","ModelName":"RC-80T","Kind":1},
    {"Area":"JP","ModelName":"QV-q35J"},
    {"Area":"WW","ModelName":"TALVO KD-Q64"},
    {"Area":"WW","ModelName":"RC-58M"},
    {"Area":"WW","ModelName":"RC-80T"},
    {"Area":"","ModelName":"QV-N613"},
    {"Area":"WW","ModelName":"QV-V13"}]})";

TEST(SupportPrinterList, TheAreasModelsOnceWithoutDisplaysUpToAnEmptyArea)
{
    const struct {
        std::string json;
        std::string area;
        bool parsed;
        Models models;
    } rows[] = {
        /* 0: twice offered once, another area's and "KD-Q" not, an empty "Area" ends it */
        {kList, "WW", true, {"RC-80T", "RC-58M"}},
        /* 1 */ {kList, "JP", true, {"QV-q35J"}},
        /* 2: an area without models */ {kList, "KO", true, {}},
        /* 3: an empty model name ends it */
        {R"({"SupportPrinterList":[{"Area":"WW","ModelName":"A"},{"Area":"WW","ModelName":""},)"
         R"({"Area":"WW","ModelName":"B"}]})",
         "WW",
         true,
         {"A"}},
        /* 4: no array */ {R"({"Other":1})", "WW", true, {}},
        /* 5: not JSON */ {"SupportPrinterList", "WW", false, {}},
        /* 6: empty */ {"", "WW", false, {}},
        /* 7: a non-text member counts as missing */
        {R"({"SupportPrinterList":[{"Area":"WW","ModelName":"A"},{"Area":7,"ModelName":"B"}]})",
         "WW",
         true,
         {"A"}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Starts with an old value to show that the parser clears the vector even when it returns
        // false.
        Models models{"stale"};
        EXPECT_EQ(ParseSupportPrinterList(bytes(rows[i].json), rows[i].area, models), rows[i].parsed)
            << "row " << i;
        EXPECT_EQ(models, rows[i].models) << "row " << i;
        const Models offered = OfferedModels(bytes(rows[i].json), rows[i].area);
        // An empty result, parsed or not, has to turn into the built-in list.
        EXPECT_EQ(offered, rows[i].models.empty() ? BuiltInModels() : rows[i].models) << "row " << i;
    }
    // Pins the size and both ends of the built-in list, so an added or removed model shows up
    // here.
    EXPECT_EQ(BuiltInModels().size(), 19u);
    EXPECT_EQ(BuiltInModels().front(), "QV-V13");
    EXPECT_EQ(BuiltInModels().back(), "QV-N613");
}

TEST(SupportPrinterList, TheAreaComesFromThePrintersLanguage)
{
    // The last two rows show that the comparison heeds case and that an empty text falls to "WW".
    const std::pair<const char*, const char*> rows[] = {
        {"KANJI JAPANESE", "JP"}, {"CHINA GB18030", "SC"}, {"CHINA GB2312", "SC"},   {"TAIWAN BIG-5", "TC"},
        {"THAI 1 PASS", "SA"},    {"KOREA C-5601C", "KO"}, {"kanji japanese", "WW"}, {"", "WW"},
    };
    for (const auto& [language, area] : rows) EXPECT_EQ(AreaCodeOf(language), area) << language;
    BlockPrinter printer;
    // The printer holds no language yet, so the read fails and the default area is returned.
    EXPECT_EQ(GetAreaCode(&printer), "WW");
    printer.held.values["PrinterSpec/Spec/Language"] = "TAIWAN BIG-5";
    EXPECT_EQ(GetAreaCode(&printer), "TC");
    EXPECT_EQ(GetAreaCode(nullptr), "WW");
}

TEST(SupportPrinterList, TheBlockIsReadOnceDecipheredAndTheModeAlwaysLeft)
{
    const pagekit::Bytes content = sealed(kList);
    // Each row changes one condition and gives the expected calls. With nine failures the tenth
    // try still succeeds; with ten the tries are used up and no block is read. Size 0 stops before
    // GetBlockData, while unsealed content is fetched once and then fails to decipher.
    const struct {
        const char* name;
        int maximum;
        int failingModeIns;
        long reportedSize;   // -1: as large as it is; -2: half of it
        pagekit::Bytes data;
        bool filled;
        int modeIns, blockReads;
    } rows[] = {
        {"read", 8, 0, -1, content, true, 1, 1},
        {"nine failed mode changes", 8, 9, -1, content, true, 10, 1},
        {"ten failed mode changes", 8, 10, -1, content, false, 10, 0},
        {"maximum 1 never reads", 1, 0, -1, content, false, 0, 0},
        {"size 0", 8, 0, 0, content, false, 1, 0},
        {"not sealed", 8, 0, -1, bytes(kList), false, 1, 1},
        // The buffer holds 1.1 times the size named; a block larger than that does not fit.
        {"larger than named", 8, 0, -2, content, false, 1, 1},
    };
    for (const auto& row : rows) {
        BlockPrinter printer;
        printer.failingModeIns = row.failingModeIns;
        // Half the size makes the buffer about 0.55 times the content, so GetBlockData refuses it.
        printer.registerBlock(row.data,
                              row.reportedSize == -1       ? row.data.size()
                                  : row.reportedSize == -2 ? row.data.size() / 2
                                                           : size_t(row.reportedSize));
        pagekit::Bytes block;
        // The return value is not looked at here; the block and the call counts tell the outcome.
        ReadSupportPrinterInfo(&printer, row.maximum, block);
        EXPECT_EQ(!block.empty(), row.filled) << row.name;
        if (row.filled) {
            EXPECT_EQ(block, bytes(kList)) << row.name;
        }
        EXPECT_EQ(printer.modeIns, row.modeIns) << row.name;
        // One ModeOut is expected even when no mode change succeeded; only maximum 1 leaves the
        // printer untouched.
        EXPECT_EQ(printer.modeOuts, row.maximum == 1 ? 0 : 1) << row.name;
        EXPECT_EQ(printer.blockReads, row.blockReads) << row.name;
        if (row.filled) {
            // A filled block is kept: the next settings read leaves it alone.
            ReadSupportPrinterInfo(&printer, row.maximum, block);
            // The count stays at its former value because a block that is not empty makes the
            // function return at once.
            EXPECT_EQ(printer.blockReads, row.blockReads) << row.name;
        }
    }
}

TEST(NetworkSearch, PrintersAreKeptByTheModelsStemUpToItsFirstSpace)
{
    // The second item has text after a space, which its stem "RC-58M" leaves out.
    const std::vector<std::u16string> items{u"QV-C47II", u"RC-58M (network)", u"RC-80T"};
    const std::vector<FoundPrinter> found{
        {u"RC-80T-LAN", u"127.0.0.2"}, {u"", u"127.0.0.3"},        {u"QV-C38", u"127.0.0.4"},
        {u"RC-58M", u"127.0.0.5"},     {u"TALVO RC-80T", u"127.0.0.6"},
    };
    const std::vector<FoundPrinter> kept = KeepOfferedPrinters(found, items);
    // Kept are the first, fourth and fifth: "RC-80T-LAN" and "TALVO RC-80T" hold the stem "RC-80T"
    // at different places, and "RC-58M" equals a stem. The empty name and "QV-C38" hold none.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].address, u"127.0.0.2");
    EXPECT_EQ(kept[1].address, u"127.0.0.5");
    EXPECT_EQ(kept[2].address, u"127.0.0.6");
    EXPECT_EQ(MatchingModelItem(u"RC-58M", items), 1);
    // The name has to contain the stem, not the other way round: "QV-C47" is shorter than
    // "QV-C47II" and does not match.
    EXPECT_EQ(MatchingModelItem(u"QV-C47", items), -1);
    EXPECT_EQ(ModelStem(u"RC-58M (network)"), u"RC-58M");
    // The old entry must be gone afterwards, since the search clears the results before it checks
    // the port object.
    std::vector<FoundPrinter> none{{u"stale", u"1.2.3.4"}};
    EXPECT_EQ(SearchNetworkPrinters(nullptr, SnmpProbeSettings{}, none), -1);
    EXPECT_TRUE(none.empty());
}

}   // namespace
