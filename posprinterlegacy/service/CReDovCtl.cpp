#include "posprinterlegacy/service/CReDovCtl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/ServiceIdentity.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posshared/COposRegistry.h"
#include "posshared/DispatchRows.h"
#include "posshared/statistics/StatisticsIds.h"
#include "printerkit/parts/TraceNames.h"

#include <cstdlib>
#include <mutex>
#include "posshared/PrinterServiceMethods.inl"
#include "printerkit/parts/PtrStatisticsIds.h"

namespace posprinterlegacy {

namespace statid = printerkit::statid;

using posshared::COposRegistry;
using posshared::ServiceCall;
using posshared::StatisticsRow;
using namespace plat::opos;

namespace {

using Methods = posshared::PrinterServiceMethods<CReDovCtl>;
static_assert(CSoBase::kMustBeOpen == Methods::kCheckOpen &&
              CSoBase::kMustBeClaimed == Methods::kCheckClaimed &&
              CSoBase::kMustBeEnabled == Methods::kCheckEnabled);
// The port claim refused the time-out argument.
constexpr LONG kBadTimeout = badArgument(1);

// The rows the service object names itself.
constexpr DISPID kReleaseDeviceRow = posshared::printerRowId(posshared::PrinterRow::ReleaseDevice),
                 kClaimDeviceRow = posshared::printerRowId(posshared::PrinterRow::ClaimDevice),
                 kCloseServiceRow = posshared::printerRowId(posshared::PrinterRow::CloseService);

constexpr auto kTable = posshared::serviceDispatchTable<CReDovCtl>(
    posshared::printerDispatchRows<CReDovCtl>(posshared::kOpenServiceRow));
static_assert(kTable.size() == 41 && posshared::idsByPosition(kTable));

const plat::com::DispatchEntry& row(DISPID id) { return kTable[static_cast<size_t>(id) - 1]; }

}   // namespace

std::span<const plat::com::DispatchEntry> CReDovCtl::dispatchMap() { return kTable; }

bool CReDovCtl::OverrideFamilyCreator(std::string_view name, FamilyCreator maker)
{
    return posprinterlegacy::OverrideFamilyCreator(name, maker);
}

CReDovCtl::CReDovCtl() : CSoBase(dispatchMap(), this) {}

CReDovCtl::~CReDovCtl()
{
    if (m_open) Close();
    DeleteControl();
}

const char* CReDovCtl::GetPropertyName(LONG index) { return printerkit::PrinterPropertyName(index); }

std::string CReDovCtl::FormatTraceData(const std::string& data) { return printerkit::FormatTraceData(data); }

LONG CReDovCtl::OpenService(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    std::lock_guard guard(m_lock);
    if (std::optional<LONG> ended = beginOpen(deviceClass, deviceName, control,
                                              static_cast<LONG>(std::strtol(kVersionResource, nullptr, 10))))
        return *ended;

    std::string name;
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS\\POSPrinter", deviceName.c_str(), 0) != posshared::kRegOk ||
        reg.QueryString("DeviceName", name) != posshared::kRegOk) {
        OpenExit();
        m_openResult = OPOS_OR_CONFIG;
        return finish(OPOS_E_NOEXIST, 0);
    }
    m_deviceName = name;

    // A failed open leaves no control behind: the object can be opened again at once.
    LONG ext = 0;
    LONG rc = CreateControl(m_deviceName, -1, &ext);
    if (rc != OPOS_SUCCESS) {
        DeleteControl();
        OpenExit();
        m_openResult = ext == OPOS_EX_PRINTER_OFF ? OPOS_OR_CONFIG : OPOS_OR_FAILEDOPEN;
        return finish(rc, ext);
    }
    rc = m_control->Open(deviceClass, deviceName, control);
    if (rc != OPOS_SUCCESS) {
        DeleteControl();
        OpenExit();
        m_openResult = OPOS_OR_CONFIG;
        return finish(rc, rc == OPOS_E_NOSERVICE ? OPOS_EX_IMAGE_NOT_FOUND : ext);
    }
    if (m_claimSetup == 1) m_control->SetConvertibleMode();
    setNumber(PIDX_State, OPOS_S_IDLE);
    if (m_property) m_property->SetString(PIDX_ServiceObjectDescription, kDescriptionResource);
    m_open = 1;
    m_openResult = 0;
    return finish(OPOS_SUCCESS, 0);
}

LONG CReDovCtl::CreateControl(const std::string& deviceName, LONG modelIndex, LONG* ext)
{
    *ext = 0;
    std::u16string folder;
    if (GetSoPath(folder) != 0) return OPOS_E_NOEXIST;
    const std::string_view creator = SelectFamilyCreator(deviceName);
    if (creator.empty()) return OPOS_E_NOSERVICE;
    CPtrCommonCtl* made = CreateFamilyControl(creator, this, m_property, m_events, deviceName, modelIndex);
    if (!made) return OPOS_E_NOSERVICE;
    m_control = made;
    return m_control->InitClass(m_deviceKey, ext);
}

void CReDovCtl::DeleteControl()
{
    delete m_control;
    m_control = nullptr;
}

LONG CReDovCtl::closeBody(DISPID id)
{
    std::lock_guard guard(m_lock);
    ServiceCall::traceCall(*this, row(id));
    if (!m_open) return finish(OPOS_E_CLOSED, 0);
    if (m_control) m_control->Close();
    OpenExit();
    m_open = 0;
    DeleteControl();
    if (tracing()) m_trace->TraceResult(0, 0);
    return OPOS_SUCCESS;
}

LONG CReDovCtl::Close() { return closeBody(posshared::kCloseRow); }
LONG CReDovCtl::CloseService() { return closeBody(kCloseServiceRow); }

LONG CReDovCtl::MapDeviceSetupFailure(LONG ext) const
{
    if (m_claimSetup == 1 && m_convertibleModeC == 0)
        return ext == 100003 || ext == 100005 || ext == 100006 ? OPOS_E_FAILURE : OPOS_E_ILLEGAL;
    return OPOS_E_ILLEGAL;
}

// Polls every second, at most two minutes on the platform clock: a program that never ends its
// set-up does not hold this claim (and the service's lock) for ever.
LONG CReDovCtl::WaitWhileBusy()
{
    LONG busy = m_control->IsJournalBusy();
    for (int polls = 0; busy == 1 && polls < kBusyPolls; ++polls) {
        plat::sleepMs(1000);
        busy = m_control->IsJournalBusy();
    }
    return busy;
}

void CReDovCtl::countFailure() { m_control->CountStatistic(posshared::stats::kCommunicationErrorCount, 1); }

void CReDovCtl::countClaimFailure(LONG rc, LONG ext)
{
    if (!(rc == OPOS_E_TIMEOUT || (rc == OPOS_E_ILLEGAL && ext == kBadTimeout))) countFailure();
}

// The claim gives the device up again: the port claim released, one failure counted, the set-up
// mark cleared.
LONG CReDovCtl::giveUp(LONG ext)
{
    LONG ignored = 0;
    m_control->Release(&ignored);
    countFailure();
    m_control->EndJournalSetup();
    return finish(OPOS_E_ILLEGAL, ext);
}

// A failed initialisation: the printer's own fault report, when it has one, is the reason.
LONG CReDovCtl::initFailure(LONG ext)
{
    LONG code = 0;
    if (m_control->GetRealtimeStatus(&code) != 0 && code != OPOS_EX_OUTPUT_INCOMPLETE &&
        code != OPOS_EX_NOT_READY)
        ext = code;
    LONG ignored = 0;
    m_control->Release(&ignored);
    countFailure();
    const LONG rc = MapDeviceSetupFailure(ext);
    m_control->EndJournalSetup();
    return finish(rc, ext);
}

LONG CReDovCtl::claimBody(LONG timeout, DISPID id)
{
    std::lock_guard guard(m_lock);
    LONG ext = 0;
    if (std::optional<LONG> ended = beginClaim(id, timeout, ext)) return *ended;
    if (m_claimSetup == 0) {
        setNumber(PIDX_Claimed, 1);
        return finish(OPOS_SUCCESS, 0);
    }
    return claimSetup(timeout);
}

LONG CReDovCtl::claimSetup(LONG timeout)
{
    LONG ext = 0;
    m_control->BeginJournalSetup();
    if (WaitWhileBusy() == 1) {
        LONG ignored = 0;
        m_control->Release(&ignored);
        countFailure();
        m_control->EndJournalSetup();
        return finish(OPOS_E_BUSY, 0);
    }
    if (m_control->InitializeDevice(&ext) != OPOS_SUCCESS) return initFailure(ext);
    if (m_control->ApplyPrinterSettings(&ext) != OPOS_SUCCESS) {
        LONG ignored = 0;
        m_control->Release(&ignored);
        countFailure();
        m_control->EndJournalSetup();
        return finish(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    }
    if (ext != 0 && m_control->InitializeDevice(&ext) != OPOS_SUCCESS) return initFailure(ext);
    LONG model = -1;
    if (m_control->VerifyDevice(&model, &ext) != OPOS_SUCCESS) return giveUp(ext);
    if (model != -1) {
        // The printer connected is another model of the family: its own control takes over.
        CPtrCommonCtl* old = m_control;
        m_control = nullptr;
        const LONG created = CreateControl(m_deviceName, model, &ext);
        if (created != OPOS_SUCCESS) {
            if (m_control)
                delete old;
            else
                m_control = old;
            return giveUp(ext);
        }
        m_control->CopyProperties(old->GetProperty());
        delete old;
        const LONG claimed = m_control->Claim(timeout, &ext);
        if (claimed != OPOS_SUCCESS) {
            countClaimFailure(claimed, ext);
            m_control->EndJournalSetup();
            return finish(claimed, ext);
        }
        if (m_control->InitializeDevice(&ext) != OPOS_SUCCESS) {
            m_control->GetRealtimeStatus(&ext);
            LONG ignored = 0;
            m_control->Release(&ignored);
            countFailure();
            const LONG rc = MapDeviceSetupFailure(ext);
            m_control->EndJournalSetup();
            return finish(rc, ext);
        }
        if (m_control->VerifyDevice(&model, &ext) != OPOS_SUCCESS) return giveUp(ext);
    }
    if (m_control->SetupDevice(&ext) != OPOS_SUCCESS) return giveUp(ext);
    setNumber(PIDX_Claimed, 1);
    m_control->EndJournalSetup();
    m_control->BeginJournalClaim();
    return finish(OPOS_SUCCESS, 0);
}

LONG CReDovCtl::Claim(LONG timeout) { return claimBody(timeout, posshared::kClaimRow); }
LONG CReDovCtl::ClaimDevice(LONG timeout) { return claimBody(timeout, kClaimDeviceRow); }

LONG CReDovCtl::releaseBody(DISPID id)
{
    std::lock_guard guard(m_lock);
    if (std::optional<LONG> ended = beginRelease(id)) return *ended;
    // A release the control refuses (the journal service holds the printer: 113) keeps the
    // claim, and the application hears so rather than a success.
    LONG ext = 0;
    if (const LONG released = m_control->Release(&ext); released == OPOS_E_BUSY) return finish(released, 0);
    m_control->EndJournalClaim();
    return finish(OPOS_SUCCESS, 0);
}

LONG CReDovCtl::OposRelease() { return releaseBody(posshared::kReleaseRow); }
LONG CReDovCtl::ReleaseDevice() { return releaseBody(kReleaseDeviceRow); }

LONG CReDovCtl::GetPropertyNumber(LONG index)
{
    LONG value = 0;
    {
        std::lock_guard guard(m_lock);
        if (m_open && m_control)
            value = m_control->GetPropertyNumber(index);
        else if (index == PIDX_ResultCodeExtended || index == PIDX_ServiceObjectVersion)
            value = number(index);
    }
    if (tracing()) m_trace->TraceGetProp(GetPropertyName(index), value);
    return value;
}

// The event is fired with the output locus whatever locus the control gave, 11 (retry) proposed;
// the application's answer goes back to the control and to the base.
LONG CReDovCtl::SOError(LONG resultCode, LONG extended, LONG locus)
{
    if (number(PIDX_DeviceEnabled) == 0 || !m_control) return OPOS_E_ILLEGAL;
    m_control->PrepareErrorEvent(resultCode, extended, locus);
    const LONG response = CSoBase::SOError(resultCode, extended, 1);
    m_control->SetErrorResponse(response);
    return response;
}

LONG CReDovCtl::SOStatusUpdate(LONG status)
{
    if (number(PIDX_DeviceEnabled) == 0) return OPOS_E_ILLEGAL;
    if (status == PTR_SUE_IDLE && m_control) m_control->SetPropertyNumber(PIDXPtr_FlagWhenIdle, 0);
    return CSoBase::SOStatusUpdate(status);
}

void CReDovCtl::counted(posshared::PrinterRow row)
{
    if (row == posshared::PrinterRow::EndInsertion) m_control->CountStatistic(statid::FormInsertionCount, 1);
    if (row == posshared::PrinterRow::CutPaper) m_control->CountStatistic(statid::PaperCutCount, 1);
}

}   // namespace posprinterlegacy

template class posshared::PrinterServiceMethods<posprinterlegacy::CReDovCtl>;
