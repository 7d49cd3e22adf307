// The printer information part: the part the factory makes. Only its construction exists so
// far; its operations come with its own subsystem.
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

} // namespace posprinter
