/*
 * Copies a fixed row of eleven feature flags into the inherited m_featureFlags for each wide
 * family, and picks the family's class from the device name. The chooser returns a factory
 * function and makes no object itself; the flags are written when SetupDeviceFeatureFlags is
 * called on the object made later.
 */
#include "posprinter/models/wide/c13/CDevicePreparationC13.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

namespace {

// The feature flags of the three families, in the order of the core's members.
constexpr LONG kC13Flags[] = {0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0};
constexpr LONG kC132Flags[] = {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0};

}   // namespace

CDevicePreparationC13::~CDevicePreparationC13() = default;
CDevicePreparationC132::~CDevicePreparationC132() = default;
CDevicePreparationC13KP::~CDevicePreparationC13KP() = default;

LONG CDevicePreparationC13::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kC13Flags), std::end(kC13Flags), m_featureFlags);
    return 0;
}

LONG CDevicePreparationC132::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kC132Flags), std::end(kC132Flags), m_featureFlags);
    return 0;
}

LONG CDevicePreparationC13KP::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kC13Flags), std::end(kC13Flags), m_featureFlags);
    return 0;
}

printerkit::FamilyPreparationFactory ChooseC13DevicePreparation(const std::u16string& deviceName)
{
    const auto has = [&](const char16_t* part) { return deviceName.find(part) != std::u16string::npos; };
    // The longer names come first because both also contain QV-C13: with the short test on top, a
    // QV-C13II would get the C13 class and lose its sixth flag.
    if (has(u"QV-C13KP")) return &printerkit::MakeFamilyPreparation<CDevicePreparationC13KP>;
    if (has(u"QV-C13II")) return &printerkit::MakeFamilyPreparation<CDevicePreparationC132>;
    if (has(u"QV-C13")) return &printerkit::MakeFamilyPreparation<CDevicePreparationC13>;
    return nullptr;
}

}   // namespace posprinter
