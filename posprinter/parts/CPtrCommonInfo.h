// The printer information part, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrCommonInfo {
public:
    CPtrCommonInfo(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrIO* io);
    virtual ~CPtrCommonInfo();
    CPtrCommonInfo(const CPtrCommonInfo&) = delete;
    CPtrCommonInfo& operator=(const CPtrCommonInfo&) = delete;

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrIO* Io() const { return m_io; }

private:
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrIO* m_io;
};

}   // namespace posprinter
