#include "posprinter/models/standard/common/CDevicePreparationC46x.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

namespace {

using printerkit::coreBytes;

// The feature flags of the two generations, in the order of the core's members.
constexpr LONG kC462Flags[] = {0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0};
constexpr LONG kC464Flags[] = {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0};

// The printer comes back from the setting record's restart within this wait after the pause.
constexpr DWORD kAfterRecordMs = 1000;

}   // namespace

CDevicePreparationC462::~CDevicePreparationC462() = default;
CDevicePreparationC464::~CDevicePreparationC464() = default;

void CDevicePreparationC462::SetupRcmdCommand()
{
    CPtrFamilyPreparation::SetupRcmdCommand();
    m_powerNotifyQuery = coreBytes({0x1D, 0x49, 0x71});
    m_powerNotifySetSequence = SettingRecordSequence(0x20);
    m_settingQuery = coreBytes({0x1D, 0x49, 0x70});
}

CoreBytes CDevicePreparationC462::SettingRecordSequence(BYTE model)
{
    return coreBytes({0x1C, 0x7C, 0x7F, model, 0x01, 0xFE, 0x80, 0x00, 0x00,   //
                    0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0xFF,
                    0x1C, 0x7C, 0x7F, model, 0x02, 0xFD, 0x01, 0x00, 0x00});
}

LONG CDevicePreparationC462::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kC462Flags), std::end(kC462Flags), m_featureFlags);
    return 0;
}

LONG CDevicePreparationC464::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kC464Flags), std::end(kC464Flags), m_featureFlags);
    return 0;
}

LONG CDevicePreparationC462::GetCurrentPowerNotifySetting(LONG* on) { return ReadPowerNotifySetting(kReplySize, on); }

LONG CDevicePreparationC462::GetPaperWidthSetting(LONG* millimetres)
{
    if (millimetres) *millimetres = 0;
    CoreBytes reply;
    const LONG r = AskInformation(m_settingQuery, &reply, kReplySize);
    if (r != 1) return r;
    if (millimetres) *millimetres = reply[1] == '1' ? 58 : 80;
    return 1;
}

LONG CDevicePreparationC462::EnablePowerNotifySetting()
{
    LONG mm = 0;
    const LONG r = GetPaperWidthSetting(&mm);
    if (r != 1) return r;
    CoreBytes record = m_powerNotifySetSequence;
    if (record.size() <= kWidthByte) return 0;
    record[kWidthByte] = mm == 58 ? 'C' : 'B';
    if (SendWithPrefix(record) != 0) return 0;
    if (!PauseMs(kAfterRecordMs)) return 0;
    return WaitDeviceReturnFromReset(m_resetWaitMs);
}

printerkit::FamilyPreparationFactory ChooseC46DevicePreparation(const std::u16string& deviceName)
{
    const auto has = [&](const char16_t* part) { return deviceName.find(part) != std::u16string::npos; };
    if (has(u"QV-C46IIIXM-96x") || has(u"QV-C46III")) return &printerkit::MakeFamilyPreparation<CDevicePreparationC462>;
    if (has(u"QV-C46IV")) return &printerkit::MakeFamilyPreparation<CDevicePreparationC464>;
    return nullptr;
}

}   // namespace posprinter
