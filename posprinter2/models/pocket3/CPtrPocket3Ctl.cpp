/*
 * Pairs each of the four controls, the Pocket98 multilingual one included, with a newly created
 * part factory of its own; a failed allocation gives null, so the result has to be checked before
 * use.
 */
#include "posprinter2/models/pocket3/CPtrPocket3Ctl.h"

#include "posprinter2/models/pocket3/CPtrPocket3InstanceFactory.h"

#include <new>

namespace posprinter2 {

CPtrBaseInstanceFactory* CPtrPocket3Ctl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket3InstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket3AnkCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket3AnkInstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket3MltCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket3MltInstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket98MltCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket98MltInstanceFactory; }

}   // namespace posprinter2
