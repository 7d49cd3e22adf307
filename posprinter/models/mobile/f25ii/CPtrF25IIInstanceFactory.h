// The part factory of the F25II family and its label models: the F17 factory with the family's
// property classes, builders, label options, port parts and preparation parts.
#pragma once

#include "posprinter/models/mobile/common/CPtrF17InstanceFactory.h"

namespace posprinter {

class CPtrF25IIInstanceFactory : public CPtrF17InstanceFactory {
public:
    using CPtrF17InstanceFactory::CPtrF17InstanceFactory;

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override;
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;

protected:
    CPtrCommonRcmd* NewRcmd(CPtrBaseProperty** property) override;
    CPtrOptions* NewLabelOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) override;
    CPtrIO* NewIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd, CPtrOptions* options,
                  COposEvent* events, IEJPtrStoreAccessPtr** store) override;
};

}   // namespace posprinter
