// The connection manager as the host and pages see it (interface type 11 of the application's
// broker): test a port, connect (set, open with retries, initialise), disconnect, open and close,
// and the model name of the printer on the connected port.
#pragma once

#include "outside/PortCommLib/PortCommLib.h"
#include "platform/base/Types.h"

#include <string>

class IPortLibrary;

class IConnectionManager {
public:
    virtual ~IConnectionManager() = default;
    // 0 when the port answers; with reconnect also connected.
    virtual int CheckPort(PortEntry* port, bool reconnect) = 0;
    // 0 when connected; a null port keeps the port the library has.
    virtual int Connect(PortEntry* port, DWORD openArgument) = 0;
    virtual int Disconnect() = 0;
    // 0 when opened.
    virtual int Open(DWORD openArgument) = 0;
    virtual int Close() = 0;
    // The model name the printer reports; false with out empty when the model's route fails.
    virtual bool GetPrinterTypeName(std::u16string& out, bool reload) = 0;
    virtual IPortLibrary* GetPortLib() = 0;
    virtual bool IsConnected() = 0;
    virtual bool IsOpened() = 0;
};
