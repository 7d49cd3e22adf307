#include "posprinterlegacy/models/impact/n124/CPtrN124Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/impact/common/CPtrN124PageMode.h"
#include "posprinterlegacy/models/impact/n124/CPtrN124Property.h"
#include "posprinterlegacy/models/impact/n124/CPtrN124Rcmd.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "posprinterlegacy/FamilySelection.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinterlegacy {

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

using namespace plat::opos;

namespace {

enum : LONG {
    kItemFullyInPlace = 21,
};
constexpr LONG kIndexSlip = 1;

}   // namespace

CPtrCommonCtl* CreateN124FamilyCtl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                                   const std::string& deviceName, LONG modelIndex)
{
    try {
        switch (MatchFamilyName(deviceName, {{"QV-N124", "QV-N124P", "QV-N124U", "QV-N124E"},
                                             {"QV-N124M", "QV-N124PM", "QV-N124MU", "QV-N124ME"},
                                             {"QV-N748", "QV-N748P", "QV-N748U", "QV-N748E"}})) {
        case 1: return new CPtrN124MltCtl(service, property, events, deviceName, modelIndex);
        case 2: return new CPtrN748Ctl(service, property, events, deviceName, modelIndex);
        default: return new CPtrN124Ctl(service, property, events, deviceName, modelIndex);
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- CPtrN124Ctl, CPtrN124MltCtl

CPtrN124Ctl::~CPtrN124Ctl() { ExitClass(); }
CPtrN124MltCtl::~CPtrN124MltCtl() { ExitClass(); }

CPtrCommonProperty* CPtrN124Ctl::CreateProperty(printerkit::CSoProperty* base) { return new CPtrN124Property(base); }
CPtrCommonProperty* CPtrN124MltCtl::CreateProperty(printerkit::CSoProperty* base)
{
    return new CPtrN124MltProperty(base);
}
CPtrCommonRcmd* CPtrN124Ctl::CreateRcmd() { return new CPtrN124Rcmd(&m_propertyHolder); }
CPtrCommonState* CPtrN124Ctl::CreateState()
{
    return new CPtrN124State(&m_propertyHolder, m_events.get(), &m_stateOwner);
}
printerkit::CPtrBasePageMode* CPtrN124Ctl::CreatePageMode(LONG stationIndex)
{
    m_textHolder = m_text.get();
    return new CPtrN124PageMode(stationIndex, &m_propertyHolder, &m_rcmdHolder, &m_textHolder);
}

// ---- CPtrN748Ctl

CPtrN748Ctl::~CPtrN748Ctl() { ExitClass(); }

CPtrCommonProperty* CPtrN748Ctl::CreateProperty(printerkit::CSoProperty* base) { return new CPtrN748Property(base); }
CPtrCommonState* CPtrN748Ctl::CreateState()
{
    return new CPtrN748State(&m_propertyHolder, m_events.get(), &m_stateOwner);
}

LONG CPtrN748Ctl::BeforeSlipInsertion(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    printerkit::PTR_DATA_INFO record;
    record.Station = -1;
    record.SecondStation = -2;
    record.Rotation = 1;
    record.Control = 6;
    record.OutputId = -1;
    record.Options = 0x321;
    return m_io->OutputCommand(m_rcmd->GetCommand(cmd::ReleaseSlip, kIndexSlip, 0), record, ext);
}

LONG CPtrN748Ctl::BeginRemoval(LONG timeout, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapSlpPresent, kIndexSlip, 1) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    if (timeout < -1) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if ((m_ptrProperty->GetPropertyNumber(pid::StatusRequests, -1, 1) & 0x1) == 0) return OPOS_SUCCESS;
    if (m_ptrProperty->GetPropertyNumber(PIDX_State, -2, 1) != OPOS_S_IDLE) return OPOS_E_BUSY;
    if (m_ptrProperty->GetPropertyNumber(stid::SlipRemovalWait, kIndexSlip, 1) == 0) {
        if (SlipItem(kItemFullyInPlace) != 1) {
            *ext = OPOS_EX_WRONG_MODE;
            return OPOS_E_ILLEGAL;
        }
        if (const LONG rc = ReleaseSlip(ext); rc != OPOS_SUCCESS) return rc;
    }
    return WaitSlipRemoval(timeout, ext);
}

}   // namespace posprinterlegacy
