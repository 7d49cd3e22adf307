#include "posprinterlegacy/service/CReDovCtl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/ServiceIdentity.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posshared/DispatchRows.h"
#include "posshared/statistics/StatisticsIds.h"

#include <mutex>
#include "posshared/PrinterServiceMethods.inl"
#include "printerkit/parts/PtrStatisticsIds.h"

namespace posprinterlegacy {

namespace statid = printerkit::statid;

using namespace plat::opos;

namespace {

using Methods = posshared::PrinterServiceMethods<CReDovCtl>;
static_assert(CSoBase::kMustBeOpen == Methods::kCheckOpen &&
              CSoBase::kMustBeClaimed == Methods::kCheckClaimed &&
              CSoBase::kMustBeEnabled == Methods::kCheckEnabled);
constexpr auto kTable = posshared::serviceDispatchTable<CReDovCtl>(
    posshared::printerDispatchRows<CReDovCtl>(posshared::kOpenServiceRow));
static_assert(kTable.size() == 41 && posshared::idsByPosition(kTable));

}   // namespace

POSSHARED_PRINTER_SERVICE_DEFINITIONS(CReDovCtl, kTable, kVersionResource, kDescriptionResource)

std::optional<LONG> CReDovCtl::openControl(const std::string& deviceClass, const std::string& deviceName,
                                           IDispatch* control, const std::string& printerName)
{
    m_deviceName = printerName;

    // A failed open leaves no control behind: the object can be opened again at once.
    LONG ext = 0;
    LONG rc = CreateControl(m_deviceName, -1, &ext);
    if (rc != OPOS_SUCCESS) {
        DeleteControl();
        return openFailed(creationOpenResult(ext), rc, ext);
    }
    rc = m_control->Open(deviceClass, deviceName, control);
    if (rc != OPOS_SUCCESS) {
        DeleteControl();
        return openFailed(OPOS_OR_CONFIG, rc, rc == OPOS_E_NOSERVICE ? OPOS_EX_IMAGE_NOT_FOUND : ext);
    }
    if (m_claimSetup == 1) m_control->SetConvertibleMode();
    return std::nullopt;
}

LONG CReDovCtl::CreateControl(const std::string& deviceName, LONG modelIndex, LONG* ext)
{
    *ext = 0;
    std::u16string folder;
    if (GetSoPath(folder) != 0) return OPOS_E_NOEXIST;
    const std::string_view creator = SelectFamilyCreator(deviceName);
    if (creator.empty()) return posshared::noModelFamily(deviceName);
    CPtrCommonCtl* made = CreateFamilyControl(creator, this, m_property, m_events, deviceName, modelIndex);
    if (!made) return OPOS_E_NOSERVICE;
    m_control = made;
    return m_control->InitClass(m_deviceKey, ext);
}

bool CReDovCtl::OverrideFamilyCreator(std::string_view name, FamilyCreator maker)
{
    return posprinterlegacy::OverrideFamilyCreator(name, maker);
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

void CReDovCtl::countCommunicationError()
{
    m_control->CountStatistic(posshared::stats::kCommunicationErrorCount, 1);
}

void CReDovCtl::leaveClaimSetup() { m_control->EndJournalSetup(); }

LONG CReDovCtl::claimSetup(LONG timeout, LONG)
{
    LONG ext = 0;
    m_control->BeginJournalSetup();
    if (WaitWhileBusy() == 1) return giveUpClaim(OPOS_E_BUSY, 0);
    if (m_control->InitializeDevice(&ext) != OPOS_SUCCESS) return giveUpInitialisation(ext);
    // A printer of another model is refused before its settings are changed (a wrong memory
    // switch or paper width would restart it for nothing).
    if (m_control->CheckPrinterIdentity(&ext) != OPOS_SUCCESS) return giveUpClaim(OPOS_E_ILLEGAL, ext);
    if (const LONG rc = m_control->ApplyPrinterSettings(&ext); rc != OPOS_SUCCESS)
        return giveUpSettings(rc, ext);
    if (ext != 0 && m_control->InitializeDevice(&ext) != OPOS_SUCCESS) return giveUpInitialisation(ext);
    LONG model = -1;
    if (m_control->VerifyDevice(&model, &ext) != OPOS_SUCCESS) return giveUpClaim(OPOS_E_ILLEGAL, ext);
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
            return giveUpClaim(OPOS_E_ILLEGAL, ext);
        }
        if (std::optional<LONG> ended = claimReplacement(old, timeout, ext)) return *ended;
    }
    if (m_control->SetupDevice(&ext) != OPOS_SUCCESS) return giveUpClaim(OPOS_E_ILLEGAL, ext);
    setNumber(PIDX_Claimed, 1);
    m_control->EndJournalSetup();
    m_control->BeginJournalClaim();
    return finish(OPOS_SUCCESS, 0);
}

LONG CReDovCtl::releaseClaim()
{
    // A release the control refuses (the journal service holds the printer: 113) keeps the
    // claim, and the application hears so rather than a success.
    LONG ext = 0;
    if (const LONG released = m_control->Release(&ext); released == OPOS_E_BUSY) return finish(released, 0);
    m_control->EndJournalClaim();
    return finish(OPOS_SUCCESS, 0);
}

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
