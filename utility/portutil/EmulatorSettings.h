// The selected port and the rest of the workstation: whether printing to the selected printer goes
// through the command emulator for its journal and coupon output (and switching that routing on),
// starting and stopping services, and the tests on port names (virtual COM and LPT ports, their
// Root\PORTS records, TCP port paths, the link hub's driver ports and its installed version).
#pragma once

#include "outside/PortCommLib/PortCommLib.h"
#include "platform/base/Types.h"

#include <string>

class QVC;

class CEmulatorSettings {
public:
    // The link hub's state event, shared with the service and the suite's other programs.
    static constexpr const char16_t* kLinkHubStateEvent = u"Global\\HLKService.StateEvent";
    static constexpr const char16_t* kLinkHubService = u"TALVO_Link_Hub_Service";
    static constexpr const char16_t* kSpoolerService = u"spooler";
    // The longest wait for the link hub's state event.
    static constexpr DWORD kStateEventWaitMs = 60000;

    // Fills the paths and makes "<common application data>/TALVO/CommandMirror" and the coupon
    // folder (when given) if they are missing.
    explicit CEmulatorSettings(const char16_t* couponFolder = nullptr);
    ~CEmulatorSettings();
    CEmulatorSettings(const CEmulatorSettings&) = delete;
    CEmulatorSettings& operator=(const CEmulatorSettings&) = delete;

    // 1, or 0 for a null argument or a TCP port path. Reads the printer's emulator flags and
    // switches the routing on when journal or coupon output wants it and it is not on yet.
    int BindPrinter(QVC* portLib, const char16_t* modelName, const PortEntry* entry);
    bool IsCommandMirrorRouted() const;

    // Mode 0 start, 1 stop: true when the service ends in that state within 20 s.
    static bool ControlService(int mode, const char16_t* serviceName);
    static bool IsVirtualPort(const char16_t* name);
    static bool FindVirtualPortId(const char16_t* portName, std::u16string& id);
    static bool IsTcpPortPath(const char16_t* path);
    static bool GetDriverPortSection(const char16_t* driverPortName, std::u16string& section);
    static bool GetLinkHubInstallInfo(int& version, std::u16string& folder);
    static bool IsLinkHubVersion8OrLater();
    // The settings file naming the link hub's installer product code ([LinkHub]
    // UninstallProductCode); empty: SETTING.INI beside the program.
    static void SetSettingsFile(const std::string& path);
    // The serial of a USB device identification: after the second "#" up to the last one; empty
    // when there is no such part.
    static std::u16string UsbSerialOf(const std::u16string& deviceId);

    // What BindPrinter found (for the information view and tests).
    const std::u16string& Section() const { return m_section; }
    const std::u16string& EmulatorPort() const { return m_emulatorPort; }
    const std::u16string& VirtualComPort() const { return m_virtualComPort; }
    bool PortConnectorMode() const { return m_portConnector; }
    bool JournalEnable() const { return m_journal; }
    bool CouponEnable() const { return m_coupon; }
    const std::string& ParserIniPath() const { return m_parserIni; }
    const std::string& CouponIniPath() const { return m_couponIni; }
    const std::string& VirtualPortToolPath() const { return m_toolPath; }

protected:
    void ReadEmulatorFlags();
    // Whether the routing is on; false when that cannot be told.
    bool CheckRouted(bool& routed);
    bool ActivateRouting();
    bool RestartThroughPortConnector();
    bool RouteThroughVirtualPortTool();
    bool TakeLinkHubStateEvent();
    void ReleaseLinkHubStateEvent();
    bool ReopenSelectedPort();

private:
    QVC* m_portLib = nullptr;
    PortEntry m_entry{};
    bool m_haveEntry = false;
    std::string m_parserIni;
    std::string m_couponIni;
    std::string m_toolPath;
    std::u16string m_model;
    std::u16string m_section;
    std::u16string m_emulatorPort;
    std::u16string m_virtualComPort;
    bool m_portConnector = false;
    bool m_journal = false;
    bool m_coupon = false;
    HANDLE m_stateEvent = nullptr;
};
