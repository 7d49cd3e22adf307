// The transaction part of one station, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrTransaction {
public:
    CPtrTransaction(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder);
    virtual ~CPtrTransaction();
    CPtrTransaction(const CPtrTransaction&) = delete;
    CPtrTransaction& operator=(const CPtrTransaction&) = delete;

    LONG Station() const { return m_station; }
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }

private:
    LONG m_station;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
};

} // namespace posprinter
