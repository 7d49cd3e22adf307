/*
 * Supplies the inkjet models' own start-up data to the shared preparation: after the base has set
 * up its commands one initialisation block is replaced, and the feature flags are copied in. A
 * device name selects the class by substring and yields a factory, or null when neither model name
 * occurs in it.
 */
#include "posprinter/models/inkjet/g9444/CDevicePreparationG9444.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

namespace {

constexpr LONG kFlags[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
// The automatic status block of the base's initialisation.
constexpr int kStatusBlock = 3;

}   // namespace

CDevicePreparationG9444::~CDevicePreparationG9444() = default;

void CDevicePreparationG9444::SetupRcmdCommand()
{
    CPtrFamilyPreparation::SetupRcmdCommand();
    // The length bytes 05 00 count the five bytes after them, 61 31 2C 33 2D.
    static constexpr BYTE kGsParenB[] = {0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D};
    m_initBlocks[kStatusBlock].assign(std::begin(kGsParenB), std::end(kGsParenB));
}

LONG CDevicePreparationG9444::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kFlags), std::end(kFlags), m_featureFlags);
    return 1;
}

printerkit::CoreBytes CDevicePreparationG9444::CreateASBDataFromRealTimeStatus(const printerkit::RealTimeStatus& status)
{
    return CPtrFamilyPreparation::CreateASBDataFromRealTimeStatus(status);
}

printerkit::FamilyPreparationFactory ChooseG9444DevicePreparation(const std::u16string& deviceName)
{
    if (deviceName.find(u"QV-G9444") == std::u16string::npos && deviceName.find(u"QV-G9555") == std::u16string::npos)
        return nullptr;
    return &printerkit::MakeFamilyPreparation<CDevicePreparationG9444>;
}

}   // namespace posprinter
