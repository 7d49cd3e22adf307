// The paper-saving page's rules without its windows: the page's block in the host's data store,
// the back-feed rounding against the model's range, and how the reduced sample is laid out.
#pragma once

#include "utility/include/IPluginDataMgr.h"

#include "platform/base/Types.h"

#include <cstddef>
#include <string>

namespace papersave {

constexpr DWORD kPluginId = 0x10006;
constexpr DWORD kBlockSize = 60;
constexpr int kNoBackFeed = 255;   // no reduction of the top margin beyond the range

// The block as the host stores it and the settings files keep it (little-endian).
struct PaperReductionBlock {
    PluginDataBlock head;             //  0
    INT UpperSpaceReduction;          // 32: 0 not reduced, 1 reduced
    INT LowerSpaceReduction;          // 36
    INT LineSpaceReduction;           // 40: 0, 1 25 %, 2 50 %, 3 75 %, 32 maximum
    INT LineFeedReduction;            // 44: 0 to 3
    INT BarCodeHeightReduction;       // 48: 0 to 3
    INT BackFeedTopMarginReduction;   // 52: tenths of a millimetre, or 255
    INT CharacterHeightReduction;     // 56: 0 to 3, 13 75 % and height, 64 0 dot and height
};
static_assert(sizeof(PaperReductionBlock) == kBlockSize);
static_assert(offsetof(PaperReductionBlock, UpperSpaceReduction) == 32 &&
              offsetof(PaperReductionBlock, LowerSpaceReduction) == 36);
static_assert(offsetof(PaperReductionBlock, LineSpaceReduction) == 40 &&
              offsetof(PaperReductionBlock, LineFeedReduction) == 44);
static_assert(offsetof(PaperReductionBlock, BarCodeHeightReduction) == 48 &&
              offsetof(PaperReductionBlock, BackFeedTopMarginReduction) == 52);
static_assert(offsetof(PaperReductionBlock, CharacterHeightReduction) == 56);

constexpr int kValueCount = 7;
// The values in block order.
inline INT* valuesOf(PaperReductionBlock& b) { return &b.UpperSpaceReduction; }
inline const INT* valuesOf(const PaperReductionBlock& b) { return &b.UpperSpaceReduction; }
enum Value : int { Upper, Lower, LineSpace, LineFeed, Barcode, BackFeed, CharacterHeight };

struct BackFeedRange {
    int minimum = 0;
    int maximum = 0;
};
// "minimum,maximum" as two decimal numbers; a side that is empty (or a text without a comma, for
// the maximum) leaves that bound as it was.
void ParseBackFeedRange(const std::string& text, BackFeedRange& range);
// Below the minimum the minimum; above maximum - 5 no reduction (255); otherwise up to the next
// multiple of 5.
int RoundBackFeed(int value, const BackFeedRange& range);

// What the sample control draws with; percentages and tenths of a millimetre.
struct SampleParameters {
    int upperReduced = 0;
    int lowerReduced = 0;
    int lineSpacePercent = 0;
    int lineFeedPercent = 0;
    int barcodePercent = 0;
    int backFeed = kNoBackFeed;
    int characterHeight = 0;   // 0, 25, 50, 75, 175 (75 % and height), 180 (0 dot and height)
    int backFeedMaximum = 0;
};
// The parameter of a rate combo's position (0 to 4: 0, 25, 50, 75, 90 %), and of the character
// height combo's (0 to 5: 0, 25, 50, 75, 175, 180); -1 (no selection) counts as position 0.
int RatePercentAt(int position);
int CharacterHeightAt(int position);

struct SampleSize {
    int cx = 0;
    int cy = 0;
};
struct SampleImageSizes {
    SampleSize paper, cutLine, textLine, barcode;
};
// Where the sample's pieces go, in pixels from the control's top-left corner (x is 8 for all but
// the paper).
struct SampleLayout {
    int characterGap = 0;   // A
    int lineGap = 0;        // B
    int feed = 0;           // F
    int topMargin = 0;      // D
    int paperHeight = 0;
    int firstCut = 0;
    int firstText = 0;
    int secondText = 0;
    int textHeight = 0;
    int barcodeTop = 0;
    int barcodeHeight = 0;
    int lastCut = 0;
};
constexpr int kSampleLeft = 8;
SampleLayout LayOutSample(const SampleParameters& p, const SampleImageSizes& images);

}   // namespace papersave
