// The port library as pages and the host's parts see it: the entry points they call on the
// selected port, beside the data path of IQVComm. The host's wrapper (QVC) implements it. Results
// are the library's own; QVC_NOT_BOUND when the library is not bound.
#pragma once

#include "outside/PortCommLib/PortCommLib.h"
#include "utility/include/IQVComm.h"

class IPortLibrary : public IQVComm {
public:
    // Whether the library and all its required entry points are bound.
    virtual bool IsLoaded() const = 0;
    virtual DWORD Open(DWORD mode) = 0;
    virtual DWORD Close() = 0;
    virtual DWORD Initialize() = 0;
    virtual DWORD GetStatus(DWORD* status) = 0;
    virtual DWORD SetPort(const PortEntry* entry) = 0;
    virtual DWORD GetPort(PortEntry* entry) = 0;
    virtual DWORD PortSetting(const PortEntry* entry) = 0;
    virtual DWORD CommunicationTest(PortEntry* entry) = 0;
    virtual DWORD EnumDevPort(const WCHAR* kind, PortEntry** list, DWORD capacity, DWORD* count) = 0;
    virtual DWORD IsEnableCommand(DWORD kind, DWORD group, DWORD function, DWORD* enabled) = 0;
    virtual DWORD IsSupported(DWORD function, DWORD* supported) = 0;
    virtual DWORD SetPortConnector(DWORD on) = 0;
    virtual DWORD IsPortConnectorEnabled(DWORD* state) = 0;
};
