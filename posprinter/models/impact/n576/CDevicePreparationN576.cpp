#include "posprinter/models/impact/n576/CDevicePreparationN576.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

namespace {

using printerkit::coreBytes;

constexpr LONG kFlags[] = {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0};

CoreBytes settingMode(BYTE model, bool enter)
{
    return enter ? coreBytes({0x1C, 0x7C, 0x7F, model, 0x01, 0xFE, 0x80, 0x00, 0x00})
                 : coreBytes({0x1C, 0x7C, 0x7F, model, 0x02, 0xFD, 0x01, 0x00, 0x00});
}

const CoreBytes kModelRequest = coreBytes({0x1D, 0x49, 0x01});

}   // namespace

CDevicePreparationN576::~CDevicePreparationN576() = default;

LONG CDevicePreparationN576::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kFlags), std::end(kFlags), m_featureFlags);
    return 0;
}

LONG CDevicePreparationN576::ReadModelId(BYTE* model)
{
    if (SendWithPrefix(kModelRequest) != 0) return 0;
    const LONG w = PreparationIO().WaitReply(printerkit::CPtrPreparationIO::ReplyByte, m_replyTimeoutMs);
    if (w == 0) return w;
    const CoreBytes reply = PreparationIO().TakeReply(printerkit::CPtrPreparationIO::ReplyByte);
    if (reply.empty()) return 0;
    *model = static_cast<BYTE>(reply[0]);
    return w;
}

LONG CDevicePreparationN576::EnablePowerNotifySetting()
{
    BYTE model = 0;
    const LONG read = ReadModelId(&model);
    if (read == 0) return 0;
    return StorePowerOnRecord(settingMode(model, true), settingMode(model, false), read);
}

printerkit::FamilyPreparationFactory ChooseN576DevicePreparation(const std::u16string& deviceName)
{
    if (deviceName.find(u"QV-N576") == std::u16string::npos) return nullptr;
    return &printerkit::MakeFamilyPreparation<CDevicePreparationN576>;
}

}   // namespace posprinter
