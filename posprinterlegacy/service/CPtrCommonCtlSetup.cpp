// The common control's set-up steps of the claim: the set-up sequence, the memory switch, the
// receipt's paper width and the recovery of a mechanical or cutter error.
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/CPtrSetupSteps.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace plat::opos;

namespace {

constexpr LONG kItemMechanical = 0, kItemCutter = 1, kPowerCondition = 5;
constexpr DWORD kRecoverLimitMs = 5000, kRecoverPollMs = 20, kRecoverSettleMs = 1000, kPortClaimMs = 1000;
constexpr DWORD kSwitchRestartMs = 10000, kSwitchRestartMsE = 30000;

}   // namespace

printerkit::DeviceSetupParts CPtrCommonCtl::SetupParts() const
{
    printerkit::DeviceSetupParts p = printerkit::CommonSetupParts(m_ptrProperty.get(), m_options.get(), m_rcmd.get(),
                                                                  m_io.get(), m_state, m_statistics);
    p.deviceKey = m_deviceKey;
    p.groupId = CPtrSetupSteps::GroupId(m_deviceKey);
    p.pumpLow = static_cast<LONG>(m_messageRangeLow);
    p.pumpHigh = static_cast<LONG>(m_messageRangeHigh);
    p.dropInput = m_removeKeyMessage;
    return p;
}

LONG CPtrCommonCtl::SetupDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_SUCCESS;
    if (const LONG r = CPtrSetupSteps(SetupParts()).SendSetup(ext); r != OPOS_SUCCESS) return r;
    if (m_state) {
        m_state->SetState(kPowerCondition, 0);
        m_state->EnableInitialized();
    }
    return OPOS_SUCCESS;
}

// The switch query: the answer's tenth byte not '0' means the switch is set.
LONG CPtrCommonCtl::QueryMemorySwitch(LONG* flag, LONG* ext)
{
    *flag = 0;
    *ext = 0;
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(pid::MemorySwitch, -1, 1) == 0 || !m_io) return OPOS_SUCCESS;
    CPtrSetupSteps steps(SetupParts());
    CStringEx request = steps.Setup().Command(cmd::SelectPrinter);
    request.Append(steps.Setup().Command(cmd::MemorySwitchRequest, 0, -1));
    CStringEx reply;
    const LONG r = steps.Setup().Query(request, CPtrSetupSteps::kQueryRecord, printerkit::CPtrIO::KindHeader,
                                       printerkit::Exclusive::Yes, printerkit::DeviceSetup::Buffer::Header, reply,
                                       ext);
    if (r != OPOS_SUCCESS) return r;
    if (reply.size() <= 9) {
        *ext = 0;
        return OPOS_E_ILLEGAL;
    }
    *flag = reply[9] != '0' ? 1 : 0;
    return OPOS_SUCCESS;
}

// Sets the switch; the printer restarts and is waited for (*ext 1 once it is back).
LONG CPtrCommonCtl::SetMemorySwitch(LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(pid::MemorySwitch, -1, 1) == 0 || !m_io) return OPOS_SUCCESS;
    CPtrSetupSteps steps(SetupParts());
    CStringEx b = steps.Setup().Command(cmd::SelectPrinter);
    b.Append(steps.Setup().Command(cmd::MemorySwitchSet, 0, -1));
    m_io->PrepareReply(printerkit::kExclusiveOn, 1);
    const LONG r = steps.Setup().SendRestarting(b, CPtrSetupSteps::kRestartRecord, ext);
    if (r != OPOS_SUCCESS) {
        m_io->PrepareReply(printerkit::kExclusiveOff, 1);
        return r;
    }
    const LONG waited =
        WaitForRestart(steps.Setup().IsGroup(u"Ptrs_E") ? kSwitchRestartMsE : kSwitchRestartMs, ext);
    m_io->PrepareReply(printerkit::kExclusiveOff, 1);
    return waited;
}

LONG CPtrCommonCtl::QueryPaperWidth(LONG* value, LONG* ext)
{
    return CPtrSetupSteps(SetupParts()).QueryPaperWidth(value, ext);
}

LONG CPtrCommonCtl::ApplyPaperWidth(LONG value, LONG* changed)
{
    LONG ext = 0;
    return CPtrSetupSteps(SetupParts()).ApplyPaperIndex(value, changed, &ext);
}

// Clears a mechanical or cutter error: the buffer clear (0x10004 1) or the status request, then
// up to 5000 ms (the platform clock) for both errors to go. A port claimed here is given back on
// every way out.
LONG CPtrCommonCtl::RecoverPrinter(LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_io || !m_rcmd || m_ptrProperty->GetPropertyNumber(pid::StatusRequests, -1, 1) == 0) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    bool claimedHere = false;
    if (m_property->GetPropertyNumber(PIDX_Claimed) == 0) {
        if (m_io->Claim(kPortClaimMs) != OPOS_SUCCESS) return OPOS_E_ILLEGAL;
        claimedHere = true;
    }
    const auto giveBack = [&](LONG rc) {
        if (claimedHere) {
            m_io->RemoveOutput(1, -1);
            m_io->Release();
        }
        return rc;
    };
    const auto errors = [&] {
        return IsStateItem(kItemMechanical, -1) == 1 || IsStateItem(kItemCutter, -1) == 1;
    };
    if (!errors()) return giveBack(OPOS_SUCCESS);
    CStringEx b = m_rcmd->GetCommand(cmd::SelectPrinter, printerkit::kIndexReceipt, -1);
    b.Append(m_rcmd->GetCommand(m_ptrProperty->GetPropertyNumber(pid::ClearBufferOnError, -1, 1) == 1
                                    ? cmd::ClearBuffers
                                    : cmd::Recover,
                                printerkit::kIndexReceipt, -1));
    LONG station = m_io->GetSetting() ? m_io->GetSetting()->GetSelectedStation() : -1;
    if (station == -2) station = -1;
    LONG immediate = 0;
    m_io->GetPortProperty(printerkit::CSoPort::PropImmediateVariant, &immediate);
    const printerkit::PTR_DATA_INFO record{station, -2, 1, 6, -1, 0, immediate == 1 ? 4112 : 16, 0};
    if (!m_state || m_state->IsRecovering() == 1 || m_state->IsInitialized() != 1) {
        *ext = OPOS_EX_NOT_READY;
        return giveBack(OPOS_E_ILLEGAL);
    }
    if (const LONG r = m_io->OutputCommand(b, record, ext); r != OPOS_SUCCESS) return giveBack(r);
    const std::uint64_t start = plat::clock().nowMs();
    while (plat::clock().nowMs() - start < kRecoverLimitMs) {
        printerkit::CPtrMisc::SleepWithMessages(kRecoverPollMs, m_messageRangeLow, m_messageRangeHigh,
                                                m_removeKeyMessage, 0, TRUE, m_removeKeyMessage);
        if (!errors()) {
            printerkit::CPtrMisc::SleepWithMessages(kRecoverSettleMs, m_messageRangeLow, m_messageRangeHigh,
                                                    m_removeKeyMessage, 0, TRUE, m_removeKeyMessage);
            return giveBack(OPOS_SUCCESS);
        }
    }
    return giveBack(OPOS_E_FAILURE);
}

}   // namespace posprinterlegacy
