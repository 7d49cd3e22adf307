#include "posprinter2/models/pocket1/CPtrPocket1Ctl.h"

#include <new>

namespace posprinter2 {

CPtrBaseInstanceFactory* CPtrPocket1Ctl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket1AnkCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket1MltCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket1Mode42CCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket1Mode42CAnkCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket1Mode42CMltCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

}   // namespace posprinter2
