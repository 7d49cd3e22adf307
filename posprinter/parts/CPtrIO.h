// The port input/output part, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrIO {
public:
    CPtrIO(CPtrBaseProperty** propertyHolder, CPtrCommonState** stateHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder);
    virtual ~CPtrIO();
    CPtrIO(const CPtrIO&) = delete;
    CPtrIO& operator=(const CPtrIO&) = delete;

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonState** StateHolder() const { return m_stateHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrOptions* Options() const { return m_options; }
    COposEvent* Events() const { return m_events; }
    IEJPtrStoreAccessPtr** StoreHolder() const { return m_storeHolder; }

private:
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonState** m_stateHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrOptions* m_options;
    COposEvent* m_events;
    IEJPtrStoreAccessPtr** m_storeHolder;
};

} // namespace posprinter
