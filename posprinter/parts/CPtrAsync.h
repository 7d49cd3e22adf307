// The asynchronous output part: the part the factory makes. Only its construction exists so
// far; its operations come with its own subsystem.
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
