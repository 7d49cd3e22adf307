/*
 * Picks the preparation class for an F25II device name and hands back its factory function, or
 * null.
 */
#include "posprinter/models/mobile/f25ii/CDevicePreparationF25II.h"


namespace posprinter {

CDevicePreparationF25II::~CDevicePreparationF25II() = default;
CDevicePreparationF25IILabel::~CDevicePreparationF25IILabel() = default;

printerkit::FamilyPreparationFactory ChooseF25IIDevicePreparation(const std::u16string& deviceName)
{
    const auto has = [&](const char16_t* part) { return deviceName.find(part) != std::u16string::npos; };
    // Tested first: a peeler name also contains "QV-F25II" and would otherwise get the plain
    // class.
    if (has(u"QV-F25IIPEELER")) return &printerkit::MakeFamilyPreparation<CDevicePreparationF25IILabel>;
    if (has(u"QV-F25II")) return &printerkit::MakeFamilyPreparation<CDevicePreparationF25II>;
    return nullptr;
}

}   // namespace posprinter
