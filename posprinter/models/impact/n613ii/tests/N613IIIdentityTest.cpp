// The N613II identity check on a property store and an information double: the wrong-printer rows
// (information number 8, the model id) on both roads, the read's failure, and the font selection
// table of the multilingual models.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/n613ii/N613IIIdentity.h"
#include "posprinter/models/shared/tests/PreparationDoubles.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

namespace posprinter::testing {
namespace {

using namespace plat::opos;

TEST(N613IIIdentityTest, WrongPrintersAreRefused)
{
    struct Row {
        int line;
        LONG kind, model, eighth, readResult;
        LONG result, ext;
        int reads;
        const char* source;
    };
    // Each refusal row has one wrong value only. The last row has both wrong, model 32 and number
    // 8 at 1, and still succeeds with no read, because kind 0 ends the check first.
    const Row rows[] = {
        {__LINE__, 2, 13, 0, OPOS_SUCCESS, OPOS_SUCCESS, 0, 1, "the family's printer"},
        {__LINE__, 2, 13, 1, OPOS_SUCCESS, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 1, "number 8 not 0"},
        {__LINE__, 2, 32, 0, OPOS_SUCCESS, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 1, "another model id"},
        {__LINE__, 2, 13, 0, OPOS_E_TIMEOUT, OPOS_E_TIMEOUT, 0, 1, "the read's failure"},
        {__LINE__, 0, 32, 1, OPOS_SUCCESS, OPOS_SUCCESS, 0, 0, "0x10000 0: nothing asked"},
    };
    for (const Row& row : rows) {
        // The outcome must be the same on both roads. The character set is not set to 11 here, so
        // the multilingual pass also ends before the font step.
        for (bool multilingual : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source
                                              << (multilingual ? " (multilingual)" : ""));
            RecordingProperty property;
            property.SetPropertyNumber(pid::InfoKind, row.kind, -1, 1);
            // The expected model is fixed at 13; the row's model is what the printer answers.
            property.SetPropertyNumber(pid::ModelId, 13, -1, 1);
            TableInfo info;
            info.readResult = row.readResult;
            info.numbers = {{1, row.model}, {8, row.eighth}};
            // Starts at -1 so that a 0 in the result shows that it was written, also when the read
            // fails.
            LONG ext = -1;
            EXPECT_EQ(VerifyN613IIPrinter(&property, &info, multilingual, &ext), row.result);
            EXPECT_EQ(ext, row.ext);
            EXPECT_EQ(info.reads, row.reads);
        }
    }
}

TEST(N613IIIdentityTest, TheLoadedFontSelectsTheCodePage)
{
    struct Row {
        const char* font;
        LONG codePage, gbMode, singleByte;
    };
    // A 7 in the GB column means that the font leaves the mode alone, as only the two GB fonts
    // write it. The blanks behind "CHINA GB2312" check the trimming. The last two names match no
    // branch, so they end at 997 with single-byte mode 1.
    const Row rows[] = {
        {"KANJI JAPANESE", 932, 7, 0}, {"CHINA GB2312  ", 936, 0, 0}, {"CHINA GB18030", 936, 1, 0},
        {"TAIWAN BIG-5", 950, 7, 0},   {"SOUTH ASIA", 997, 7, 1},     {"THAI 3 PASS", 997, 7, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.font);
        RecordingProperty property;
        property.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
        property.SetPropertyNumber(pid::ModelId, 13, -1, 1);
        // This 11 opens the font step; without it the check would succeed without reading the
        // font, and no code page would be recorded.
        property.SetPropertyNumber(8548, 11, -1, 1);
        property.SetPropertyNumber(pid::Gb18030, 7, -1, 1);   // untouched unless the font sets it
        TableInfo info;
        info.numbers = {{1, 13}, {8, 0}};
        info.texts = {{13, row.font}};
        LONG ext = -1;
        EXPECT_EQ(VerifyN613IIPrinter(&property, &info, true, &ext), OPOS_SUCCESS);
        // The double records the code page handed to ReplaceMultiByteCodePage.
        EXPECT_EQ(property.replaced, row.codePage);
        EXPECT_EQ(property.GetPropertyNumber(pid::Gb18030, -1, 1), row.gbMode);
        EXPECT_EQ(property.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.singleByte);
    }
    // Not multilingual, or not a multi-byte printer: no code page.
    RecordingProperty property;
    // The multilingual flag is set and the loaded font would select 936, but the character set is
    // not set to 11, so the check ends before the font is read.
    property.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    property.SetPropertyNumber(pid::ModelId, 13, -1, 1);
    TableInfo info;
    info.numbers = {{1, 13}, {8, 0}};
    info.texts = {{13, "CHINA GB18030"}};
    LONG ext = -1;
    EXPECT_EQ(VerifyN613IIPrinter(&property, &info, true, &ext), OPOS_SUCCESS);
    // 0 means that no replacement was recorded, while the printer itself was accepted.
    EXPECT_EQ(property.replaced, 0);
}

}   // namespace
}   // namespace posprinter::testing
