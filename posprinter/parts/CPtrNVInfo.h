// The bookkeeping of the images stored in the printer, as the part factory makes it: it keeps the holders and parts it is given and
// offers them to the parts that use it.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrNVInfo {
public:
    CPtrNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
               CPtrCommonRcmd** rcmdHolder, CPtrOptions* options);
    virtual ~CPtrNVInfo();
    CPtrNVInfo(const CPtrNVInfo&) = delete;
    CPtrNVInfo& operator=(const CPtrNVInfo&) = delete;

    const std::u16string& DeviceKey() const { return m_deviceKey; }
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrOptions* Options() const { return m_options; }

private:
    std::u16string m_deviceKey;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrOptions* m_options;
};

}   // namespace posprinter
