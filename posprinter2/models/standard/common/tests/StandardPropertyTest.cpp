// The property stores of the standard families C466 and C467MultiFont over device core B's common
// property object: the model defaults by store and Unicode flag with their receipts, the version
// the plain C466 store keeps and the others raise, the multilingual leaf's two-row Thai metrics,
// the multi-font code pages without 874 and OptionDefaultCharacterSet on the receipt.
#include "posprinter2/models/shared/tests/PocketStoreFixture.h"
#include "posprinter2/models/standard/common/CPtrStandardProperty.h"
#include "posprinter2/models/standard/common/CPtrStandardStReceiptProperty.h"
#include "posprinter2/models/standard/c466/CPtrC466Property.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontProperty.h"
#include "posprinter2/models/standard/c466/CPtrC466StReceiptProperty.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontStReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace pockettest;
using posprinter2::CPtrC466AnkProperty, posprinter2::CPtrC466MltProperty, posprinter2::CPtrC466Property,
    posprinter2::CPtrC467MultiFontProperty;

using StandardPropertyTest = PocketStoreTest;

// The fixture's num and text take no store argument, so expectDefaults must run first in each
// pass: the firmware and font checks after it read the store that the row put in place.
TEST_F(StandardPropertyTest, ModelDefaultsByStoreAndUnicodeFlag)
{
    // The five multilingual fonts form one comma-separated string, compared whole, so a changed
    // order or an added space fails the Mlt row. The other four rows expect an empty string.
    constexpr char16_t kFonts[] = u"CHINA GB18030,TAIWAN BIG-5,VIETNAMESE,THAI 3 PASS,THAI 1 PASS";
    using posprinter2::CPtrC466MltStReceiptProperty, posprinter2::CPtrC466StReceiptProperty,
        posprinter2::CPtrC467MultiFontStReceiptProperty;
    struct Row {
        DefaultsRow defaults;
        const char16_t* fonts;   // the multilingual fonts
    };
    // Rows 1 and 2 use the same Ank store with the Unicode flag 1 and 0, so the pair isolates what
    // the flag changes: the first expected number is 997 with the flag and 437 without it.
    const Row rows[] = {
        /* 0 */ {{"C466 plain", store<CPtrC466Property>(), 1, 437, 998, 998, 0, 32, 1, u"437", u"997", false,
                  isA<CPtrC466StReceiptProperty>()}, u""},
        /* 1 */ {{"C466 Ank Unicode 1", store<CPtrC466AnkProperty>(), 1, 997, 997, 998, 1, 32, 1, u"997", u"932", true,
                  isA<CPtrC466StReceiptProperty>()}, u""},
        /* 2 */ {{"C466 Ank Unicode 0", store<CPtrC466AnkProperty>(), 0, 437, 998, 998, 0, 32, 1, u"1258", u"997", true,
                  isA<CPtrC466StReceiptProperty>()}, u""},
        /* 3 */ {{"C466 Mlt Unicode 1", store<CPtrC466MltProperty>(), 1, 932, 997, 11, 0, 32, 3, u"932", u"997", true,
                  isA<CPtrC466MltStReceiptProperty>()}, kFonts},
        /* 4 */ {{"C467 multi-font: no 874", store<CPtrC467MultiFontProperty>(), 0, 997, 997, 997, 1, 32, 1, u"950",
                  u"874", true, isA<CPtrC467MultiFontStReceiptProperty>()}, u""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].defaults.name);
        expectDefaults(rows[i].defaults);
        EXPECT_EQ(num(pid::FirmwareVersion), 100);
        EXPECT_EQ(text(pid::MultilingualFontItems), rows[i].fonts);
    }
}

// Two inputs tell a lower bound from a fixed answer. From 1014001 the Ank, Mlt and multi-font
// stores report 1014002 while plain C466 passes the value through.
TEST_F(StandardPropertyTest, OnlyThePlainC466KeepsTheVersion)
{
    struct Row {
        const char* name;
        StoreMaker make;
        LONG reported;   // while the common object holds 1014001
    };
    const Row rows[] = {
        /* 0 */ {"C466 plain", store<CPtrC466Property>(), 1014001},
        /* 1 */ {"C466 Ank", store<CPtrC466AnkProperty>(), 1014002},
        /* 2 */ {"C466 Mlt", store<CPtrC466MltProperty>(), 1014002},
        /* 3 */ {"C467 multi-font", store<CPtrC467MultiFontProperty>(), 1014002},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].name);
        open(rows[i].make);
        EXPECT_EQ(version(1014001), rows[i].reported);
        // 1014005 already exceeds 1014002 and must come back unchanged from all four stores; a
        // store that simply answered 1014002 would pass the check above and fail here.
        EXPECT_EQ(version(1014005), 1014005);
    }
}

TEST_F(StandardPropertyTest, MultilingualThaiMetricsHaveTwoRows)
{
    // The number after the store is the font, and it selects the metrics row: 1 gives 27, 35, 12,
    // 6 and 0 gives 36, 46, 15, 7. Font 2 lies past the last row and must yield zeros. The Ank
    // store is asked for font 0, which Mlt does answer, so its zeros show that it has no such
    // table.
    const ThaiRow rows[] = {
        /* 0 */ {"Mlt font 1", store<CPtrC466MltProperty>(), 1, 27, 35, 12, 6},
        /* 1 */ {"Mlt font 0", store<CPtrC466MltProperty>(), 0, 36, 46, 15, 7},
        /* 2 */ {"Mlt beyond the two rows", store<CPtrC466MltProperty>(), 2, 0, 0, 0, 0},
        /* 3 */ {"Ank: none", store<CPtrC466AnkProperty>(), 0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].name);
        expectThaiMetrics(rows[i]);
    }
}

TEST_F(StandardPropertyTest, MultiFontStoreTakesTheCodePageOnTheReceiptAndAsksNothingElse)
{
    expectCodePageOnTheReceipt<CPtrC467MultiFontProperty>();
    expectCodePageCells<CPtrC467MultiFontProperty>();
    // Neither the narrow set nor the selected paper comes from the receipt; C466 takes 1039 as
    // the service does.
    for (const StoreMaker& make : {store<Recorded<CPtrC467MultiFontProperty>>(), store<Recorded<CPtrC466MltProperty>>()}) {
        open(make);
        // These are inequalities against the recorder's constants: they show that the number did
        // not come from the receipt, without fixing which number the store gives instead.
        EXPECT_NE(num(stid::NarrowFontSet), RecordingReceipt::kNarrowSetResult);
        EXPECT_NE(num(0x2000), RecordingReceipt::kSelectedPaperOut);
    }
    auto& c466 = open(store<Recorded<CPtrC466Property>>());
    c466.SetPropertyNumber(kOptionDefaultCharacterSet, 949, 0, 0);
    // The downcast holds because the store was made as Recorded<CPtrC466Property> just above; a
    // different maker there would make it undefined behaviour. The count must still be 0 after the
    // write of 949, so plain C466 passes no code page on to its receipt.
    EXPECT_EQ(static_cast<Recorded<CPtrC466Property>&>(c466).Receipt()->writes, 0);
}

}   // namespace
