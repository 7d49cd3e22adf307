/*
 * Picks one of two preparation classes by a case-sensitive search in the device name.
 */
#include "posprinter/devcore/preparation/CDevicePreparationF25II.h"

#include <new>

namespace posprinter {

CDevicePreparationF25II::~CDevicePreparationF25II() = default;
CDevicePreparationF25IILabel::~CDevicePreparationF25IILabel() = default;

::CDevicePreparation* CreateF25IIDevicePreparation(const std::u16string& deviceName)
{
    const auto has = [&](const char16_t* part) { return deviceName.find(part) != std::u16string::npos; };
    // Must come first: a "QV-F25IIPEELER" name also contains "QV-F25II" and would otherwise get
    // the plain class.
    if (has(u"QV-F25IIPEELER")) return new (std::nothrow) CDevicePreparationF25IILabel(deviceName);
    if (has(u"QV-F25II")) return new (std::nothrow) CDevicePreparationF25II(deviceName);
    return nullptr;
}

}   // namespace posprinter
