// The printer's paper-reduction keys ("Setting/ARP/<name>") as key classes. Words compare exactly,
// letter case included.
#pragma once

#include "pagekit/JsonKey.h"

namespace JSONKey::Setting::ARP {

// Each row pairs the number kept in the page's block with the word of the printer's key, so a
// number changed here also changes what a stored block means.
inline constexpr Word kOnOff[] = {{0, "NotReduce"}, {1, "Reduce"}};
inline constexpr Word kRates[] = {{0, "NotReduce"}, {1, "25%Reduce"}, {2, "50%Reduce"}, {3, "75%Reduce"}};
inline constexpr Word kLineSpaceRates[] = {
    {0, "NotReduce"}, {1, "25%Reduce"}, {2, "50%Reduce"}, {3, "75%Reduce"}, {32, "Maximum"}};
// The numbers need not follow one another: the last two entries of the combo, positions 4 and 5,
// are 13 and 64 here and 175 and 180 for the sample.
inline constexpr Word kCharacterRates[] = {{0, "NotReduce"}, {1, "25%Reduce"},         {2, "50%Reduce"},
                                           {3, "75%Reduce"}, {13, "75%Reduce&Height"}, {64, "0dot&Height"}};

class UpperSpaceReduction : public CWordSetting {
public:
    // The 0 is what a word outside the list reads as, "reduce" for one, and the last argument is
    // the text the default is written with.
    UpperSpaceReduction() : CWordSetting({"Setting", "ARP", "UpperSpaceReduction"}, kOnOff, 0, "NotReduce") {}
};
class LowerSpaceReduction : public CWordSetting {
public:
    LowerSpaceReduction() : CWordSetting({"Setting", "ARP", "LowerSpaceReduction"}, kOnOff, 0, "NotReduce") {}
};
class LineSpaceReduction : public CWordSetting {
public:
    LineSpaceReduction()
        : CWordSetting({"Setting", "ARP", "LineSpaceReduction"}, kLineSpaceRates, 0, "NotReduce")
    {}
};
class LineFeedReduction : public CWordSetting {
public:
    LineFeedReduction() : CWordSetting({"Setting", "ARP", "LineFeedReduction"}, kRates, 0, "NotReduce") {}
};
class BarCodeHeightReduction : public CWordSetting {
public:
    BarCodeHeightReduction()
        : CWordSetting({"Setting", "ARP", "BarCodeHeightReduction"}, kRates, 0, "NotReduce")
    {}
};
class CharacterHeightReduction : public CWordSetting {
public:
    CharacterHeightReduction()
        : CWordSetting({"Setting", "ARP", "CharacterHeightReduction"}, kCharacterRates, 0, "NotReduce")
    {}
};

// Tenths of a millimetre from 20 to 150 in steps of 5, written "2.0mm" to "15.0mm". 0 writes as
// "2.0mm" and 255 (no reduction beyond the range) as "15.0mm"; a text outside the list reads 255.
class BackFeedTopMarginReduction : public ISetting {
public:
    static constexpr int kMinimum = 20;
    static constexpr int kMaximum = 150;
    static constexpr int kStep = 5;
    static constexpr int kNone = 255;

    void GetKeyPath(std::string& path) const override { path = "Setting/ARP/BackFeedTopMarginReduction"; }
    void ToText(int value, std::string& text) const override;
    int FromText(std::string_view text) const override;
    void GetDefaultText(std::string& text) const override { text = "15.0mm"; }
};

inline void BackFeedTopMarginReduction::ToText(int value, std::string& text) const
{
    // 0 and 255 are exchanged for the range's ends before the check below, which would otherwise
    // leave the text empty for both.
    if (value == 0) value = kMinimum;
    if (value == kNone) value = kMaximum;
    text.clear();
    if (value < kMinimum || value > kMaximum || value % kStep != 0) return;
    // 145 splits into 14 and 5 and gives "14.5mm"; 20 gives "2.0mm".
    text = std::to_string(value / 10) + "." + std::to_string(value % 10) + "mm";
}

// Writes each of the 27 amounts and compares, so it accepts exactly the texts that ToText makes.
// The way back differs at one end: 255 writes "15.0mm", which reads 150, and RoundBackFeed makes
// 255 of it again under a range up to 150.
inline int BackFeedTopMarginReduction::FromText(std::string_view text) const
{
    std::string word;
    for (int v = kMinimum; v <= kMaximum; v += kStep) {
        ToText(v, word);
        if (text == word) return v;
    }
    return kNone;
}

}   // namespace JSONKey::Setting::ARP
