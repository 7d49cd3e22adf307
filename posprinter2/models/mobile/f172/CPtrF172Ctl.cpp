/*
 * Supplies each F172 control with the part factory of its own edition; a failed allocation gives
 * null instead of throwing.
 */
#include "posprinter2/models/mobile/f172/CPtrF172Ctl.h"

#include "posprinter2/models/mobile/f172/CPtrF172InstanceFactory.h"

#include <new>

namespace posprinter2 {

CPtrBaseInstanceFactory* CPtrF172Ctl::CreateInstanceFactory() { return new (std::nothrow) CPtrF172InstanceFactory; }

// Pairs with the new in the create methods; deleting null does nothing.
void CPtrF172Ctl::ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) { delete factory; }

CPtrBaseInstanceFactory* CPtrF172AnkCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrF172AnkInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrF172MltCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrF172MltInstanceFactory;
}

}   // namespace posprinter2
