/*
 * Creates the part factory that belongs to each of the three controls, a new object on every call;
 * a failed allocation gives null and not an exception.
 */
#include "posprinter2/models/pocket2/CPtrPocket2Ctl.h"

#include "posprinter2/models/pocket2/CPtrPocket2InstanceFactory.h"

#include <new>

namespace posprinter2 {

CPtrBaseInstanceFactory* CPtrPocket2Ctl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket2InstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket2AnkCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket2AnkInstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket2MltCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket2MltInstanceFactory; }

}   // namespace posprinter2
