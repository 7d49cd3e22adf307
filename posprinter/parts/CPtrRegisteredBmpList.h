// The bitmaps registered by SetBitmap, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrRegisteredBmpList {
public:
    CPtrRegisteredBmpList();
    virtual ~CPtrRegisteredBmpList();
    CPtrRegisteredBmpList(const CPtrRegisteredBmpList&) = delete;
    CPtrRegisteredBmpList& operator=(const CPtrRegisteredBmpList&) = delete;

private:
};

}   // namespace posprinter
