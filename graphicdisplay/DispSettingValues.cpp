/*
 * Fills a DispSettingValues from the registry in one pass. A required value that is absent is
 * traced and ends the load at once with OPOS_E_ILLEGAL, so the members not reached yet keep what
 * they held, while optional values fall back to a default. The order matters: capDescriptors
 * decides whether DeviceDescriptors is required, and the search for a hosting printer decides
 * whether a second key is opened.
 */
#include "graphicdisplay/DispSettingValues.h"

#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/SettingReason.h"

namespace graphicdisplay {

namespace {

using posshared::COposRegistry;
using posshared::kRegOk;

constexpr char kServiceKey[] = "\\ServiceOPOS";

// Leaves out untouched when the value cannot be read, so a caller has to test the result or preset
// a default.
bool readNumber(COposRegistry& reg, const char* name, LONG& out)
{
    DWORD v = 0;
    if (reg.QueryDword(name, &v) != kRegOk) return false;
    out = static_cast<LONG>(v);
    return true;
}

// A value the display cannot do without: its absence is the open's reason.
bool requiredNumber(COposRegistry& reg, const char* name, LONG& out)
{
    if (readNumber(reg, name, out)) return true;
    posshared::traceMissingValue(reg, name, posshared::ValueKind::Number);
    return false;
}

bool requiredText(COposRegistry& reg, const char* name, std::string& out)
{
    if (reg.QueryString(name, out) == kRegOk) return true;
    posshared::traceMissingValue(reg, name, posshared::ValueKind::Text);
    return false;
}

}   // namespace

LONG DispSettingValues::Load(const std::string& deviceKey)
{
    using namespace plat::opos;
    COposRegistry reg;
    if (reg.OpenKey(kServiceKey, deviceKey.c_str(), 0) != kRegOk) {
        posshared::traceMissingKey(kServiceKey, deviceKey);
        return OPOS_E_NOEXIST;
    }

    struct Required {
        const char* name;
        LONG* value;
    };
    // The pointers lead into this object, so each number is stored as soon as it is read; a
    // failure further down does not undo the earlier ones.
    const Required caps[] = {
        {"CapBlink", &capBlink},           {"CapBlinkRate", &capBlinkRate},   {"CapBrightness", &capBrightness},
        {"CapCharacterSet", &capCharacterSet}, {"CapCursorType", &capCursorType},
        {"CapCustomGlyph", &capCustomGlyph}, {"CapDescriptors", &capDescriptors},
        {"CapICharWait", &capICharWait},   {"CapHMarquee", &capHMarquee},     {"CapReadBack", &capReadBack},
        {"CapReverse", &capReverse},       {"CapVMarquee", &capVMarquee},     {"DeviceWindows", &deviceWindows},
        {"DeviceRows", &deviceRows},       {"DeviceColumns", &deviceColumns}, {"GlyphHeight", &glyphHeight},
        {"GlyphWidth", &glyphWidth},
    };
    for (const Required& r : caps)
        if (!requiredNumber(reg, r.name, *r.value)) return OPOS_E_ILLEGAL;
    doubleByte = capCharacterSet == 11 || capCharacterSet == 997;

    port.clear();
    reg.QueryString("Port", port);
    // A port such as "QVPORT1" is replaced by the value of PhysicalPort. Neither query's result is
    // tested, so a missing port does not fail the load.
    if (port.compare(0, 6, "QVPORT") == 0) {
        port.clear();
        reg.QueryString("PhysicalPort", port);
    }
    // Reset first, so that a second Load with capDescriptors 0 does not keep the earlier count.
    deviceDescriptors = 0;
    if (capDescriptors && !requiredNumber(reg, "DeviceDescriptors", deviceDescriptors)) return OPOS_E_ILLEGAL;
    LONG rce = 1;
    // Folded to 0 or 1: a stored 5 gives 1, a missing value gives 1, and just a stored 0 gives 0.
    rceInfo = readNumber(reg, "RCEInfo", rce) ? (rce != 0 ? 1 : 0) : 1;
    if (!requiredText(reg, "CharacterSetList", characterSetList)) return OPOS_E_ILLEGAL;
    if (!requiredNumber(reg, "OptionDefaultDeviceLayout", defaultLayout)) return OPOS_E_ILLEGAL;
    if (!requiredNumber(reg, "OptionDefaultCharacterSet", defaultCharacterSet)) return OPOS_E_ILLEGAL;
    if (!requiredText(reg, "CustomGlyphList", customGlyphList)) return OPOS_E_ILLEGAL;
    if (!requiredNumber(reg, "MaxDefCnt", maxDefCnt)) return OPOS_E_ILLEGAL;
    if (!requiredNumber(reg, "CapStatisticsReporting", capStatisticsReporting) ||
        !requiredNumber(reg, "CapUpdateStatistics", capUpdateStatistics))
        return OPOS_E_ILLEGAL;
    if (!readNumber(reg, "DisplayMaxImageSize", displayMaxImageSize)) displayMaxImageSize = 61440;

    standAlone = true;
    hostPrinter.clear();
    // MasterDevice goes first; Uses is read when that does not name a POSPrinter. The whole text
    // is kept, because it serves as the printer's key name below.
    for (const char* name : {"MasterDevice", "Uses"}) {
        std::string text;
        if (reg.QueryString(name, text) == kRegOk && text.find("POSPrinter") != std::string::npos) {
            hostPrinter = text;
            standAlone = false;
            break;
        }
    }
    capAsb = 0;
    offlineExecutionDevice = 0;
    // A printer key that cannot be opened is no error: both values stay 0.
    if (!standAlone) {
        COposRegistry printer;
        if (printer.OpenKey(kServiceKey, hostPrinter.c_str(), 0) == kRegOk) {
            LONG v = 0;
            if (readNumber(printer, "CapASB", v) && v) capAsb = v;
            if (readNumber(printer, "OfflineExecutionDevice", v) && v) offlineExecutionDevice = v;
        }
    }
    return OPOS_SUCCESS;
}

}   // namespace graphicdisplay
