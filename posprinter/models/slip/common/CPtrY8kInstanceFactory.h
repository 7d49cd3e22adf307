// The part factory of the Y8k family's controls. Each control names its generation (1, 2, 3) and
// whether it is a multilingual leaf; the factory gives it the generation's property store,
// builder, port part, information part and device-preparation parts, the slip printers' text part,
// the side-bound transactions of the slip, the slip's rotation, page mode and bitmap factory of the
// generation, and the device core's Y8k state with its slip items. The receipt's and the journal's
// rotation, page mode and transactions and every other part are the common ones; a control that needs another class for one of them
// derives from this factory and overrides that creator.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/CPtrInstanceFactory.h"

namespace posprinter {

struct Y8kParts {
    // 1 the first generation, 2 the second ("QV-Y8111II"), 3 the third ("QV-Y8111III").
    int generation = 1;
    bool multilingual = false;
};

class CPtrY8kInstanceFactory : public CPtrCommonInstanceFactory {
public:
    explicit CPtrY8kInstanceFactory(const Y8kParts& parts) : m_parts(parts) {}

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
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                             CPtrText** text) override;
    CPtrTransaction* CreateTransaction(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd) override;
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                 CPtrText** text) override;
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;

    const Y8kParts& Parts() const { return m_parts; }

private:
    bool later() const { return m_parts.generation >= 2; }

    Y8kParts m_parts;
};

}   // namespace posprinter
