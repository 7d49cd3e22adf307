#include "platform/opos/PropertyNames.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <cstdlib>
#include <span>

namespace plat::opos {

namespace {

// Consecutive indexes from `first`, named in order.
struct Range {
    LONG first;
    std::span<const char* const> names;
};

constexpr const char* kCommon[] = {
    "Claimed",          "DataEventEnabled",   "DeviceEnabled",        "FreezeEvents", "OutputID",
    "ResultCode",       "ResultCodeExtended", "ServiceObjectVersion", "State",        "AutoDisable",
    "BinaryConversion", "DataCount",          "PowerNotify",          "PowerState",
};
constexpr const char* kCommonCaps[] = {
    "CapPowerReporting",         "CapStatisticsReporting", "CapUpdateStatistics",
    "CapCompareFirmwareVersion", "CapUpdateFirmware",
};
constexpr const char* kCommonStrings[] = {
    "CheckHealthText",
    "DeviceDescription",
    "DeviceName",
    "ServiceObjectDescription",
};
constexpr const char* kPrinter[] = {
    "AsyncMode",
    "CharacterSet",
    "CoverOpen",
    "ErrorStation",
    "FlagWhenIdle",
    "JrnEmpty",
    "JrnLetterQuality",
    "JrnLineChars",
    "JrnLineHeight",
    "JrnLineSpacing",
    "JrnLineWidth",
    "JrnNearEnd",
    "MapMode",
    "RecEmpty",
    "RecLetterQuality",
    "RecLineChars",
    "RecLineHeight",
    "RecLineSpacing",
    "RecLinesToPaperCut",
    "RecLineWidth",
    "RecNearEnd",
    "RecSidewaysMaxChars",
    "RecSidewaysMaxLines",
    "SlpEmpty",
    "SlpLetterQuality",
    "SlpLineChars",
    "SlpLineHeight",
    "SlpLinesNearEndToEnd",
    "SlpLineSpacing",
    "SlpLineWidth",
    "SlpMaxLines",
    "SlpNearEnd",
    "SlpSidewaysMaxChars",
    "SlpSidewaysMaxLines",
    "ErrorLevel",
    "RotateSpecial",
    "CartridgeNotify",
    "JrnCartridgeState",
    "JrnCurrentCartridge",
    "RecCartridgeState",
    "RecCurrentCartridge",
    "SlpPrintSide",
    "SlpCartridgeState",
    "SlpCurrentCartridge",
    "MapCharacterSet",
    "PageModeDescriptor",
    "PageModeHorizontalPosition",
    "PageModePrintDirection",
    "PageModeStation",
    "PageModeVerticalPosition",
};
constexpr const char* kPrinterCaps[] = {
    "CapConcurrentJrnRec",
    "CapConcurrentJrnSlp",
    "CapConcurrentRecSlp",
    "CapCoverSensor",
    "CapJrn2Color",
    "CapJrnBold",
    "CapJrnDhigh",
    "CapJrnDwide",
    "CapJrnDwideDhigh",
    "CapJrnEmptySensor",
    "CapJrnItalic",
    "CapJrnNearEndSensor",
    "CapJrnPresent",
    "CapJrnUnderline",
    "CapRec2Color",
    "CapRecBarCode",
    "CapRecBitmap",
    "CapRecBold",
    "CapRecDhigh",
    "CapRecDwide",
    "CapRecDwideDhigh",
    "CapRecEmptySensor",
    "CapRecItalic",
    "CapRecLeft90",
    "CapRecNearEndSensor",
    "CapRecPapercut",
    "CapRecPresent",
    "CapRecRight90",
    "CapRecRotate180",
    "CapRecStamp",
    "CapRecUnderline",
    "CapSlp2Color",
    "CapSlpBarCode",
    "CapSlpBitmap",
    "CapSlpBold",
    "CapSlpDhigh",
    "CapSlpDwide",
    "CapSlpDwideDhigh",
    "CapSlpEmptySensor",
    "CapSlpFullslip",
    "CapSlpItalic",
    "CapSlpLeft90",
    "CapSlpNearEndSensor",
    "CapSlpPresent",
    "CapSlpRight90",
    "CapSlpRotate180",
    "CapSlpUnderline",
    "CapCharacterSet",
    "CapTransaction",
    "CapJrnCartridgeSensor",
    "CapJrnColor",
    "CapRecCartridgeSensor",
    "CapRecColor",
    "CapRecMarkFeed",
    "CapSlpBothSidesPrint",
    "CapSlpCartridgeSensor",
    "CapSlpColor",
    "CapMapCharacterSet",
    "CapConcurrentPageMode",
    "CapRecPageMode",
    "CapSlpPageMode",
};
constexpr const char* kPrinterStrings[] = {
    "CharacterSetList",      "JrnLineCharsList",      "RecLineCharsList",       "SlpLineCharsList",
    "ErrorString",           "FontTypefaceList",      "RecBarCodeRotationList", "SlpBarCodeRotationList",
    "RecBitmapRotationList", "SlpBitmapRotationList", "PageModeArea",           "PageModePrintArea",
};

constexpr const char* kDrawer[] = {"DrawerOpened"};
constexpr const char* kDrawerCaps[] = {"CapStatus", "CapStatusMultiDrawerDetect"};

constexpr const char* kDisplay[] = {
    "CharacterSet",     "Columns",           "CurrentWindow", "CursorColumn",      "CursorRow",
    "CursorUpdate",     "DeviceBrightness",  "DeviceColumns", "DeviceDescriptors", "DeviceRows",
    "DeviceWindows",    "InterCharacterWait", "MarqueeRepeatWait", "MarqueeType",  "MarqueeUnitWait",
    "Rows",             "MarqueeFormat",     "BlinkRate",     "CursorType",        "GlyphHeight",
    "GlyphWidth",       "MapCharacterSet",   "MaximumX",      "MaximumY",          "ScreenMode",
};
constexpr const char* kDisplayCaps[] = {
    "CapBlink",        "CapBrightness", "CapCharacterSet", "CapDescriptors", "CapHMarquee",
    "CapICharWait",    "CapVMarquee",   "CapBlinkRate",    "CapCursorType",  "CapCustomGlyph",
    "CapReadBack",     "CapReverse",    "CapBitmap",       "CapMapCharacterSet", "CapScreenMode",
};
constexpr const char* kDisplayStrings[] = {"CharacterSetList", "CustomGlyphList", "ScreenModeList"};

constexpr const char* kMicr[] = {"CheckType", "CountryCode"};
constexpr const char* kMicrCaps[] = {"CapValidationDevice"};
constexpr const char* kMicrStrings[] = {
    "AccountNumber", "Amount", "BankNumber", "EPC", "RawData", "SerialNumber", "TransitNumber",
};

const Range kCommonRanges[] = {
    {PIDX_Claimed, kCommon}, {PIDX_CapPowerReporting, kCommonCaps}, {PIDX_CheckHealthText, kCommonStrings}};
const Range kPrinterRanges[] = {{PIDXPtr_AsyncMode, kPrinter},
                                {PIDXPtr_CapConcurrentJrnRec, kPrinterCaps},
                                {PIDXPtr_CharacterSetList, kPrinterStrings}};
const Range kDrawerRanges[] = {{1001, kDrawer}, {1501, kDrawerCaps}};
const Range kDisplayRanges[] = {{5001, kDisplay}, {5501, kDisplayCaps}, {1005001, kDisplayStrings}};
const Range kMicrRanges[] = {{6001, kMicr}, {6501, kMicrCaps}, {1006001, kMicrStrings}};

template <typename Fn> bool forEachRange(std::string_view category, Fn fn)
{
    for (const auto& r : kCommonRanges)
        if (fn(r)) return true;
    if (plat::equalsNoCase(category, "POSPrinter"))
        for (const auto& r : kPrinterRanges)
            if (fn(r)) return true;
    if (plat::equalsNoCase(category, "CashDrawer"))
        for (const auto& r : kDrawerRanges)
            if (fn(r)) return true;
    if (plat::equalsNoCase(category, "LineDisplay"))
        for (const auto& r : kDisplayRanges)
            if (fn(r)) return true;
    if (plat::equalsNoCase(category, "MICR"))
        for (const auto& r : kMicrRanges)
            if (fn(r)) return true;
    return false;
}

}   // namespace

std::optional<LONG> propertyIndex(std::string_view category, std::string_view nameOrNumber)
{
    if (nameOrNumber.empty()) return std::nullopt;
    std::string text(nameOrNumber);
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 0);
    if (end && *end == 0 && n > 0 && n <= 0x7FFFFFFF) return static_cast<LONG>(n);
    std::optional<LONG> found;
    forEachRange(category, [&](const Range& r) {
        for (size_t i = 0; i < r.names.size(); ++i)
            if (plat::equalsNoCase(std::string_view(r.names[i]), nameOrNumber)) {
                found = r.first + static_cast<LONG>(i);
                return true;
            }
        return false;
    });
    return found;
}

const char* findPropertyName(std::string_view category, LONG index)
{
    const char* name = nullptr;
    forEachRange(category, [&](const Range& r) {
        if (index >= r.first && index < r.first + static_cast<LONG>(r.names.size())) {
            name = r.names[index - r.first];
            return true;
        }
        return false;
    });
    return name;
}

std::string propertyName(std::string_view category, LONG index)
{
    const char* name = findPropertyName(category, index);
    return name ? std::string(name) : std::to_string(index);
}

}   // namespace plat::opos
