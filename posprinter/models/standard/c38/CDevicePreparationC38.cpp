#include "posprinter/models/standard/c38/CDevicePreparationC38.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace posprinter {

namespace {

CoreBytes bytesOf(std::initializer_list<int> b)
{
    CoreBytes r;
    for (int x : b) r.push_back(static_cast<char>(x));
    return r;
}

// The feature flags, in the order of the core's members.
constexpr LONG kFlags[] = {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0};

// The printer comes back from the setting record's restart within the core's wait after this pause.
constexpr DWORD kAfterRecordMs = 1000;

}   // namespace

CDevicePreparationC38::~CDevicePreparationC38() = default;
CDevicePreparationC382::~CDevicePreparationC382() = default;

void CDevicePreparationC38::SetupRcmdCommand()
{
    ::CDevicePreparation::SetupRcmdCommand();
    m_powerNotifyQuery = bytesOf({0x1D, 0x49, 0x71});
    // The setting mode, the power-on notice with the paper width at byte 19, the setting mode left.
    m_powerNotifySetSequence = bytesOf({0x1C, 0x7C, 0x7F, 0x68, 0x01, 0xFE, 0x80, 0x00, 0x00,   //
                                        0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34,
                                        0xFF, 0x1C, 0x7C, 0x7F, 0x68, 0x02, 0xFD, 0x01, 0x00, 0x00});
    m_settingQuery = bytesOf({0x1D, 0x49, 0x6E});
}

LONG CDevicePreparationC38::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kFlags), std::end(kFlags), m_featureFlags);
    return 0;
}

LONG CDevicePreparationC38::GetCurrentPowerNotifySetting(LONG* on)
{
    if (SendWithPrefix(m_powerNotifyQuery) != 0) return 0;
    const LONG w = PreparationIO().WaitReply(CDevicePreparationIO::ReplyInformation, m_replyTimeoutMs);
    if (w != 1) return w;
    const CoreBytes reply = PreparationIO().TakeReply(CDevicePreparationIO::ReplyInformation);
    if (reply.size() < 2) return 0;
    if (on) *on = reply[1] == '0' ? 0 : 1;
    return 1;
}

LONG CDevicePreparationC38::GetPaperWidthSetting(LONG* millimetres)
{
    if (millimetres) *millimetres = 0;
    if (SendWithPrefix(m_settingQuery) != 0) return 0;
    const LONG w = PreparationIO().WaitReply(CDevicePreparationIO::ReplyEqual, m_replyTimeoutMs);
    if (w != 1) return w;
    const CoreBytes reply = PreparationIO().TakeReply(CDevicePreparationIO::ReplyEqual);
    if (reply.size() <= 3) return 0;
    if (millimetres) *millimetres = (static_cast<unsigned char>(reply[2]) & 0x01) ? 58 : 80;
    return 1;
}

LONG CDevicePreparationC38::EnablePowerNotifySetting()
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

::CDevicePreparation* CreateC38DevicePreparation(const std::u16string& deviceName)
{
    const auto has = [&](const char16_t* part) { return deviceName.find(part) != std::u16string::npos; };
    if (has(u"QV-C38II")) return new (std::nothrow) CDevicePreparationC382(deviceName);
    if (has(u"QV-C38")) return new (std::nothrow) CDevicePreparationC38(deviceName);
    return nullptr;
}

}   // namespace posprinter
