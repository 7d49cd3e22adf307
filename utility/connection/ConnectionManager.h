// The connection manager: owns the one port-library wrapper and turns the library's separate
// steps into check, connect, disconnect, open and close, and finds the connected printer's model
// name by the route its model file names.
#pragma once

#include "utility/include/IConnectionManager.h"
#include "utility/portwrap/QVC.h"

#include <string>

class IRequestApp;

class CConnectionManager : public IConnectionManager {
public:
    // Binds the port library from the program folder, or from the folder given.
    CConnectionManager();
    explicit CConnectionManager(const std::string& libraryFolder);
    // Ends the library's session before the library goes, so that no port outlives it.
    ~CConnectionManager() override;
    CConnectionManager(const CConnectionManager&) = delete;
    CConnectionManager& operator=(const CConnectionManager&) = delete;

    int CheckPort(PortEntry* port, bool reconnect) override;
    int Connect(PortEntry* port, DWORD openArgument) override;
    int Disconnect() override;
    int Open(DWORD openArgument) override;
    int Close() override;
    bool GetPrinterTypeName(std::u16string& out, bool reload) override;
    QVC* GetPortLib() override { return &m_qvc; }
    bool IsConnected() override { return m_bConnected; }
    bool IsOpened() override { return m_bOpened; }

    // Set by the application after construction.
    void SetRequestApp(IRequestApp* broker) { m_pRequestApp = broker; }
    CQVCEx* GetPortLibEx() { return &m_qvc; }

    // Opens tried in a row before Open gives up.
    static constexpr int kOpenTries = 10;

private:
    bool RealTimeRoute(class IEngineManager& engines, char* buffer, DWORD size);
    bool DeviceInfoRoute(class IEngineManager& engines, bool reload, char* buffer, DWORD size);
    bool CustomizeValueRoute(class IModelInfoManager& model, class IEngineManager& engines,
                             std::u16string& out);

    CQVCEx m_qvc;
    bool m_bConnected = false;
    bool m_bOpened = false;
    IRequestApp* m_pRequestApp = nullptr;
};
