#include "posprinter/models/mobile/common/CDevicePreparationF17.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

namespace {

using printerkit::coreBytes;

constexpr LONG kF17Flags[CDevicePreparationF17::kPreparationFlags] = {1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1};

// Reply bytes are counted from 1: the customize value sits at byte 6.
constexpr size_t kCustomValueByte = 6;

}   // namespace

CDevicePreparationF17::~CDevicePreparationF17() = default;
CDevicePreparationF17Mode42C::~CDevicePreparationF17Mode42C() = default;

void CDevicePreparationF17::SetupRcmdCommand()
{
    CPtrFamilyPreparation::SetupRcmdCommand();
    // GS ( E 2 0 4 8: memory switch 8 asked.
    m_memorySwitchRequest = coreBytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
    // The setting mode, memory switch 8 with its eighth bit set (the first seven kept), the
    // setting mode left (the printer restarts).
    m_memorySwitchSetSequence = coreBytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
    m_memorySwitchSetSequence += coreBytes({0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08});
    m_memorySwitchSetSequence += "22222221";
    m_memorySwitchSetSequence += coreBytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
    m_escParenSTemplate = coreBytes({0x1B, 0x28, 0x73, 0x04, 0x00, 0x30});
    m_batteryStatusRequest = coreBytes({0x10, 0x14, 0x07, 0x05});
}

LONG CDevicePreparationF17::SetupDeviceFeatureFlags()
{
    std::fill(std::begin(m_featureFlags), std::end(m_featureFlags), 0);
    m_featureFlags[1] = 1;
    return 0;
}

LONG CDevicePreparationF17::InitializePreparationFlags()
{
    std::copy(std::begin(kF17Flags), std::end(kF17Flags), m_preparationFlags);
    return 1;
}

LONG CDevicePreparationF17::InitializeForCoreDevice()
{
    if (CheckOfflineExecutionSetting() == 0) return 0;
    return CPtrFamilyPreparation::InitializeForCoreDevice();
}

LONG CDevicePreparationF17::CheckOfflineExecutionSetting()
{
    m_offlineExecution = 0;
    printerkit::CPtrPreparationIO& io = PreparationIO();
    LONG result = 0;
    if (io.Send(m_devicePrefix + m_customValue12Request) == 0)
        result = io.WaitReply(printerkit::CPtrPreparationIO::ReplyBlock, m_replyTimeoutMs) == 1 ? 1 : 0;
    printerkit::CPtrPreparationState* state = ReportBadDeviceSettings();
    if (result != 1) return result;
    const CoreBytes reply = io.TakeReply(printerkit::CPtrPreparationIO::ReplyBlock);
    if (reply.size() < kCustomValueByte) return 0;
    const char value = reply[kCustomValueByte - 1];
    if (value != '0') {
        m_offlineExecution = 1;
        if (state) state->EnableOfflineExecutionSetting();
    }
    io.StoreNumber(kCustomValue12Name, static_cast<DWORD>(static_cast<unsigned char>(value)));
    return result;
}

LONG CDevicePreparationF17::ReadBatteryStatus(CoreBytes* reply)
{
    printerkit::CPtrPreparationIO& io = PreparationIO();
    if (io.Send(m_devicePrefix + m_batteryStatusRequest) != 0) return 0;
    const LONG w = io.WaitReply(printerkit::CPtrPreparationIO::ReplyBlock, m_replyTimeoutMs);
    if (w != 1) return w;
    CoreBytes got = io.TakeReply(printerkit::CPtrPreparationIO::ReplyBlock);
    if (got.empty()) return 0;
    if (reply) *reply = std::move(got);
    return 1;
}

void CDevicePreparationF17::SetRealTimeASBForAllDeviceCategory()
{
    CPtrFamilyPreparation::SetRealTimeASBForAllDeviceCategory();
    CoreBytes reply;
    if (ReadBatteryStatus(&reply) != 1) return;
    for (const CategoryEntry& entry : Categories())
        if (entry.state && !entry.state->IsInitialized()) entry.state->SetState(6, reply);
}

void CDevicePreparationF17Mode42C::SetupRcmdCommand()
{
    CDevicePreparationF17::SetupRcmdCommand();
    m_motionUnitCommand = coreBytes({0x1D, 0x50, 0xCB, 0xCB});
}

LONG CDevicePreparationF17Mode42C::InitializeForCoreDevice()
{
    if (CDevicePreparationF17::InitializeForCoreDevice() == 0) return 0;
    return SendMotionUnits();
}

LONG CDevicePreparationF17Mode42C::RecoverForCoreDevice()
{
    if (CPtrFamilyPreparation::RecoverForCoreDevice() == 0) return 0;
    return SendMotionUnits();
}

LONG CDevicePreparationF17Mode42C::SendMotionUnits()
{
    return PreparationIO().Send(m_devicePrefix + m_motionUnitCommand) == 0 ? 1 : 0;
}

CDevicePreparationF17Label::~CDevicePreparationF17Label() = default;

LONG CDevicePreparationF17Label::CheckDeviceErrorRecovery()
{
    struct Read {
        LONG (CDevicePreparationF17Label::*get)(LONG*);
        LONG errorBits;
    };
    static constexpr Read kReads[] = {
        {&CDevicePreparationF17Label::GetPrinterStatus, 0x08},
        {&CDevicePreparationF17Label::GetOfflineStatus, 0x0C},
        {&CDevicePreparationF17Label::GetErrorStatus, 0x6C},
        {&CDevicePreparationF17Label::GetPaperStatus, 0x60},
    };
    for (const Read& read : kReads) {
        LONG status = 0;
        if ((this->*read.get)(&status) != 1 || (status & read.errorBits) != 0) return 0;
    }
    LONG label = 0;
    return GetLabelStatus(label) == 1 && (label & 0x04) == 0 ? 1 : 0;
}

LONG CDevicePreparationF17Label::GetLabelStatus(LONG& status)
{
    return GetRealTimeStatus(&status, m_devicePrefix + coreBytes({0x10, 0x04, 0x08, 0x03}));
}

printerkit::FamilyPreparationFactory ChooseF17DevicePreparation(const std::u16string& deviceName)
{
    const auto has = [&](const char16_t* part) { return deviceName.find(part) != std::u16string::npos; };
    if (has(u"QV-F17-42C") || has(u"QV-F17M-42C")) return &printerkit::MakeFamilyPreparation<CDevicePreparationF17Mode42C>;
    if (has(u"QV-F17PEELER")) return &printerkit::MakeFamilyPreparation<CDevicePreparationF17Label>;
    if (has(u"QV-F17")) return &printerkit::MakeFamilyPreparation<CDevicePreparationF17>;
    return nullptr;
}

}   // namespace posprinter
