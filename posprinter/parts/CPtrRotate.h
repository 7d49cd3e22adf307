// The rotated-print part of one station, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrRotate {
public:
    CPtrRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrText** textHolder);
    virtual ~CPtrRotate();
    CPtrRotate(const CPtrRotate&) = delete;
    CPtrRotate& operator=(const CPtrRotate&) = delete;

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
