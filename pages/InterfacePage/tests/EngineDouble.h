// The interface-setting engine's entries as a double: every call is recorded with its handle and
// record, reads answer from a record the test sets, and each entry answers a result the test sets.
#pragma once

#include "pages/InterfacePage/ConfigPort.h"

#include <vector>

namespace panehost {

struct EngineCall {
    int ordinal;
    void* handle;
    IfParameters record;
    int option;   // the read's option; the written USB class
};

struct EngineDouble {
    std::vector<EngineCall> calls;
    IfParameters answer{};   // what a read gives (the fields its mask asks for)
    int result = 1;

    static EngineDouble& the()
    {
        static EngineDouble d;
        return d;
    }
    // Binds the entries the panes call to the double, which starts afresh.
    static void bind(interfacepage::CSettingEngineCalls& calls)
    {
        the() = EngineDouble{};
        calls.readParameters = [](void* h, IfParameters* p, int option) {
            the().calls.push_back({6, h, *p, option});
            const DWORD mask = p->mask;
            if (mask & IFS_DIP_SWITCHES) {
                p->dipSwitch1 = the().answer.dipSwitch1;
                p->dipSwitch2 = the().answer.dipSwitch2;
            }
            if (mask & IFS_USB_CLASS) p->usbClass = the().answer.usbClass;
            if (mask & IFS_BAUD_RATE) p->baudRate = the().answer.baudRate;
            if (mask & IFS_PARITY) p->parity = the().answer.parity;
            if (mask & IFS_FLOW_CONTROL) p->flowControl = the().answer.flowControl;
            if (mask & IFS_DATA_BITS) p->dataBits = the().answer.dataBits;
            return the().result;
        };
        calls.writeUsbClass = [](void* h, BYTE usbClass, int) {
            IfParameters none{};
            the().calls.push_back({8, h, none, usbClass});
            return the().result;
        };
        calls.writeSerialParameters = [](void* h, const IfParameters* p) {
            the().calls.push_back({10, h, *p, 0});
            return the().result;
        };
    }
};

}   // namespace panehost
