// The USB interface's settings keys (Setting/Interface/USB/...), their words exact and
// case-sensitive.
#pragma once

#include "pagekit/JsonKey.h"

namespace JSONKey::Setting::Interface::USB {

// 1 printer class, 0 vendor class ("Vender", the firmware's spelling); an unknown text reads as
// vendor class.
class Class : public CWordSetting {
public:
    static constexpr Word kWords[] = {{0, "Vender"}, {1, "Printer"}};
    Class() : CWordSetting({"Setting", "Interface", "USB", "Class"}, kWords, 0, "Vender") {}
};

// The power-delivery mode; an unknown text reads as 0 and an unknown value writes "Normal".
class PDMode : public CWordSetting {
public:
    static constexpr Word kWords[] = {{0, "Normal"}, {1, "SourceFixed"}, {2, "SinkFixed"}};
    PDMode() : CWordSetting({"Setting", "Interface", "USB", "USB-PDMode"}, kWords, 0, "Normal", "Normal") {}
};

}   // namespace JSONKey::Setting::Interface::USB
