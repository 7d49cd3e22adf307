// The makers of the families' printer states (CoreB.h): each family's class of states/ on the
// relays MakeState keeps, as the kit's face the part factories hand the control.
#include "posprinter2/devcore/CoreB.h"

#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/devcore/states/CPtrMobileState.h"
#include "posprinter2/devcore/states/CPtrPocket98MltState.h"
#include "posprinter2/devcore/states/CPtrPocket98MultiFontState.h"
#include "posprinter2/devcore/states/CPtrV362State.h"

namespace posprinter2::devcore {

printerkit::CPtrBaseState* MakePocket98MltState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                                printerkit::CPtrStateOwner* owner)
{
    return MakeFamilyState<CPtrPocket98MltState>(holder, events, owner);
}

printerkit::CPtrBaseState* MakePocket98MultiFontState(printerkit::CPtrBaseProperty** holder,
                                                      ::COposEvent* events, printerkit::CPtrStateOwner* owner)
{
    return MakeFamilyState<CPtrPocket98MultiFontState>(holder, events, owner);
}

printerkit::CPtrBaseState* MakeF172State(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                         printerkit::CPtrStateOwner* owner)
{
    return MakeFamilyState<CPtrF172State>(holder, events, owner);
}

printerkit::CPtrBaseState* MakeF172MultiFontState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                                  printerkit::CPtrStateOwner* owner)
{
    return MakeFamilyState<CPtrF172MultiFontState>(holder, events, owner);
}

printerkit::CPtrBaseState* MakeF472State(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                         printerkit::CPtrStateOwner* owner)
{
    return MakeFamilyState<CPtrF472State>(holder, events, owner);
}

printerkit::CPtrBaseState* MakeF472MultiFontState(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                                  printerkit::CPtrStateOwner* owner)
{
    return MakeFamilyState<CPtrF472MultiFontState>(holder, events, owner);
}

printerkit::CPtrBaseState* MakeV362State(printerkit::CPtrBaseProperty** holder, ::COposEvent* events,
                                         printerkit::CPtrStateOwner* owner)
{
    return MakeFamilyState<CPtrV362State>(holder, events, owner);
}

bool ReadPocket98Sensors(printerkit::CPtrBaseState* state, LONG* bit2, LONG* bit3)
{
    const CPtrPocket98State* sensors = FamilyState<CPtrPocket98State>(state);
    if (!sensors) return false;
    *bit2 = sensors->GetAsbByte4Bit2();
    *bit3 = sensors->GetAsbByte4Bit3();
    return true;
}

}   // namespace posprinter2::devcore
