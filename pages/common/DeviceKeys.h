// Key classes of the device settings that several pages read: the buzzer's choice and whether a
// customer display hangs on the printer.
#pragma once

#include "pagekit/JsonKey.h"

namespace JSONKey::Setting::Buzzer {

// "Invalid" 0 (off), "Valid" 1 (the optional buzzer), "InternalBuzzer" 2 (on the drawer
// connector); any other text reads -1.
class Select : public CWordSetting {
public:
    static constexpr int kInvalid = 0, kValid = 1, kInternalBuzzer = 2, kOther = -1;
    Select() : CWordSetting({"Setting", "Buzzer", "Select"}, kWords, kOther, "") {}

private:
    static constexpr Word kWords[] = {
        {kInvalid, "Invalid"}, {kValid, "Valid"}, {kInternalBuzzer, "InternalBuzzer"}};
};

}   // namespace JSONKey::Setting::Buzzer

namespace JSONKey::Setting::CustomerDisplay {

// "NotConnected" 0, "Connected" 1; any other text reads 0.
class KDConnection : public CWordSetting {
public:
    static constexpr int kNotConnected = 0, kConnected = 1;
    KDConnection()
        : CWordSetting({"Setting", "CustomerDisplay", "KDConnection"}, kWords, kNotConnected, "NotConnected")
    {}

private:
    static constexpr Word kWords[] = {{kNotConnected, "NotConnected"}, {kConnected, "Connected"}};
};

}   // namespace JSONKey::Setting::CustomerDisplay
