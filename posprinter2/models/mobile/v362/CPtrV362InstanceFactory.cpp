/*
 * Creates the parts of a V362 control, each in the family's own class, and returns them as
 * pointers to the common base types. Arguments that are addresses of part pointers are handed on
 * as they are, not dereferenced here. A null result means that the part was not made, so a caller
 * has to test for it.
 */
#include "posprinter2/models/mobile/v362/CPtrV362InstanceFactory.h"

#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/models/mobile/v362/CPtrV362DevicePreparationParts.h"
#include "posprinter2/models/mobile/v362/CPtrV362IO.h"
#include "posprinter2/models/mobile/v362/CPtrV362Property.h"
#include "posprinter2/models/mobile/v362/CPtrV362State.h"
#include "posprinter2/models/multifont/CPtrMultiFontPageMode.h"
#include "posprinter2/models/multifont/CPtrMultiFontRotate.h"
#include "posprinter2/models/multifont/CPtrMultiFontText.h"
#include "printerkit/parts/PartCreators.h"

#include <new>

namespace posprinter2 {

using printerkit::MakePart;
using printerkit::PartArgumentsGiven;

CPtrBaseProperty* CPtrV362InstanceFactory::CreateProperty(KitSoProperty* base)
{
    return MakePart<CPtrV362Property>(base);
}

printerkit::CPtrCommonRcmd* CPtrV362InstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    // This builder answers the ids 120, 121 and 10001 itself and leaves other ids to the common
    // one.
    return MakePart<CPtrV362Rcmd>(property);
}

CPtrBaseState* CPtrV362InstanceFactory::CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                                                    CPtrStateOwner* control)
{
    // The state is made only when property, events and control are all given.
    return PartArgumentsGiven(property, events, control)
        ? devcore::MakeFamilyState<CPtrV362State>(property, events, control)
        : nullptr;
}

CPtrText* CPtrV362InstanceFactory::CreateText(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                              CPtrRegisteredBmpList* bitmaps, printerkit::CPtrOptions** options)
{
    // The arguments are checked before the direct allocation below, which itself gives null when
    // memory runs out.
    if (!PartArgumentsGiven(property, rcmd, bitmaps, options)) return nullptr;
    return new (std::nothrow) CPtrV362Text(property, rcmd, bitmaps, options);
}

printerkit::CPtrIO* CPtrV362InstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                                      printerkit::CPtrCommonRcmd** rcmd,
                                                      printerkit::CPtrOptions* options, KitEvents* events,
                                                      KitStoreHolder** store, ::CDeviceProcessIDManager** manager)
{
    // The order must follow the constructor of CPtrIO, which CPtrV362IO inherits. Options arrives
    // as the part itself, while CreateText takes the address of the options pointer.
    return MakePart<CPtrV362IO>(property, state, rcmd, options, events, store, manager);
}

CPtrRotate* CPtrV362InstanceFactory::CreateRotate(LONG station, CPtrBaseProperty** property,
                                                  printerkit::CPtrCommonRcmd** rcmd, CPtrText** text)
{
    return MakePart<CPtrV362Rotate>(station, property, rcmd, text);
}

CPtrPageMode* CPtrV362InstanceFactory::CreatePageMode(LONG station, CPtrBaseProperty** property,
                                                      printerkit::CPtrCommonRcmd** rcmd, CPtrText** text)
{
    // Station is left out of the check because it is a number, and 0 is a valid one: the receipt.
    if (!PartArgumentsGiven(property, rcmd, text)) return nullptr;
    return new (std::nothrow) CPtrV362PageMode(station, property, rcmd, text);
}

CPtrDevicePreparationParts* CPtrV362InstanceFactory::CreateDevicePreparationParts()
{
    // Made without arguments, so it starts with no link to the other parts from here; its
    // ReadPaperWidth answers OPOS_E_ILLEGAL while it has no port part.
    return MakePart<CPtrV362DevicePreparationParts>();
}

}   // namespace posprinter2
