// The printer's buzzer keys ("Setting/Buzzer/<name>") as key classes: the choice of buzzer (in
// pages/common/DeviceKeys.h, which other pages read too), a pattern and a repeat count per event,
// and the two drawer-connector pins. Words compare exactly, letter case included; a text outside a
// vocabulary reads -1, a number outside it writes as an empty text.
#pragma once

#include "pages/common/DeviceKeys.h"

#include <string>

namespace JSONKey::Setting::Buzzer {

inline constexpr Word kPatterns[] = {{0, "Default"},  {1, "PatternA"}, {2, "PatternB"},
                                     {3, "PatternC"}, {4, "PatternD"}, {5, "PatternE"}};
inline constexpr Word kCounts[] = {{0, "NotSound"}, {1, "OnlyOnce"}, {65535, "ContinueSounds"}};
inline constexpr Word kPins[] = {{0, "Drawer"}, {1, "InternalBuzzer"}};

class CPatternKey : public CWordSetting {
protected:
    CPatternKey(const char* name, const char* defaultText)
        : CWordSetting({"Setting", "Buzzer", name}, kPatterns, -1, defaultText)
    {}
};
class CCountKey : public CWordSetting {
protected:
    CCountKey(const char* name, const char* defaultText)
        : CWordSetting({"Setting", "Buzzer", name}, kCounts, -1, defaultText)
    {}
};

#define POS_BUZZER_KEY(Name, Base, DefaultText)                 \
    class Name : public Base {                                  \
    public:                                                     \
        Name() : Base(#Name, DefaultText) {}                    \
    }
POS_BUZZER_KEY(ErrorPattern, CPatternKey, "");
POS_BUZZER_KEY(ErrorCount, CCountKey, "ContinueSounds");
POS_BUZZER_KEY(AutoCutPattern, CPatternKey, "PatternA");
POS_BUZZER_KEY(AutoCutCount, CCountKey, "OnlyOnce");
POS_BUZZER_KEY(PulseCommand1Pattern, CPatternKey, "PatternA");
POS_BUZZER_KEY(PulseCommand1Count, CCountKey, "OnlyOnce");
POS_BUZZER_KEY(PulseCommand2Pattern, CPatternKey, "PatternB");
POS_BUZZER_KEY(PulseCommand2Count, CCountKey, "OnlyOnce");
POS_BUZZER_KEY(PaperEndPattern, CPatternKey, "PatternC");
POS_BUZZER_KEY(PaperEndCount, CCountKey, "ContinueSounds");
POS_BUZZER_KEY(PowerOnPattern, CPatternKey, "PatternD");
POS_BUZZER_KEY(PowerOnCount, CCountKey, "OnlyOnce");
POS_BUZZER_KEY(WaitPaperRemovalPattern, CPatternKey, "PatternA");
POS_BUZZER_KEY(WaitPaperRemovalCount, CCountKey, "OnlyOnce");
POS_BUZZER_KEY(BatteryCount, CCountKey, "ContinueSounds");
#undef POS_BUZZER_KEY

// The drawer-connector pins: whether pin 2 (or 5) drives the drawer or the internal buzzer.
inline std::string Drawer2PinPath() { return "Setting/Buzzer/Drawer2Pin"; }
inline std::string Drawer5PinPath() { return "Setting/Buzzer/Drawer5Pin"; }
inline void PinToText(int value, std::string& text)
{
    text.clear();
    for (const Word& w : kPins)
        if (w.value == value) text = w.text;
}
inline int PinFromText(const std::string& text)
{
    for (const Word& w : kPins)
        if (text == w.text) return w.value;
    return -1;
}

}   // namespace JSONKey::Setting::Buzzer
