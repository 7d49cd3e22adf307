// The F172 family's part factories: the plain control's, the single-byte leaf's and the
// multilingual leaf's. Each makes the family's parts where they differ from the common classes;
// the common releasers give every part back through its virtual destructor.
#pragma once

#include "posprinter2/control/CPtrInstanceFactory.h"

namespace posprinter2 {

class CPtrF172InstanceFactory : public CPtrCommonInstanceFactory {
public:
    CPtrBaseProperty* CreateProperty(KitSoProperty* base) override;
    printerkit::CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) override;
    printerkit::CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override;
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control) override;
    printerkit::CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, printerkit::CPtrCommonRcmd** rcmd,
                                 printerkit::CPtrOptions* options, KitEvents* events, KitStoreHolder** store,
                                 ::CDeviceProcessIDManager** manager) override;
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;
};

class CPtrF172AnkInstanceFactory : public CPtrF172InstanceFactory {
public:
    CPtrBaseProperty* CreateProperty(KitSoProperty* base) override;
};

class CPtrF172MltInstanceFactory : public CPtrF172InstanceFactory {
public:
    CPtrBaseProperty* CreateProperty(KitSoProperty* base) override;
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;
};

}   // namespace posprinter2
