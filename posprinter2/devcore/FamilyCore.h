// What the model families use of device core B, in one place: the core's printer state their own
// states derive from (its record handlers, checks, status record and helpers), the core's face of
// the property store and of the control, the event queue, and the way a family's state becomes
// the state the kit's parts ask. A family includes the core through here only.
#pragma once

#include "posprinter2/devcore/CoreB.h"

#include <memory>

namespace posprinter2::devcore {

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
