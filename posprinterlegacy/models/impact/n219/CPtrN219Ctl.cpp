/*
 * Chooses the control for a device name and gives it the family's store, state and port part. The
 * paper layout can come from the printer's text 14 during the check or from an installation
 * option. Both ways end in SelectN219PaperLayout, which writes the same record to receipt and slip
 * so that the stations cannot differ. The enable-time settings and the paper release before an
 * insertion are separate steps that build on the parts made here.
 */
#include "posprinterlegacy/models/impact/n219/CPtrN219Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/impact/n219/CPtrN219Parts.h"
#include "posprinterlegacy/models/impact/n219/CPtrN219DevicePreparationParts.h"
#include "posprinterlegacy/models/impact/n219/CPtrN219Property.h"
#include "posprinterlegacy/models/impact/n219/N219Ids.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrSetupSteps.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "posprinterlegacy/FamilySelection.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace plat::opos;
using printerkit::kIndexReceipt;
using printerkit::kIndexSlip;

namespace {
constexpr LONG kOptionPaperLayout = 33;
constexpr LONG kInfoCapabilities = 14, kInsertionOptions = 801;
constexpr LONG kRestartRetryMs = 30000;
}   // namespace

// Any match result other than 0 gives the plain control, so an unknown name is no error. Only a
// failed allocation is turned into null; other exceptions pass to the caller.
CPtrCommonCtl* CreateN219Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                             const std::string& deviceName, LONG modelIndex)
{
    try {
        if (MatchFamilyName(deviceName, {{"QV-N219M", "QV-N219PM", "QV-N219MU", "QV-N219ME"}}) == 0)
            return new CPtrN219MltCtl(service, property, events, deviceName, modelIndex);
        return new CPtrN219Ctl(service, property, events, deviceName, modelIndex);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// When a CPtrN219MltCtl is destroyed, its own part is already gone here, so virtual calls made
// from ExitClass reach at most the CPtrN219Ctl overrides.
CPtrN219Ctl::~CPtrN219Ctl() { ExitClass(); }

CPtrCommonProperty* CPtrN219Ctl::CreateProperty(printerkit::CSoProperty* base)
{
    return new (std::nothrow) CPtrN219Property(base);
}
CPtrCommonProperty* CPtrN219MltCtl::CreateProperty(printerkit::CSoProperty* base)
{
    return new (std::nothrow) CPtrN219MltProperty(base);
}
CPtrCommonState* CPtrN219Ctl::CreateState()
{
    return new (std::nothrow) CPtrN219State(&m_propertyHolder, m_events.get(), &m_stateOwner);
}
CPtrIO* CPtrN219Ctl::CreateIO()
{
    return new (std::nothrow)
        CPtrN219IO(&m_propertyHolder, &m_state, &m_rcmdHolder, m_options.get(), nullptr, &m_journalStoreHolder);
}

LONG SelectN219PaperLayout(CPtrCommonProperty& store, LONG value)
{
    // The number written to LineWidthMax is a record index, not a width: value 1 gives 1, while 0,
    // 2 or -1 give 0.
    const LONG record = value == 1 ? 1 : 0;
    store.SetStationNumber(printerkit::stid::LineWidthMax, record, kIndexReceipt);
    return store.SetStationNumber(printerkit::stid::LineWidthMax, record, kIndexSlip);
}

LONG ApplyN219PaperLayout(CPtrCommonInfo& info, CPtrCommonProperty& store)
{
    std::string capabilities;
    const LONG read = info.GetInfoString(kInfoCapabilities, capabilities);
    // A third character of 0x48 has bit 0x08 set and selects record 1; 0x40 selects record 0. The
    // size is tested first so that a text of two characters is not read past its end. If the read
    // fails, both stations keep their present layout.
    if (read == OPOS_SUCCESS)
        SelectN219PaperLayout(store, capabilities.size() >= 3 && (static_cast<unsigned char>(capabilities[2]) & 0x08) ? 1 : 0);
    return read;
}

CPtrDevicePreparationParts* CPtrN219Ctl::CreatePreparationParts() { return MakeN219PreparationParts(); }

// Refused printers end the check; a cutter text that cannot be read does not.
LONG CPtrN219Ctl::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    const LONG rc = CPtrImpactCtl::VerifyDevice(modelIndex, ext);
    // A failure with *ext 0 does not stop here: the result of reading text 14 then replaces it.
    // The base check's *ext is read at this point, so ext must not be null.
    if ((rc != OPOS_SUCCESS && *ext != 0) || !m_info || !m_ptrProperty ||
        m_ptrProperty->GetPropertyNumber(pid::InfoKind, -1, 1) == 0)
        return rc;
    return ApplyN219PaperLayout(*m_info, *m_ptrProperty);
}

LONG CPtrN219Ctl::ApplyPrinterSettings(LONG* ext)
{
    *ext = 0;
    LONG flag = 0;
    // Leaves with the query's own result both when the read fails and when the switch is already
    // set, so the reset below, which restarts the printer, runs only when it is needed.
    if (const LONG rc = QueryMemorySwitch(&flag, ext); rc != OPOS_SUCCESS || flag != 0) return rc;
    LONG restarted = 0;
    const LONG reset = SetMemorySwitch(&restarted);
    if (reset == OPOS_SUCCESS) {
        *ext = restarted;
        return OPOS_SUCCESS;
    }
    *ext = restarted;
    if (!CPtrSetupSteps(SetupParts()).Setup().IsGroup(u"Ptrs_E")) return reset;
    LONG back = 0;
    if (const LONG rc = WaitForRestart(kRestartRetryMs, &back); rc != OPOS_SUCCESS) {
        *ext = back;
        return rc;
    }
    // ext is handed to this read, so the 1 that reports the restart is written after it and only
    // on success.
    const LONG rc = QueryMemorySwitch(&flag, ext);
    if (rc == OPOS_SUCCESS) *ext = 1;
    return rc;
}

void CPtrN219Ctl::ApplyInstallationOptions()
{
    // The base options go first, so the layout chosen by option 33 is written last.
    CPtrImpactCtl::ApplyInstallationOptions();
    if (m_ptrProperty && m_ptrProperty->GetPropertyNumber(n219id::PaperLayoutOption, -1, 1) == 1)
        SelectPaperLayout(Option(kOptionPaperLayout));
}

LONG CPtrN219Ctl::SelectPaperLayout(LONG value)
{
    return m_ptrProperty ? SelectN219PaperLayout(*m_ptrProperty, value) : OPOS_E_ILLEGAL;
}

LONG CPtrN219Ctl::BeforeSlipInsertion(LONG* ext)
{
    *ext = 0;
    // A slip in full-slip mode, or a control without a store, needs no release and counts as
    // success; nothing is sent.
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(printerkit::stid::CapSlpFullslip, kIndexSlip, 1) != 0)
        return OPOS_SUCCESS;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    printerkit::PTR_DATA_INFO record;
    // The record names no station, although the command itself is looked up for the slip.
    record.Station = -1;
    record.SecondStation = -2;
    record.Control = 6;
    record.Options = kInsertionOptions;
    return m_io->OutputCommand(m_rcmd->GetCommand(cmd::ReleaseSlip, kIndexSlip, 0), record, ext);
}

}   // namespace posprinterlegacy
