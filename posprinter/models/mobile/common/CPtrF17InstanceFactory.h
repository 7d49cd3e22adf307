// The part factory of the F17 family's controls, and of the families built from them by
// difference (F25II): the class's part set (F17Parts) picks the label or receipt parts, the
// property class and the 42-column rotation; every other part is the common one. A family over it
// names its own property class, builder, label options, port part and preparation parts; the
// label parts it does not name (page mode, receipt rotation, information) and the core's F17 state
// stay the F17 ones.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"

#include <string>

namespace posprinter {

class CPtrF17InstanceFactory : public CPtrCommonInstanceFactory {
public:
    explicit CPtrF17InstanceFactory(const F17Parts& parts) : m_parts(parts) {}

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override;
    CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) override;
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                 CPtrText** text) override;
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control) override;
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override;
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                             CPtrText** text) override;
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override;
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;

protected:
    // The family's classes, called with their arguments checked.
    virtual CPtrCommonRcmd* NewRcmd(CPtrBaseProperty** property);
    virtual CPtrOptions* NewLabelOptions(const std::u16string& deviceKey, CPtrBaseProperty** property);
    virtual CPtrIO* NewIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                          CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store);

    bool label() const { return m_parts.store == F17Parts::Store::Label; }
    bool multilingual() const { return m_parts.store == F17Parts::Store::Mlt; }
    const F17Parts& m_parts;
};

}   // namespace posprinter
