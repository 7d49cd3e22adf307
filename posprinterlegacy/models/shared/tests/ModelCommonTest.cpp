// What the model families share: the language map and its firmware rule, the model store's two
// answers, the slip items of each slip-state table (and the status bits they are read from, with
// and without CapSlpFullslip).
#include "posprinterlegacy/models/shared/CPtrModelProperty.h"
#include "posprinterlegacy/models/shared/LanguageCodePage.h"
#include "posprinterlegacy/output/StateNames.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pid = printerkit::pid;

namespace {

using namespace posprinterlegacy;
using printerkit::CoreBytes;

struct CodePageStore : printerkit::testing::PropertyDouble {
    std::vector<LONG> replaced;
    void ReplaceMultiByteCodePage(LONG codePage) override { replaced.push_back(codePage); }
};

TEST(LanguageCodePage, NamesByTheirCodePageAndEveryOtherTextJapanese)
{
    const struct {
        const char* name;
        LONG codePage;
    } rows[] = {{"KANJI JAPANESE", 932}, {"CHINA GB2312", 936}, {"TAIWAN BIG-5   ", 950}, {"THAI 3 PASS", 874},
                {"taiwan big-5", 932},   {" CHINA GB2312", 932}, {"", 932},              {"KOREAN", 932}};
    for (const auto& r : rows) EXPECT_EQ(LanguageCodePage(r.name), r.codePage) << r.name;
}

TEST(LanguageCodePage, TheFirmwareLevelOfAJapanesePrinterOnlyWhereTheRuleAsks)
{
    const struct {
        const char* name;
        LONG level;
        LONG codePage, supported;
    } rows[] = {{"KANJI JAPANESE", 73, 932, 73}, {"", 73, 932, 73}, {"CHINA GB2312", 73, 936, 69}, {"KANJI JAPANESE", 0, 932, 69}};
    for (const auto& r : rows) {
        CodePageStore store;
        store.SetPropertyNumber(pid::FirmwareVersion, 69, -1, 1);
        EXPECT_EQ(ApplyLanguage(store, r.name, LanguageRule{r.level}), r.codePage) << r.name;
        EXPECT_EQ(store.replaced, std::vector<LONG>{r.codePage}) << r.name;
        EXPECT_EQ(store.GetPropertyNumber(pid::FirmwareVersion, -1, 1), r.supported) << r.name << " " << r.level;
    }
}

TEST(ModelProperty, VersionAtLeastTheModelsAndTheirDescription)
{
    CPtrModelProperty store(nullptr);
    EXPECT_EQ(store.GetPropertyNumber(8, -1, 0), 1011001);
    EXPECT_EQ(store.GetPropertyString(1000004, -1, 0).rfind(u"TALVO POS Printer OPOS Service Object", 0), 0u);
    store.SetPropertyNumber(8002, 437, -1, 1);
    EXPECT_EQ(store.GetPropertyNumber(8002, -1, 1), 437);
}

// Flags written A, B, top, bottom (1 each flag set).
SlipFlags flags(const char* abtb) { return {abtb[0] == '1', abtb[1] == '1', abtb[2] == '1', abtb[3] == '1'}; }

TEST(SlipPredicates, EachClassesItemsFromItsFormulas)
{
    const struct {
        const char* table;
        const SlipPredicateTable& t;
        LONG item;
        const char* abtb;
        LONG value;
    } rows[] = {
        // near end: common needs A clear, Y4k2 and N367 A without B, N124 neither path flag
        {"common", kCommonSlipPredicates, 12, "0011", 1}, {"common", kCommonSlipPredicates, 12, "1011", 0},
        {"Y4k2", kY4k2SlipPredicates, 12, "1011", 1},     {"Y4k2", kY4k2SlipPredicates, 12, "1111", 0},
        {"Y4k2", kY4k2SlipPredicates, 12, "0011", 0},     {"N367", kN367SlipPredicates, 12, "1011", 1},
        {"N748", kN748SlipPredicates, 12, "0011", 1},     {"N124", kN124SlipPredicates, 12, "0011", 1},
        {"N124", kN124SlipPredicates, 12, "0111", 0},
        // waiting: Y4k2 and N748 not both paths, N367 never
        {"common", kCommonSlipPredicates, 14, "1010", 0}, {"Y4k2", kY4k2SlipPredicates, 14, "1010", 1},
        {"Y4k2", kY4k2SlipPredicates, 14, "1110", 0},     {"N748", kN748SlipPredicates, 14, "1010", 1},
        {"N367", kN367SlipPredicates, 14, "0010", 0},     {"N124", kN124SlipPredicates, 14, "0010", 1},
        // feeding: N748 not both paths, N367 never
        {"common", kCommonSlipPredicates, 15, "1110", 1}, {"N748", kN748SlipPredicates, 15, "1110", 0},
        {"N748", kN748SlipPredicates, 15, "0110", 1},     {"N367", kN367SlipPredicates, 15, "0010", 0},
        // insertable and out of place: the top sensor, N367 the bottom (and B)
        {"common", kCommonSlipPredicates, 16, "0001", 1}, {"N367", kN367SlipPredicates, 16, "0001", 0},
        {"N367", kN367SlipPredicates, 16, "0010", 1},     {"common", kCommonSlipPredicates, 19, "0100", 1},
        {"N367", kN367SlipPredicates, 19, "0110", 0},     {"N367", kN367SlipPredicates, 19, "0010", 1},
        // at the entrance: N367 without the top sensor
        {"common", kCommonSlipPredicates, 17, "1001", 1}, {"Y4k2", kY4k2SlipPredicates, 17, "1001", 0},
        {"Y4k2", kY4k2SlipPredicates, 17, "1100", 1},     {"Y4k2", kY4k2SlipPredicates, 17, "1000", 0},
        {"N367", kN367SlipPredicates, 17, "1110", 1},     {"N748", kN748SlipPredicates, 17, "1100", 1},
        {"N124", kN124SlipPredicates, 17, "1000", 1},     {"N124", kN124SlipPredicates, 17, "1001", 0},
        // in the path: N748 the bottom sensor too
        {"common", kCommonSlipPredicates, 20, "0001", 0}, {"N748", kN748SlipPredicates, 20, "0001", 1},
        {"N124", kN124SlipPredicates, 20, "0100", 1},
        // an item no table holds
        {"common", kCommonSlipPredicates, 11, "0011", -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(SlipItem(r.t, r.item, flags(r.abtb)), r.value) << r.table << " item " << r.item << " " << r.abtb;
}

TEST(SlipPredicates, TheStateReadsItsFlagsAtTheFullSlipBitsOrTheOthers)
{
    // A slip at the entrance of a Y4k2 printer: paths A and B, neither sensor. With CapSlpFullslip
    // the paths are byte 2 bits 5 and 6 and the sensors byte 3 bits 0 and 1 (a clear bit a set flag).
    const struct {
        LONG fullslip;
        BYTE b2, b3;
        LONG atEntrance, inPath;
    } rows[] = {{1, 0x00, 0x03, 1, 1}, {1, 0x60, 0x03, 0, 0}, {0, 0x00, 0x0C, 1, 1}, {0, 0x00, 0x6C, 0, 0}};
    for (const auto& r : rows) {
        printerkit::testing::PropertyDouble store;
        store.SetPropertyNumber(8544, 1, 1, 1);
        store.SetPropertyNumber(8540, r.fullslip, 1, 1);
        printerkit::CPtrBaseProperty* holder = &store;
        printerkit::testing::RecordingEvents events;
        CPtrPredicateSlpState state(&holder, &events, kY4k2SlipPredicates);
        state.InitInstance();
        state.SetState(1, CoreBytes{0, 0, char(r.b2), char(r.b3)});
        EXPECT_EQ(state.IsState(17), r.atEntrance) << r.fullslip << " " << int(r.b2) << " " << int(r.b3);
        EXPECT_EQ(state.IsState(20), r.inPath) << r.fullslip << " " << int(r.b2) << " " << int(r.b3);
        EXPECT_EQ(state.IsState(11), 1);
    }
}

}   // namespace
