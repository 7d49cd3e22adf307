// What the two standard families' controls (C466 and C467MultiFont) share at the port: DirectIO
// 1001 is answered on any port the device's key names, not only on network and wireless ones.
#pragma once

#include "posprinter2/control/CPtrCommonCtl.h"
#include "platform/base/Strings.h"
#include "printerkit/parts/RegistryOptions.h"

namespace posprinter2 {

template <class Base> class CPtrStandardPortCtl : public Base {
public:
    using Base::Base;

    // The port value is "QVPort" while the link hub service is installed, else "Port".
    LONG IsNetworkPort() override
    {
        const bool linkHub = this->m_property && this->m_property->GetPortServiceInstalled() != 0;
        return printerkit::DevicePortConfigured(plat::toUtf8(this->DeviceName()), linkHub ? "QVPort" : "Port") ? 1
                                                                                                      : 0;
    }
};

}   // namespace posprinter2
