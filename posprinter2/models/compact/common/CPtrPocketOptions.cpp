/*
 * Resolves an option id to a registry value name, reads that value under the device key, and
 * passes unmatched ids to the base class.
 */
#include "posprinter2/models/compact/common/CPtrPocketOptions.h"

#include "platform/base/Strings.h"
#include "printerkit/parts/RegistryOptions.h"

namespace posprinter2 {

CPtrPocketOptions::CPtrPocketOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder,
                                     compact::CutterCmdType cutter)
    : CPtrOptions(deviceKey, propertyHolder), m_cutter(cutter)
{}

CPtrPocketOptions::~CPtrPocketOptions() = default;

LONG CPtrPocketOptions::GetOption(LONG id, LONG* value)
{
    const printerkit::RegistryOption* option = printerkit::FindRegistryOption(printerkit::kCompactRegistryOptions, id);
    // Under CutterCmdType::Service a cutter id missing from the table stays unmatched and reaches
    // CPtrOptions.
    if (!option && m_cutter == compact::CutterCmdType::Registry && id == printerkit::kCutterCmdTypeOption.id)
        option = &printerkit::kCutterCmdTypeOption;
    if (!option) return CPtrOptions::GetOption(id, value);
    const LONG v = printerkit::ReadRegistryOption(plat::toUtf8(DeviceKey()), option->name);
    // A null value pointer is accepted: the result is dropped and 0 still returned.
    if (value) *value = v;
    return 0;
}

}   // namespace posprinter2
