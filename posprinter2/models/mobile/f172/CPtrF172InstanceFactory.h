// The F172 family's part factories: the plain control's, the single-byte leaf's and the
// multilingual leaf's. Each makes the family's parts where they differ from the common classes
// and gives each part back to the class that made it.
#pragma once

#include "posprinter2/control/CPtrInstanceFactory.h"

namespace posprinter2 {

class CPtrF172InstanceFactory : public CPtrCommonInstanceFactory {
public:
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;
    void ReleaseDevicePreparationParts(CPtrDevicePreparationParts* p) override;
};

class CPtrF172AnkInstanceFactory : public CPtrF172InstanceFactory {};

class CPtrF172MltInstanceFactory : public CPtrF172InstanceFactory {
public:
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;
};

}   // namespace posprinter2
