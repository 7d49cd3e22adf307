// The utility's application object without the class library: it owns every service object that
// pages and engines are handed, the shared application block, and the start-up and shutdown. The
// program's CQVUtilApp adds the class library's application class in front of it.
#pragma once

#include "utility/app/HostParts.h"
#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IQVComm.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Sync.h"
#include "platform/window/Messages.h"

#include <memory>
#include <string>
#include <vector>

class CQVUtilHost : public IRequestApp {
public:
    explicit CQVUtilHost(HostParts parts = {});
    ~CQVUtilHost() override;
    CQVUtilHost(const CQVUtilHost&) = delete;
    CQVUtilHost& operator=(const CQVUtilHost&) = delete;

    int GetInterface(unsigned type, void** out) override;

    // The start-up; false ends the program (Shutdown still runs).
    bool Startup(const std::vector<std::u16string>& args);
    // The shutdown; the process exit code.
    int Shutdown();

    // Helpers of the start-up.
    bool CheckSingleInstance();
    int LoadCommandLineSettingFile(const std::u16string& path);
    void ReadInterfaceTypes(const std::u16string& settingsPath);
    void AcquireHostManagers();
    void ReleaseHostManagers();
    void InitFeatureFlags();
    void ReadBluetoothFeatures();
    void ReadDeviceId();
    void DrainInput();

    SharedAppInfo& Info() { return m_info; }
    int ExitCode() const { return m_nExitCode; }
    DWORD ConnectionResult() const { return m_connectResult; }
    CEngineManager& EngineManager() { return m_engineManager; }
    HostParts& Parts() { return m_parts; }
    IMainFrameHost* MainFrame() { return m_parts.mainFrame.get(); }
    const std::string& ProgramFolder() const { return m_parts.programFolder; }
    // The bound wrapper, or null (run modes 4 and 7, or nothing bound yet).
    CQVCEx* PortLibrary() const { return m_portLibrary; }
    int DrainReads() const { return m_drainReads; }

    // The texts of the start-up errors, as they stand when no language file has them.
    static constexpr const char16_t* kMissingFiles = u"Could not find the required files.\nPlease reinstall.";
    static constexpr const char16_t* kNotAdministrator =
        u"You must have Administrator rights to run this software.";
    static constexpr const char16_t* kCannotCommunicate = u"Cannot communicate with the printer.";
    static constexpr const char16_t* kPortInUse =
        u"Cannot launch the printer because it is in use by another application.";
    // At most this many reads drain the port's input at start-up.
    static constexpr int kMaxDrainReads = 256;

    // Exit codes. A run that showed its main frame ends with 1 (run mode 5: its own code); a
    // start-up that stopped ends with the code of its reason.
    static constexpr int kExitAfterRun = 1;
    static constexpr int kExitAlreadyRunning = 3;      // another one holds the single-instance lock
    static constexpr int kExitStartupFailed = 4;       // a start-up error, told in its message box
    static constexpr int kExitCannotCommunicate = 5;   // the printer does not answer (run mode 5's code too)

private:
    // The steps of the start-up, in its order.
    void PrepareShell();          // the box caption, the document template, the command line
    bool LoadModelDatabase();     // the configured model's file
    void CreateCommLock();        // the lock pages share through the block
    void SetUpWorkFolders();      // the folders in the block, the settings file's path
    void ReadModelDefaults();     // paper width and resolution of the model
    void ReadLaunchArguments();   // the run mode's file, or the switches
    void ReadLanguageSetting();   // SETTING.INI's language
    bool OpenAppTexts();          // "QV_UTILITY_APP" of the language
    void AttachPluginData();
    void ReadFeatureSettings();   // SETTING.INI's font, interface, logo and support switches
    void BindPortLibrary();       // caller and model type for the port library
    void ReadConnectedWlan();
    void PrepareSelection();      // the selection dialog with the parts and the block
    bool ChoosePrinter();         // by the command line's port, the remote port, or the dialog
    void TakeSelection();         // the dialog's block and connection result
    void LoadPrinterSettings();   // the printer's settings file, on a normal start and in file modes

    bool Fail(const std::u16string& text, int exitCode = kExitStartupFailed);
    void ShowSelectDialogMessage3();
    // Said on standard error: the single-instance lock is another one's, or could not be taken.
    void SayWhyNotStarted(bool otherRuns, bool windowFound);
    void ShowAppMessage(int id, const char16_t* builtIn);
    // keepAModel: a name without a model file falls back to another model instead of none.
    void ReadRemotePrinterIdentity(bool keepAModel = false);
    std::u16string ModelText(DWORD key);
    int CommandMode() { return m_parts.commandLine->GetMode(); }
    bool FileModes()
    {
        int m = CommandMode();
        return m == runmode::Reserved4 || m == runmode::FileCert;
    }
    bool PortLibraryLoaded() const;
    // The device-information manager's typed face, when the engine manager hands out typed faces.
    class IDeviceInfoManager* DeviceInfo(void* manager) const;
    void StartSplash();
    void CloseSplash();

    // Members in the order the system declares them.
    int m_nExitCode = 0;
    int m_nStartupExit = 0;   // the reason's exit code once the start-up stopped, else 0
    bool m_bOtherInstance = false;
    bool m_bOtherWindowFound = false;
    SharedAppInfo m_info;
    HostParts m_parts;
    DWORD m_connectResult = QVC_NOT_BOUND;
    CRITICAL_SECTION m_commLock{};
    bool m_commLockReady = false;
    CQVCEx* m_portLibrary = nullptr;
    bool m_splashRunning = false;
    std::unique_ptr<ISectionTexts> m_appTexts;   // "QV_UTILITY_APP" of the current language
    HANDLE m_singleInstanceMutex = nullptr;
    CEngineManager m_engineManager;
    void* m_deviceInfoManager = nullptr;
    void* m_customizeValueManager = nullptr;
    void* m_realTimeCmdManager = nullptr;
    IRequestApp* m_broker = this;
    WlanRecord m_wlan;

    std::vector<std::u16string> m_args;
    int m_drainReads = 0;
    std::u16string m_settingsPath;   // SETTING.INI in the program folder
};

// Administrator rights: root, or membership in the configured administrators' group.
bool IsRunningAsAdministrator();
// The window-enumeration callback of the single-instance check: lParam points to a
// FindOwnWindowSearch; the first window with the property comes to the front.
struct FindOwnWindowSearch {
    const char16_t* propertyName;
    HWND found;
};
BOOL FindOwnWindowProc(HWND hwnd, LPARAM lParam);
// The ten numbers of a device id text ("12-345-6": 12, 345, 6 and seven zeros).
void ParseDeviceIdText(const char16_t* text, INT (&out)[10]);
// Up to five numbers of "%d,%d,%d,%d,%d"; the count read.
int ScanFiveNumbers(const std::u16string& text, INT (&out)[5]);
