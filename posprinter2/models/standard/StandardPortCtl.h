// What the two standard families' controls (C466 and C467MultiFont) share at the port: DirectIO
// 1001 is answered on any port the device's key names, not only on network and wireless ones.
#pragma once

#include "posprinter2/control/CPtrCommonCtl.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include <string>

namespace posprinter2 {

template <class Base> class CPtrStandardPortCtl : public Base {
public:
    using Base::Base;

    // The port value is "QVPort" while the link hub service is installed, else "Port".
    LONG IsNetworkPort() override
    {
        auto* store = dynamic_cast<printerkit::CPtrCommonProperty*>(this->m_property);
        const bool linkHub = store && store->GetPortServiceInstalled() != 0;
        std::string port;
        if (!this->DeviceString(linkHub ? "QVPort" : "Port", port)) return 0;
        if (port.compare(0, 6, "QVPORT") != 0) return 1;
        return this->DeviceString("PhysicalPort", port) ? 1 : 0;
    }
};

}   // namespace posprinter2
