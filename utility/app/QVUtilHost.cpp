/*
 * Runs the utility's start-up and shutdown around one shared block, m_info, and hands the parts to
 * one another through GetInterface. Startup first settles the model, the single-instance lock, the
 * folders and the settings, then binds the port library and the engine managers, and then has a
 * printer chosen. ChoosePrinter works on the selection's own copy of the block; TakeSelection
 * copies that back before the printer's features are read. Shutdown saves and gives back what was
 * taken, and the destructor covers what is still held after that.
 */
#include "utility/app/QVUtilHost.h"

#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IModelInfo.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

constexpr unsigned kWarningBox = 0x20000;

// Copies at most max - 1 characters and terminates; the rest of the field stays zero.
template <size_t N> void copyText(WCHAR (&field)[N], std::u16string_view text, size_t max = N)
{
    std::memset(field, 0, sizeof field);
    // One place is kept for the terminator: a text of 300 characters for a field of 260 is cut to
    // 259. max must be at least 1, because max - 1 is unsigned.
    const size_t n = std::min(text.size(), std::min(max, N) - 1);
    std::memcpy(field, text.data(), n * sizeof(WCHAR));
}

std::u16string textOf(const WCHAR* field, size_t max = MAX_PATH)
{
    // The bound stops the search in a field without a terminator. A field shorter than max must
    // therefore hold a terminator, or be given its own max.
    size_t n = 0;
    while (n < max && field[n]) ++n;
    return std::u16string(field, n);
}

// A command-line value (GetValue) of at most 260 characters, or empty.
std::u16string commandValue(ICommandLineInfo& cl, int id)
{
    char16_t buf[MAX_PATH] = {};
    unsigned len = MAX_PATH;
    // A value that GetValue does not deliver and an empty value look the same to the callers.
    return cl.GetValue(id, buf, &len) ? std::u16string(buf) : std::u16string();
}

std::u16string profileString(const char16_t* section, const char16_t* key, const char16_t* fallback,
                             const std::u16string& file, DWORD size = MAX_PATH)
{
    // The call writes into the string's own storage and returns the length without the terminator;
    // the resize then cuts off the unused rest.
    std::u16string buf(size, u'\0');
    DWORD n = GetPrivateProfileStringW(section, key, fallback, buf.data(), size, file.c_str());
    buf.resize(n);
    return buf;
}

int profileInt(const char16_t* section, const char16_t* key, int fallback, const std::u16string& file)
{
    return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, file.c_str()));
}

std::u16string withSeparator(std::u16string folder)
{
    // An empty folder stays empty, so that it does not turn into the root folder "/". "/opt/pos"
    // becomes "/opt/pos/".
    if (!folder.empty() && folder.back() != u'/') folder += u'/';
    return folder;
}

}   // namespace

CQVUtilHost::CQVUtilHost(HostParts parts) : m_parts(std::move(parts))
{
    // The single-instance lock must be seen by every process of the machine.
    plat::ipc::install();
    // Zero is the start value of the whole block; a step that a run mode skips leaves its fields
    // at that.
    std::memset(&m_info, 0, sizeof m_info);
    if (m_parts.programFolder.empty()) m_parts.programFolder = plat::programFolder();
    // From here on no part is null, which is why the other methods use them without asking.
    completeHostParts(m_parts);
    m_parts.connection->SetRequestApp(this);
    m_engineManager.SetManagerFactory(m_parts.managerFactory);
    m_parts.localize->SetLanguage(kEnglishLangId);
    m_parts.localize->SetFallbackLanguage(kEnglishLangId);
}

CQVUtilHost::~CQVUtilHost()
{
    // The run's administrator password (sealed) goes with the host.
    explicit_bzero(m_info.szAdminPassword, sizeof m_info.szAdminPassword);
    // After Shutdown the manager pointers and the mutex handle are null and m_commLockReady is
    // false, so nothing is given back twice. If Shutdown never ran, these lines free what the
    // start-up had taken.
    ReleaseHostManagers();
    if (m_singleInstanceMutex) CloseHandle(m_singleInstanceMutex);
    if (m_commLockReady) DeleteCriticalSection(&m_commLock);
}

// ---- The broker ----

int CQVUtilHost::GetInterface(unsigned type, void** out)
{
    // The return value is 0 in every case, so it tells a caller nothing; the pointer written to
    // out does.
    if (!out) return 0;
    switch (type) {
    case reqif::PortLibrary:
        // In the file modes the answer is null even if a library were bound, so that nobody talks
        // to a printer there.
        if (FileModes() || !m_portLibrary)
            *out = nullptr;
        else
            *out = static_cast<IQVCommEx*>(m_portLibrary);
        break;
    case reqif::CommandLine: *out = static_cast<ICommandLineInfo*>(m_parts.commandLine.get()); break;
    case reqif::MessageBox: *out = static_cast<IMessageBox*>(m_parts.messageBox.get()); break;
    case reqif::EngineManager: *out = static_cast<IEngineManager*>(&m_engineManager); break;
    case reqif::AppInfo: *out = static_cast<IAppInfo*>(m_parts.appInfo.get()); break;
    case reqif::ModelInfo:
    case reqif::ModelInfoAlias: *out = m_parts.modelInfo.get(); break;
    case reqif::PluginData: *out = m_parts.dataStore->BrokerFace(); break;
    case reqif::InterfaceType: *out = &m_info.nInterfaceType; break;
    case reqif::Localize: *out = static_cast<ILocalizeManager*>(m_parts.localize.get()); break;
    case reqif::ConnectionManager: *out = m_parts.connection->BrokerFace(); break;
    case reqif::Broker: *out = m_broker; break;
    // An unknown type leaves *out as it was. A caller that wants to notice this has to clear its
    // pointer before the call.
    default: break;
    }
    return 0;
}

// ---- Start-up ----

bool CQVUtilHost::Fail(const std::u16string& text, int exitCode)
{
    // Shutdown returns this code ahead of its others when it is not zero. The method returns false
    // so that a step can end the start-up with "return Fail(...)".
    m_nStartupExit = exitCode;
    m_parts.messageBox->Show(nullptr, kWarningBox, text, nullptr);
    return false;
}

void CQVUtilHost::SayWhyNotStarted(bool otherRuns, bool windowFound)
{
    // This goes to the error stream and not into a message box, so a second start ends without
    // waiting for anybody to press a button.
    const std::string utility = plat::toUtf8(m_parts.appInfo->GetUtilityName());
    const std::string model = plat::toUtf8(ModelText(1));
    if (!otherRuns) {
        std::fprintf(stderr, "PosUtility: %s cannot take its single-instance lock for the model %s.\n",
                     utility.c_str(), model.c_str());
        return;
    }
    std::fprintf(stderr,
                 "PosUtility: %s is already running: one runs at a time for the model %s (/bM starts "
                 "another); %s.\n",
                 utility.c_str(), model.c_str(),
                 windowFound ? "its window was brought to the front"
                             : "its window could not be brought to the front");
}

void CQVUtilHost::StartSplash()
{
    // The main frame's title: the program's name and version.
    m_parts.splash->Start(m_parts.appInfo->GetUtilityName() + u" Ver." +
                          m_parts.appInfo->GetUtilityVersion());
    // CloseSplash acts only while this is set. The failure paths and Startup can thus both call
    // it, also in runs that went through the dialog and showed no splash.
    m_splashRunning = true;
}

void CQVUtilHost::CloseSplash()
{
    if (m_splashRunning) m_parts.splash->Close();
    m_splashRunning = false;
}

void CQVUtilHost::ShowSelectDialogMessage3()
{
    std::u16string text;
    auto texts = m_parts.language->OpenSection(textOf(m_info.szLangFolder), m_info.nLangId, kEnglishLangId,
                                               u"PRT_SELECT_DLG");
    // The built-in text stands in for a section that cannot be opened, a missing message 3 and an
    // empty one, so the box is never blank.
    if (!texts || !texts->LookupMessage(3, text) || text.empty()) text = kCannotCommunicate;
    Fail(text, kExitCannotCommunicate);
}

void CQVUtilHost::ShowAppMessage(int id, const char16_t* builtIn)
{
    std::u16string text;
    // m_appTexts is null until OpenAppTexts has succeeded; the built-in text covers that time too.
    if (!m_appTexts || !m_appTexts->LookupMessage(id, text) || text.empty()) text = builtIn;
    Fail(text);
}

std::u16string CQVUtilHost::ModelText(DWORD key)
{
    std::string value;
    // The text comes from the model loaded at the moment of the call. ReadRemotePrinterIdentity
    // may load another one, so the same key can give a different text after the printer was
    // chosen.
    if (!m_parts.modelInfo->GetById(key, value, nullptr)) return {};
    return plat::toUtf16(value);
}

// The wrapper can exist without its library being loaded, so a pointer test alone is not enough
// before a Call.
bool CQVUtilHost::PortLibraryLoaded() const { return m_portLibrary && m_portLibrary->IsLoaded(); }

IDeviceInfoManager* CQVUtilHost::DeviceInfo(void* manager) const
{
    // The plain binding offers IManagerBase only; its device operations would not exist.
    if (!manager || !const_cast<CEngineManager&>(m_engineManager).HandsOutTypedFaces()) return nullptr;
    // A cast from void* is not checked by the compiler: the pointer must be one that the engine
    // manager gave out for the device information type.
    return static_cast<IDeviceInfoManager*>(manager);
}

// The start-up in the system's order; each step is one function below.
bool CQVUtilHost::Startup(const std::vector<std::u16string>& args)
{
    plat::trace("T CQVUtilApp::InitInstance in");
    // Kept for Shutdown, which parses the arguments once more.
    m_args = args;
    PrepareShell();
    // The model comes before the lock, because the lock's name contains the model's text. No
    // language section is open yet, hence the built-in message.
    if (!LoadModelDatabase()) return Fail(kMissingFiles);
    // The lock is settled before any folder is created or any setting is read, so a second start
    // leaves the work of the first one alone.
    if (!CheckSingleInstance()) {
        m_nStartupExit = m_bOtherInstance ? kExitAlreadyRunning : kExitStartupFailed;
        SayWhyNotStarted(m_bOtherInstance, m_bOtherWindowFound);
        return false;
    }
    if (!m_parts.isAdministrator()) return Fail(kNotAdministrator);
    CreateCommLock();
    SetUpWorkFolders();
    ReadModelDefaults();
    ReadLaunchArguments();
    ReadLanguageSetting();
    if (!OpenAppTexts()) return Fail(kMissingFiles);
    AttachPluginData();
    ReadFeatureSettings();
    m_parts.coupon->SetExecute(textOf(m_info.szDataFolder), true);
    // This needs the language folder and language id read above, since its last fallback is a text
    // of the language files.
    ReadInterfaceTypes(m_settingsPath);
    BindPortLibrary();
    AcquireHostManagers();
    ReadConnectedWlan();
    // The selection receives the WLAN state, the port library and the managers, so the three steps
    // before this one have to be done.
    PrepareSelection();
    if (!ChoosePrinter()) return false;
    // The steps from here on write into m_info. Done earlier, their results would be overwritten
    // by the block copied here.
    TakeSelection();
    DrainInput();
    ReadDeviceId();
    InitFeatureFlags();
    // The selection may have changed the language.
    if (!OpenAppTexts()) {
        CloseSplash();
        return Fail(kMissingFiles);
    }
    // The file is looked up by the device and port names of the chosen entry, so this has to
    // follow TakeSelection.
    LoadPrinterSettings();
    const bool shown = m_parts.mainFrame->ProcessShellCommand();
    CloseSplash();
    if (!shown) return false;
    m_parts.mainFrame->ShowMainFrame();
    plat::trace("T CQVUtilApp::InitInstance out");
    return true;
}

void CQVUtilHost::PrepareShell()
{
    m_parts.messageBox->SetCaption(m_parts.appInfo->GetUtilityName());
    m_parts.mainFrame->RegisterTemplate();
    // The single-instance check and the choice of run mode read the parsed arguments, so this has
    // to happen in the first step.
    m_parts.commandLine->Parse(m_args);
}

bool CQVUtilHost::LoadModelDatabase()
{
    m_parts.modelInfo->SetFolder(plat::toUtf16(m_parts.programFolder));
    return m_parts.modelInfo->Load(m_parts.appInfo->GetModelName());
}

void CQVUtilHost::CreateCommLock()
{
    InitializeCriticalSection(&m_commLock);
    // Shutdown and the destructor delete the section only while this is set; deleting one that was
    // never initialised, or deleting it twice, is not allowed.
    m_commLockReady = true;
    m_info.pCommLock = &m_commLock;
}

void CQVUtilHost::SetUpWorkFolders()
{
    IHostAppInfo& app = *m_parts.appInfo;
    app.CreateWorkFolders();
    auto folder = [&](int type) {
        // A null path becomes an empty text, which leaves the field in m_info empty. An empty data
        // folder later keeps Shutdown from saving.
        const char16_t* p = app.GetPath(type);
        return p ? std::u16string(p) : std::u16string();
    };
    const std::u16string programFolder = withSeparator(folder(appinfo::kProgramFolder));
    copyText(m_info.szProgramFolder, programFolder);
    copyText(m_info.szLangFolder, programFolder + u"LANG");
    copyText(m_info.szDataFolder, folder(appinfo::kCommonWorkFolder));
    copyText(m_info.szTempFolder, folder(appinfo::kTempFolder));
    m_parts.dataStore->SetUtilityName(app.GetUtilityName());
    m_settingsPath = programFolder + u"SETTING.INI";
}

void CQVUtilHost::ReadModelDefaults()
{
    // These are first values: in the setting-file mode, ReadLaunchArguments runs next and can
    // replace them with those of the file. A model without the entries gives width 0 and
    // resolution 180.
    int value = 0;
    m_info.nPaperWidth = m_parts.modelInfo->GetInt(0x106, &value, nullptr, 0) ? value : 0;
    m_info.nResolution = m_parts.modelInfo->GetInt(3, &value, nullptr, 0) ? value : 180;
    m_info.nPaperSize = 6;
}

void CQVUtilHost::ReadLaunchArguments()
{
    IHostCommandLine& cl = *m_parts.commandLine;
    // The setting-file mode takes its values from the file and returns, so neither the printer
    // list nor the port and queue arguments below are read for it.
    if (CommandMode() == runmode::SettingFile) {
        LoadCommandLineSettingFile(cl.GetModeCText());
        return;
    }
    m_parts.dataStore->ReadPrinterSettingIni(textOf(m_info.szDataFolder));
    m_info.nRunMode = CommandMode();
    m_info.nLaunchSource = cl.GetLaunchSource();
    copyText(m_info.szPortArg, commandValue(cl, cmdline::kPort), 260);
    copyText(m_info.szQueueArg, commandValue(cl, cmdline::kQueue), 260);
    copyText(m_info.szRemotePortArg, cl.GetRemotePort(), 260);
    copyText(m_info.szFileArg, commandValue(cl, cmdline::kModeFilePath));
}

void CQVUtilHost::ReadLanguageSetting()
{
    const std::u16string langIdText = profileString(u"LANGUAGE", u"LANGID", u"0409", m_settingsPath);
    copyText(m_info.szLangId, langIdText);
    // The text is hexadecimal: "0409" gives 0x0409, which is 1033. A text that does not begin with
    // a hexadecimal digit gives 0.
    m_info.nLangId = static_cast<INT>(plat::wcstol16(langIdText.c_str(), nullptr, 16));
    m_parts.localize->SetFolder(textOf(m_info.szLangFolder));
    m_parts.localize->SetLanguage(m_info.nLangId);
}

bool CQVUtilHost::OpenAppTexts()
{
    // The assignment drops the section opened before. Startup calls this twice, the second time
    // with the language id that came back from the selection.
    m_appTexts = m_parts.language->OpenSection(textOf(m_info.szLangFolder), m_info.nLangId, kEnglishLangId,
                                               u"QV_UTILITY_APP");
    return m_appTexts != nullptr;
}

void CQVUtilHost::AttachPluginData()
{
    std::memset(m_info.reserved11640, 0, sizeof m_info.reserved11640);
    m_info.pPluginDataMgr = m_parts.dataStore->BrokerFace();
}

void CQVUtilHost::ReadFeatureSettings()
{
    const std::u16string& ini = m_settingsPath;
    m_info.bEnableFontA = profileInt(u"Font", u"EnableFontA", 0, ini);
    m_info.bEnableFontB = profileInt(u"Font", u"EnableFontB", 0, ini);
    m_info.bEnableFlexibleFont = profileInt(u"Font", u"EnableFlexibleFont", 0, ini);
    m_info.bEnableIFSelect = profileInt(u"IFSetting", u"EnableIFSelect", 0, ini);
    m_info.bEnableBTSearch = profileInt(u"IFSetting", u"EnableBTSearch", 0, ini);
    m_info.bAutoKeycodeNumbering = profileInt(u"Logo", u"AutoKeycodeNumbering", 0, ini);
    // This run mode counts both features as supported and does not ask the settings file.
    if (CommandMode() == runmode::Reserved4) {
        m_info.bSupportARP = 1;
        m_info.bSupportWM = 1;
    } else {
        m_info.bSupportARP = profileInt(u"Support", u"ARP", 0, ini);
        m_info.bSupportWM = profileInt(u"Support", u"WM", 0, ini);
    }
    m_info.nOuterStartFlag = 0;
    m_info.nAuthState = 3;
    m_info.nAuthStateB = 3;
}

void CQVUtilHost::BindPortLibrary()
{
    // m_portLibrary is not set in the file modes, and the later steps test for that.
    if (FileModes()) return;
    m_portLibrary = m_parts.connection->Wrapper();
    if (!PortLibraryLoaded()) return;
    const int source = m_info.nLaunchSource;
    // Only sources 1 to 4 are passed on: 4 stays 4, while 0 or 5 is told to the library as 0.
    const DWORD caller = source >= 1 && source <= 4 ? static_cast<DWORD>(source) : 0u;
    m_portLibrary->Call(&QVCEntryPoints::SetCaller, caller);
    m_portLibrary->Call(&QVCEntryPoints::SetModelType, 0u);
}

void CQVUtilHost::ReadConnectedWlan()
{
    // This remembers the network of the start. Shutdown goes back to it if bConnectionChanged was
    // set in the meantime.
    m_wlan.bConnectedAtStart =
        m_parts.wlan->GetConnectedWlan(m_wlan.ssid, m_wlan.profileName, m_wlan.interfaceGuid) ? 1 : 0;
}

void CQVUtilHost::PrepareSelection()
{
    // The context is made of plain pointers to members and parts of this host, which keeps owning
    // them. The port library and the managers are null where none was obtained.
    SelectionContext context;
    context.wlan = &m_wlan;
    context.messageBox = m_parts.messageBox.get();
    context.commandLine = m_parts.commandLine.get();
    context.appInfo = m_parts.appInfo.get();
    context.modelInfo = m_parts.modelInfo.get();
    context.deviceInfoManager = m_deviceInfoManager;
    context.customizeValueManager = m_customizeValueManager;
    context.realTimeCmdManager = m_realTimeCmdManager;
    context.broker = m_broker;
    context.connection = m_parts.connection.get();
    context.portLibrary = m_portLibrary;
    IPrinterSelection& dialog = *m_parts.selection;
    dialog.Prepare(context, m_info);
    if (CommandMode() == runmode::Zrw5) {
        dialog.SetDriverFilter(m_parts.appInfo->GetDriverName());
        // The queue from the command line is handed on only if there is one; otherwise
        // TakeSelection fills the field with the name the selection found.
        if (m_info.szQueueArg[0]) dialog.SetPrinterName(textOf(m_info.szQueueArg));
    }
}

void CQVUtilHost::TakeSelection()
{
    IPrinterSelection& dialog = *m_parts.selection;
    // The file modes tested no printer. The error value makes ReadDeviceId and InitFeatureFlags
    // skip their questions to the port library.
    m_connectResult = FileModes() ? QVC_ERR_OPEN_FAILED : dialog.LastTestResult();
    // The whole block is replaced. Whatever is to survive the selection must be written to
    // dialog.Block() after Prepare, as ChoosePrinter does, and not to m_info.
    std::memcpy(&m_info, &dialog.Block(), sizeof m_info);
    // The copied block carries the selection's value of this pointer, so the host's own is put
    // back.
    m_info.pPortLibrary = m_portLibrary;
    m_parts.localize->SetLanguage(m_info.nLangId);
    if (CommandMode() == runmode::Zrw5 && !m_info.szQueueArg[0])
        copyText(m_info.szQueueArg, dialog.GetSelectedPrinterName());
}

void CQVUtilHost::LoadPrinterSettings()
{
    // Shutdown saves under the same condition, so a run that did not load a settings file here
    // does not write one either.
    const bool normalStart = m_info.nLaunchSource == 0 && CommandMode() == runmode::Normal;
    if (!normalStart && !FileModes()) return;
    if (auto path = m_parts.dataStore->SettingsFilePath(textOf(m_info.portEntry.szDeviceName),
                                                        textOf(m_info.portEntry.szPortName)))
        m_parts.dataStore->LoadSettingsFile(*path);
}

bool CQVUtilHost::ChoosePrinter()
{
    IPrinterSelection& dialog = *m_parts.selection;
    IHostCommandLine& cl = *m_parts.commandLine;
    const std::u16string port = commandValue(cl, cmdline::kPort);
    const std::u16string remote = cl.GetRemotePort().substr(0, 260);

    // A named port comes first, then the remote port, then the file modes; the dialog opens when
    // none of them applies.
    if (!port.empty()) {
        // A name such as "COM3" lacks the port list's mark and is refused without a search.
        if (port.find(u"WVNPRT") == std::u16string::npos) {
            ShowSelectDialogMessage3();
            if (CommandMode() == runmode::SettingFile) m_nExitCode = 5;
            return false;
        }
        // A well-formed name that is not in the list is no error; the user chooses in the dialog.
        if (!dialog.FindPortByName(port)) return dialog.DoModal();
        StartSplash();
        // The result is kept until OpenPort has answered, because a port in use has a message of
        // its own. Testing it first would show the general message instead.
        const DWORD test = dialog.TestPort();
        // Starting on a port that another program holds, or on a printer that does not answer,
        // would give a run that cannot talk to the printer; it stops here in every run mode, as
        // the remote-port path does.
        if (dialog.OpenPort() == QVC_ERR_IN_USE) {
            CloseSplash();
            ShowAppMessage(4, kPortInUse);
            return false;
        }
        if (test != 0) {
            CloseSplash();
            ShowSelectDialogMessage3();
            return false;
        }
        // The printer on the named port says which model it is, as on a remote port.
        if (m_deviceInfoManager) ReadRemotePrinterIdentity(true);
        return true;
    }
    if (CommandMode() == runmode::Remote && !remote.empty()) {
        // There is no list entry for a remote port, so one is built here: index -1, with the path
        // from the command line to be used in place of a listed port.
        PortEntry entry;
        std::memset(&entry, 0, sizeof entry);
        entry.nDeviceIndex = -1;
        entry.nReserved1044 = -1;
        entry.bUsePortPath = 1;
        copyText(entry.szPortPath, remote);
        dialog.SelectPort(entry);
        dialog.Block().nInterfaceType = iftype::Remote;
        StartSplash();
        const DWORD test = dialog.TestPort();
        // The order is the same as for a named port: first the port in use, then the failed test.
        if (dialog.OpenPort() == QVC_ERR_IN_USE) {
            CloseSplash();
            ShowAppMessage(4, kPortInUse);
            return false;
        }
        if (test != 0) {
            CloseSplash();
            ShowSelectDialogMessage3();
            return false;
        }
        if (m_deviceInfoManager) ReadRemotePrinterIdentity();
        return true;
    }
    if (FileModes()) {
        // No printer is opened here. The model's name takes the place of the device name, and a
        // name from the command line wins over the one of the model database.
        std::u16string model = ModelText(1);
        const std::u16string named = commandValue(cl, cmdline::kModelName);
        if (!named.empty()) model = named;
        copyText(dialog.Block().portEntry.szDeviceName, model);
        return true;
    }
    return dialog.DoModal();
}

void CQVUtilHost::ReadRemotePrinterIdentity(bool keepAModel)
{
    // Without typed managers the printer cannot be asked, and the model loaded at the start stays.
    IDeviceInfoManager* info = DeviceInfo(m_deviceInfoManager);
    if (!info) return;
    // If Load fails at once each time, the tries come at about 0, 500 and 1000 ms, and the third
    // one ends the loop. The values are asked for even if no try succeeded.
    const std::uint64_t start = plat::clock().nowMs();
    for (;;) {
        info->SetLoadFlag(1);
        if (info->Load() == 1) break;
        if (plat::clock().nowMs() - start >= 1000) break;
        plat::sleepMs(500);
    }
    char typeName[MAX_PATH] = {};
    char productName[MAX_PATH] = {};
    std::string model;
    const bool haveType = info->GetValue("PrinterSpec/Product/TypeName", typeName, sizeof typeName) == 1;
    const bool haveProduct =
        info->GetValue("PrinterSpec/Product/ProductName", productName, sizeof productName) == 1;
    // The type name is the first choice. Example: for type "A" and product "B", "B" is taken if a
    // model file "B" exists and names "A" as its type; otherwise "A" stays.
    if (haveType) {
        model = typeName;
        if (haveProduct && std::strcmp(typeName, productName) != 0) {
            char deviceType[256] = {};
            if (m_parts.modelInfo->Load(plat::toUtf16(productName)) &&
                m_parts.modelInfo->GetByPathA("DeviceInfo/TypeName", deviceType, sizeof deviceType, nullptr,
                                              0) &&
                std::strcmp(deviceType, typeName) == 0)
                model = productName;
        }
    } else if (haveProduct) {
        model = productName;
    }
    // With neither name found, nothing is loaded and the model of the start remains.
    if (model.empty()) return;
    // This load is needed even after the comparison above, which may have left the product's model
    // loaded although the type name was chosen.
    if (m_parts.modelInfo->Load(plat::toUtf16(model)) || !keepAModel) return;
    // A name without a model file leaves no model at all: the product's, else the configured one.
    if (!(haveProduct && m_parts.modelInfo->Load(plat::toUtf16(productName))))
        m_parts.modelInfo->Load(m_parts.appInfo->GetModelName());
}

void CQVUtilHost::DrainInput()
{
    m_drainReads = 0;
    if (!m_portLibrary) return;
    BYTE buffer[256];
    // The library's read fails when nothing arrives; the bound keeps a chattering port from
    // holding the start-up.
    while (m_drainReads < kMaxDrainReads) {
        DWORD got = 0;
        // The read that ends the loop is counted too: a port with nothing waiting gives 1.
        ++m_drainReads;
        if (m_portLibrary->Read(buffer, sizeof buffer, &got, 2) != 0) break;
    }
}

bool CQVUtilHost::CheckSingleInstance()
{
    m_bOtherInstance = m_bOtherWindowFound = false;
    // Such a run takes no lock at all, so it also does not stop a later start.
    if (m_parts.commandLine->NoSingleInstance()) return true;
    // For a model text "M1" the name is "Global\M1_UTILITY". Different models have different names
    // and can run side by side.
    const std::u16string name = plat::formatW(u"Global\\%s_UTILITY", ModelText(1).c_str());
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (!mutex) return false;
    // The call succeeds even if the mutex exists already; only the last error tells the
    // difference. It must be read before another call can change it.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        const std::u16string property =
            plat::formatW(u"%s%s", u"QV_UTILITY_", m_parts.appInfo->GetModelName().c_str());
        FindOwnWindowSearch search{property.c_str(), nullptr};
        EnumWindows(FindOwnWindowProc, reinterpret_cast<LPARAM>(&search));
        // This handle refers to the other run's mutex. It is closed here and not stored, so
        // Shutdown does not try to release a lock this run does not own.
        CloseHandle(mutex);
        m_bOtherInstance = true;
        m_bOtherWindowFound = search.found != nullptr;
        return false;
    }
    // The handle stays open for the whole run, since the name exists only as long as somebody
    // holds a handle to it.
    m_singleInstanceMutex = mutex;
    return true;
}

BOOL FindOwnWindowProc(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<FindOwnWindowSearch*>(lParam);
    // TRUE asks for the next window. A window counts as the utility's when it carries the
    // property, whatever its title is.
    if (!search || !GetPropW(hwnd, search->propertyName)) return TRUE;
    search->found = hwnd;
    SetForegroundWindow(hwnd);
    // FALSE ends the enumeration at the first match, so found holds that window.
    return FALSE;
}

// A plain function, because HostParts keeps the check as a function pointer that tests can
// replace.
bool IsRunningAsAdministrator() { return plat::isAdministrator(); }

int CQVUtilHost::LoadCommandLineSettingFile(const std::u16string& path)
{
    if (path.empty()) {
        copyText(m_info.szLangId, u"0409");
        return 0;
    }
    copyText(m_info.szPrinterName, profileString(u"PrinterInfo", u"PrinterName", u"", path));
    // The printer name decides whether the file counts. Without it the function returns 0 and the
    // values of ReadModelDefaults stay.
    if (!m_info.szPrinterName[0]) return 0;
    copyText(m_info.szFilePath, profileString(u"FilePath", u"Path", u"", path));
    const std::u16string deviceId = profileString(u"PrinterInfo", u"DeviceID", u"", path);
    ParseDeviceIdText(deviceId.c_str(), m_info.anDeviceId);
    m_info.nResolution = profileInt(u"DeviceSpec", u"Resolution", 180, path);
    m_info.nPaperWidth = profileInt(u"DeviceSpec", u"PaperWidth", 512, path);
    m_info.nPaperSize = profileInt(u"DeviceSpec", u"PaperSize", 6, path);
    m_info.nColumnCompatibleMode = profileInt(u"DeviceSpec", u"ColumnCompatibleMode", 0, path);
    m_info.nVariableContrast = profileInt(u"DeviceSpec", u"VariableContrast", 0, path);
    m_info.nNVBitImage = profileInt(u"DeviceSpec", u"NVBitImage", 1, path);
    m_info.nRunMode = runmode::SettingFile;
    // The defaults above apply to missing keys; this covers a key with a useless value, so
    // PaperWidth=0 also becomes 512.
    if (m_info.nPaperWidth <= 0) m_info.nPaperWidth = 512;
    if (m_info.nPaperSize <= 0) m_info.nPaperSize = 6;
    // The source is never 0 after this, so the tests for a normal start fail and only the
    // file-mode half of their conditions can apply.
    m_info.nLaunchSource = commandValue(*m_parts.commandLine, cmdline::kQueue).empty() ? 5 : 1;
    std::memset(m_info.szRemotePortArg, 0, sizeof m_info.szRemotePortArg);
    return 1;
}

// Any single character that is not a digit separates two numbers. "1,23x4" gives 1, 23, 4 and then
// zeros; "1,,2" gives 1, 0, 2. Numbers after the tenth are ignored, and a null text gives ten
// zeros.
void ParseDeviceIdText(const char16_t* text, INT (&out)[10])
{
    for (INT& n : out) n = 0;
    if (!text) return;
    size_t i = 0;
    const char16_t* p = text;
    while (*p && i < 10) {
        // Unsigned arithmetic: an overlong number wraps instead of overflowing.
        std::uint32_t n = 0;
        while (*p >= u'0' && *p <= u'9') n = n * 10u + static_cast<std::uint32_t>(*p++ - u'0');
        out[i++] = static_cast<INT>(n);
        if (*p) ++p;
    }
}

// Returns how many numbers were stored; the entries behind them keep what the caller put there.
// "1,2,5" gives 3. "1, 2" gives 2, as blanks before a number are skipped, but "1 ,2" gives 1.
int ScanFiveNumbers(const std::u16string& text, INT (&out)[5])
{
    const char16_t* p = text.c_str();
    int count = 0;
    while (count < 5) {
        if (count > 0) {
            if (*p != u',') break;
            ++p;
        }
        char16_t* end = nullptr;
        long v = plat::wcstol16(p, &end, 10);
        // No digits were found, as after the comma of "1,"; the numbers before it stand.
        if (end == p) break;
        out[count++] = static_cast<INT>(v);
        p = end;
    }
    return count;
}

void CQVUtilHost::ReadInterfaceTypes(const std::u16string& settingsPath)
{
    // -1 marks an unused place; the lists read below may fill fewer than five.
    for (INT& t : m_info.anInterfaceTypes) t = -1;
    m_info.nDefaultInterfaceType = 2;
    if (!settingsPath.empty()) {
        for (int i = 0; i < 5; ++i) {
            const std::u16string key = plat::formatW(u"CommIFType_%d", i + 1);
            const int v = profileInt(u"SupportCommIF", key.c_str(), -1, settingsPath);
            // The first gap ends the list: with CommIFType_1, _2 and _4 given, the fourth is not
            // read.
            if (v == -1) break;
            m_info.anInterfaceTypes[i] = v;
        }
        m_info.nDefaultInterfaceType = profileInt(u"SupportCommIF", u"DefaultIFType", -1, settingsPath);
        // One type in the settings file is enough to settle the list. Otherwise the application's
        // own port list is used, and after that the language texts 100 and 101.
        if (m_info.anInterfaceTypes[0] != -1) return;
    }
    char16_t buf[MAX_PATH] = {};
    m_parts.appInfo->ReadString(u"Port", u"PortList", buf, MAX_PATH);
    std::u16string list = buf;
    std::unique_ptr<ISectionTexts> portTexts;
    auto portAddText = [&](int id) {
        // The section is opened at the first text that is needed and then kept for the second one.
        if (!portTexts)
            portTexts = m_parts.language->OpenSection(textOf(m_info.szLangFolder), m_info.nLangId,
                                                      kEnglishLangId, u"PORT_ADD_DLG");
        std::u16string t;
        if (portTexts) portTexts->LookupMessage(id, t);
        return t;
    };
    if (list.empty()) list = portAddText(100);
    ScanFiveNumbers(list, m_info.anInterfaceTypes);
    // Cleared so that a read that writes nothing leaves an empty text, and not the port list from
    // above.
    std::memset(buf, 0, sizeof buf);
    m_parts.appInfo->ReadString(u"Port", u"DefaultPort", buf, MAX_PATH);
    std::u16string def = buf;
    if (def.empty()) def = portAddText(101);
    m_info.nDefaultInterfaceType = plat::wtoi(def.c_str());
}

void CQVUtilHost::AcquireHostManagers()
{
    // Context and folder are set before the first manager is asked for. Without a port library the
    // context is null.
    m_engineManager.SetEngineContext(m_portLibrary ? static_cast<IQVCommEx*>(m_portLibrary) : nullptr);
    m_engineManager.SetEngineFolder(plat::toUtf16(m_parts.programFolder));
    void* out = nullptr;
    if (!FileModes() && m_engineManager.GetManager(enginetype::DeviceInfo, &out) == 0)
        m_deviceInfoManager = out;
    // Cleared before each request, so that a manager's pointer cannot end up under another type.
    out = nullptr;
    if (m_engineManager.GetManager(enginetype::CustomizeValue, &out) == 0) m_customizeValueManager = out;
    out = nullptr;
    if (m_engineManager.GetManager(enginetype::RealTimeCommand, &out) == 0) m_realTimeCmdManager = out;
    m_info.pEngineManager = &m_engineManager;
}

void CQVUtilHost::ReleaseHostManagers()
{
    if (m_deviceInfoManager) m_engineManager.ReleaseManager(enginetype::DeviceInfo);
    if (m_customizeValueManager) m_engineManager.ReleaseManager(enginetype::CustomizeValue);
    if (m_realTimeCmdManager) m_engineManager.ReleaseManager(enginetype::RealTimeCommand);
    // With the pointers null a second call does nothing; both Shutdown and the destructor call
    // this method.
    m_deviceInfoManager = m_customizeValueManager = m_realTimeCmdManager = nullptr;
}

void CQVUtilHost::ReadDeviceId()
{
    m_info.nDeviceId = 0;
    // 0 stands for an unknown id, and it stays when no printer answered the test.
    if (FileModes() || m_connectResult != 0) return;
    if (m_deviceInfoManager) {
        IDeviceInfoManager* info = DeviceInfo(m_deviceInfoManager);
        if (info && info->IsLoad()) {
            int id = 0;
            if (info->GetValueAsInt("PrinterSpec/Product/NormalID", &id) != 1) id = 0;
            // A NormalID of 1 refers to a second value: with NormalID36 = 40 the id becomes 40. If
            // that value cannot be read the id is 0, not 1.
            if (id == 1 && info->GetValueAsInt("PrinterSpec/Product/NormalID36", &id) != 1) id = 0;
            m_info.nDeviceId = id;
        }
        // Where the manager exists, the separate library below is not tried, even if the manager
        // has nothing loaded.
        return;
    }
    using InitializeFn = void* (*)(void* portLibrary);
    using FinalizeFn = void (*)(void* handle);
    using GetDeviceIdFn = int (*)(void* handle, INT* id);
    HMODULE lib = plat::loadModuleFromFolder(m_parts.programFolder, "PrinterInfoLib.so");
    if (!lib) return;
    auto init = plat::symbol<InitializeFn>(lib, "Initialize");
    auto fini = plat::symbol<FinalizeFn>(lib, "Finalize");
    auto getId = plat::symbol<GetDeviceIdFn>(lib, "GetDeviceID");
    if (init && fini && getId) {
        // The library takes a void*, which carries no type, so the cast has to pick the address of
        // the QVC part itself.
        if (void* handle = init(static_cast<QVC*>(m_portLibrary))) {
            INT id = 0;
            if (getId(handle, &id) == 1) m_info.nDeviceId = id;
            // The handle is given back before FreeLibrary, which may unload the code of this
            // function.
            fini(handle);
        }
    }
    FreeLibrary(lib);
}

void CQVUtilHost::InitFeatureFlags()
{
    m_info.bSupportARP = 1;
    m_info.nOuterSelectionFlag = 1;
    m_info.bFeature6Supported = 0;
    m_info.bBtCommand49Enabled = 0;
    m_info.bHasBluetooth = 0;
    m_info.nOuterClearedFlag = 0;
    for (INT& flag : m_info.anOuterClearedPair) flag = 0;
    m_info.bBtCommand52Enabled = 0;
    for (INT& flag : m_info.anOuterClearedTrio) flag = 0;
    if (CommandMode() == runmode::Reserved4) {
        m_info.bFeature6Supported = 1;
    } else if (m_connectResult == 0 && PortLibraryLoaded()) {
        DWORD flag = 0;
        // Two answers are needed: the call itself must succeed and the flag must be set.
        if (m_portLibrary->Call(&QVCEntryPoints::IsSupported, 6u, &flag) == 0 && flag)
            m_info.bFeature6Supported = 1;
    }
    ReadBluetoothFeatures();
}

void CQVUtilHost::ReadBluetoothFeatures()
{
    m_info.bHasBluetooth = 0;
    m_info.bBtCommand49Enabled = 0;
    m_info.bBtCommand52Enabled = 0;
    // This run mode reports the features as present without asking a printer.
    if (m_info.nRunMode == runmode::Reserved4) {
        m_info.bHasBluetooth = m_info.bBtCommand49Enabled = m_info.bBtCommand52Enabled = 1;
        return;
    }
    void* out = nullptr;
    // The method takes its own hold on the manager and gives it back below, apart from the one in
    // m_deviceInfoManager.
    if (m_engineManager.GetManager(enginetype::DeviceInfo, &out) != 0) return;
    bool bluetooth = false;
    if (IDeviceInfoManager* info = DeviceInfo(out); info && info->IsLoad()) {
        DWORD length = 0;
        // The entry's presence is enough; its content is not read. Without it the UIB value must
        // be exactly "Bluetooth", in this spelling.
        if (info->GetValueLength("PrinterSpec/Interface/Bluetooth", &length) == 1) {
            bluetooth = true;
        } else {
            char uib[256] = {};
            bluetooth = info->GetValue("PrinterSpec/Interface/UIB", uib, sizeof uib) == 1 &&
                std::strcmp(uib, "Bluetooth") == 0;
        }
    }
    m_engineManager.ReleaseManager(enginetype::DeviceInfo);
    if (!bluetooth) return;
    m_info.bHasBluetooth = 1;
    if (PortLibraryLoaded()) {
        DWORD flag = 0;
        m_portLibrary->Call(&QVCEntryPoints::IsEnableCommand, 1u, 0x0Eu, 0x49u, &flag);
        m_info.bBtCommand49Enabled = flag ? 1 : 0;
        // Cleared between the two questions, so that the first answer cannot count for the second.
        flag = 0;
        m_portLibrary->Call(&QVCEntryPoints::IsEnableCommand, 1u, 0x0Eu, 0x52u, &flag);
        m_info.bBtCommand52Enabled = flag ? 1 : 0;
    }
}

// ---- Shutdown ----

int CQVUtilHost::Shutdown()
{
    plat::trace("T CQVUtilApp::ExitInstance in");
    // The managers work on the port library as their context, so they go before Terminate ends it.
    ReleaseHostManagers();
    if (PortLibraryLoaded()) m_portLibrary->Call(&QVCEntryPoints::Terminate);
    // Reconnects only if there was a network at the start and the run changed it; a failure here
    // does not alter the exit code.
    if (m_wlan.bConnectedAtStart && m_wlan.bConnectionChanged)
        m_parts.wlan->ConnectWlan(m_wlan.ssid, m_wlan.profileName, m_wlan.interfaceGuid);

    const bool normalStart = m_info.nLaunchSource == 0 && CommandMode() == runmode::Normal;
    // Without the work folders (a start-up that ended before them) there is nowhere to save.
    if (m_info.szDataFolder[0] && (normalStart || FileModes())) {
        const std::u16string dataFolder = textOf(m_info.szDataFolder);
        const std::u16string device = textOf(m_info.portEntry.szDeviceName);
        const std::u16string port = textOf(m_info.portEntry.szPortName);
        m_parts.dataStore->AddPrinter(dataFolder, device, port);
        if (auto path = m_parts.dataStore->SettingsFilePath(device, port)) {
            if (FileModes()) m_parts.dataStore->SetSaveEnabled(true);
            // The printer list is written only after the settings file was saved, so it does not
            // name a new entry whose settings are missing.
            if (m_parts.dataStore->SaveAll(*path, 0x00010000u, 0x00010000u, ModelText(1)))
                m_parts.dataStore->WritePrinterSettingIni(dataFolder);
        }
    }

    m_parts.commandLine->Parse(m_args);
    // A run that skipped the single-instance check leaves the temp folder alone.
    if (!m_parts.commandLine->NoSingleInstance()) {
        const char16_t* temp = m_parts.appInfo->GetPath(appinfo::kTempFolder);
        // Only an empty folder goes.
        if (temp && *temp) ::rmdir(plat::toUtf8(temp).c_str());
    }

    CloseSplash();
    if (m_commLockReady) {
        DeleteCriticalSection(&m_commLock);
        m_commLockReady = false;
        m_info.pCommLock = nullptr;
    }
    if (m_singleInstanceMutex) {
        // A mutex belongs to the thread that took it, so Shutdown must run on the thread that
        // called Startup.
        ReleaseMutex(m_singleInstanceMutex);
        CloseHandle(m_singleInstanceMutex);
        m_singleInstanceMutex = nullptr;
    }
    // If the start-up ended before the work folders were set, the folder is empty and the
    // program's own coupon part does nothing. A refused second start thus does not clear the mark
    // of the running one.
    m_parts.coupon->SetExecute(textOf(m_info.szDataFolder), false);
    plat::trace("T CQVUtilApp::ExitInstance out");
    // The code of a failed start-up goes first; the run's own codes count only without one.
    if (m_nStartupExit) return m_nStartupExit;
    return CommandMode() == runmode::SettingFile ? m_nExitCode : kExitAfterRun;
}
