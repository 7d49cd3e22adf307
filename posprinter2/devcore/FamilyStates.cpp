// Device core B's printer state and roll with a family's class inside (FamilyCore.h).
#include "posprinter2/devcore/FamilyCore.h"

namespace posprinter2::devcore {

// The core base is built first and the factory runs last, so make(*this) receives a core whose
// holder, events and owner are already in place.
FamilyStateB::FamilyStateB(iocoreb::CPtrBaseProperty** holder, ::COposEvent* events,
                           iocoreb::CPtrStateOwner* coreOwner, printerkit::CPtrStateOwner* owner,
                           printerkit::FamilyStateFactory make)
    : CPtrCommonState(holder, events, coreOwner), m_holder(holder), m_events(events), m_owner(owner),
      m_family(make(*this))
{}

FamilyStateB::~FamilyStateB() = default;

printerkit::FamilyStatus FamilyStateB::StatusRecord()
{
    Status& s = m_status;
    // Filled by position: a field added or moved in FamilyStatus needs the same change here, since
    // neighbours of the same type would swap silently.
    return {s.haveStatus,   s.ext,   s.ink,         s.power,         s.powerOffSeen,
            s.resetReply,   s.cameBackTick, s.arming, s.requestTick, s.reportPending};
}

void FamilyStateB::TakeAutoStatus(const CoreBytes& record)
{
    // A record that does not decode leaves the previous automatic status standing.
    if (auto decoded = iocore::AutoStatus::decode(record)) m_status.asb = *decoded;
}

void FamilyStateB::SetRollState(printerkit::FamilyRollFactory make, LONG station, printerkit::RollStore store,
                                LONG asbFlags)
{
    // Service ties the roll to this state's holder and events; any other store uses the station
    // and asbFlags alone.
    std::unique_ptr<FamilyRollB> roll = store == printerkit::RollStore::Service
                                            ? std::make_unique<FamilyRollB>(m_holder, m_events, station, make)
                                            : std::make_unique<FamilyRollB>(station, asbFlags, make);
    // Runs the family's initialisation while the roll is still local, so the core never receives
    // an uninitialised one.
    roll->InitInstance();
    // Ownership passes to the core here. The qualifier names the core's setter, which this class's
    // own SetRollState hides.
    CPtrCommonState::SetRollState(std::move(roll));
}

printerkit::CPtrFamilyRollState* FamilyStateB::RollState() const
{
    // The cast gives null both when the core has no roll and when its roll is of another class.
    auto* roll = dynamic_cast<FamilyRollB*>(CPtrCommonState::RollState());
    return roll ? roll->Family() : nullptr;
}

FamilyRollB::FamilyRollB(iocoreb::CPtrBaseProperty** holder, ::COposEvent* events, LONG station,
                         printerkit::FamilyRollFactory make)
    : CPtrRollCommonState(holder, events, station), m_family(make(*this))
{}

FamilyRollB::FamilyRollB(LONG station, LONG asbFlags, printerkit::FamilyRollFactory make)
    : CPtrRollCommonState(station, asbFlags), m_family(make(*this))
{}

FamilyRollB::~FamilyRollB() = default;

}   // namespace posprinter2::devcore
