/*
 * Fits the shared slip port part to the family through a record of switches given at construction
 * and a setting part of its own.
 */
#include "posprinter/models/slip/y3k/CPtrY3kIO.h"

#include "posprinter/models/slip/y3k/CPtrY3kSetting.h"


namespace posprinter {

CPtrY3kIO::CPtrY3kIO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder)
    : CPtrY8k3IO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder)
{
    // FamilyVariant is static and needs no object state, so calling it during construction is
    // sound; the base constructor has finished by then.
    SetVariant(FamilyVariant());
}

CPtrY3kIO::~CPtrY3kIO() = default;

CPtrY8kIO::SlipPortVariant CPtrY3kIO::FamilyVariant()
{
    SlipPortVariant v;
    v.otherFunctions = false;
    v.formGuard = false;
    v.countsUAndDropsM = true;
    v.extendedAsState = false;
    return v;
}

CPtrBaseSetting* CPtrY3kIO::CreateSetting()
{
    return new CPtrY3kSetting(PropertyHolder(), RcmdHolder());
}

}   // namespace posprinter
