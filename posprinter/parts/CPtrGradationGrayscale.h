// The grey-scale converter, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrGradationGrayscale {
public:
    explicit CPtrGradationGrayscale(CPtrBaseProperty** propertyHolder);
    virtual ~CPtrGradationGrayscale();
    CPtrGradationGrayscale(const CPtrGradationGrayscale&) = delete;
    CPtrGradationGrayscale& operator=(const CPtrGradationGrayscale&) = delete;

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }

private:
    CPtrBaseProperty** m_propertyHolder;
};

}   // namespace posprinter
