/*
 * Turns the model's range text and the combos' positions into numbers, and such numbers into the
 * pixel positions of the sample receipt. ParseBackFeedRange fills the bounds that RoundBackFeed
 * applies; the two position lookups supply percentages and height codes for the parameters
 * LayOutSample takes. None of the functions keeps state between calls.
 */
#include "pages/PaperSavePage/PaperSaveLogic.h"

#include <cstdlib>

namespace papersave {

void ParseBackFeedRange(const std::string& text, BackFeedRange& range)
{
    const std::size_t comma = text.find(',');
    const std::string low = text.substr(0, comma);
    if (!low.empty()) range.minimum = static_cast<int>(std::strtol(low.c_str(), nullptr, 10));
    if (comma == std::string::npos) return;
    const std::string high = text.substr(comma + 1);
    // strtol yields 0 for a text without digits, so such a side sets its bound to 0 instead of
    // keeping it.
    if (!high.empty()) range.maximum = static_cast<int>(std::strtol(high.c_str(), nullptr, 10));
}

int RoundBackFeed(int value, const BackFeedRange& range)
{
    if (value < range.minimum) return range.minimum;
    // While both bounds are still 0, every value from 0 up ends here.
    if (value > range.maximum - 5) return kNoBackFeed;
    return (value + 4) / 5 * 5;
}

int RatePercentAt(int position)
{
    constexpr int kPercent[] = {0, 25, 50, 75, 90};
    return position >= 0 && position < 5 ? kPercent[position] : 0;
}

int CharacterHeightAt(int position)
{
    constexpr int kHeight[] = {0, 25, 50, 75, 175, 180};
    return position >= 0 && position < 6 ? kHeight[position] : 0;
}

namespace {
constexpr int kFirstCut = 3;
constexpr int kFullMargin = 30;
constexpr int kLineHeightGap = 20;
constexpr int kBarcodeHeight = 60;
int truncated(double v) { return static_cast<int>(v); }
}   // namespace

SampleLayout LayOutSample(const SampleParameters& p, const SampleImageSizes& images)
{
    SampleLayout l;
    const bool flattened = p.characterHeight == 175 || p.characterHeight == 180;
    const int h = p.characterHeight == 175 ? 75 : p.characterHeight;
    // 180 is a code and not a percentage: in the formula it would give a gap of -4.
    l.characterGap = p.characterHeight == 180 ? 0 : truncated((100.0 - h) * 5.0 / 100.0);
    l.lineGap = truncated((100.0 - p.lineSpacePercent) * 5.0 / 100.0);
    l.feed = truncated((100.0 - p.lineFeedPercent) * (l.lineGap + l.characterGap + kLineHeightGap) / 100.0);
    l.paperHeight = truncated(images.paper.cy * 1.1);
    l.firstCut = kFirstCut;
    // Without a maximum the margin cannot be scaled: it stays whole, as without a back-feed.
    if (p.backFeed == kNoBackFeed || p.backFeedMaximum == 0) {
        l.topMargin = kFullMargin;
    } else {
        int c = truncated(kFullMargin - double(p.backFeed) / p.backFeedMaximum * kFullMargin);
        // Leaves at least one pixel of margin: a back-feed of 0 gives c = 30, capped to 29.
        if (c > kFullMargin - 1) c = kFullMargin - 1;
        l.topMargin = kFullMargin - c;
    }
    // From here y runs down the receipt, and each piece starts where the previous one and its gaps
    // end, so the order of the additions is the order on paper.
    int y = kFirstCut + l.topMargin;
    if (!p.upperReduced) y += l.feed;
    l.textHeight = flattened ? truncated(images.textLine.cy * 0.7) : images.textLine.cy;
    l.firstText = y;
    y += l.textHeight + l.characterGap + l.lineGap;
    l.secondText = y;
    y += l.textHeight + l.feed + l.characterGap + l.lineGap;
    l.barcodeTop = y;
    l.barcodeHeight = truncated((100.0 - p.barcodePercent) * kBarcodeHeight / 100.0);
    y += l.barcodeHeight + l.lineGap;
    if (!p.lowerReduced) y += l.feed;
    l.lastCut = y;
    return l;
}

}   // namespace papersave
