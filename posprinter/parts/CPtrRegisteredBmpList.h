// The bitmaps registered by SetBitmap: the part the factory makes. Only its construction exists so
// far; its operations come with its own subsystem.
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

} // namespace posprinter
