// The selected port and the rest of the workstation: whether printing to the selected printer goes
// through the command emulator for its journal and coupon output (and switching that routing on),
// starting and stopping services, and the tests on port names (virtual COM and LPT ports, their
// Root\PORTS records, TCP port paths, the link hub's driver ports and its installed version).
#pragma once

#include "outside/PortCommLib/PortCommLib.h"
#include "platform/base/Types.h"
#include "platform/window/Messages.h"

#include <string>

class IPortLibrary;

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
    int BindPrinter(IPortLibrary* portLib, const char16_t* modelName, const PortEntry* entry);
    bool IsCommandMirrorRouted() const;

    // The journal page's binding: as above, with the paper kind (2 = 58 mm, else 80 mm) and the
    // resolution (dots per inch; 0 or less keeps 180). True when the printer can be handled.
    bool BindPrinter(IPortLibrary* portLib, const char16_t* modelName, const PortEntry* entry, int paperKind,
                     int resolution);
    // The printer's section of RCMDParser.ini: Model, Utility, Port, JournalEnable, CouponEnable,
    // PaperWidth, DPI; true only when every write succeeded. A section name that could break the
    // file (see IsSafeSectionName) writes nothing.
    bool WriteIni();
    // Model, JournalEnable, CouponEnable; another model in the section reads as both off.
    bool ReadIni();
    bool WriteFontSettings(int codeTable, int charSet, const char16_t* fontType);
    // Holds the new state and writes the section; then the emulator: a reload when coupon output
    // is on, else attach (on) or detach (off). False when nothing changed or a step failed.
    bool SetJournalEnable(bool on);
    bool EnableCapture();
    bool DisableCapture();
    bool ReloadCapture();
    // True when the port library could tell; on is the connector state.
    bool IsPortConnectorEnabled(bool& on);
    // True when the Root\PORTS records could be scanned; captured is the port's TlvKD bit.
    bool IsComPortCaptured(bool& captured);
    // The journal can be kept for this printer: the connector kind, or a virtual COM/LPT port
    // with the link hub service newer than version 7.
    bool IsJournalAvailable() const { return IsCommandMirrorRouted(); }
    // Writes the section, closes the host port, runs the viewer with the section as its one
    // argument and waits for it to be ready (20 s) and to end, then reopens the port. False when
    // the viewer is missing (the port is not touched), refused, or did not start or get ready.
    bool StartJournalViewer(HWND owner);
    // The driver port name in a "pipe://qv/..." port path: from "WVNPRT" (any case) up to the
    // next '"' or '/'; out holds at most kSpoolerPortChars characters. False (out = the path, cut)
    // for another path.
    static constexpr size_t kSpoolerPortChars = 63;
    static bool ExtractSpoolerPortFromPipeUrl(const char16_t* path, std::u16string& out);
    // A section name the INI file and the viewer's command line take: printable, none of
    // '"', '[', ']', '=', ';', at most 259 characters.
    static bool IsSafeSectionName(const std::u16string& name);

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

    // Second names of these operations, as the journal page calls them.
    static bool EnsureServiceState(int target, const char16_t* name)
    {
        return ControlService(target ? 1 : 0, name);
    }
    static bool IsDosDevicePresent(const char16_t* name) { return IsVirtualPort(name); }
    static bool FindVirtualComPortId(const char16_t* name, std::u16string& id)
    {
        return FindVirtualPortId(name, id);
    }
    static bool HasTcpScheme(const char16_t* path) { return IsTcpPortPath(path); }
    static bool ResolveDriverPort(const char16_t* port, std::u16string& out)
    {
        return GetDriverPortSection(port, out);
    }
    static bool IsNewLinkHubInstalled() { return IsLinkHubVersion8OrLater(); }
    // With fewer than three '#' (or nothing between): the interface kind and the port name.
    std::u16string ExtractUsbSerial(const std::u16string& devicePath) const;
    bool OpenPortWithRetry() { return ReopenSelectedPort(); }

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
    const std::string& ViewerPath() const { return m_viewerPath; }
    const std::string& PopupIniPath() const { return m_popupIni; }
    const std::u16string& UtilityName() const { return m_utility; }
    int PaperWidth() const { return m_paperWidth; }
    int Resolution() const { return m_dpi; }

protected:
    void ReadEmulatorFlags();
    // Whether the routing is on; false when that cannot be told.
    bool CheckRouted(bool& routed);
    bool ActivateRouting();
    bool RestartThroughPortConnector(bool on = true);
    bool RouteThroughVirtualPortTool() { return RunVirtualPortTool("-RE1:"); }
    bool RunVirtualPortTool(const std::string& command);
    bool WriteKey(const char16_t* key, const std::u16string& value);
    bool TakeLinkHubStateEvent();
    void ReleaseLinkHubStateEvent();
    bool ReopenSelectedPort();
    void WaitForViewer(HANDLE viewer);

private:
    IPortLibrary* m_portLib = nullptr;
    PortEntry m_entry{};
    bool m_haveEntry = false;
    std::string m_parserIni;
    std::string m_couponIni;
    std::string m_toolPath;
    std::string m_viewerPath;
    std::string m_popupIni;
    std::u16string m_utility;
    int m_paperWidth = 80;
    int m_dpi = 180;
    std::u16string m_model;
    std::u16string m_section;
    std::u16string m_emulatorPort;
    std::u16string m_virtualComPort;
    bool m_portConnector = false;
    bool m_journal = false;
    bool m_coupon = false;
    HANDLE m_stateEvent = nullptr;
};
