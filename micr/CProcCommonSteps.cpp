// The MICR core's operations whose work comes with the read cycle, the properties, the command
// exchange, the recovery, DirectIO and CheckHealth: until then each answers 0 (the extended code
// 0) and the properties are read and written straight in the store; the port's callbacks feed the
// printer state with the status blocks they carry.
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "platform/opos/OposConstants.h"
#include "posshared/statistics/CBaseStatistics.h"

#include <vector>

namespace micr {

using namespace plat::opos;

namespace {
constexpr LONG kCapStatisticsReporting = 502, kCapUpdateStatistics = 503, kCapCompareFirmwareVersion = 504,
               kCapUpdateFirmware = 505, kCheckType = 6001, kCountryCode = 6002, kCapValidationDevice = 6501;
// AccountNumber ... TransitNumber.
constexpr LONG kFirstMicrData = 1006001, kLastMicrData = 1006007;
// The status kinds the classifier gives that the printer state takes.
constexpr BYTE kStatusKinds[] = {1, 2, 3, 5, 6};
}   // namespace

// ---- the port's callbacks

void CProcCommon::DataEvent(const BYTE* data, LONG length)
{
    if (!m_pInputData || !m_pState || !data || length <= 0) return;
    std::vector<std::string> blocks;
    m_pInputData->ClassifyData(data, length, blocks);
    for (const std::string& block : blocks) {
        if (block.empty()) continue;
        const BYTE kind = static_cast<BYTE>(block[0]);
        for (BYTE k : kStatusKinds)
            if (k == kind) m_pState->SetState(kind, block.substr(1));
    }
}
void CProcCommon::NotifyEvent(LONG, const BYTE*, LONG) {}
void CProcCommon::PortEvent(LONG) {}
void CProcCommon::PowerEvent(LONG) {}
void CProcCommon::SendEvent(LONG kind, LONG, LONG, LONG)
{
    m_sendStatus = kind;
    m_bSendDone = 1;
}

// ---- properties

LONG CProcCommon::GetPropertyNumber(LONG index, LONG& value, LONG& ext)
{
    ext = 0;
    switch (index) {
    case kCapStatisticsReporting: value = m_capStatisticsReporting; break;
    case kCapUpdateStatistics: value = m_capUpdateStatistics; break;
    case kCapCompareFirmwareVersion: value = m_capCompareFirmwareVersion; break;
    case kCapUpdateFirmware: value = m_capUpdateFirmware; break;
    case kCheckType: value = m_checkType; break;
    case kCountryCode: value = m_countryCode; break;
    case kCapValidationDevice: value = CapValidationDevice; break;
    default: value = number(index); break;
    }
    return OPOS_SUCCESS;
}

LONG CProcCommon::GetPropertyString(LONG index, std::u16string& text, LONG& ext)
{
    ext = 0;
    text = m_pControl ? serviceBase().GetText(index) : std::u16string();
    return OPOS_SUCCESS;
}

// A MICR data text (account, amount, bank, EPC, raw data, serial, transit) never reaches the trace:
// it shows as many '*' as it has characters.
std::u16string CProcCommon::GetScramblePropertyString(LONG index, const std::u16string& text, LONG& ext)
{
    ext = 0;
    if (CheckState(kMustBeOpen) != OPOS_SUCCESS) return u"[Error]";
    if (index < kFirstMicrData || index > kLastMicrData) return text;
    return std::u16string(text.size(), u'*');
}

LONG CProcCommon::SetPropertyNumber(LONG index, LONG value, LONG& ext)
{
    ext = 0;
    if (index == PIDX_DeviceEnabled) {
        if (const LONG refused = CheckState(kMustBeOpen | kMustBeClaimed)) return refused;
        if (value != 0 && m_convertibleMode1 == 0) {
            if (const LONG r = Enabled(ext)) return r;
        }
    }
    setNumber(index, value);
    return OPOS_SUCCESS;
}

LONG CProcCommon::SetPropertyString(LONG index, const std::u16string& text, LONG& ext)
{
    ext = 0;
    if (m_pControl) serviceBase().SetText(index, text);
    return OPOS_SUCCESS;
}

// ---- statistics

LONG CProcCommon::UpdateStatistics(const std::string& list, LONG& ext)
{
    ext = 0;
    return m_pStatistics ? m_pStatistics->UpdateStatistics(list, ext) : OPOS_SUCCESS;
}
LONG CProcCommon::RetrieveStatistics(std::string& buffer, LONG& ext)
{
    ext = 0;
    return m_pStatistics ? m_pStatistics->RetrieveStatistics(buffer, ext) : OPOS_SUCCESS;
}
LONG CProcCommon::ResetStatistics(const std::string& list, LONG& ext)
{
    ext = 0;
    return m_pStatistics ? m_pStatistics->ResetStatistics(list, ext) : OPOS_SUCCESS;
}

LONG CProcCommon::InitClass() { return OPOS_E_ILLEGAL; }

// ---- the operations whose work comes later: extended 0, answer 0

#define MICR_STEP(signature)                                                                                       \
    LONG CProcCommon::signature                                                                                    \
    {                                                                                                              \
        ext = 0;                                                                                                   \
        return OPOS_SUCCESS;                                                                                       \
    }

MICR_STEP(ClearInput(LONG& ext))
MICR_STEP(DirectIO(LONG, LONG&, std::u16string&, LONG& ext))
MICR_STEP(CheckHealth(LONG, LONG& ext))
MICR_STEP(CH_Interactive(LONG& ext))
MICR_STEP(CompareFirmwareVersion(const std::string&, LONG&, LONG& ext))
MICR_STEP(UpdateFirmware(const std::string&, LONG& ext))
MICR_STEP(ClearInputProperties(LONG& ext))
MICR_STEP(CheckTypeID(LONG& ext))
MICR_STEP(CheckMICRInfo(LONG& ext))
MICR_STEP(RecoverDevice(LONG& ext))
MICR_STEP(RD_RetFromOffline(LONG& ext))
MICR_STEP(LEDCtrl(LONG, LONG& ext))
MICR_STEP(DI_GetStatus(LONG&, LONG& ext))
MICR_STEP(DI_Reread(LONG& ext))
MICR_STEP(DI_DSSetting(LONG& ext))
MICR_STEP(DI_Clean(LONG& ext))
MICR_STEP(DI_NoLoading(LONG& ext))
MICR_STEP(CH_Internal(LONG& ext))
MICR_STEP(BI_Insert(LONG& ext))
MICR_STEP(CheckMicrState(LONG& ext))
MICR_STEP(CheckAsyncMode(const std::string&, LONG& ext))
MICR_STEP(CheckRecovering(const std::string&, LONG& ext))
MICR_STEP(DI_RecoverError(LONG& ext))
MICR_STEP(DI_SelectCheckFont(LONG, LONG& ext))
MICR_STEP(GetStatusRealtime(LONG& ext))
MICR_STEP(GetInkStatusRealtime(LONG& ext))
MICR_STEP(GetOffline(LONG& ext))
MICR_STEP(GetSlipState(LONG& ext))
MICR_STEP(GetRollPaperState(LONG& ext))
MICR_STEP(GetError(LONG& ext))
MICR_STEP(GetStatus(LONG& ext))
MICR_STEP(GetOfflineDetail(LONG& ext))
MICR_STEP(GetInkState(LONG& ext))
MICR_STEP(SetSlipPull(LONG& ext))

#undef MICR_STEP

LONG CProcCommon::OutputSync(const std::string&, LONG, LONG, LONG) { return OPOS_SUCCESS; }

LONG CProcCommon::ID_SetPowerNotify(LONG& done, LONG& ext)
{
    done = 0;
    ext = 0;
    return OPOS_SUCCESS;
}


void CProcCommon::PEDataASBType(const std::string&) {}
void CProcCommon::PEData37Type(const std::string&) {}
void CProcCommon::PEData5FType(const std::string&) {}
void CProcCommon::PEDataASBInkType(const std::string&) {}
void CProcCommon::PEData53Type(const std::string&) {}
void CProcCommon::PEDataNoneType(const std::string&) {}
void CProcCommon::PEDataPowerType(const std::string&) {}
void CProcCommon::PEData7BType(const std::string&) {}
void CProcCommon::PEDataASBExtType(const std::string&) {}

}   // namespace micr
