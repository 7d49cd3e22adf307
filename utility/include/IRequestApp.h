// The host's interface broker: pages ask the main frame (WM_REQUEST_INTERFACE) and it asks this.
#pragma once

#include "platform/base/Types.h"

namespace reqif {
constexpr unsigned PortLibrary = 1;          // IQVCommEx; null in run modes 4 and 7 and while unbound
constexpr unsigned CommandLine = 2;          // ICommandLineInfo
constexpr unsigned MessageBox = 3;           // IMessageBox
constexpr unsigned EngineManager = 4;        // IEngineManager
constexpr unsigned AppInfo = 5;              // IAppInfo
constexpr unsigned ModelInfo = 6;            // IModelInfoManager
constexpr unsigned ModelInfoAlias = 7;       // the same object as 6
constexpr unsigned PluginData = 8;           // IPluginDataMgr
constexpr unsigned InterfaceType = 9;        // INT* into the shared block
constexpr unsigned Localize = 10;            // ILocalizeManager
constexpr unsigned ConnectionManager = 11;   // IConnectionManager
constexpr unsigned Broker = 12;              // IRequestApp
}   // namespace reqif

class IRequestApp {
public:
    virtual ~IRequestApp() = default;
    // Always 0; *out untouched for a type outside 1 to 12 and nothing written for a null out.
    virtual int GetInterface(unsigned type, void** out) = 0;
    virtual int Reserved() { return 0; }
};
