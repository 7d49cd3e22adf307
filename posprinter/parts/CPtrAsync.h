// The asynchronous output part, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrAsync {
public:
    CPtrAsync(CPtrBaseProperty** propertyHolder, CPtrIO** ioHolder, COposEvent* events, IEJPtrShareAccessPtr** shareHolder, CPtrCommonState** stateHolder);
    virtual ~CPtrAsync();
    CPtrAsync(const CPtrAsync&) = delete;
    CPtrAsync& operator=(const CPtrAsync&) = delete;

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrIO** IoHolder() const { return m_ioHolder; }
    COposEvent* Events() const { return m_events; }
    IEJPtrShareAccessPtr** ShareHolder() const { return m_shareHolder; }
    CPtrCommonState** StateHolder() const { return m_stateHolder; }

private:
    CPtrBaseProperty** m_propertyHolder;
    CPtrIO** m_ioHolder;
    COposEvent* m_events;
    IEJPtrShareAccessPtr** m_shareHolder;
    CPtrCommonState** m_stateHolder;
};

} // namespace posprinter
