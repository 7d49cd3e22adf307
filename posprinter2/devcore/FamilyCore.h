// What the families' printer states (states/) use of device core B, in one place: the core's
// printer state they derive from (its record handlers, checks, status record and helpers), the
// core's face of the property store and of the control, the event queue, and the way a family's
// state becomes the state the kit's parts ask. The states and the makers of FamilyStates.cpp
// include the core through here; a family's own sources include none of them (its tests do).
#pragma once

#include "outside/IoCoreB/include/PtrCommonState.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "posprinter2/devcore/CoreB.h"
#include "printerkit/devcore/PropertyAccess.h"

#include <memory>

namespace posprinter2 {

// Device core B reads the store by its four accessors: they reach the store the kit's holder
// holds at each use, and nothing while it holds none.
using CorePropertyRelay = printerkit::AccessRelay<iocoreb::CPtrBaseProperty, printerkit::CPtrBaseProperty>;

}   // namespace posprinter2

namespace posprinter2::devcore {

// What makes a family's printer state over the core's one (on the relays MakeState keeps).
using CoreStateMaker = std::unique_ptr<iocoreb::CPtrCommonState> (*)(iocoreb::CPtrBaseProperty** holder,
                                                                    ::COposEvent* events,
                                                                    iocoreb::CPtrStateOwner* owner);
printerkit::CPtrBaseState* MakeState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                     printerkit::CPtrStateOwner* owner, CoreStateMaker make);

// A family state whose reply-expectation flags (bit 0: ignore what a battery reply says, bit 1:
// the battery reply is the awaited one) the kit's battery-status handling sets and reads.
class ReplyFlagsOwner {
public:
    virtual ~ReplyFlagsOwner();
    virtual void SetReplyFlags(LONG flags) = 0;
    virtual LONG GetReplyFlags() = 0;
};

// The core's printer state inside a state MakeState made (null for any other).
iocoreb::CPtrCommonState* CoreState(printerkit::CPtrBaseState* state);

// The family state classes' base and what it is built on.
using CoreCommonState = iocoreb::CPtrCommonState;
// The receipt roll state a family state makes in its InitInstance (the label family's own).
using CoreRollState = iocoreb::CPtrRollCommonState;
using CoreProperty = iocoreb::CPtrBaseProperty;
using CoreStateOwner = iocoreb::CPtrStateOwner;
using CoreEvents = ::COposEvent;

// A CoreStateMaker for a family state class State(holder, events, owner).
template <class State>
std::unique_ptr<CoreCommonState> MakeCoreState(CoreProperty** holder, CoreEvents* events, CoreStateOwner* owner)
{
    return std::make_unique<State>(holder, events, owner);
}

// The kit's face of a family's state: MakeState with the family's class.
template <class State>
printerkit::CPtrBaseState* MakeFamilyState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                          printerkit::CPtrStateOwner* owner)
{
    return MakeState(holder, events, owner, &MakeCoreState<State>);
}

// The family state inside a kit state MakeFamilyState made (null for another class).
template <class State> State* FamilyState(printerkit::CPtrBaseState* state)
{
    return dynamic_cast<State*>(CoreState(state));
}

}   // namespace posprinter2::devcore
