// The paper-saving page's rules headless: the key classes' words, the back-feed range and rounding,
// and the sample's geometry as numbers.
#include "pages/PaperSavePage/PaperReduceSampleCtrl.h"
#include "pages/PaperSavePage/PaperSaveKeys.h"
#include "pages/PaperSavePage/PaperSaveLogic.h"

#include <gtest/gtest.h>

#include <string>

using namespace papersave;
namespace ARP = JSONKey::Setting::ARP;

namespace {

// The writing and the reading half of a row are independent, because the two are not inverse
// everywhere: 255 goes out as "15.0mm" and that text comes back as 150.
TEST(PaperSaveKeys, WordsBothWaysAndTheBackFeedsEnds)
{
    const ARP::LineSpaceReduction lineSpace;
    const ARP::CharacterHeightReduction character;
    const ARP::BackFeedTopMarginReduction backFeed;
    const ARP::UpperSpaceReduction upper;
    const struct {
        const JSONKey::ISetting* key;
        int value;
        const char* text;   // ToText of value
        const char* read;   // FromText of this text ...
        int readValue;      // ... gives this
    } rows[] = {
        /* 0 */ {&lineSpace, 32, "Maximum", "Maximum", 32},
        /* 1: a value outside the list writes nothing */ {&lineSpace, 4, "", "maximum", 0},
        /* 2 */ {&character, 13, "75%Reduce&Height", "0dot&Height", 64},
        /* 3 */ {&upper, 1, "Reduce", "reduce", 0},
        /* 4: 0 and 255 write as the range's ends */ {&backFeed, 0, "2.0mm", "2.0mm", 20},
        /* 5 */ {&backFeed, 255, "15.0mm", "15.0mm", 150},
        /* 6 */ {&backFeed, 145, "14.5mm", "14.5mm", 145},
        /* 7: off the steps */ {&backFeed, 147, "", "14.7mm", 255},
    };
    // The loop variable has to be a reference: the row number is its distance from the start of
    // the array, which a copy would not have.
    for (const auto& r : rows) {
        const int n = int(&r - rows);
        std::string text;
        r.key->ToText(r.value, text);
        EXPECT_EQ(text, r.text) << "row " << n;
        EXPECT_EQ(r.key->FromText(r.read), r.readValue) << "row " << n;
    }
    std::string path, text;
    backFeed.GetKeyPath(path);
    backFeed.GetDefaultText(text);
    EXPECT_EQ(path, "Setting/ARP/BackFeedTopMarginReduction");
    EXPECT_EQ(text, "15.0mm");
    // path still holds the back-feed's path here, so the check also demands that GetKeyPath
    // replaces the text and does not append to it.
    character.GetKeyPath(path);
    EXPECT_EQ(path, "Setting/ARP/CharacterHeightReduction");
}

// The rounding rows use the range parsed just before, 20 to 150, so 255 starts above 145. 145
// itself stays, since the comparison is strict, and 42 becomes (42 + 4) / 5 * 5 = 45.
TEST(PaperSaveLogic, BackFeedRangeAndRounding)
{
    BackFeedRange range;
    ParseBackFeedRange("20,150", range);
    EXPECT_EQ(range.minimum, 20);
    EXPECT_EQ(range.maximum, 150);
    const struct {
        int value, rounded;
    } rows[] = {
        /* 0: below the minimum */ {3, 20},
        {20, 20},
        /* 2: up to a step */ {42, 45},
        {145, 145},
        /* 4: above maximum - 5 */ {148, 255},
        {150, 255},
        {255, 255},
    };
    for (const auto& r : rows) EXPECT_EQ(RoundBackFeed(r.value, range), r.rounded) << r.value;

    // The bounds 7 and 9 occur in none of the texts, so a bound that was kept cannot be mistaken
    // for a parsed one.
    BackFeedRange kept{7, 9};
    ParseBackFeedRange(",120", kept);
    EXPECT_EQ(kept.minimum, 7) << "an empty side keeps its bound";
    EXPECT_EQ(kept.maximum, 120);
    // Parses into the same range again: the 120 expected below comes from the call before.
    ParseBackFeedRange("30", kept);
    EXPECT_EQ(kept.minimum, 30);
    EXPECT_EQ(kept.maximum, 120) << "without a comma the maximum stays";
}

// Each variant starts from the normal receipt and changes only what it is about, so a differing
// column points at one rule.
TEST(PaperSaveLogic, SampleGeometry)
{
    const SampleImageSizes images{kPaperSize, kCutLineSize, kTextLineSize, kBarcodeSize};
    SampleParameters normal;
    // backFeed stays at its default of 255, so the margin is whole although a maximum is given.
    normal.backFeedMaximum = 150;
    SampleParameters reduced = normal;
    reduced.upperReduced = reduced.lowerReduced = 1;
    // At 75 % both gaps are 25 * 5 / 100 = 1.25, cut to 1, and the feed is 25 * (1 + 1 + 20) / 100
    // = 5.5, cut to 5.
    reduced.lineSpacePercent = reduced.lineFeedPercent = reduced.barcodePercent = 75;
    reduced.characterHeight = 75;
    SampleParameters flat = normal;
    // No character gap and a text line of 21 * 0.7 = 14.7, cut to 14; the feed drops to 25 because
    // the gap is part of it.
    flat.characterHeight = 180;
    SampleParameters atMaximum = normal;
    // 150 / 150 * 30 takes the full 30 off, so c is 0 and the margin is as whole as with 255.
    atMaximum.backFeed = 150;
    SampleParameters short20 = normal;
    // 20 / 150 * 30 = 4, so c is 26 and a margin of 4 remains.
    short20.backFeed = 20;
    SampleParameters noMaximum = short20;
    // Keeps the back-feed of 20, so that only the test for a zero maximum stands between this row
    // and a division by zero.
    noMaximum.backFeedMaximum = 0;
    const struct {
        const char* what;
        SampleParameters p;
        int A, B, F, D, text1, text2, textHeight, barcode, barcodeHeight, lastCut;
    } rows[] = {
        /* 0: the worked values */ {"normal", normal, 5, 5, 30, 30, 63, 94, 21, 155, 60, 250},
        /* 1 */ {"reduced", reduced, 1, 1, 5, 30, 33, 56, 21, 84, 15, 100},
        /* 2 */ {"0 dot and height", flat, 0, 5, 25, 30, 58, 77, 14, 121, 60, 211},
        /* 3: the maximum as 255 */
        {"back-feed at maximum", atMaximum, 5, 5, 30, 30, 63, 94, 21, 155, 60, 250},
        /* 4: c = 26 */ {"back-feed 2.0 mm", short20, 5, 5, 30, 4, 37, 68, 21, 129, 60, 224},
        /* 5: no maximum is no back-feed */ {"no maximum", noMaximum, 5, 5, 30, 30, 63, 94, 21, 155, 60, 250},
    };
    for (const auto& r : rows) {
        const SampleLayout l = LayOutSample(r.p, images);
        EXPECT_EQ(l.characterGap, r.A) << r.what;
        EXPECT_EQ(l.lineGap, r.B) << r.what;
        EXPECT_EQ(l.feed, r.F) << r.what;
        EXPECT_EQ(l.topMargin, r.D) << r.what;
        EXPECT_EQ(l.firstCut, 3) << r.what;
        EXPECT_EQ(l.firstText, r.text1) << r.what;
        EXPECT_EQ(l.secondText, r.text2) << r.what;
        EXPECT_EQ(l.textHeight, r.textHeight) << r.what;
        EXPECT_EQ(l.barcodeTop, r.barcode) << r.what;
        EXPECT_EQ(l.barcodeHeight, r.barcodeHeight) << r.what;
        EXPECT_EQ(l.lastCut, r.lastCut) << r.what;
        EXPECT_EQ(l.paperHeight, 293) << r.what;
    }
    // Position 4 is the last one of the rates but only the last but one of the character heights,
    // whose list goes on to 180.
    EXPECT_EQ(RatePercentAt(4), 90);
    EXPECT_EQ(CharacterHeightAt(4), 175);
    EXPECT_EQ(CharacterHeightAt(-1), 0) << "no selection counts as the first item";
}

}   // namespace
