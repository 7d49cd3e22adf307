/*
 * Creates the control for a device name, supplies the parts it works with, and runs the slip's
 * insertion and removal. Parts receive the addresses of holder pointers rather than the objects
 * themselves, so they follow what a holder currently points to. The slip steps return an OPOS
 * result and put the extended code in ext, which each clears first.
 */
#include "posprinterlegacy/models/impact/slip814/CPtr814Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/impact/common/CPtrN124PageMode.h"
#include "posprinterlegacy/models/impact/slip814/CPtr814Property.h"
#include "posprinterlegacy/models/impact/slip814/CPtr814Rcmd.h"
#include "posprinterlegacy/models/impact/slip814/CPtr814State.h"
#include "posprinterlegacy/FamilySelection.h"
#include "printerkit/parts/CPtrMisc.h"

#include <new>

namespace posprinterlegacy {

using namespace plat::opos;
using printerkit::kIndexSlip;

namespace {

constexpr LONG kWide = -2;
constexpr LONG kItemSlipEmpty = 11, kItemAtEntrance = 17;
constexpr LONG kInsertionOptions = 289, kRemovalOptions = 273;

printerkit::PTR_DATA_INFO releaseRecord(LONG options)
{
    printerkit::PTR_DATA_INFO r;
    r.Station = -1;
    r.SecondStation = -2;
    r.Rotation = 1;
    r.Control = 6;
    r.OutputId = -1;
    r.Options = options;
    return r;
}

}   // namespace

CPtrCommonCtl* CreateSlip814Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                                const std::string& deviceName, LONG modelIndex)
{
    try {
        // Only a match result of 1 selects the SA control, which differs here in its property
        // store; any other result falls through to the plain control.
        if (MatchFamilyName(deviceName, {{"QV-814", "QV-814P"}, {"QV-814M", "QV-814PM"}}) == 1)
            return new CPtr814SACtl(service, property, events, deviceName, modelIndex);
        return new CPtr814Ctl(service, property, events, deviceName, modelIndex);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Called here because, once this destructor has finished, virtual calls no longer reach this
// class's overrides.
CPtr814Ctl::~CPtr814Ctl() { ExitClass(); }

CPtrCommonProperty* CPtr814Ctl::CreateProperty(printerkit::CSoProperty* base)
{
    return new (std::nothrow) CPtr814Property(base);
}
CPtrCommonProperty* CPtr814SACtl::CreateProperty(printerkit::CSoProperty* base)
{
    return new (std::nothrow) CPtr814SAProperty(base);
}
CPtrCommonRcmd* CPtr814Ctl::CreateRcmd() { return new (std::nothrow) CPtr814Rcmd(&m_propertyHolder); }
CPtrCommonState* CPtr814Ctl::CreateState()
{
    return new (std::nothrow) CPtr814State(&m_propertyHolder, m_events.get(), &m_stateOwner);
}

printerkit::CPtrBasePageMode* CPtr814Ctl::CreatePageMode(LONG stationIndex)
{
    // The holder is a plain copy of the text part's pointer, so it must be refreshed before its
    // address is handed to the page mode.
    m_textHolder = m_text.get();
    return new (std::nothrow) CPtrN124PageMode(stationIndex, &m_propertyHolder, &m_rcmdHolder, &m_textHolder);
}

LONG CPtr814Ctl::BeforeSlipInsertion(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    return m_io->OutputCommand(m_rcmd->GetCommand(CPtr814Rcmd::CmdReleasePaper, kIndexSlip, 0),
                               releaseRecord(kInsertionOptions), ext);
}

LONG CPtr814Ctl::ReleaseSlip(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    // With item 11 at 1 the paper is merely released; any other value sends the eject command
    // instead.
    const LONG id = SlipItem(kItemSlipEmpty) == 1 ? CPtr814Rcmd::CmdReleasePaper : CPtr814Rcmd::CmdSlipEject;
    return m_io->OutputCommand(m_rcmd->GetCommand(id, kIndexSlip, 0), releaseRecord(kRemovalOptions), ext);
}

LONG CPtr814Ctl::EndInsertion(LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    // Checked before the paper, so a printer that is not idle reports busy even when the entrance
    // is empty.
    if (m_ptrProperty->GetPropertyNumber(PIDX_State, kWide, 1) != OPOS_S_IDLE) return OPOS_E_BUSY;
    if (SlipItem(kItemAtEntrance) != 1) {
        *ext = OPOS_EPTR_SLP_EMPTY;
        return OPOS_E_EXTENDED;
    }
    // Selecting comes before waiting, and a failed selection returns at once without the wait.
    if (const LONG rc = SelectSlipStation(ext); rc != OPOS_SUCCESS) return rc;
    const LONG rc = WaitSlipSelected(ext);
    // The pending removal is cleared only once the slip is confirmed as selected; after a failed
    // wait it keeps its earlier value.
    if (rc == OPOS_SUCCESS) SetRemovalPending(0);
    return rc;
}

}   // namespace posprinterlegacy
