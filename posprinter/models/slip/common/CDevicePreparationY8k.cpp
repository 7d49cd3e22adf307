/*
 * Fills the tables the base preparation works from: one initialisation block is replaced and a row
 * of flags is copied into m_featureFlags. The later generation's class inherits the block and
 * differs only in its flag row. The chooser turns a device name into the factory of one of the two
 * classes, or null.
 */
#include "posprinter/models/slip/common/CDevicePreparationY8k.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

namespace {

constexpr LONG kFlags[] = {1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0};
constexpr LONG kFlags3[] = {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0};
// The automatic status block of the base's initialisation.
constexpr int kStatusBlock = 3;

bool endsWith(const std::u16string& s, const std::u16string& tail)
{
    // The length test must come first: for a name shorter than the tail the unsigned subtraction
    // would wrap.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}   // namespace

CDevicePreparationY8k::~CDevicePreparationY8k() = default;

void CDevicePreparationY8k::SetupRcmdCommand()
{
    CPtrFamilyPreparation::SetupRcmdCommand();
    // The pair 0x07 0x00 counts, low byte first, the seven bytes from 0x61 to 0x37, so a longer or
    // shorter text needs a new count.
    static constexpr BYTE kGsParenB[] = {0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37};
    m_initBlocks[kStatusBlock].assign(std::begin(kGsParenB), std::end(kGsParenB));
}

LONG CDevicePreparationY8k::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kFlags), std::end(kFlags), m_featureFlags);
    return 1;
}

CoreBytes CDevicePreparationY8k::CreateASBDataFromRealTimeStatus(const printerkit::RealTimeStatus& status)
{
    return CPtrFamilyPreparation::CreateASBDataFromRealTimeStatus(status);
}

CDevicePreparationY8k3::~CDevicePreparationY8k3() = default;

LONG CDevicePreparationY8k3::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kFlags3), std::end(kFlags3), m_featureFlags);
    return 1;
}

CoreBytes CDevicePreparationY8k3::CreateASBDataFromRealTimeStatus(const printerkit::RealTimeStatus& status)
{
    return CDevicePreparationY8k::CreateASBDataFromRealTimeStatus(status);
}

printerkit::FamilyPreparationFactory ChooseY8kDevicePreparation(const std::u16string& deviceName)
{
    // "QV-Y8111III" also contains "QV-Y8111II", so the longer name has to be tested first or it
    // would get the other class.
    if (deviceName.find(u"QV-Y8111III") != std::u16string::npos)
        return &printerkit::MakeFamilyPreparation<CDevicePreparationY8k3>;
    if (deviceName.find(u"QV-Y8111II") != std::u16string::npos || endsWith(deviceName, u"QV-Y8111"))
        return &printerkit::MakeFamilyPreparation<CDevicePreparationY8k>;
    return nullptr;
}

}   // namespace posprinter
