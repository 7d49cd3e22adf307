// The asynchronous output part that numbers outputs by process, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrAsyncProcessID {
public:
    CPtrAsyncProcessID(CPtrBaseProperty** propertyHolder, CPtrIO** ioHolder, COposEvent* events, CPtrOptions* options, CPtrCommonState** stateHolder, IEJPtrShareAccessPtr** shareHolder);
    virtual ~CPtrAsyncProcessID();
    CPtrAsyncProcessID(const CPtrAsyncProcessID&) = delete;
    CPtrAsyncProcessID& operator=(const CPtrAsyncProcessID&) = delete;

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrIO** IoHolder() const { return m_ioHolder; }
    COposEvent* Events() const { return m_events; }
    CPtrOptions* Options() const { return m_options; }
    CPtrCommonState** StateHolder() const { return m_stateHolder; }
    IEJPtrShareAccessPtr** ShareHolder() const { return m_shareHolder; }

private:
    CPtrBaseProperty** m_propertyHolder;
    CPtrIO** m_ioHolder;
    COposEvent* m_events;
    CPtrOptions* m_options;
    CPtrCommonState** m_stateHolder;
    IEJPtrShareAccessPtr** m_shareHolder;
};

} // namespace posprinter
