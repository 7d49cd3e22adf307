// The page-mode part of one station, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrPageMode {
public:
    CPtrPageMode(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrText** textHolder);
    virtual ~CPtrPageMode();
    CPtrPageMode(const CPtrPageMode&) = delete;
    CPtrPageMode& operator=(const CPtrPageMode&) = delete;

    LONG Station() const { return m_station; }
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrText** TextHolder() const { return m_textHolder; }

private:
    LONG m_station;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrText** m_textHolder;
};

} // namespace posprinter
