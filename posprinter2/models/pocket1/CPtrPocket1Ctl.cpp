/*
 * Gives each control of the family a new factory for its own parts. Every leaf overrides the
 * method, since without an override it would inherit its base's factory and run with that model's
 * parts. The allocation is nothrow, so a caller gets null when memory runs out.
 */
#include "posprinter2/models/pocket1/CPtrPocket1Ctl.h"

#include "posprinter2/models/pocket1/CPtrPocket1InstanceFactory.h"

#include <new>

namespace posprinter2 {

CPtrBaseInstanceFactory* CPtrPocket1Ctl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket1InstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket1AnkCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket1AnkInstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket1MltCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket1MltInstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket1Mode42CCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket1Mode42CInstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket1Mode42CAnkCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket1Mode42CAnkInstanceFactory; }

CPtrBaseInstanceFactory* CPtrPocket1Mode42CMltCtl::CreateInstanceFactory() { return new (std::nothrow) CPtrPocket1Mode42CMltInstanceFactory; }

}   // namespace posprinter2
