#include "posprinter2/models/mobile/f172/CPtrF172App.h"

#include "posprinter2/models/mobile/f172/CPtrF172Ctl.h"

#include <new>

namespace posprinter2 {

namespace {

template <class Control>
CPtrBaseCtl* make(CSoBase* owner, CCommonProperty* property, COposEvent* events, const std::string&, LONG)
{
    return new (std::nothrow) Control(owner, property, events);
}

}   // namespace

const FamilyLeaf kF172Leaves[2] = {
    {{"QV-F17IIB", "QV-F17IIU", "QV-F17IIW"}, &make<CPtrF172AnkCtl>},
    {{"QV-F17IIMB", "QV-F17IIMU", "QV-F17IIMW"}, &make<CPtrF172MltCtl>},
};

CPtrBaseCtl* MakeF172Ctl(CSoBase* owner, CCommonProperty* property, COposEvent* events, const std::string& modelName,
                         LONG otherModel)
{
    return make<CPtrF172Ctl>(owner, property, events, modelName, otherModel);
}

}   // namespace posprinter2
