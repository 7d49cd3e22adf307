// The serial interface's settings keys (Setting/Interface/Serial/...), their words exact and
// case-sensitive.
#pragma once

#include "pagekit/JsonKey.h"

namespace JSONKey::Setting::Interface::Serial {

// The rate itself is the value; an unknown text reads as 0.
class BaudRate : public CWordSetting {
public:
    static constexpr Word kWords[] = {{2400, "2400"},   {4800, "4800"},   {9600, "9600"},    {19200, "19200"},
                                      {38400, "38400"}, {57600, "57600"}, {115200, "115200"}};
    BaudRate() : CWordSetting({"Setting", "Interface", "Serial", "BaudRate"}, kWords, 0, "9600") {}
};

class ParityCheck : public CWordSetting {
public:
    static constexpr Word kWords[] = {{0, "No"}, {1, "Yes"}};
    ParityCheck() : CWordSetting({"Setting", "Interface", "Serial", "ParityCheck"}, kWords, 0, "No") {}
};

class SelectionOfParity : public CWordSetting {
public:
    static constexpr Word kWords[] = {{0, "Odd"}, {1, "Even"}};
    SelectionOfParity()
        : CWordSetting({"Setting", "Interface", "Serial", "SelectionOfParity"}, kWords, 0, "Odd")
    {}
};

// 7 or 8 data bits; an unknown text reads as 0.
class WordLength : public CWordSetting {
public:
    static constexpr Word kWords[] = {{7, "7bits"}, {8, "8bits"}};
    WordLength() : CWordSetting({"Setting", "Interface", "Serial", "WordLength"}, kWords, 0, "8bits") {}
};

class Handshaking : public CWordSetting {
public:
    static constexpr Word kWords[] = {{0, "DTR/DSR"}, {1, "XON/XOFF"}};
    Handshaking() : CWordSetting({"Setting", "Interface", "Serial", "Handshaking"}, kWords, 0, "DTR/DSR") {}
};

}   // namespace JSONKey::Setting::Interface::Serial
