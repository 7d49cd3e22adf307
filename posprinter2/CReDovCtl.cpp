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
#include "printerkit/parts/TraceNames.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include "posshared/PrinterServiceMethods.inl"

namespace posprinter2 {

using posshared::COposRegistry;
using posshared::ServiceCall;
using namespace plat::opos;

namespace {

// What the methods that print need: an open, claimed and enabled device.
constexpr LONG kMustBeReady = kMustBeOpen | kMustBeClaimed | kMustBeEnabled;
using Methods = posshared::PrinterServiceMethods<CReDovCtl>;
static_assert(kMustBeOpen == Methods::kCheckOpen && kMustBeClaimed == Methods::kCheckClaimed &&
              kMustBeEnabled == Methods::kCheckEnabled);
// Statistics.
constexpr LONG kCommunicationErrorCount = 0x20001, kPaperCutCount = 0x20006;

// This service's table counts from 0.
constexpr DISPID kFirstRow = CReDovCtl::kFirstRow;
constexpr DISPID common(posshared::CommonRow row) { return row - posshared::kOpenServiceRow + kFirstRow; }

// The rows the service object names itself.
constexpr DISPID kReleaseDeviceRow = posshared::printerRowId(posshared::PrinterRow::ReleaseDevice, kFirstRow),
                 kClaimDeviceRow = posshared::printerRowId(posshared::PrinterRow::ClaimDevice, kFirstRow),
                 kCloseServiceRow = posshared::printerRowId(posshared::PrinterRow::CloseService, kFirstRow),
                 kDrawRuledLineRow = posshared::printerRowId(posshared::PrinterRow::DrawRuledLine, kFirstRow),
                 kCheckUnicodeRow = posshared::printerRowId(posshared::PrinterRow::CheckUnicode, kFirstRow);

constexpr auto kTable = posshared::serviceDispatchTableFrom<CReDovCtl>(
    kFirstRow, posshared::printerDispatchRows<CReDovCtl>(kFirstRow),
    POS_DISP_FUNCTION(CReDovCtl, DrawRuledLine, kDrawRuledLineRow),
    POS_DISP_FUNCTION(CReDovCtl, CheckTALVOUnicodeFunction, kCheckUnicodeRow));
static_assert(kTable.size() == 43 && posshared::idsByPosition(kTable, kFirstRow));

const plat::com::DispatchEntry& row(DISPID id) { return kTable[static_cast<size_t>(id - kFirstRow)]; }
const plat::com::DispatchEntry& row(posshared::CommonRow id) { return row(common(id)); }

LONG versionFromText(const char* text) { return static_cast<LONG>(std::strtol(text, nullptr, 10)); }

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

std::span<const plat::com::DispatchEntry> CReDovCtl::dispatchMap() { return kTable; }

CReDovCtl::CReDovCtl() : CSoBase(dispatchMap(), this) {}

CReDovCtl::~CReDovCtl()
{
    if (m_open) Close();
    DeleteControl();
}

void CReDovCtl::DeleteControl()
{
    delete m_control;
    m_control = nullptr;
}

const char* CReDovCtl::GetPropertyName(LONG index) { return printerkit::PrinterPropertyName(index); }

std::string CReDovCtl::FormatTraceData(const std::string& data) { return printerkit::FormatTraceData(data); }

void CReDovCtl::setBaseNumber(LONG index, LONG value)
{
    if (m_property) m_property->SetNumber(index, value);
}

void CReDovCtl::StoreResult(LONG rc, LONG ext)
{
    setBaseNumber(PIDX_ResultCode, rc);
    setBaseNumber(PIDX_ResultCodeExtended, ext);
}

LONG CReDovCtl::CheckState(LONG flags)
{
    if ((flags & kMustBeOpen) && !m_open) return OPOS_E_CLOSED;
    if (m_control) return m_control->CheckState(flags);
    if ((flags & kMustBeClaimed) && baseNumber(PIDX_Claimed) == 0) return OPOS_E_NOTCLAIMED;
    if ((flags & kMustBeEnabled) && baseNumber(PIDX_DeviceEnabled) == 0) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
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

LONG CReDovCtl::OpenService(const std::string& deviceClass, const std::string& deviceName,
                            IDispatch* dispatch)
{
    std::lock_guard guard(m_lock);
    setBaseNumber(PIDX_ResultCodeExtended, 0);
    if (CheckState(kMustBeOpen) == OPOS_SUCCESS) {
        ServiceCall::traceCall(*this, row(posshared::kOpenServiceRow), deviceClass, deviceName, dispatch);
        setBaseNumber(PIDX_ResultCodeExtended, OPOS_E_ILLEGAL);
        setBaseNumber(PIDX_ResultCode, OPOS_SUCCESS);
        return OPOS_SUCCESS;
    }
    setBaseNumber(PIDX_ServiceObjectVersion, versionFromText(kVersionResource));
    if (m_open || m_control) {
        m_openResult = OPOS_OR_ALREADYOPEN;
        return finish(OPOS_E_ILLEGAL, 0);
    }
    LONG rc = OpenInit(deviceClass.c_str(), deviceName.c_str(), dispatch, 30, 0);
    ServiceCall::traceCall(*this, row(posshared::kOpenServiceRow), deviceClass, deviceName, dispatch);
    if (rc != OPOS_SUCCESS) return finish(rc, 0);

    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS\\POSPrinter", deviceName.c_str(), 0) != posshared::kRegOk ||
        reg.QueryString("DeviceName", m_deviceName) != posshared::kRegOk) {
        m_deviceName.clear();
        return openFailure(OPOS_OR_CONFIG, OPOS_E_NOEXIST, 0);
    }
    reg.Close();
    // The model name is the device's DeviceName, as the application reads it.
    if (m_property) m_property->SetString(PIDX_DeviceName, plat::decode(CP_ACP, m_deviceName));

    LONG ext = 0;
    rc = CreateControl(m_deviceName, kSameModel, &ext);
    if (rc != OPOS_SUCCESS)
        return openFailure(ext == OPOS_EX_PRINTER_OFF ? OPOS_OR_CONFIG : OPOS_OR_FAILEDOPEN, rc, ext);
    rc = m_control->Open(deviceClass, deviceName, dispatch);
    if (rc != OPOS_SUCCESS) {
        // The extended code the control's Open left (10020 for another InternalVersion) is the
        // open's; without one the creation's stands.
        const LONG left = baseNumber(PIDX_ResultCodeExtended);
        return openFailure(OPOS_OR_CONFIG, rc, left != 0 ? left : ext);
    }
    if (m_standAloneFlag == 1) m_control->SetStandAlone();
    m_openClass = deviceClass;
    m_openName = deviceName;
    m_openDispatch = dispatch;
    setBaseNumber(PIDX_State, OPOS_S_IDLE);
    if (m_property) m_property->SetString(PIDX_ServiceObjectDescription, kDescriptionResource);
    m_open = 1;
    return finish(OPOS_SUCCESS, 0);
}

LONG CReDovCtl::CreateControl(const std::string& modelName, LONG otherModel, LONG* ext)
{
    *ext = 0;
    std::u16string folder;
    if (GetSoPath(folder) != 0) return OPOS_E_NOEXIST;
    const FamilyCreator* family = SelectFamily(modelName);
    if (!family) return OPOS_E_NOSERVICE;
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

LONG CReDovCtl::IsUnicodeInvalidated()
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, m_deviceKey).c_str(), 0) != posshared::kRegOk)
        return OPOS_E_ILLEGAL;
    DWORD v = 0;
    if (reg.QueryDword("InvalidateUnicode", &v) != posshared::kRegOk) return 0;
    return v == 1 ? 1 : 0;
}

// ---- close

LONG CReDovCtl::closeBody(DISPID id)
{
    std::lock_guard guard(m_lock);
    ServiceCall::traceCall(*this, row(id));
    if (!m_open) return finish(OPOS_E_CLOSED, 0);
    if (m_control) m_control->Close();
    OpenExit();
    DeleteControl();
    m_openDispatch = nullptr;
    if (tracing()) m_trace->TraceResult(0, 0);
    return OPOS_SUCCESS;
}

LONG CReDovCtl::Close() { return closeBody(common(posshared::kCloseRow)); }
LONG CReDovCtl::CloseService() { return closeBody(kCloseServiceRow); }

// ---- claim

LONG CReDovCtl::MapClaimFailure(LONG ext) const
{
    const bool realtimeError =
        ext == OPOS_EX_UNRECOVERABLE || ext == OPOS_EX_MECHANICAL || ext == OPOS_EX_AUTO_RECOVERABLE;
    return m_standAloneFlag == 1 && m_secondMultiInterfaceFlag == 0 && realtimeError ? OPOS_E_FAILURE
                                                                                     : OPOS_E_ILLEGAL;
}

// A failed claim of the printer counts a communication error unless its time ran out or the
// time-out argument was bad.
void CReDovCtl::countClaimFailure(LONG rc, LONG ext)
{
    if (!(rc == OPOS_E_TIMEOUT || (rc == OPOS_E_ILLEGAL && ext == badArgument(1))))
        m_control->SetStatisticsValue(kCommunicationErrorCount, 1);
}

// A set-up step failed: the printer's claim is given up, one communication error counted.
LONG CReDovCtl::setupFailure(LONG ext)
{
    if (m_control) {
        LONG ignored = 0;
        m_control->Release(&ignored);
        m_control->SetStatisticsValue(kCommunicationErrorCount, 1);
        m_control->SetJournalShareRequestOff();
    }
    return finish(OPOS_E_ILLEGAL, ext);
}

// As setupFailure, with the printer's real-time status as the reason where it tells one.
LONG CReDovCtl::setupFailureWithStatus(LONG ext)
{
    LONG status = 0;
    if (m_control->GetRealtimeStatus(&status) != 0 && status != OPOS_EX_OUTPUT_INCOMPLETE &&
        status != OPOS_EX_NOT_READY)
        ext = status;
    LONG ignored = 0;
    m_control->Release(&ignored);
    m_control->SetStatisticsValue(kCommunicationErrorCount, 1);
    const LONG rc = MapClaimFailure(ext);
    m_control->SetJournalShareRequestOff();
    return finish(rc, ext);
}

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

LONG CReDovCtl::claimBody(DISPID id, LONG timeout)
{
    std::lock_guard guard(m_lock);
    ServiceCall::traceCall(*this, row(id), timeout);
    LONG rc = CheckCall(kMustBeOpen);
    if (rc != OPOS_SUCCESS) return ServiceCall::refuse(*this, rc);
    if (baseNumber(PIDX_Claimed) != 0) return finish(OPOS_SUCCESS, 0);

    LONG ext = 0;
    rc = m_control->Claim(timeout, &ext);
    if (rc != OPOS_SUCCESS) {
        countClaimFailure(rc, ext);
        return finish(rc, ext);
    }
    if (m_standAloneFlag == 0) {
        // Shared operation: the printer is prepared when the device is enabled.
        setBaseNumber(PIDX_Claimed, 1);
        return finish(OPOS_SUCCESS, 0);
    }
    return standAloneClaim(timeout);
}

// The stand-alone claim prepares the printer itself, with the journal side asked to keep off.
LONG CReDovCtl::standAloneClaim(LONG timeout)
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
        LONG status = 0;
        if (m_control->GetRealtimeStatus(&status) != 0 && status != OPOS_EX_OUTPUT_INCOMPLETE &&
            status != OPOS_EX_NOT_READY)
            ext = status;
        LONG ignored = 0;
        m_control->Release(&ignored);
        m_control->SetStatisticsValue(kCommunicationErrorCount, 1);
        rc = MapClaimFailure(ext);
        m_control->SetJournalShareRequestOff();
        DWORD multiInterface = 0;
        if (!readMultiInterfaceOption(m_deviceKey, multiInterface)) return OPOS_E_NOEXIST;
        if (multiInterface != 0) {
            rc = OPOS_E_ILLEGAL;
            ext = OPOS_EX_MULTI_INTERFACE;
        }
        return finish(rc, ext);
    }
    if (m_control->ReadPrinterSettings(&ext) != OPOS_SUCCESS) {
        // A printer that does not answer the settings' requests may be another model than the
        // logical device's: that is the reason then, not a printer that is not ready.
        LONG otherModel = kSameModel, identity = 0;
        if (m_control->VerifyDevice(&otherModel, &identity) != OPOS_SUCCESS && identity == OPOS_EX_WRONG_PRINTER)
            return setupFailure(identity);
        LONG ignored = 0;
        m_control->Release(&ignored);
        m_control->SetStatisticsValue(kCommunicationErrorCount, 1);
        m_control->SetJournalShareRequestOff();
        return finish(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    }
    // Changed printer settings: the printer restarted and is initialised once more.
    if (ext != 0 && m_control->InitializeDevice(&ext) != OPOS_SUCCESS) return setupFailureWithStatus(ext);
    LONG otherModel = kSameModel;
    if (m_control->VerifyDevice(&otherModel, &ext) != OPOS_SUCCESS) return setupFailure(ext);
    if (otherModel != kSameModel) {
        rc = reselectControl(timeout, otherModel, ext);
        if (rc != OPOS_SUCCESS) return rc;
    }
    if (m_control->SetupDevice(&ext) != OPOS_SUCCESS) return setupFailure(ext);
    setBaseNumber(PIDX_Claimed, 1);
    m_control->SetJournalShareRequestOff();
    m_control->SetJournalShareStateOn();
    return finish(OPOS_SUCCESS, 0);
}

// Another model than the control's is connected: the control for it is made, opened as the first
// one was, given the first one's properties and claimed. 0 when the claim goes on, else the claim's
// finished result.
LONG CReDovCtl::reselectControl(LONG timeout, LONG otherModel, LONG& ext)
{
    CPtrBaseCtl* old = m_control;
    LONG rc = CreateControl(m_deviceName, otherModel, &ext);
    if (rc == OPOS_SUCCESS) {
        rc = m_control->Open(m_openClass, m_openName, m_openDispatch);
        if (rc == OPOS_SUCCESS && m_standAloneFlag == 1) m_control->SetStandAlone();
    }
    if (rc != OPOS_SUCCESS) {
        delete old;
        return setupFailure(ext);
    }
    m_control->CopyProperties(old->GetProperty());
    delete old;

    rc = m_control->Claim(timeout, &ext);
    if (rc != OPOS_SUCCESS) {
        countClaimFailure(rc, ext);
        m_control->SetJournalShareRequestOff();
        return finish(rc, ext);
    }
    if (m_control->InitializeDevice(&ext) != OPOS_SUCCESS) {
        m_control->GetRealtimeStatus(&ext);
        LONG ignored = 0;
        m_control->Release(&ignored);
        m_control->SetStatisticsValue(kCommunicationErrorCount, 1);
        rc = MapClaimFailure(ext);
        m_control->SetJournalShareRequestOff();
        return finish(rc, ext);
    }
    LONG reported = kSameModel;
    if (m_control->VerifyDevice(&reported, &ext) != OPOS_SUCCESS) return setupFailure(ext);
    return OPOS_SUCCESS;
}

LONG CReDovCtl::Claim(LONG timeout) { return claimBody(common(posshared::kClaimRow), timeout); }
LONG CReDovCtl::ClaimDevice(LONG timeout) { return claimBody(kClaimDeviceRow, timeout); }

// ---- release

// The control's own result is the method's; the journal side gets the printer back only when the
// release went through.
LONG CReDovCtl::releaseBody(DISPID id)
{
    std::lock_guard guard(m_lock);
    ServiceCall::traceCall(*this, row(id));
    LONG rc = CheckCall(kMustBeOpen | kMustBeClaimed);
    if (rc == OPOS_E_NOTCLAIMED) return finish(OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED);
    if (rc != OPOS_SUCCESS) return finish(rc, 0);
    LONG ext = 0;
    rc = m_control->Release(&ext);
    if (rc == OPOS_SUCCESS) m_control->SetJournalShareStateOff();
    return finish(rc, rc == OPOS_SUCCESS ? 0 : ext);
}

LONG CReDovCtl::OposRelease() { return releaseBody(common(posshared::kReleaseRow)); }
LONG CReDovCtl::ReleaseDevice() { return releaseBody(kReleaseDeviceRow); }

// ---- properties

LONG CReDovCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard guard(m_lock);
    LONG value = 0;
    if (m_open && m_control)
        value = m_control->GetPropertyNumber(index);
    else if (!m_open && (index == PIDX_ResultCodeExtended || index == PIDX_ServiceObjectVersion))
        value = baseNumber(index);
    if (tracing()) m_trace->TraceGetProp(GetPropertyName(index), value);
    return value;
}

LONG CReDovCtl::CheckTALVOUnicodeFunction()
{
    // Without a control there is no Unicode printing to offer.
    CPtrBaseCtl* c = m_control;
    return c ? c->CheckUnicodeFunction() : 0;
}

// ---- events

LONG CReDovCtl::FireError(LONG resultCode, LONG extended, LONG locus)
{
    if (baseNumber(PIDX_DeviceEnabled) == 0 || !m_control) return OPOS_E_ILLEGAL;
    LONG response = OPOS_ER_RETRY;
    m_control->PrepareErrorEvent(resultCode, extended, locus);
    // The application always hears of an output error, whatever locus the control reported.
    const LONG r = SOError(resultCode, extended, OPOS_EL_OUTPUT, &response);
    m_control->SetErrorResponse(response);
    return r;
}

LONG CReDovCtl::FireStatusUpdate(LONG status)
{
    if (baseNumber(PIDX_DeviceEnabled) == 0) return OPOS_E_ILLEGAL;
    if (status == PTR_SUE_IDLE && m_control) m_control->SetPropertyNumber(PIDXPtr_FlagWhenIdle, 0);
    return SOStatusUpdate(status);
}

// ---- the methods that follow the common wrapper

LONG CReDovCtl::DrawRuledLine(LONG station, const std::string& positions, LONG direction, LONG lineWidth,
                              LONG lineStyle, LONG lineColour)
{
    return wrapped(
        kDrawRuledLineRow, kMustBeReady,
        [&](LONG* e) {
            return m_control->DrawRuledLine(station, positions, direction, lineWidth, lineStyle, lineColour,
                                            e);
        },
        station, positions, direction, lineWidth, lineStyle, lineColour);
}

void CReDovCtl::counted(posshared::PrinterRow row)
{
    // An insertion counts nothing here.
    if (row == posshared::PrinterRow::CutPaper) m_control->SetStatisticsValue(kPaperCutCount, 1);
}

}   // namespace posprinter2

template class posshared::PrinterServiceMethods<posprinter2::CReDovCtl>;
