// The ids the mobile printers' stores give meanings of their own (the F17 family and the F25II
// stations on it).
#pragma once

#include "platform/base/Types.h"
#include "printerkit/station/StationIds.h"

namespace posprinter::f17id {

// Device values.
constexpr LONG PeelerPresent = 0x10011;
constexpr LONG PeelMode = 0x10012;
constexpr LONG SpecialFontSwitch = 0x10014;    // non-zero: on
constexpr LONG TopFeedPending = 0x8001B;       // at station -1; the receipt's is the special font's

// The receipt station's paper values and special font (stid::PaperLayoutCode the paper type).
constexpr LONG SpecialFontMode = 0x80016;   // 0 to 3
constexpr LONG PageText1 = 0x80017;
constexpr LONG PageText2 = 0x80018;
constexpr LONG PaperWidth = 0x80019;         // accepted, changes nothing
constexpr LONG PaperWidthTenths = 0x8001A;   // tenths of a millimetre
constexpr LONG SpecialFontPageMode = 0x8001B;

// The label models' values.
constexpr LONG UserFontSize = 0x80016;
constexpr LONG LastRuledLine = 0x80017;
constexpr LONG LastRectangle = 0x80018;

}   // namespace posprinter::f17id
