// The print-data and escape-sequence part, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrText {
public:
    CPtrText(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrRegisteredBmpList* bitmaps,
             CPtrOptions** optionsHolder);
    virtual ~CPtrText();
    CPtrText(const CPtrText&) = delete;
    CPtrText& operator=(const CPtrText&) = delete;

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrRegisteredBmpList* Bitmaps() const { return m_bitmaps; }
    CPtrOptions** OptionsHolder() const { return m_optionsHolder; }

private:
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrRegisteredBmpList* m_bitmaps;
    CPtrOptions** m_optionsHolder;
};

}   // namespace posprinter
