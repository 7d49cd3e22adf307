// Device values that a family reads straight from its logical device's key below "\ServiceOPOS"
// at every call, so that a changed value counts from the next call on: a table of option ids and
// registry value names, and the reads. A missing key or value reads 0 (a text: none).
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <optional>
#include <span>
#include <string>

namespace printerkit {

struct RegistryOption {
    LONG id;
    const char* name;
};

// The compact families' device values (both services' Pocket options, and service B's compact
// families after them).
inline constexpr RegistryOption kCompactRegistryOptions[] = {
    {plat::opos::PIDXPtr_CapRecNearEndSensor, "OptionNearEndSensorInstallation"},
    {pid::ModelId, "DeviceID"},                              // the model id
    {stid::LineWidthMax, "OptionPaperIndex"},                // the receipt's paper-width record
    {stid::HeadToCutter, "DistanceBetweenHeadCutter"},       // head to cutter, in dots
    {stid::PaperLayoutSelectable, "OptionEnablePaperTab"},   // the paper tab
};
// The receipt's cut command type, for the families that read it from the device key as well.
inline constexpr RegistryOption kCutterCmdTypeOption{stid::Cutter, "OptionCutterCmdType"};

// The row of id in table, or null.
constexpr const RegistryOption* FindRegistryOption(std::span<const RegistryOption> table, LONG id)
{
    for (const RegistryOption& option : table)
        if (option.id == id) return &option;
    return nullptr;
}

// How a value stored as text counts.
enum class NumberAsText { No, Yes };   // Yes: a text that is one whole decimal number

// The DWORD name of the device key deviceKey (its name below "\ServiceOPOS", as the registry takes
// it); 0 when the key or the value is missing.
LONG ReadRegistryOption(const std::string& deviceKey, const char* name, NumberAsText text = NumberAsText::No);
// The text name of the device key; none when there is no key name, the key or the value is missing.
std::optional<std::u16string> ReadRegistryText(const std::string& deviceKey, const char* name);

// Whether the device key names the port its printer is reached through: the text portValue ("Port",
// or "QVPort" where the port service is installed) must be there, and a port of the port service
// (its name beginning with "QVPORT") counts only with its "PhysicalPort" beside it. False when the
// key or the value is missing.
bool DevicePortConfigured(const std::string& deviceKey, const char* portValue);

}   // namespace printerkit
