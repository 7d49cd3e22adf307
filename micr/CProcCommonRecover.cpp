// The MICR core's device set-up: power notification, the settings block (after a claim and after
// the printer came back from power off), the return from offline, and the two checks against the
// printer service that shares the device (its named events, made by that service in the machine
// root's private folder; the MICR service only opens and tests them).
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "micr/command/CCmdCommon.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <initializer_list>

namespace micr {

using namespace plat::opos;

namespace {

constexpr LONG kSerialInterface = 0, kNetworkInterface = 3;
constexpr LONG kBitCustomiseFirst = 0x1000;
constexpr DWORD kPowerNotifyReplyMs = 5000, kPowerOnAckMs = 15000, kNetworkBlockReplyMs = 7000;
constexpr int kBlockAttempts = 5;

// Whether the event of that name exists and is set; a missing one is not. It is opened to be
// waited on only, and closed again.
bool namedEventSet(const std::u16string& name)
{
    plat::UniqueHandle event(OpenEventW(SYNCHRONIZE, FALSE, reinterpret_cast<LPCWSTR>(name.c_str())));
    return event && WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
}

// The printer's logical name in capitals from its key ("class\name"); empty without a backslash.
std::u16string sharedPrinterName(const std::string& master)
{
    const size_t slash = master.find('\\');
    if (slash == std::string::npos) return {};
    return plat::toUpper(plat::toUtf16(master.substr(slash + 1)));
}

}   // namespace

// The settings block's parts: with status the automatic-status part (the bit customisation first
// when CapASB asks for it, the MICR status when the model sends it), with remove the backward
// remove.
void CProcCommon::BuildSettingsBlock(CStringEx& block, WithStatus status, WithRemove remove)
{
    if (status == WithStatus::Yes) {
        const int noSelect = GetMicrMode();
        if (m_pRegistry->GetCapASB() & kBitCustomiseFirst) {
            block.Append(command(kCmdSetBitcustomize, 0, noSelect));
            block.Append(command(kCmdSetPtrASBOn, 0, 1));
        } else {
            block.Append(command(kCmdSetPtrASBOn, 0, noSelect));
        }
        if (HasMicrStatusBack) block.Append(command(kCmdSetMICRASBOn, 0, 1));
    }
    if (remove == WithRemove::Yes && HasBackwardRemove) {
        const int type = m_pRegistry->GetRemoveType();
        block.Append(command(kCmdSetBackwardRemove, type == -1 ? DefaultBackwardRemove : type, 1));
    }
}

LONG CProcCommon::ID_SetPowerNotify(LONG& done, LONG& ext)
{
    done = 0;
    ext = 0;
    DWORD blockReplyMs = kReplyWaitMs;
    ArmReply(kAwaitPowerNotifySetting);
    if (const LONG r = SendAndAwait(command(kCmdGetPowerNotifyInfo, 0, 0), 1, kPowerNotifyReplyMs, OPOS_EX_NO_REPLY, ext))
        return r;
    SetEventFlag(kAwaitNone);
    if (m_bPowerNotifyActive) return OPOS_SUCCESS;

    const CStringEx powerOn = command(kCmdSetPowerNotifyOn, 0, GetMicrMode());
    if (GetDeviceIF() == kNetworkInterface) {
        blockReplyMs = kNetworkBlockReplyMs;
        if (const LONG s = OutputSync(powerOn, 0, 1, 1)) {
            ext = s;
            return OPOS_E_ILLEGAL;
        }
    } else {
        ArmReply(kAwaitPowerOn);
        if (const LONG r = SendAndAwait(powerOn, 1, kPowerOnAckMs, OPOS_EX_NO_REPLY, ext)) return r;
    }

    CStringEx block;
    BuildSettingsBlock(block, WithStatus::Yes, WithRemove::Yes);
    ArmReply(kAwaitAutoStatus);
    for (int attempt = 0; attempt < kBlockAttempts; ++attempt) {
        OutputSync(block, 0, 1, 1);
        if (m_pControl->WaitForSingleObjectWPM(m_hReplyEvent.get(), blockReplyMs) != WAIT_OBJECT_0) {
            m_pPort->Remove(1, -1);
            continue;
        }
        SetEventFlag(kAwaitNone);
        m_pPort->Remove(1, -1);
        LONG e = 0;
        if (CheckMicrState(e) == OPOS_SUCCESS) {
            done = 1;
            return OPOS_SUCCESS;
        }
        ArmReply(kAwaitAutoStatus);
    }
    SetEventFlag(kAwaitNone);
    SetEvent(m_hReplyEvent.get());
    m_pPort->Remove(1, -1);
    ext = OPOS_EX_NO_REPLY;
    return OPOS_E_ILLEGAL;
}

LONG CProcCommon::RecoverDevice(LONG& ext)
{
    ext = 0;
    CStringEx block;
    if (m_convertibleMode1 != 1) {
        BuildSettingsBlock(block, WithStatus::No, WithRemove::Yes);
        ext = OutputSync(block, 0, 0, 0);
        return ext ? OPOS_E_ILLEGAL : OPOS_SUCCESS;
    }
    BuildSettingsBlock(block, WithStatus::Yes, WithRemove::No);
    ArmReply(kAwaitAutoStatus);
    BuildSettingsBlock(block, WithStatus::No, WithRemove::Yes);
    ext = OutputSync(block, 0, 0, 0);
    if (ext) return OPOS_E_ILLEGAL;
    if (!AwaitReply(kReplyWaitMs)) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    LONG r = SetSlipPull(ext);
    if (ReturnFromOfflineAtInit && GetDeviceIF() == kSerialInterface) r = RD_RetFromOffline(ext);
    return r;
}

LONG CProcCommon::RD_RetFromOffline(LONG& ext)
{
    ext = OutputSync(command(kCmdSetReturnOfflineType, 0, 0), 0, 1, 0);
    return ext ? OPOS_E_ILLEGAL : OPOS_SUCCESS;
}

LONG CProcCommon::CheckAsyncMode(const std::string& master, LONG& ext)
{
    ext = 0;
    const std::u16string printer = sharedPrinterName(master);
    if (printer.empty()) return OPOS_SUCCESS;
    for (const char16_t* suffix : {u":State", u":EJState"})
        if (namedEventSet(printer + suffix)) return OPOS_E_BUSY;
    return OPOS_SUCCESS;
}

LONG CProcCommon::CheckRecovering(const std::string& master, LONG& ext)
{
    ext = 0;
    const std::u16string printer = sharedPrinterName(master);
    return !printer.empty() && namedEventSet(printer + u":Recovering") ? OPOS_E_BUSY : OPOS_SUCCESS;
}

}   // namespace micr
