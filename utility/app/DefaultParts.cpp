// The program's own parts behind the faces the start-up calls. Two of them answer as a machine
// without the service does: the Wi-Fi face (no wireless service: no network, no connect) and the
// main frame of the application object alone (no class-library frame: the shell command makes no
// window); PosUtility gives its real main frame.
#include "utility/app/HostParts.h"
#include "utility/addport/WlanRoutines.h"
#include "utility/app/QVUtilHost.h"
#include "utility/connection/ConnectionManager.h"
#include "utility/dialogs/Shell.h"
#include "pagekit/workstation/EmulatorSettings.h"
#include "utility/select/PrinterSelection.h"

#include "pagekit/LangResMgr.h"
#include "utility/engines/TypedManagerFactory.h"
#include "utility/model/ModelInfo.h"
#include "utility/plugindata/PluginDataMgr.h"
#include "utility/portwrap/QVC.h"
#include "utility/services/AppInfo.h"
#include "utility/services/CommandLineInfo.h"
#include "utility/services/LocalizeManager.h"
#include "utility/services/MessageBox.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <cstdlib>
#include <cstring>

namespace {

// The application information, command line, message box and localisation of the program, with
// the little more the host asks of each.
class AppInfoPart final : public IHostAppInfo {
public:
    explicit AppInfoPart(const std::string& programFolder) : m_info(programFolder) {}
    std::u16string GetUtilityName() override { return m_info.GetUtilityName(); }
    std::u16string GetUtilityVersion() override { return m_info.GetUtilityVersion(); }
    std::u16string GetModelName() override { return m_info.GetModelName(); }
    std::u16string GetAutoSaveTLGFile() override { return m_info.GetAutoSaveTLGFile(); }
    const char16_t* GetPath(int type) override { return m_info.GetPath(type); }
    bool ReadString(const char16_t* section, const char16_t* key, char16_t* buffer, DWORD size) override
    {
        return m_info.ReadString(section, key, buffer, size);
    }
    std::u16string GetDriverName() override { return m_info.GetDriverName(); }
    bool CreateWorkFolders() override { return m_info.CreateWorkFolders(); }

private:
    CAppInfo m_info;
};

class CommandLinePart final : public IHostCommandLine {
public:
    void Parse(const std::vector<std::u16string>& args) override
    {
        m_cl = CExtCommandLineInfo();
        m_cl.ParseArguments(args);
    }
    bool GetValue(int id, char16_t* buffer, unsigned* length) override
    {
        return m_cl.GetValue(id, buffer, length);
    }
    int GetMode() override { return m_cl.GetMode(); }
    int GetLaunchSource() override { return m_cl.GetLaunchSource(); }
    std::u16string GetRemotePort() override { return m_cl.GetRemotePortText(); }
    std::u16string GetModeCText() override { return m_cl.GetModeCText(); }
    bool NoSingleInstance() override { return m_cl.IsNoSingleInstance(); }

private:
    CExtCommandLineInfo m_cl;
};

class MessageBoxPart final : public IHostMessageBox {
public:
    void SetCaption(const std::u16string& caption) override { m_box.SetCaption(caption); }
    int Show(HWND owner, unsigned kind, const std::u16string& text, const std::u16string* caption) override
    {
        return m_box.Show(owner, kind, text, caption);
    }

private:
    CMessageBox m_box;
};

class LocalizePart final : public IHostLocalize {
public:
    bool Load(const std::u16string& section, CLangResMgr* reader) override
    {
        return m_manager.Load(section, reader);
    }
    void SetLanguage(int langId) override { m_manager.SetLanguage(langId); }
    int GetLanguage() override { return m_manager.GetLanguage(); }
    void SetFolder(const std::u16string& folder) override { m_manager.SetFolder(folder); }
    void SetFallbackLanguage(int langId) override { m_manager.SetFallbackLanguage(langId); }

private:
    CLocalizeManager m_manager;
};

// One section family of the language store.
class StoreTexts final : public ISectionTexts {
public:
    bool LookupMessage(int id, std::u16string& out) const override
    {
        return LookupLangText(m_store.m_mapMsg, id, &out) == 0;
    }
    CLangResMgr m_store;
};

class LanguagePart final : public IHostLanguage {
public:
    std::unique_ptr<ISectionTexts> OpenSection(const std::u16string& folder, int langId, int fallbackLangId,
                                               const std::u16string& section) override
    {
        if (section.empty()) return nullptr;
        auto texts = std::make_unique<StoreTexts>();
        if (texts->m_store.Open(folder, langId, fallbackLangId) < 0) return nullptr;
        if (texts->m_store.LoadSection(section) != 0) return nullptr;
        return texts;
    }
};

class DataStorePart final : public IHostDataStore {
public:
    IPluginDataMgr* BrokerFace() override { return &m_store; }
    void SetUtilityName(const std::u16string& name) override { m_store.SetUtilityName(name); }
    void ReadPrinterSettingIni(const std::u16string& dataFolder) override
    {
        m_store.LoadPrinterSettingIni(dataFolder, dataFolder);
    }
    std::optional<std::u16string> SettingsFilePath(const std::u16string& deviceName,
                                                   const std::u16string& portName) override
    {
        std::u16string path = m_store.GetSettingFilePath(deviceName, portName);
        if (path.empty()) return std::nullopt;
        return path;
    }
    bool LoadSettingsFile(const std::u16string& path) override { return m_store.LoadSettingFile(path) == 0; }
    void AddPrinter(const std::u16string& dataFolder, const std::u16string& deviceName,
                    const std::u16string& portName) override
    {
        m_store.AddPrinterEntry(dataFolder, deviceName, portName);
    }
    void SetSaveEnabled(bool on) override { m_store.SetSaveSwitch(on ? 1 : 0); }
    bool SaveAll(const std::u16string& path, DWORD format1, DWORD format2,
                 const std::u16string& modelName) override
    {
        return m_store.SaveSettingFile(path, format1, format2, plat::toUtf8(modelName).c_str());
    }
    void WritePrinterSettingIni(const std::u16string& dataFolder) override
    {
        m_store.SavePrinterSettingIni(dataFolder);
    }

private:
    CPluginDataMgr m_store;
};

// The connection manager owns the wrapper; the broker hands out its IConnectionManager face.
class ConnectionPart final : public IHostConnection {
public:
    explicit ConnectionPart(const std::string& programFolder) : m_manager(programFolder) {}
    CQVCEx* Wrapper() override { return m_manager.GetPortLibEx(); }
    void* BrokerFace() override { return static_cast<IConnectionManager*>(&m_manager); }
    void SetRequestApp(IRequestApp* broker) override { m_manager.SetRequestApp(broker); }

private:
    CConnectionManager m_manager;
};

// The machine's WLAN client (platform/wlan; on a machine without the service nothing is found
// and nothing connects).
class HostWlan final : public IHostWlan {
public:
    bool GetConnectedWlan(std::u16string& ssid, std::u16string& profile,
                          std::u16string& interfaceGuid) override
    {
        std::string narrowSsid, guid;
        if (!::GetConnectedWlan(narrowSsid, profile, guid)) return false;
        ssid = plat::toUtf16(narrowSsid);
        interfaceGuid = plat::toUtf16(guid);
        return true;
    }
    bool ConnectWlan(const std::u16string& ssid, const std::u16string& profile,
                     const std::u16string& interfaceGuid) override
    {
        return ::ConnectWlan(plat::toUtf8(ssid), profile, plat::toUtf8(interfaceGuid), nullptr) == 0;
    }
};

// How long the splash shows at most (the start-up closes it sooner): 10 s, or the milliseconds of
// POSSUITE_SPLASH_MS, for a machine so slow that its start-up shows nothing else that long.
DWORD splashDisplayMs()
{
    constexpr DWORD kDefault = 10000;
    const char* v = std::getenv("POSSUITE_SPLASH_MS");
    if (!v || !*v) return kDefault;
    char* end = nullptr;
    const unsigned long ms = std::strtoul(v, &end, 10);
    return *end == '\0' && ms > 0 && ms <= 600000 ? static_cast<DWORD>(ms) : kDefault;
}

// The splash on its own thread; the start-up closes it, the part's end ends its thread.
class SplashPart final : public IHostSplash {
public:
    ~SplashPart() override { delete m_splash; }
    void Start(const std::u16string& title) override
    {
        if (!m_splash) m_splash = new CSplash(&m_splash, nullptr, splashDisplayMs(), 0, title);
    }
    void Close() override
    {
        if (m_splash) m_splash->CloseSplash();
    }

private:
    CSplash* m_splash = nullptr;   // the splash clears it when it goes
};

// The application object without the class library's frame: the shell command creates nothing.
class BasicMainFrame final : public IMainFrameHost {
public:
    void RegisterTemplate() override {}
    bool ProcessShellCommand() override { return true; }
    void ShowMainFrame() override {}
    bool HasMainFrame() override { return false; }
};

// The command-mirror settings of the common work folder: its coupon file tells the coupon add-on
// that the utility runs.
class EmulatorCoupon final : public IHostCoupon {
public:
    void SetExecute(const std::u16string& dataFolder, bool running) override
    {
        if (dataFolder.empty()) return;
        CEmulatorSettings settings(dataFolder.c_str());
        if (settings.CouponIniPath().empty()) return;
        WritePrivateProfileStringW(u"Coupon", u"Execute", running ? u"1" : u"0",
                                   plat::toUtf16(settings.CouponIniPath()).c_str());
    }
};

}   // namespace

std::unique_ptr<IHostAppInfo> makeAppInfoPart(const std::string& programFolder)
{
    return std::make_unique<AppInfoPart>(programFolder);
}
std::unique_ptr<IHostCommandLine> makeCommandLinePart() { return std::make_unique<CommandLinePart>(); }
std::unique_ptr<IHostMessageBox> makeMessageBoxPart() { return std::make_unique<MessageBoxPart>(); }
std::unique_ptr<IHostLanguage> makeLanguagePart() { return std::make_unique<LanguagePart>(); }
std::unique_ptr<IHostConnection> makeConnectionPart(const std::string& programFolder)
{
    return std::make_unique<ConnectionPart>(programFolder);
}
std::unique_ptr<IHostSplash> makeSplashPart() { return std::make_unique<SplashPart>(); }

void completeHostParts(HostParts& p)
{
    if (p.programFolder.empty()) p.programFolder = plat::programFolder();
    if (!p.appInfo) p.appInfo = makeAppInfoPart(p.programFolder);
    if (!p.commandLine) p.commandLine = makeCommandLinePart();
    if (!p.messageBox) p.messageBox = makeMessageBoxPart();
    if (!p.localize) p.localize = std::make_unique<LocalizePart>();
    if (!p.language) p.language = makeLanguagePart();
    if (!p.modelInfo) p.modelInfo = std::make_unique<CModelInfoManager>();
    if (!p.dataStore) p.dataStore = std::make_unique<DataStorePart>();
    if (!p.connection) p.connection = makeConnectionPart(p.programFolder);
    if (!p.wlan) p.wlan = std::make_unique<HostWlan>();
    if (!p.selection) p.selection = makePrinterSelection();
    if (!p.splash) p.splash = makeSplashPart();
    if (!p.mainFrame) p.mainFrame = std::make_unique<BasicMainFrame>();
    if (!p.coupon) p.coupon = std::make_unique<EmulatorCoupon>();
    if (!p.isAdministrator) p.isAdministrator = &IsRunningAsAdministrator;
    if (!p.managerFactory) p.managerFactory = &makeTypedManager;
}
