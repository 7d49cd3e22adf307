#include "pagekit/workstation/EmulatorSettings.h"

#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/registry/Registry.h"
#include "platform/svc/Service.h"
#include "platform/window/ReadyForInput.h"
#include "platform/window/Window.h"
#include "pagekit/workstation/ToolPath.h"
#include "utility/include/IPortLibrary.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t kRootPorts[] = u"SYSTEM\\CurrentControlSet\\Enum\\Root\\PORTS";
constexpr char16_t kUninstall[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr DWORD kRoutedBit = 0x01000000u;
constexpr DWORD kPollMs = 500;
constexpr DWORD kServiceWaitMs = 20000;
constexpr DWORD kToolWaitMs = 60000;
constexpr DWORD kViewerReadyMs = 20000;
constexpr DWORD kViewerStepMs = 1000;

std::u16string textOf(const WCHAR* field, size_t chars = QVC_TEXT)
{
    size_t n = 0;
    while (n < chars && field[n]) ++n;
    return std::u16string(field, n);
}

std::u16string lower(std::u16string s)
{
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

bool startsWithNoCase(const std::u16string& s, std::u16string_view prefix)
{
    return s.size() >= prefix.size() &&
        plat::equalsNoCase(std::u16string_view(s).substr(0, prefix.size()), prefix);
}

// A value of a Root\PORTS instance: in its "Device Parameters" key first, else in the instance.
std::optional<std::u16string> instanceString(const std::u16string& instance, std::u16string_view name)
{
    const std::u16string key = std::u16string(kRootPorts) + u"\\" + instance;
    if (auto v = plat::regGetString(HKEY_LOCAL_MACHINE, key + u"\\Device Parameters", name)) return v;
    return plat::regGetString(HKEY_LOCAL_MACHINE, key, name);
}

// The Root\PORTS instance whose port name is the given one, compared whole.
std::optional<std::u16string> instanceOfPort(const std::u16string& portName)
{
    for (const std::u16string& instance : plat::regSubKeys(HKEY_LOCAL_MACHINE, kRootPorts)) {
        auto name = instanceString(instance, u"PortName");
        if (name && plat::equalsNoCase(*name, portName)) return instance;
    }
    return std::nullopt;
}

std::string g_settingsFile;

std::u16string settingsFile()
{
    return plat::toUtf16(g_settingsFile.empty() ? plat::joinPath(plat::programFolder(), "SETTING.INI")
                                                : g_settingsFile);
}

std::u16string setting(const char16_t* section, const char16_t* key)
{
    char16_t buffer[260] = {};
    GetPrivateProfileStringW(section, key, u"", buffer, 260, settingsFile().c_str());
    return buffer;
}

// A virtual COM port name the tool takes: "COM" and one to three digits.
bool isToolPortName(const std::u16string& name)
{
    if (name.size() < 4 || name.size() > 6 || name.compare(0, 3, u"COM") != 0) return false;
    for (size_t i = 3; i < name.size(); ++i)
        if (name[i] < u'0' || name[i] > u'9') return false;
    return true;
}

}   // namespace

CEmulatorSettings::CEmulatorSettings(const char16_t* couponFolder)
{
    const std::string talvo = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO");
    const std::string mirror = plat::joinPath(talvo, "CommandMirror");
    plat::createDirectories(mirror);
    m_parserIni = plat::joinPath(mirror, "RCMDParser.ini");
    // The coupon folder is the host's work folder, an absolute path; anything else would put the
    // file wherever the program happens to run.
    const std::string coupon = couponFolder ? plat::toUtf8(couponFolder) : std::string();
    if (plat::isAbsolutePath(coupon)) {
        plat::createDirectories(coupon);
        m_couponIni = plat::joinPath(coupon, "QVUCOUPON.INI");
    }
    m_toolPath = plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "TALVO/QVCOMUSB/TalvoPA");
    m_popupIni = plat::joinPath(mirror, "PopupWindow.ini");
    const std::string w6432 = plat::getEnv("ProgramW6432");
    m_viewerPath = plat::joinPath(w6432.empty() ? plat::knownFolder(plat::KnownFolder::ProgramFiles) : w6432,
                                  "TALVO/CommandMirror/JournalViewer");
    if (couponFolder) {
        std::u16string folder = couponFolder;
        while (!folder.empty() && (folder.back() == u'/' || folder.back() == u'\\')) folder.pop_back();
        const size_t cut = folder.find_last_of(u"/\\");
        m_utility = cut == std::u16string::npos ? folder : folder.substr(cut + 1);
    }
}

CEmulatorSettings::~CEmulatorSettings() { ReleaseLinkHubStateEvent(); }

int CEmulatorSettings::BindPrinter(IPortLibrary* portLib, const char16_t* modelName, const PortEntry* entry)
{
    if (!portLib || !modelName || !entry) return 0;
    bool candidate = false;
    if (entry->bUsePortPath != 0) {
        const std::u16string path = textOf(entry->szPortPath);
        if (IsTcpPortPath(path.c_str())) return 0;
        candidate = entry->nOrigin > 2;
    }
    m_portLib = portLib;
    std::memcpy(&m_entry, entry, sizeof(PortEntry));
    m_haveEntry = true;
    m_model = modelName;
    m_section.clear();
    m_emulatorPort.clear();
    m_virtualComPort.clear();

    const std::u16string kind = textOf(entry->szInterface);
    const std::u16string port = textOf(entry->szPortName);
    if (kind == u"USB") {
        const std::u16string usbPort = textOf(entry->szUsbId);
        const std::u16string deviceId = textOf(entry->szDeviceId);
        if (!usbPort.empty()) {
            m_section = usbPort;
        } else {
            m_section = UsbSerialOf(deviceId);
            if (m_section.empty()) m_section = kind + port;
        }
        m_emulatorPort = deviceId;
    } else if (kind == u"NET") {
        m_section = m_emulatorPort = port;
    } else {
        std::u16string id;
        if (IsVirtualPort(port.c_str()) && FindVirtualPortId(port.c_str(), id)) {
            m_section = m_emulatorPort = id;
            m_virtualComPort = port;
            std::u16string section;
            if (startsWithNoCase(id, u"WVNPRT") && GetDriverPortSection(id.c_str(), section))
                m_section = section;
        } else {
            m_section = m_emulatorPort = port;
        }
    }
    m_portConnector = candidate;

    ReadEmulatorFlags();
    if (m_journal || m_coupon) {
        bool routed = false;
        if (CheckRouted(routed) && !routed) ActivateRouting();
    }
    return 1;
}

void CEmulatorSettings::ReadEmulatorFlags()
{
    m_journal = m_coupon = false;
    const std::u16string ini = plat::toUtf16(m_parserIni);
    char16_t model[260] = {};
    GetPrivateProfileStringW(m_section.c_str(), u"Model", m_model.c_str(), model, 260, ini.c_str());
    if (model[0] && m_model != model) return;
    m_journal = GetPrivateProfileIntW(m_section.c_str(), u"JournalEnable", 0, ini.c_str()) != 0;
    m_coupon = GetPrivateProfileIntW(m_section.c_str(), u"CouponEnable", 0, ini.c_str()) != 0;
}

bool CEmulatorSettings::CheckRouted(bool& routed)
{
    return m_portConnector ? IsPortConnectorEnabled(routed) : IsComPortCaptured(routed);
}

bool CEmulatorSettings::IsPortConnectorEnabled(bool& on)
{
    on = false;
    if (!m_portLib) return false;
    DWORD state = 0;
    if (m_portLib->IsPortConnectorEnabled(&state) != QVC_SUCCESS) return false;
    on = state == 1;
    return true;
}

bool CEmulatorSettings::IsComPortCaptured(bool& captured)
{
    captured = false;
    if (m_virtualComPort.empty()) return false;
    if (!plat::regKeyExists(HKEY_LOCAL_MACHINE, kRootPorts)) return false;
    auto instance = instanceOfPort(m_virtualComPort);
    if (!instance) return false;
    const std::u16string key = std::u16string(kRootPorts) + u"\\" + *instance;
    auto flags = plat::regGetDword(HKEY_LOCAL_MACHINE, key + u"\\Device Parameters", u"TlvKD");
    if (!flags) flags = plat::regGetDword(HKEY_LOCAL_MACHINE, key, u"TlvKD");
    captured = flags && (*flags & kRoutedBit) != 0;
    return true;
}

bool CEmulatorSettings::IsCommandMirrorRouted() const
{
    if (m_portConnector) return true;
    const std::u16string port = m_haveEntry ? textOf(m_entry.szPortName) : std::u16string();
    return IsLinkHubVersion8OrLater() && !port.empty() && IsVirtualPort(port.c_str());
}

bool CEmulatorSettings::ActivateRouting()
{
    return m_portConnector ? RestartThroughPortConnector() : RouteThroughVirtualPortTool();
}

bool CEmulatorSettings::RestartThroughPortConnector(bool on)
{
    if (!m_portLib || !m_portLib->IsLoaded()) return false;
    if (m_portLib->SetPortConnector(DWORD{on ? 1u : 0u}) != QVC_SUCCESS) return false;
    if (m_portLib->Close() != QVC_SUCCESS) return false;
    bool stopped = ControlService(1, kSpoolerService);
    if (!stopped) {
        if (!TakeLinkHubStateEvent()) {
            ReopenSelectedPort();
            return false;
        }
        stopped = ControlService(1, kSpoolerService);
    }
    if (stopped) {
        if (ControlService(1, kLinkHubService)) ControlService(0, kLinkHubService);
        ReleaseLinkHubStateEvent();
        ControlService(0, kSpoolerService);
    }
    ReleaseLinkHubStateEvent();
    return ReopenSelectedPort() && stopped;
}

bool CEmulatorSettings::RunVirtualPortTool(const std::string& command)
{
    const bool reload = command == "-Reload";
    // The tool takes only a plain COM name, and runs only from where the suite installs it.
    if (!m_portLib || m_virtualComPort.empty() || !isToolPortName(m_virtualComPort)) return false;
    if (!portutil::IsTrustedToolPath(m_toolPath)) {
        plat::trace("virtual-port tool refused: " + m_toolPath);
        return false;
    }
    if (m_portLib->Close() != QVC_SUCCESS) return false;
    const std::string arg = reload ? command : command + plat::toUtf8(m_virtualComPort);
    auto code = plat::runProcess(m_toolPath, {arg}, kToolWaitMs);
    const bool reopened = ReopenSelectedPort();
    return code && *code == 0 && reopened;
}

bool CEmulatorSettings::TakeLinkHubStateEvent()
{
    m_stateEvent = CreateEventW(nullptr, TRUE, FALSE, kLinkHubStateEvent);
    if (!m_stateEvent) return false;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return true;
    // Another holder restarts the service: wait for its end, but not for ever.
    if (WaitForSingleObject(m_stateEvent, kStateEventWaitMs) == WAIT_OBJECT_0) return true;
    ReleaseLinkHubStateEvent();
    return false;
}

void CEmulatorSettings::ReleaseLinkHubStateEvent()
{
    if (!m_stateEvent) return;
    CloseHandle(m_stateEvent);
    m_stateEvent = nullptr;
}

bool CEmulatorSettings::ReopenSelectedPort()
{
    if (!m_portLib || !m_portLib->IsLoaded() || !m_haveEntry) return false;
    if (m_portLib->SetPort(static_cast<const PortEntry*>(&m_entry)) != QVC_SUCCESS)
        return false;
    if (m_portLib->GetPort(&m_entry) != QVC_SUCCESS) return false;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (attempt) Sleep(kPollMs);
        if (m_portLib->Open(DWORD{0}) == QVC_SUCCESS)
            return m_portLib->Initialize() == QVC_SUCCESS;
    }
    return false;
}

bool CEmulatorSettings::ControlService(int mode, const char16_t* serviceName)
{
    if ((mode != 0 && mode != 1) || !serviceName) return false;
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return false;
    SC_HANDLE service =
        OpenServiceW(manager, serviceName, SERVICE_STOP | SERVICE_START | SERVICE_QUERY_STATUS);
    bool result = false;
    SERVICE_STATUS status{};
    if (service && QueryServiceStatus(service, &status)) {
        const DWORD wanted = mode == 0 ? SERVICE_RUNNING : SERVICE_STOPPED;
        const DWORD pending = mode == 0 ? SERVICE_START_PENDING : SERVICE_STOP_PENDING;
        const DWORD from = mode == 0 ? SERVICE_STOPPED : SERVICE_RUNNING;
        auto request = [&] {
            return mode == 0 ? StartServiceW(service, 0, nullptr) != FALSE
                             : ::ControlService(service, SERVICE_CONTROL_STOP, &status) != FALSE;
        };
        if (status.dwCurrentState == wanted) {
            result = true;
        } else if (status.dwCurrentState == from && request()) {
            const std::uint64_t start = plat::clock().nowMs();
            for (;;) {
                Sleep(kPollMs);
                if (!QueryServiceStatus(service, &status)) break;
                if (status.dwCurrentState == wanted) {
                    result = true;
                    break;
                }
                if (plat::clock().nowMs() - start > kServiceWaitMs) break;
                if (status.dwCurrentState == from) {
                    if (!request()) break;
                } else if (status.dwCurrentState != pending) {
                    break;
                }
            }
        }
    }
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return result;
}

bool CEmulatorSettings::IsVirtualPort(const char16_t* name)
{
    if (!name) return false;
    const std::u16string port = name;
    const bool com = startsWithNoCase(port, u"COM");
    if (!com && !startsWithNoCase(port, u"LPT")) return false;
    char16_t targets[1024] = {};
    const DWORD n = QueryDosDeviceW(name, targets, 1024);
    if (n == 0) return true;
    const std::u16string_view mark = com ? u"Serial" : u"Parallel";
    for (const char16_t* t = targets; *t && t < targets + n; t += std::char_traits<char16_t>::length(t) + 1)
        if (std::u16string_view(t).find(mark) != std::u16string_view::npos) return false;
    return true;
}

bool CEmulatorSettings::FindVirtualPortId(const char16_t* portName, std::u16string& id)
{
    if (!portName) return false;
    for (const std::u16string& instance : plat::regSubKeys(HKEY_LOCAL_MACHINE, kRootPorts)) {
        auto name = instanceString(instance, u"PortName");
        if (!name || *name != portName) continue;
        auto tlvId = plat::regGetString(
            HKEY_LOCAL_MACHINE, std::u16string(kRootPorts) + u"\\" + instance + u"\\Device Parameters",
            u"TlvID");
        if (!tlvId) return false;
        id = *tlvId;
        return true;
    }
    return false;
}

bool CEmulatorSettings::IsTcpPortPath(const char16_t* path)
{
    return path && lower(path).find(u"tcp://") != std::u16string::npos;
}

std::u16string CEmulatorSettings::UsbSerialOf(const std::u16string& deviceId)
{
    const size_t first = deviceId.find(u'#');
    const size_t second = first == std::u16string::npos ? first : deviceId.find(u'#', first + 1);
    const size_t last = deviceId.rfind(u'#');
    if (second == std::u16string::npos || last <= second) return {};
    return deviceId.substr(second + 1, last - second - 1);
}

bool CEmulatorSettings::GetDriverPortSection(const char16_t* driverPortName, std::u16string& section)
{
    if (!driverPortName) return false;
    using NumberFn = DWORD (*)(DWORD, const WCHAR*, DWORD, DWORD*);
    using StringFn = DWORD (*)(DWORD, const WCHAR*, DWORD, DWORD*, WCHAR*);
    const std::string folder =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "TALVO/linkhubservice");
    HMODULE lib = plat::loadModuleFromFolder(folder, "PortSetupLib.DLL");
    if (!lib) return false;
    bool ok = false;
    auto number = plat::symbol<NumberFn>(lib, "HLK_GetPortSetupLibNumber");
    auto string = plat::symbol<StringFn>(lib, "HLK_GetPortSetupLibString");
    DWORD kind = 0;
    if (number && string && number(0, driverPortName, 0, &kind) == 0) {
        WCHAR buffer[260] = {};
        DWORD size = sizeof(buffer);
        if (string(0, driverPortName, 1, &size, buffer) == 0) {
            buffer[259] = 0;
            const std::u16string text = buffer;
            if (kind == 3) {
                section = UsbSerialOf(text);
                if (section.empty()) section = u"USB" + std::u16string(driverPortName);
            } else {
                section = text;
            }
            ok = true;
        }
    }
    FreeLibrary(lib);
    return ok;
}

bool CEmulatorSettings::GetLinkHubInstallInfo(int& version, std::u16string& folder)
{
    version = 0;
    folder.clear();
    const std::u16string code = setting(u"LinkHub", u"UninstallProductCode");
    // A product code names one key: no separator or anything else that would reach another.
    if (!portutil::IsProductCode(code)) return false;
    const std::u16string key = kUninstall + code;
    plat::RegView view = plat::RegView::Bits32;
    if (!plat::regKeyExists(HKEY_LOCAL_MACHINE, key, view)) view = plat::RegView::Bits64;
    bool found = false;
    if (auto text = plat::regGetString(HKEY_LOCAL_MACHINE, key, u"DisplayVersion", view)) {
        int v = 0;
        size_t i = 0;
        for (; i < text->size() && (*text)[i] >= u'0' && (*text)[i] <= u'9' && v < 100000; ++i)
            v = v * 10 + ((*text)[i] - u'0');
        if (i > 0) {
            version = v;
            found = true;
        }
    }
    if (auto place = plat::regGetString(HKEY_LOCAL_MACHINE, key, u"InstallLocation", view);
        place && !place->empty()) {
        folder = *place;
        found = true;
    }
    return found;
}

void CEmulatorSettings::SetSettingsFile(const std::string& path) { g_settingsFile = path; }

bool CEmulatorSettings::IsLinkHubVersion8OrLater()
{
    int version = 0;
    std::u16string folder;
    return GetLinkHubInstallInfo(version, folder) && version > 7;
}

bool CEmulatorSettings::BindPrinter(IPortLibrary* portLib, const char16_t* modelName, const PortEntry* entry,
                                    int paperKind, int resolution)
{
    m_paperWidth = paperKind == 2 ? 58 : 80;
    m_dpi = resolution > 0 ? resolution : 180;
    return BindPrinter(portLib, modelName, entry) == 1;
}

bool CEmulatorSettings::ReadIni()
{
    ReadEmulatorFlags();
    return true;
}

bool CEmulatorSettings::IsSafeSectionName(const std::u16string& name)
{
    if (name.empty() || name.size() > 259) return false;
    for (char16_t c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        if (c == u'"' || c == u'[' || c == u']' || c == u'=' || c == u';') return false;
    }
    return true;
}

bool CEmulatorSettings::WriteKey(const char16_t* key, const std::u16string& value)
{
    const std::u16string ini = plat::toUtf16(m_parserIni);
    return WritePrivateProfileStringW(m_section.c_str(), key, value.c_str(), ini.c_str()) != FALSE;
}

bool CEmulatorSettings::WriteIni()
{
    if (!m_haveEntry || !IsSafeSectionName(m_section)) {
        plat::trace("journal section refused");
        return false;
    }
    std::u16string port;
    if (m_portConnector)
        ExtractSpoolerPortFromPipeUrl(textOf(m_entry.szPortPath).c_str(), port);
    else if (m_emulatorPort.compare(0, 6, u"WVNPRT") == 0)
        port = m_emulatorPort;
    else
        port = m_virtualComPort;
    auto number = [](int v) { return plat::toUtf16(std::to_string(v)); };
    bool ok = WriteKey(u"Model", m_model);
    ok = WriteKey(u"Utility", m_utility) && ok;
    ok = WriteKey(u"Port", port) && ok;
    ok = WriteKey(u"JournalEnable", m_journal ? u"1" : u"0") && ok;
    ok = WriteKey(u"CouponEnable", m_coupon ? u"1" : u"0") && ok;
    ok = WriteKey(u"PaperWidth", number(m_paperWidth)) && ok;
    ok = WriteKey(u"DPI", number(m_dpi)) && ok;
    return ok;
}

bool CEmulatorSettings::WriteFontSettings(int codeTable, int charSet, const char16_t* fontType)
{
    if (!m_haveEntry || !IsSafeSectionName(m_section)) return false;
    WriteKey(u"CodeTable", plat::toUtf16(std::to_string(codeTable)));
    WriteKey(u"CharSet", plat::toUtf16(std::to_string(charSet)));
    return WriteKey(u"FontType", fontType ? fontType : u"");
}

bool CEmulatorSettings::SetJournalEnable(bool on)
{
    if (on == m_journal) return true;
    m_journal = on;
    if (!WriteIni()) return false;
    if (m_coupon) return ReloadCapture();
    return on ? EnableCapture() : DisableCapture();
}

bool CEmulatorSettings::EnableCapture()
{
    return m_portConnector ? RestartThroughPortConnector(true) : RunVirtualPortTool("-RE1:");
}

bool CEmulatorSettings::DisableCapture()
{
    return m_portConnector ? RestartThroughPortConnector(false) : RunVirtualPortTool("-RE0:");
}

bool CEmulatorSettings::ReloadCapture()
{
    if (!m_portConnector) return RunVirtualPortTool("-Reload");
    if (!m_portLib || !m_portLib->IsLoaded()) return false;
    m_portLib->Close();
    return ReopenSelectedPort();
}

std::u16string CEmulatorSettings::ExtractUsbSerial(const std::u16string& devicePath) const
{
    std::u16string serial = UsbSerialOf(devicePath);
    if (serial.empty() && m_haveEntry) serial = textOf(m_entry.szInterface) + textOf(m_entry.szPortName);
    return serial;
}

bool CEmulatorSettings::ExtractSpoolerPortFromPipeUrl(const char16_t* path, std::u16string& out)
{
    const std::u16string text = path ? path : u"";
    const std::u16string low = lower(text);
    const size_t scheme = low.find(u"pipe://qv/");
    if (scheme == std::u16string::npos) {
        out = text.substr(0, kSpoolerPortChars);
        return false;
    }
    const size_t at = low.find(u"wvnprt", scheme + 10);
    if (at != std::u16string::npos) {
        const size_t end = text.find_first_of(u"\"/", at);
        out = text.substr(
            at, std::min(end == std::u16string::npos ? text.size() - at : end - at, kSpoolerPortChars));
    }
    return true;
}

// Until the viewer ends this thread takes no input: its messages are dropped but paints, and its
// windows stay shown while the person's clicks and keys are dropped. When the person turns to
// them, or the focus comes to a window of this thread, the viewer's window is brought to the
// front, so that the user finds the viewer that holds the utility.
void CEmulatorSettings::WaitForViewer(HANDLE viewer)
{
    bool focusHere = false;
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            if (m.message == WM_PAINT) DispatchMessageW(&m);
        bool turnedHere = false;
        if (plat::win::waitShowingOnly(viewer, kViewerStepMs, &turnedHere) != WAIT_TIMEOUT) return;
        const bool focused = GetFocus() != nullptr;
        if (turnedHere || (focused && !focusHere)) plat::win::bringToFront(viewer);
        focusHere = focused;
    }
}

bool CEmulatorSettings::StartJournalViewer(HWND owner)
{
    if (!plat::fileExists(m_viewerPath)) return false;
    if (!portutil::IsTrustedToolPath(m_viewerPath)) {
        plat::trace("journal viewer refused: " + m_viewerPath);
        return false;
    }
    if (!m_haveEntry || !IsSafeSectionName(m_section)) {
        plat::trace("journal section refused");
        return false;
    }
    WriteIni();
    if (m_portLib && m_portLib->IsLoaded()) m_portLib->Close();

    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (top) EnableWindow(top, FALSE);
    HANDLE ready = nullptr;
    HANDLE viewer = plat::win::startProcessForInput(m_viewerPath, {plat::toUtf8(m_section)}, &ready);
    if (top) EnableWindow(top, TRUE);

    bool ran = false;
    if (viewer) {
        if (plat::win::waitForReadyForInput(viewer, ready, kViewerReadyMs) == WAIT_OBJECT_0) {
            WaitForViewer(viewer);
            ran = true;
        }
        CloseHandle(ready);
        CloseHandle(viewer);
    }
    ReopenSelectedPort();
    return ran;
}
