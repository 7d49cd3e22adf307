// The logical display's values, read at Open from its key below "\ServiceOPOS" and, when the
// display hangs on a POS printer, two values of the printer's key.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace graphicdisplay {

struct DispSettingValues {
    // Read from "\ServiceOPOS\<deviceKey>": 0; OPOS_E_NOEXIST when the key cannot be opened,
    // OPOS_E_ILLEGAL when a required value is missing.
    LONG Load(const std::string& deviceKey);

    LONG capBlink = 0, capBlinkRate = 0, capBrightness = 0, capCharacterSet = 0, capCursorType = 0;
    LONG capCustomGlyph = 0, capDescriptors = 0, capICharWait = 0, capHMarquee = 0, capReadBack = 0;
    LONG capReverse = 0, capVMarquee = 0;
    LONG deviceWindows = 0, deviceRows = 0, deviceColumns = 0, glyphHeight = 16, glyphWidth = 8;
    LONG deviceDescriptors = 0;
    LONG rceInfo = 1;
    LONG defaultLayout = 0, defaultCharacterSet = 0, maxDefCnt = 0;
    LONG capStatisticsReporting = 1, capUpdateStatistics = 1;
    LONG displayMaxImageSize = 61440;
    // The hosting printer's values, each only when present and nonzero.
    LONG capAsb = 0, offlineExecutionDevice = 0;
    bool doubleByte = false;
    bool standAlone = true;
    std::string port;
    std::string characterSetList;
    std::string customGlyphList;
    std::string hostPrinter;   // "POSPrinter\..." when not stand-alone
};

}   // namespace graphicdisplay
