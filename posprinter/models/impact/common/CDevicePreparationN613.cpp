#include "posprinter/models/impact/common/CDevicePreparationN613.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

namespace {

using printerkit::coreBytes;

constexpr LONG kFlags[] = {0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0};

// The setting mode's enter and leave codes for model 13 and the user-memory record's request.
const CoreBytes kEnter = coreBytes({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00});
const CoreBytes kLeave = coreBytes({0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00});
const CoreBytes kRecordRequest = coreBytes({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34});
const CoreBytes kRecordStore = coreBytes({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34});

}   // namespace

CDevicePreparationN613::~CDevicePreparationN613() = default;

void CDevicePreparationN613::SetupRcmdCommand()
{
    CPtrFamilyPreparation::SetupRcmdCommand();
    m_powerNotifyQuery = coreBytes({0x1D, 0x49, 0x71});
}

LONG CDevicePreparationN613::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kFlags), std::end(kFlags), m_featureFlags);
    return 0;
}

LONG CDevicePreparationN613::GetCurrentPowerNotifySetting(LONG* on)
{
    return ReadPowerNotifySetting(kRecordReplySize, on);
}

LONG CDevicePreparationN613::EnablePowerNotifySetting() { return StorePowerOnRecord(kEnter, kLeave); }

LONG CDevicePreparationN613::StorePowerOnRecord(const CoreBytes& enter, const CoreBytes& leave, LONG modelRead)
{
    CoreBytes request = enter;
    request.insert(request.end(), kRecordRequest.begin(), kRecordRequest.end());
    CoreBytes reply;
    const LONG r = AskInformation(request, &reply, kRecordReplySize);
    if (modelRead != 1) return modelRead;
    if (r != 1) return r;
    CoreBytes store = kRecordStore;
    store.push_back(static_cast<char>(static_cast<BYTE>(reply[1]) | kPowerOnBits));
    store.insert(store.end(), leave.begin(), leave.end());
    if (PreparationIO().Send(store) != 0) return 0;
    if (!PauseMs(kAfterRecordMs)) return 0;
    return WaitDeviceReturnFromReset(m_resetWaitMs);
}

printerkit::FamilyPreparationFactory ChooseN613DevicePreparation(const std::u16string& deviceName)
{
    if (deviceName.find(u"QV-N613") == std::u16string::npos) return nullptr;
    return &printerkit::MakeFamilyPreparation<CDevicePreparationN613>;
}

}   // namespace posprinter
