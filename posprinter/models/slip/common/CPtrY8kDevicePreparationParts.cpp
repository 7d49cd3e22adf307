#include "posprinter/models/slip/common/CPtrY8kDevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "posprinter/models/slip/common/SlipPreparation.h"
#include "posprinter/models/slip/common/CPtrY8k2Info.h"
#include "posprinter/models/slip/common/CPtrY8kRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <string>

namespace posprinter {

using plat::opos::OPOS_E_ILLEGAL;
using plat::opos::OPOS_SUCCESS;

namespace {

constexpr LONG kExtendedIdentity = 10003;
constexpr LONG kOptionDefaultCharacterSet = 1039;
constexpr PTR_DATA_INFO kQueryRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kSwitchRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};

}   // namespace

LONG SendY8kSetupSequence(const DeviceSetup& setup, CPtrBaseInfo* info, CPtrCommonRcmd* rcmd, bool third, LONG* ext,
                          bool slipSetting)
{
    SlipSetupForm form;
    form.settingStation = third;
    form.slipSetting = slipSetting;
    return SendSlipSetupSequence(setup, info, rcmd, form, ext);
}

CPtrY8kDevicePreparationParts::~CPtrY8kDevicePreparationParts() = default;

LONG CPtrY8kDevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    LONG current = -1, changed = 0;
    LONG r = ReadUserSetting(&current, ext);
    if (r != OPOS_SUCCESS) return r;
    const LONG written = SetPaperIndex(current, &changed, ext);
    if (written != OPOS_SUCCESS) {
        DeviceSetup setup = Setup();
        if (!setup.IsGroup(u"Ptrs_E")) return written;
        const LONG writeExt = *ext;
        if ((r = setup.WaitForPrinterReady(kRestartWaitMs, SetupRoad::Enable, nullptr, ext)) != OPOS_SUCCESS) return r;
        if ((r = ReadUserSetting(&current, ext)) != OPOS_SUCCESS) return r;
        LONG wanted = -1;
        if (!m_options || m_options->GetOption(setupoption::PaperIndex, &wanted) != 0 || wanted < 0) wanted = 0;
        if (current != wanted) {
            // The switch is not as configured: the write failed after all.
            *ext = writeExt;
            return written;
        }
        changed = 1;
    }
    if (*ext != 0 || changed) *ext = 1;
    return OPOS_SUCCESS;
}

LONG CPtrY8kDevicePreparationParts::CheckIdentity(bool maker, LONG* ext)
{
    *ext = 0;
    LONG r = m_info->ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG value = 0;
    const auto mismatch = [ext] {
        *ext = kExtendedIdentity;
        return OPOS_E_ILLEGAL;
    };
    if (m_info->GetInfoNumber(8, &value) == OPOS_SUCCESS && value != 0) return mismatch();
    if (maker && m_property->GetPropertyNumber(pid::InfoKind, -1, 1) == 2) {
        std::string text;
        if (m_info->GetInfoString(10, text) == OPOS_SUCCESS && text != "TALVO") return mismatch();
    }
    if (m_info->GetInfoNumber(1, &value) == OPOS_SUCCESS && value != m_property->GetPropertyNumber(pid::ModelId, -1, 1))
        return mismatch();
    return OPOS_SUCCESS;
}

void CPtrY8kDevicePreparationParts::ChooseCodePage(bool resetLanguage)
{
    if (m_property->GetPropertyNumber(pid::CapCharacterSet, -1, 1) != 11) return;
    std::string font;
    if (m_info->GetInfoString(13, font) != OPOS_SUCCESS) return;
    while (!font.empty() && font.back() == ' ') font.pop_back();
    LONG codePage = 932;
    if (font == "CHINA GB2312")
        codePage = 936;
    else if (font == "TAIWAN BIG-5")
        codePage = 950;
    else if (font == "THAI 3 PASS")
        codePage = 874;
    if (resetLanguage) m_property->SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
    m_property->ReplaceMultiByteCodePage(codePage);
}

LONG CPtrY8kDevicePreparationParts::ApplyBothSides()
{
    LONG both = 0;
    const LONG r = m_info->GetInfoNumber(6, &both);
    if (r != OPOS_SUCCESS) return r;
    m_property->SetPropertyNumber(stid::CapSlpBothSidesPrint, both != 0 ? 1 : 0, 1, 1);
    if (!m_statistics) return OPOS_SUCCESS;
    if (both == 0) {
        m_statistics->SetAttribute(statid::PrintSideChangeCount, 273);
        m_statistics->SetAttribute(statid::FailedPrintSideChangeCount, 273);
    } else {
        LONG value = -1;
        if (m_statistics->GetAttribute(statid::SlipCharacterPrintedCount, &value) == OPOS_SUCCESS &&
            value != -1)
            m_statistics->SetAttribute(statid::SlipCharacterPrintedCount, value | 0x20);
    }
    return OPOS_SUCCESS;
}

LONG CPtrY8kDevicePreparationParts::VerifyDevice(LONG* ext)
{
    *ext = 0;
    if (!m_property || !m_info || m_property->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    const LONG r = CheckIdentity(false, ext);
    if (r != OPOS_SUCCESS) return r;
    ChooseCodePage(false);
    return ApplyBothSides();
}

LONG CPtrY8kDevicePreparationParts::SetPaperIndex(LONG current, LONG* changed, LONG* ext)
{
    *ext = 0;
    if (changed) *changed = 0;
    if (!m_property || !m_io || !(m_property->GetPropertyNumber(stid::Paper, 0, 1) & 0x01)) return OPOS_SUCCESS;
    LONG invariable = -1, wanted = -1;
    if (m_options && m_options->GetOption(setupoption::PaperInvariable, &invariable) == 0 && invariable != -1 &&
        (invariable & 0x01))
        return OPOS_SUCCESS;
    if (!m_options || m_options->GetOption(setupoption::PaperIndex, &wanted) != 0 || wanted < 0) wanted = 0;
    if (wanted == current) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::MemorySwitchSet, 0, wanted));
    m_io->PrepareReply(kExclusiveOn, 1);
    LONG r = setup.SendRestarting(b, kSwitchRecord, ext);
    if (r == OPOS_SUCCESS) r = setup.WaitForPrinterReady(kRestartWaitMs, SetupRoad::Enable, nullptr, ext);
    m_io->PrepareReply(kExclusiveOff, 1);
    if (r != OPOS_SUCCESS) return r;
    *ext = 1;
    if (changed) *changed = 1;
    return OPOS_SUCCESS;
}
CPtrY8k2DevicePreparationParts::~CPtrY8k2DevicePreparationParts() = default;
CPtrY8k3DevicePreparationParts::~CPtrY8k3DevicePreparationParts() = default;

LONG CPtrY8k2DevicePreparationParts::SetupDevice(LONG* ext)
{
    LONG r = CPtrY8kDevicePreparationParts::SetupDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    bool written = *ext != 0;
    LONG current = -1, changed = 0;
    if ((r = CheckCustomValue(&current, ext)) != OPOS_SUCCESS) return r;
    const LONG applied = SetPaperType(current, &changed, ext);
    if (applied != OPOS_SUCCESS) {
        DeviceSetup setup = Setup();
        if (!setup.IsGroup(u"Ptrs_E")) return applied;
        const LONG writeExt = *ext;
        if ((r = setup.WaitForPrinterReady(kRestartWaitMs, SetupRoad::Enable, nullptr, ext)) != OPOS_SUCCESS) return r;
        if ((r = CheckCustomValue(&current, ext)) != OPOS_SUCCESS) return r;
        LONG wanted = -1;
        if (!m_options || m_options->GetOption(setupoption::PaperType, &wanted) != 0) wanted = -1;
        // Option values other than 0 and 1 keep what the printer has.
        if ((wanted == -1 || wanted == 0 || wanted == 1) && current != std::max<LONG>(wanted, 0)) {
            *ext = writeExt;
            return applied;
        }
        changed = 1;
    }
    if (*ext != 0 || changed || written) *ext = 1;
    return OPOS_SUCCESS;
}

LONG CPtrY8k2DevicePreparationParts::CheckCustomValue(LONG* flag, LONG* ext)
{
    *ext = 0;
    *flag = -1;
    if (!m_property || !(m_property->GetPropertyNumber(stid::Paper, 0, 1) & 0x200)) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::CustomValueRequest, 0, -1));
    CStringEx reply;
    const LONG r = setup.Query(request, kQueryRecord, CPtrIO::KindHeader, Exclusive::No, DeviceSetup::Buffer::Header,
                               reply, ext);
    if (r != OPOS_SUCCESS) return r;
    if (reply.size() <= 9) return OPOS_E_ILLEGAL;
    *flag = reply[6] != '0' ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrY8k2DevicePreparationParts::SetPaperType(LONG current, LONG* changed, LONG* ext)
{
    *ext = 0;
    if (changed) *changed = 0;
    if (!m_property || !m_io || !(m_property->GetPropertyNumber(stid::Paper, 0, 1) & 0x200)) return OPOS_SUCCESS;
    LONG option = -1;
    if (!m_options || m_options->GetOption(setupoption::PaperType, &option) != 0) option = -1;
    LONG wanted = current;
    if (option == -1 || option == 0 || option == 1) {
        wanted = option == 1 ? 1 : 0;
        if (wanted == current) return OPOS_SUCCESS;
    }
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::CustomValueSet, 0, wanted));
    m_io->PrepareReply(kExclusiveOn, 1);
    LONG r = setup.SendRestarting(b, kSwitchRecord, ext);
    if (r == OPOS_SUCCESS) r = setup.WaitForPrinterReady(kRestartWaitMs, SetupRoad::Enable, nullptr, ext);
    m_io->PrepareReply(kExclusiveOff, 1);
    if (r != OPOS_SUCCESS) return r;
    *ext = 1;
    if (changed) *changed = 1;
    return OPOS_SUCCESS;
}

LONG CPtrY8k2DevicePreparationParts::VerifyDevice(LONG* ext)
{
    *ext = 0;
    if (!m_property || !m_info || m_property->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    LONG r = CheckIdentity(true, ext);
    if (r != OPOS_SUCCESS) return r;
    ChooseCodePage(CodePageResetsLanguage());
    ApplyBothSides();
    LONG reverse = 0;
    r = m_info->GetInfoNumber(CPtrY8k2Info::kBit5, &reverse);
    if (r == OPOS_SUCCESS) {
        m_property->SetPropertyNumber(stid::Paper, reverse == 0 ? 0x20 : 0x60, 1, 1);
        m_property->SetPropertyNumber(stid::ValidationPrintLen, reverse == 0 ? 0 : ReverseSideValue(), 1, 1);
    }
    ApplyDefaultCharacterSet();
    return r;
}

void CPtrY8k2DevicePreparationParts::ApplyDefaultCharacterSet()
{
    if (m_property->GetPropertyNumber(pid::ReapplyCharacterSet, -1, 1) != 0) {
        m_property->ApplyExtendedFontCharacterSet();
    } else {
        LONG characterSet = -1;
        if (m_options && m_options->GetOption(kOptionDefaultCharacterSet, &characterSet) == 0 && characterSet != -1)
            m_property->SetPropertyNumber(pid::CharacterSet, characterSet, 0, 0);
    }
}

LONG CPtrY8k2DevicePreparationParts::InitializeDevice(LONG* ext)
{
    return SendY8kSetupSequence(Setup(), m_info, m_rcmd, ThirdGeneration(), ext);
}

}   // namespace posprinter
