#include "linedisplay/DisplaySettings.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/SettingReason.h"

#include <array>

namespace linedisplay {

using posshared::COposRegistry;
using posshared::kRegOk;
using posshared::ValueKind;
using namespace plat::opos;

namespace {

constexpr char kServiceKey[] = "\\ServiceOPOS";
constexpr char kPrinterClass[] = "POSPrinter";

constexpr std::array<DisplayMode, 5> kModes{{
    {4, 32, 11, 'a', 8, 16, 10},
    {8, 42, 10, 'b', 5, 7, 11},
    {3, 32, 11, 'c', 8, 16, 10},
    {2, 32, 11, 'd', 8, 16, 10},
    {2, 20, 10, 'e', 8, 16, 10},
}};

bool number(COposRegistry& reg, const char* name, LONG& out)
{
    DWORD value = 0;
    if (reg.QueryDword(name, &value) != kRegOk) return false;
    out = static_cast<LONG>(value);
    return true;
}

bool text(COposRegistry& reg, const char* name, std::string& out) { return reg.QueryString(name, out) == kRegOk; }

// A value the display cannot do without: its absence is the open's reason.
bool requiredNumber(COposRegistry& reg, const char* name, LONG& out)
{
    if (number(reg, name, out)) return true;
    posshared::traceMissingValue(reg, name, ValueKind::Number);
    return false;
}

bool requiredText(COposRegistry& reg, const char* name, std::string& out)
{
    if (text(reg, name, out)) return true;
    posshared::traceMissingValue(reg, name, ValueKind::Text);
    return false;
}

// "4 x 32 with 11, ..." of every mode, for a geometry that has none.
std::string modeList()
{
    std::string list;
    for (const DisplayMode& m : kModes)
        list += plat::format("%s%ld x %ld with %ld", list.empty() ? "" : ", ", static_cast<long>(m.rows),
                             static_cast<long>(m.columns), static_cast<long>(m.capCharacterSet));
    return list;
}

}   // namespace

std::optional<DisplayMode> FindDisplayMode(LONG rows, LONG columns, LONG capCharacterSet)
{
    for (const DisplayMode& m : kModes)
        if (m.rows == rows && m.columns == columns && m.capCharacterSet == capCharacterSet) return m;
    return std::nullopt;
}

LONG DisplaySettings::Read(const std::string& deviceKey)
{
    COposRegistry reg;
    if (reg.OpenKey(kServiceKey, deviceKey.c_str(), 0) != kRegOk) {
        posshared::traceMissingKey(kServiceKey, deviceKey);
        return OPOS_E_NOEXIST;
    }
    struct Required {
        const char* name;
        LONG DisplaySettings::*field;
    };
    static constexpr Required kFirst[] = {
        {"CapBlink", &DisplaySettings::capBlink},         {"CapBlinkRate", &DisplaySettings::capBlinkRate},
        {"CapBrightness", &DisplaySettings::capBrightness}, {"CapCharacterSet", &DisplaySettings::capCharacterSet},
        {"CapCursorType", &DisplaySettings::capCursorType}, {"CapCustomGlyph", &DisplaySettings::capCustomGlyph},
        {"CapDescriptors", &DisplaySettings::capDescriptors}, {"CapICharWait", &DisplaySettings::capICharWait},
        {"CapHMarquee", &DisplaySettings::capHMarquee},   {"CapReadBack", &DisplaySettings::capReadBack},
        {"CapReverse", &DisplaySettings::capReverse},     {"CapVMarquee", &DisplaySettings::capVMarquee},
        {"DeviceWindows", &DisplaySettings::deviceWindows}, {"DeviceRows", &DisplaySettings::deviceRows},
        {"DeviceColumns", &DisplaySettings::deviceColumns},
    };
    for (const Required& r : kFirst)
        if (!requiredNumber(reg, r.name, this->*r.field)) return OPOS_E_ILLEGAL;
    if (!text(reg, "Port", port)) port.clear();
    deviceDescriptors = 0;
    if (capDescriptors != 0 && !requiredNumber(reg, "DeviceDescriptors", deviceDescriptors))
        return OPOS_E_ILLEGAL;
    LONG rce = 1;
    rceInfo = !number(reg, "RCEInfo", rce) || rce != 0;
    if (!requiredText(reg, capCharacterSet == 11 ? "CharacterSetListSC" : "CharacterSetListE",
                      characterSetList))
        return OPOS_E_ILLEGAL;
    if (!requiredText(reg, "CustomGlyphList", customGlyphList)) return OPOS_E_ILLEGAL;
    if (!requiredNumber(reg, "MaxDefCnt", maxDefCnt)) return OPOS_E_ILLEGAL;
    if (!requiredNumber(reg, "CapStatisticsReporting", capStatisticsReporting)) return OPOS_E_ILLEGAL;
    if (!requiredNumber(reg, "CapUpdateStatistics", capUpdateStatistics)) return OPOS_E_ILLEGAL;

    // The printer the display hangs on, when MasterDevice or else Uses names one.
    master.clear();
    masterDeviceName.clear();
    capAsb = 0;
    std::string named;
    if (text(reg, "MasterDevice", named) && named.find(kPrinterClass) != std::string::npos) {
        master = named;
    } else if (text(reg, "Uses", named) && named.find(kPrinterClass) != std::string::npos) {
        master = named;
    }
    if (!master.empty()) {
        COposRegistry printer;
        if (printer.OpenKey(kServiceKey, master.c_str(), 0) != kRegOk || !text(printer, "DeviceName", masterDeviceName))
            masterDeviceName.clear();
    }
    std::string portEx;
    if (!master.empty() && !text(reg, "PortEx", portEx)) {
        COposRegistry printer;
        LONG asb = 0;
        if (printer.OpenKey(kServiceKey, master.c_str(), 0) == kRegOk && number(printer, "CapASB", asb)) capAsb = asb;
    }

    const std::optional<DisplayMode> found = FindDisplayMode(deviceRows, deviceColumns, capCharacterSet);
    if (!found) {
        posshared::traceWrongValue(
            reg, "DeviceRows",
            plat::format("%ld with \"DeviceColumns\" %ld and \"CapCharacterSet\" %ld names no display mode "
                         "(rows x columns with CapCharacterSet: %s)",
                         static_cast<long>(deviceRows), static_cast<long>(deviceColumns),
                         static_cast<long>(capCharacterSet), modeList().c_str()));
        return OPOS_E_ILLEGAL;
    }
    mode = *found;
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
