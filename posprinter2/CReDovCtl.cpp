#include "posprinter2/CReDovCtl.h"

#include "posprinter2/devcore/ServiceObjectB.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/CPtrFamilyApps.h"
#include "posprinter2/ServiceIdentity.h"
#include "posshared/COposRegistry.h"
#include "posshared/DispatchRows.h"

#include <algorithm>
#include <mutex>
#include "posprinter2/control/StatisticsIds.h"
#include "posshared/PrinterServiceMethods.inl"

namespace posprinter2 {

using posshared::COposRegistry;
using namespace plat::opos;

namespace {

using Methods = posshared::PrinterServiceExtensions<CReDovCtl>;
static_assert(kMustBeOpen == Methods::kCheckOpen && kMustBeClaimed == Methods::kCheckClaimed &&
              kMustBeEnabled == Methods::kCheckEnabled);
// Statistics.

// This service's table counts from 0.
constexpr DISPID kFirstRow = CReDovCtl::kFirstRow;

// The rows the service object names itself.
constexpr DISPID kDrawRuledLineRow = posshared::printerRowId(posshared::PrinterRow::DrawRuledLine, kFirstRow),
                 kCheckUnicodeRow = posshared::printerRowId(posshared::PrinterRow::CheckUnicode, kFirstRow);

constexpr auto kTable = posshared::serviceDispatchTableFrom<CReDovCtl>(
    kFirstRow, posshared::printerDispatchRows<CReDovCtl>(kFirstRow),
    POS_DISP_FUNCTION(CReDovCtl, DrawRuledLine, kDrawRuledLineRow),
    POS_DISP_FUNCTION(CReDovCtl, CheckTALVOUnicodeFunction, kCheckUnicodeRow));
static_assert(kTable.size() == 43 && posshared::idsByPosition(kTable, kFirstRow));

// "OptionEnableMltIF" of the device key below "\ServiceOPOS": false when the key cannot be opened.
bool readMultiInterfaceOption(const std::u16string& deviceKey, DWORD& value)
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, deviceKey).c_str(), 0) != posshared::kRegOk)
        return false;
    value = 0;
    if (reg.QueryDword("OptionEnableMltIF", &value) != posshared::kRegOk) value = 0;
    return true;
}

}   // namespace

POSSHARED_PRINTER_SERVICE_DEFINITIONS(CReDovCtl, kTable, kVersionResource, kDescriptionResource)

void CReDovCtl::DeleteControl()
{
    PrinterServiceExtensions::DeleteControl();
    m_openDispatch = nullptr;
}

// ---- open

// An open that failed after OpenInit: the base gives the device up, and a control made on the way
// goes, so that the next OpenService runs from the start.
LONG CReDovCtl::openFailure(LONG openResult, LONG rc, LONG ext)
{
    OpenExit();
    DeleteControl();
    m_openResult = openResult;
    return finish(rc, ext);
}

std::optional<LONG> CReDovCtl::openControl(const std::string& deviceClass, const std::string& deviceName,
                                           IDispatch* dispatch, const std::string& printerName)
{
    m_deviceName = printerName;
    // The model name is the device's DeviceName, as the application reads it.
    if (m_property) m_property->SetString(PIDX_DeviceName, plat::decode(CP_ACP, m_deviceName));

    LONG ext = 0;
    LONG rc = CreateControl(m_deviceName, kSameModel, &ext);
    if (rc != OPOS_SUCCESS)
        return openFailure(creationOpenResult(ext), rc, ext);
    rc = m_control->Open(deviceClass, deviceName, dispatch);
    if (rc != OPOS_SUCCESS) {
        // The extended code the control's Open left (10020 for another InternalVersion) is the
        // open's; without one the creation's stands.
        const LONG left = number(PIDX_ResultCodeExtended);
        return openFailure(OPOS_OR_CONFIG, rc, left != 0 ? left : ext);
    }
    if (m_standAloneFlag == 1) m_control->SetStandAlone();
    m_openClass = deviceClass;
    m_openName = deviceName;
    m_openDispatch = dispatch;
    return std::nullopt;
}

LONG CReDovCtl::CreateControl(const std::string& modelName, LONG otherModel, LONG* ext)
{
    *ext = 0;
    std::u16string folder;
    if (GetSoPath(folder) != 0) return OPOS_E_NOEXIST;
    const FamilyCreator* family = SelectFamily(modelName);
    if (!family) return posshared::noModelFamily(modelName);
    m_control = posprinter2::CreateCtl(*family, this, m_property, m_events, modelName, otherModel);
    if (!m_control) return OPOS_E_NOSERVICE;
    if (m_sharedUsbFlag == 1) m_control->EnableSharedUsb();
    if (IsUnicodeInvalidated() != 0) m_unicodeFlag = 0;
    m_control->SetUnicodeMode(m_unicodeFlag);
    DWORD multiInterface = 0;
    if (!readMultiInterfaceOption(m_deviceKey, multiInterface)) return OPOS_E_NOEXIST;
    if (multiInterface == 1) {
        // The base's own values from its registry key stay as they are unless the option turns
        // them on.
        m_standAloneFlag = 1;
        m_multiInterfaceFlag = 1;
        m_secondMultiInterfaceFlag = 1;
        m_control->EnableMultiInterface();
    }
    return m_control->InitClass(m_deviceKey, ext);
}

// ---- claim

void CReDovCtl::countCommunicationError() { m_control->SetStatisticsValue(statid::CommunicationErrorCount, 1); }

void CReDovCtl::leaveClaimSetup() { m_control->SetJournalShareRequestOff(); }

bool CReDovCtl::WaitWhileBusy(LONG timeout)
{
    const std::uint64_t limit = timeout < 0 ? static_cast<std::uint64_t>(iocore::kLongestWaitMs)
                                            : static_cast<std::uint64_t>(timeout);
    const std::uint64_t deadline = plat::clock().nowMs() + limit;
    while (m_control->GetJournalShareReply() == 1) {
        const std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) return false;
        plat::sleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(kBusyPollMs, deadline - now)));
    }
    return true;
}

// The stand-alone claim prepares the printer itself, with the journal side asked to keep off.
LONG CReDovCtl::claimSetup(LONG timeout, LONG)
{
    LONG ext = 0;
    m_control->SetJournalShareRequestOn();
    if (!WaitWhileBusy(timeout)) {
        // The journal side kept the printer for the claim's whole time: a time-out like the
        // printer's own, which counts no communication error.
        LONG ignored = 0;
        m_control->Release(&ignored);
        m_control->SetJournalShareRequestOff();
        return finish(OPOS_E_TIMEOUT, 0);
    }
    LONG rc = OPOS_E_ILLEGAL;
    if (m_control->SynchronizePrinter() == 0)
        ext = OPOS_EX_NOT_READY;
    else
        rc = m_control->InitializeDevice(&ext);
    if (rc != OPOS_SUCCESS) {
        ext = realtimeReason(ext);
        dropClaim();
        rc = MapClaimFailure(ext);
        DWORD multiInterface = 0;
        if (!readMultiInterfaceOption(m_deviceKey, multiInterface)) return OPOS_E_NOEXIST;
        if (multiInterface != 0) {
            rc = OPOS_E_ILLEGAL;
            ext = OPOS_EX_MULTI_INTERFACE;
        }
        return finish(rc, ext);
    }
    if (const LONG settings = m_control->ReadPrinterSettings(&ext); settings != OPOS_SUCCESS) {
        // A printer that does not answer the settings' requests may be another model than the
        // logical device's: that is the reason then, not a printer that is not ready.
        LONG otherModel = kSameModel, identity = 0;
        if (m_control->VerifyDevice(&otherModel, &identity) != OPOS_SUCCESS && identity == OPOS_EX_WRONG_PRINTER)
            return giveUpClaim(OPOS_E_ILLEGAL, identity);
        return giveUpSettings(settings, ext);
    }
    // Changed printer settings: the printer restarted and is initialised once more.
    if (ext != 0 && m_control->InitializeDevice(&ext) != OPOS_SUCCESS) return giveUpInitialisation(ext);
    LONG otherModel = kSameModel;
    if (m_control->VerifyDevice(&otherModel, &ext) != OPOS_SUCCESS) return giveUpClaim(OPOS_E_ILLEGAL, ext);
    if (otherModel != kSameModel) {
        if (std::optional<LONG> ended = reselectControl(timeout, otherModel, ext)) return *ended;
    }
    if (m_control->SetupDevice(&ext) != OPOS_SUCCESS) return giveUpClaim(OPOS_E_ILLEGAL, ext);
    setNumber(PIDX_Claimed, 1);
    m_control->SetJournalShareRequestOff();
    m_control->SetJournalShareStateOn();
    return finish(OPOS_SUCCESS, 0);
}

// Another model than the control's is connected: the control for it is made, opened as the first
// one was, given the first one's properties and claimed. The claim's finished result when it
// ended here, nothing when the set-up goes on.
std::optional<LONG> CReDovCtl::reselectControl(LONG timeout, LONG otherModel, LONG& ext)
{
    CPtrBaseCtl* old = m_control;
    LONG rc = CreateControl(m_deviceName, otherModel, &ext);
    if (rc == OPOS_SUCCESS) {
        rc = m_control->Open(m_openClass, m_openName, m_openDispatch);
        if (rc == OPOS_SUCCESS && m_standAloneFlag == 1) m_control->SetStandAlone();
    }
    if (rc != OPOS_SUCCESS) {
        // The old control goes all the same; a creation that ended before it made another leaves
        // none held, and the give-up then asks no control.
        if (m_control == old) m_control = nullptr;
        delete old;
        return giveUpClaim(OPOS_E_ILLEGAL, ext);
    }
    return claimReplacement(old, timeout, ext);
}

// ---- release

// The control's own result is the method's; the journal side gets the printer back only when the
// release went through.
LONG CReDovCtl::releaseClaim()
{
    LONG ext = 0;
    const LONG rc = m_control->Release(&ext);
    if (rc == OPOS_SUCCESS) m_control->SetJournalShareStateOff();
    return finish(rc, rc == OPOS_SUCCESS ? 0 : ext);
}

// ---- properties

LONG CReDovCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard guard(m_lock);
    LONG value = 0;
    // Without a control the base answers the last extended code and the version; an object left
    // open without one (a claim could not make it again) its last result code too, so that the
    // failed call's codes stay readable.
    if (m_open && m_control)
        value = m_control->GetPropertyNumber(index);
    else if (index == PIDX_ResultCodeExtended || index == PIDX_ServiceObjectVersion ||
             (m_open && index == PIDX_ResultCode))
        value = number(index);
    if (tracing()) m_trace->TraceGetProp(GetPropertyName(index), value);
    return value;
}

void CReDovCtl::counted(posshared::PrinterRow row)
{
    // An insertion counts nothing here.
    if (row == posshared::PrinterRow::CutPaper) m_control->SetStatisticsValue(statid::PaperCutCount, 1);
}

}   // namespace posprinter2

template class posshared::PrinterServiceMethods<posprinter2::CReDovCtl>;
template class posshared::PrinterServiceExtensions<posprinter2::CReDovCtl>;
