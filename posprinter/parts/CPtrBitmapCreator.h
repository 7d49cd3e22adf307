// The bitmap creator, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrBitmapCreator {
public:
    CPtrBitmapCreator(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options);
    virtual ~CPtrBitmapCreator();
    CPtrBitmapCreator(const CPtrBitmapCreator&) = delete;
    CPtrBitmapCreator& operator=(const CPtrBitmapCreator&) = delete;

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrOptions* Options() const { return m_options; }

private:
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrOptions* m_options;
};

}   // namespace posprinter
