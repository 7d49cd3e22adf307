// The label family's part factory: its store, builder, state, port part and preparation, and the
// multi-font text, rotation and page-mode parts in the label family's form. The other parts are
// the common ones; the common releasers give every part back through its virtual destructor.
#pragma once

#include "posprinter2/control/CPtrInstanceFactory.h"

namespace posprinter2 {

class CPtrV362InstanceFactory : public CPtrCommonInstanceFactory {
public:
    CPtrBaseProperty* CreateProperty(KitSoProperty* base) override;
    printerkit::CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override;
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control) override;
    CPtrText* CreateText(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd, CPtrRegisteredBmpList* bitmaps,
                         printerkit::CPtrOptions** options) override;
    printerkit::CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, printerkit::CPtrCommonRcmd** rcmd,
                                 printerkit::CPtrOptions* options, KitEvents* events, KitStoreHolder** store,
                                 ::CDeviceProcessIDManager** manager) override;
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                             CPtrText** text) override;
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                 CPtrText** text) override;
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;
};

}   // namespace posprinter2
