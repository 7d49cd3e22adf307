// The logical device's registry values the line display reads at open, in the order it reads them,
// and the display mode their geometry selects.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <string>

namespace linedisplay {

// One of the five layouts the display knows: its mode letter and glyph cell.
struct DisplayMode {
    LONG rows, columns, capCharacterSet;
    char letter;
    LONG glyphWidth, glyphHeight, font;
};
// The mode of rows x columns with that character-set capability, none when the display has no
// such layout.
std::optional<DisplayMode> FindDisplayMode(LONG rows, LONG columns, LONG capCharacterSet);

struct DisplaySettings {
    LONG capBlink = 0, capBlinkRate = 0, capBrightness = 0, capCharacterSet = 0, capCursorType = 0,
         capCustomGlyph = 0, capDescriptors = 0, capICharWait = 0, capHMarquee = 0, capReadBack = 0,
         capReverse = 0, capVMarquee = 0;
    LONG deviceWindows = 0, deviceRows = 0, deviceColumns = 0;
    std::string port;
    LONG deviceDescriptors = 0;
    bool rceInfo = true;
    std::string characterSetList, customGlyphList;
    LONG maxDefCnt = 0;
    LONG capStatisticsReporting = 0, capUpdateStatistics = 0;
    // The master printer's key below "\ServiceOPOS" ("POSPrinter\name"), empty without one.
    std::string master;
    // The master printer's "DeviceName" (its model), empty when its key names none.
    std::string masterDeviceName;
    LONG capAsb = 0;
    DisplayMode mode{};

    // Reads the values under "\ServiceOPOS\<deviceKey>". 0; 109 (OPOS_E_NOEXIST) without the key;
    // 106 (OPOS_E_ILLEGAL) at the first missing required value or for a geometry without a mode.
    LONG Read(const std::string& deviceKey);
};

}   // namespace linedisplay
