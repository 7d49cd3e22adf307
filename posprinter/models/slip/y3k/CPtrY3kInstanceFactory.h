// The part factory of the Y3k hybrid slip family's controls: the family's property store
// (CPtrY3kAnkProperty for the single-byte leaf, else CPtrY3kProperty), builder, bitmap factory,
// text part, port part, information part and device-preparation parts, and the device core's slip state (the slip printers'
// second generation: the slip items from the automatic and extended status). Every other part is
// the common one; a control that needs another class for one of them derives from this factory
// and overrides that creator.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/CPtrInstanceFactory.h"

namespace posprinter {

class CPtrY3kInstanceFactory : public CPtrCommonInstanceFactory {
public:
    // ank: the single-byte leaf's property store.
    explicit CPtrY3kInstanceFactory(bool ank) : m_ank(ank) {}

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override;
    CPtrBitmapCreator* CreateBitmapCreator(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                           CPtrOptions* options) override;
    CPtrText* CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrRegisteredBmpList* bitmaps,
                         CPtrOptions** options) override;
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control) override;
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override;
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override;
    // CPtrY3kDevicePreparationParts.
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;

    bool Ank() const { return m_ank; }

private:
    bool m_ank;
};

}   // namespace posprinter
