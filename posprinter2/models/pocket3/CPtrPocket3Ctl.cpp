#include "posprinter2/models/pocket3/CPtrPocket3Ctl.h"

#include <new>

namespace posprinter2 {

CPtrBaseInstanceFactory* CPtrPocket3Ctl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket3AnkCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket3MltCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket98MltCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

}   // namespace posprinter2
