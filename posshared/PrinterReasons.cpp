#include "posshared/PrinterReasons.h"

#include "posshared/SettingReason.h"

#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"

namespace posshared {

using namespace plat::opos;

namespace {

constexpr char kPrinterKey[] = "\\ServiceOPOS\\POSPrinter";

struct Condition {
    LONG extended;
    const char* text;
};

// The printer's own conditions, as the real-time status and the checks before output report them.
constexpr Condition kConditions[] = {
    {OPOS_EPTR_COVER_OPEN, "the printer's cover is open"},
    {OPOS_EPTR_JRN_EMPTY, "the journal paper is out"},
    {OPOS_EPTR_REC_EMPTY, "the receipt paper is out"},
    {OPOS_EPTR_SLP_EMPTY, "no form is in the slip station"},
    {OPOS_EPTR_SLP_FORM, "a form is in the slip station"},
    {OPOS_EPTR_JRN_CARTRIDGE_REMOVED, "the journal cartridge is removed"},
    {OPOS_EPTR_JRN_CARTRIDGE_EMPTY, "the journal cartridge is empty"},
    {OPOS_EPTR_REC_CARTRIDGE_REMOVED, "the receipt cartridge is removed"},
    {OPOS_EPTR_REC_CARTRIDGE_EMPTY, "the receipt cartridge is empty"},
    {OPOS_EPTR_SLP_CARTRIDGE_REMOVED, "the slip cartridge is removed"},
    {OPOS_EPTR_SLP_CARTRIDGE_EMPTY, "the slip cartridge is empty"},
    {OPOS_EX_PRINTER_OFF, "the printer is off, or its port cannot be reached"},
    {OPOS_EX_NO_REPLY, "the printer gave no usable reply in time"},
    {OPOS_EX_NOT_READY, "the printer is not ready (restarting, recovering or its output blocked)"},
    {OPOS_EX_UNRECOVERABLE, "the printer reports an unrecoverable error"},
    {OPOS_EX_CUTTER, "the printer reports a cutter error"},
    {OPOS_EX_MECHANICAL, "the printer reports a mechanical error"},
    {OPOS_EX_AUTO_RECOVERABLE,
     "the printer reports an automatically recoverable error (a head too hot, ...)"},
};

void explainOnce(const std::string& why)
{
    if (plat::failureReason().empty()) plat::traceFailure("%s", why.c_str());
}

}   // namespace

LONG openPrinterKitKey(COposRegistry& kit)
{
    if (kit.OpenKey(kPrinterKitKey, nullptr, 0) == kRegOk) return OPOS_SUCCESS;
    traceMissingKey("\\ServiceInfo", "TALVO OPOS RXK");
    return OPOS_E_NOEXIST;
}

LONG openPrinterDeviceKey(COposRegistry& device, const std::string& logicalName)
{
    if (device.OpenKey(kPrinterKey, logicalName.c_str(), 0) == kRegOk) return OPOS_SUCCESS;
    traceMissingKey(kPrinterKey, logicalName);
    return OPOS_E_NOEXIST;
}

LONG checkInternalVersion(COposRegistry& device)
{
    DWORD version = 0;
    if (device.QueryDword("InternalVersion", &version) != kRegOk) {
        traceMissingValue(device, "InternalVersion", ValueKind::Number);
        return OPOS_E_NOEXIST;
    }
    if (version == kPrinterInternalVersion) return OPOS_SUCCESS;
    traceWrongValue(device, "InternalVersion",
                    plat::format("is %lu; this service opens devices of InternalVersion %lu (dword:%08lx)",
                                 static_cast<unsigned long>(version),
                                 static_cast<unsigned long>(kPrinterInternalVersion),
                                 static_cast<unsigned long>(kPrinterInternalVersion)));
    return OPOS_E_NOSERVICE;
}

LONG noModelFamily(const std::string& deviceName)
{
    plat::traceFailure("DeviceName \"%s\" names no printer model this service serves", deviceName.c_str());
    return OPOS_E_NOSERVICE;
}

void explainPortRefused(const std::string& deviceKey)
{
    if (!plat::failureReason().empty()) return;
    COposRegistry key;
    std::string port;
    if (key.OpenKey("\\ServiceOPOS", deviceKey.c_str(), 0) != kRegOk) {
        traceMissingKey("\\ServiceOPOS", deviceKey);
    } else if (key.QueryString("Port", port) != kRegOk || port.empty()) {
        traceMissingValue(key, "Port", ValueKind::Text);
    } else {
        traceWrongValue(key, "Port", "names a port (\"" + port + "\") the device core did not take");
    }
}

std::string printerCondition(LONG extended)
{
    for (const Condition& c : kConditions)
        if (c.extended == extended) return c.text;
    return {};
}

void explainClaimStep(const char* step, LONG rc, LONG extended)
{
    std::string why = printerCondition(extended);
    if (why.empty())
        why = plat::format("it answered %ld with extended code %ld", static_cast<long>(rc),
                           static_cast<long>(extended));
    explainOnce(std::string(step) + " failed: " + why);
}

}   // namespace posshared
