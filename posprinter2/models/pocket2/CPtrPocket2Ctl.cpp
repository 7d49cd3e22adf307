#include "posprinter2/models/pocket2/CPtrPocket2Ctl.h"

#include <new>

namespace posprinter2 {

CPtrBaseInstanceFactory* CPtrPocket2Ctl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket2AnkCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrPocket2MltCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCommonInstanceFactory;
}

}   // namespace posprinter2
