#include "posprinter/CReDovCtl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/ServiceIdentity.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "posshared/DispatchRows.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include "posshared/PrinterServiceMethods.inl"

namespace posprinter {

using namespace plat::opos;

namespace {

using Methods = posshared::PrinterServiceExtensions<CReDovCtl>;
static_assert(kMustBeOpen == Methods::kCheckOpen && kMustBeClaimed == Methods::kCheckClaimed &&
              kMustBeEnabled == Methods::kCheckEnabled);

// The rows the service object names itself.
constexpr DISPID kDrawRuledLineRow = posshared::printerRowId(posshared::PrinterRow::DrawRuledLine),
                 kCheckUnicodeRow = posshared::printerRowId(posshared::PrinterRow::CheckUnicode);

constexpr auto kTable = posshared::serviceDispatchTable<CReDovCtl>(
    posshared::printerDispatchRows<CReDovCtl>(posshared::kOpenServiceRow),
    POS_DISP_FUNCTION(CReDovCtl, DrawRuledLine, kDrawRuledLineRow),
    POS_DISP_FUNCTION(CReDovCtl, CheckTALVOUnicodeFunction, kCheckUnicodeRow));
static_assert(kTable.size() == 43 && posshared::idsByPosition(kTable));

}   // namespace

POSSHARED_PRINTER_SERVICE_DEFINITIONS(CReDovCtl, kTable, kVersionResource, kDescriptionResource)

std::optional<LONG> CReDovCtl::openControl(const std::string& deviceClass, const std::string& deviceName,
                                           IDispatch* control, const std::string& printerName)
{
    m_deviceName = plat::decode(CP_ACP, printerName);

    LONG ext = 0;
    LONG rc = CreateControl(m_deviceName, &ext);
    if (rc != OPOS_SUCCESS) return openFailed(creationOpenResult(ext), rc, ext);
    rc = m_control->Open(deviceClass, deviceName, control);
    if (rc != OPOS_SUCCESS) return openFailed(OPOS_OR_CONFIG, rc, ext);
    if (m_claimSetup == 1) m_control->EnableSetupFlag();
    return std::nullopt;
}

LONG CReDovCtl::CreateControl(const std::u16string& deviceName, LONG* ext)
{
    *ext = 0;
    std::u16string folder;
    if (QueryServiceFolder(folder) != 0) return OPOS_E_NOEXIST;
    const CascadeStep* family = SelectFamily(deviceName);
    if (!family) return posshared::noModelFamily(plat::toUtf8(deviceName));
    CPtrBaseCtl* made = family->createCtl(this, m_property, m_events, deviceName);
    // No object (a family this module does not build): a control stored before stays in use and
    // with the caller that holds it.
    if (!made) return OPOS_E_NOSERVICE;
    m_control = made;
    if (m_adapterFlag == 1) m_control->SetAdapterFlag();
    if (IsUnicodeInvalidated() != 0) m_unicodeFlag = 0;
    m_control->SetUnicodeMode(m_unicodeFlag);
    return m_control->InitClass(m_deviceKey, ext);
}

bool CReDovCtl::OverrideControlClass(std::string_view className, ControlMaker maker)
{
    return posprinter::OverrideControlClass(className, maker);
}

void CReDovCtl::countCommunicationError() { m_control->CountStatistics(statid::CommunicationErrorCount, 1); }

void CReDovCtl::leaveClaimSetup() { m_control->LeaveClaimSetup(); }

// The set-up after the control's claim; ext is what the claim left.
LONG CReDovCtl::claimSetup(LONG timeout, LONG ext)
{
    m_control->EnterClaimSetup();
    // Another program may still be setting the device up; wait for it, but not for ever.
    for (int polls = 0; m_control->IsSetupBusy() == 1; ++polls) {
        if (polls >= kSetupBusyPolls) return giveUpClaim(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
        plat::sleepMs(1000);
    }
    if (m_control->InitializeDevice(&ext) != OPOS_SUCCESS) return giveUpInitialisation(ext);
    if (const LONG rc = m_control->CheckDeviceSettings(&ext); rc != OPOS_SUCCESS) return giveUpSettings(rc, ext);
    if (ext != 0 && m_control->InitializeDevice(&ext) != OPOS_SUCCESS) return giveUpInitialisation(ext);
    LONG model = -1;
    if (m_control->VerifyDevice(&model, &ext) != OPOS_SUCCESS) return giveUpClaim(OPOS_E_ILLEGAL, ext);
    if (model != -1) {
        if (std::optional<LONG> ended = claimOtherModel(timeout, &ext)) return *ended;
    }
    if (m_control->SetupDevice(&ext) != OPOS_SUCCESS) return giveUpClaim(OPOS_E_ILLEGAL, ext);
    setNumber(PIDX_Claimed, 1);
    m_control->LeaveClaimSetup();
    m_control->AfterClaim();
    return finish(OPOS_SUCCESS, 0);
}

// The connected printer is another model: build its control with the same device name and claim
// it. The claim's result when it ended here, nothing when the set-up goes on.
std::optional<LONG> CReDovCtl::claimOtherModel(LONG timeout, LONG* extOut)
{
    CPtrBaseCtl* old = m_control;
    LONG& ext = *extOut;
    const LONG rc = CreateControl(m_deviceName, &ext);
    if (m_control == old) {
        // Nothing new was built: the old control stays the one in use.
        if (rc != OPOS_SUCCESS) return giveUpClaim(OPOS_E_ILLEGAL, ext);
        return std::nullopt;
    }
    if (rc != OPOS_SUCCESS) {
        delete old;
        return giveUpClaim(OPOS_E_ILLEGAL, ext);
    }
    return claimReplacement(old, timeout, ext);
}

LONG CReDovCtl::releaseClaim()
{
    LONG ignored = 0;
    m_control->Release(&ignored);
    m_control->AfterRelease();
    return finish(OPOS_SUCCESS, 0);
}

LONG CReDovCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard guard(m_lock);
    LONG value = 0;
    if (m_open && m_control)
        value = m_control->GetPropertyNumber(index);
    else if ((index == PIDX_ResultCodeExtended || index == PIDX_ServiceObjectVersion) && m_property)
        value = m_property->GetPropertyNumber(index);
    if (tracing()) m_trace->TraceGetProp(GetPropertyName(index), value);
    return value;
}

void CReDovCtl::counted(posshared::PrinterRow row)
{
    if (row == posshared::PrinterRow::EndInsertion) m_control->CountStatistics(statid::FormInsertionCount, 1);
    if (row == posshared::PrinterRow::CutPaper) m_control->CountStatistics(statid::PaperCutCount, 1);
}

}   // namespace posprinter

template class posshared::PrinterServiceMethods<posprinter::CReDovCtl>;
template class posshared::PrinterServiceExtensions<posprinter::CReDovCtl>;
