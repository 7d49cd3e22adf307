/*
 * Sends a slip printer its set-up string. InitializeDevice passes its set-up, information and
 * command parts to one shared function, which fills a form with the commands this family adds and
 * lets a copy of the set-up send it.
 */
#include "posprinter/models/slip/y8k/CPtrY8kDevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/y8k/CPtrY8k2Info.h"
#include "posprinter/models/slip/y8k/CPtrY8kRcmd.h"

namespace posprinter {

using plat::opos::OPOS_E_ILLEGAL;
using plat::opos::OPOS_SUCCESS;

namespace {

constexpr LONG kCmdSettingStation = 112;

}   // namespace

LONG SendY8kSetupSequence(const DeviceSetup& setup, CPtrBaseInfo* info, CPtrCommonRcmd* rcmd, bool third, LONG* ext)
{
    *ext = 0;
    if (!info || !rcmd) return OPOS_E_ILLEGAL;
    LONG backHead = 0;
    // A failed read returns here with the read's own code, before anything is sent.
    const LONG r = info->GetInfoNumber(CPtrY8k2Info::kBackHead, &backHead);
    if (r != OPOS_SUCCESS) return r;
    DeviceSetup::SetupSequenceForm form;
    form.justification = -1;
    if (backHead != 0) form.afterMargin = rcmd->GetCommand(CPtrY8k2Rcmd::kExtendedStatusEnable, 0);
    if (third) form.afterClearing = rcmd->GetCommand(kCmdSettingStation, 0, 1);
    form.slipSetting = false;
    // The form goes out from a copy, because the caller's set-up is const.
    DeviceSetup sending = setup;
    return sending.SendSetupSequence(form, ext);
}

CPtrY8kDevicePreparationParts::~CPtrY8kDevicePreparationParts() = default;
CPtrY8k2DevicePreparationParts::~CPtrY8k2DevicePreparationParts() = default;
CPtrY8k3DevicePreparationParts::~CPtrY8k3DevicePreparationParts() = default;

LONG CPtrY8k2DevicePreparationParts::InitializeDevice(LONG* ext)
{
    return SendY8kSetupSequence(Setup(), m_info, m_rcmd, ThirdGeneration(), ext);
}

}   // namespace posprinter
