// The faces of the parts the utility's start-up calls (language store, plug-in data store,
// connection manager, printer selection, splash, main frame, Wi-Fi, command-mirror settings). The
// parts' own folders implement them; utility/app/HostParts.h puts the program together from them.
#pragma once

#include "utility/include/IAppInfo.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/SharedAppInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CQVCEx;
class IRequestApp;
class IPluginDataMgr;

// The application information with what only the host asks of it.
class IHostAppInfo : public IAppInfo {
public:
    virtual std::u16string GetDriverName() = 0;
    // Creates the folders of types 1 to 3; true.
    virtual bool CreateWorkFolders() = 0;
};

// The command-line reader with what only the host reads of it.
class IHostCommandLine : public ICommandLineInfo {
public:
    // The arguments after the program name; values are kept until the next parse.
    virtual void Parse(const std::vector<std::u16string>& args) = 0;
    virtual int GetLaunchSource() = 0;            // switch "d"
    virtual std::u16string GetRemotePort() = 0;   // switch "r"
    virtual std::u16string GetModeCText() = 0;    // the file of run mode 5
    virtual bool NoSingleInstance() = 0;          // switch "b" with "M"
};

class IHostMessageBox : public IMessageBox {
public:
    virtual void SetCaption(const std::u16string& caption) = 0;
};

class IHostLocalize : public ILocalizeManager {
public:
    virtual ~IHostLocalize() = default;
    virtual void SetFolder(const std::u16string& folder) = 0;
    virtual void SetFallbackLanguage(int langId) = 0;
};

// Texts of one section family of a language file.
class ISectionTexts {
public:
    virtual ~ISectionTexts() = default;
    // False when the id has no text.
    virtual bool LookupMessage(int id, std::u16string& out) const = 0;
};

// The language store: the file "%04X.DAT" of the language (or of the fallback) in the folder.
class IHostLanguage {
public:
    virtual ~IHostLanguage() = default;
    // Null when neither file exists or the section name is empty.
    virtual std::unique_ptr<ISectionTexts> OpenSection(const std::u16string& folder, int langId,
                                                       int fallbackLangId, const std::u16string& section) = 0;
};

// The plug-in data store as the host drives it.
class IHostDataStore {
public:
    virtual ~IHostDataStore() = default;
    virtual IPluginDataMgr* BrokerFace() = 0;
    virtual void SetUtilityName(const std::u16string& name) = 0;
    virtual void ReadPrinterSettingIni(const std::u16string& dataFolder) = 0;
    // The settings file of a printer, when it has one.
    virtual std::optional<std::u16string> SettingsFilePath(const std::u16string& deviceName,
                                                           const std::u16string& portName) = 0;
    virtual bool LoadSettingsFile(const std::u16string& path) = 0;
    virtual void AddPrinter(const std::u16string& dataFolder, const std::u16string& deviceName,
                            const std::u16string& portName) = 0;
    virtual void SetSaveEnabled(bool on) = 0;
    virtual bool SaveAll(const std::u16string& path, DWORD format1, DWORD format2,
                         const std::u16string& modelName) = 0;
    virtual void WritePrinterSettingIni(const std::u16string& dataFolder) = 0;
};

// The connection manager: it owns the one port-library wrapper.
class IHostConnection {
public:
    virtual ~IHostConnection() = default;
    virtual CQVCEx* Wrapper() = 0;
    // What the broker hands out for interface type 11.
    virtual void* BrokerFace() = 0;
    // The application's broker, given once after construction.
    virtual void SetRequestApp(IRequestApp*) {}
};

// The Wi-Fi network the PC was on at start, and whether the program changed it.
struct WlanRecord {
    BYTE bConnectedAtStart = 0;
    BYTE bConnectionChanged = 0;
    std::u16string ssid;
    std::u16string profileName;
    std::u16string interfaceGuid;
    std::u16string reserved[3];
};

class IHostWlan {
public:
    virtual ~IHostWlan() = default;
    virtual bool GetConnectedWlan(std::u16string& ssid, std::u16string& profile,
                                  std::u16string& interfaceGuid) = 0;
    virtual bool ConnectWlan(const std::u16string& ssid, const std::u16string& profile,
                             const std::u16string& interfaceGuid) = 0;
};

// What the printer-selection dialog is given.
struct SelectionContext {
    WlanRecord* wlan = nullptr;
    IMessageBox* messageBox = nullptr;
    ICommandLineInfo* commandLine = nullptr;
    IAppInfo* appInfo = nullptr;
    IModelInfoManager* modelInfo = nullptr;
    void* deviceInfoManager = nullptr;
    void* customizeValueManager = nullptr;
    void* realTimeCmdManager = nullptr;
    IRequestApp* broker = nullptr;
    IHostConnection* connection = nullptr;
    CQVCEx* portLibrary = nullptr;
};

// The printer and port selection dialog.
class IPrinterSelection {
public:
    virtual ~IPrinterSelection() = default;
    // The dialog keeps its own copy of the block.
    virtual void Prepare(const SelectionContext& context, const SharedAppInfo& block) = 0;
    virtual SharedAppInfo& Block() = 0;
    virtual void SetDriverFilter(const std::u16string& driverName) = 0;
    virtual void SetPrinterName(const std::u16string& printerName) = 0;
    virtual bool FindPortByName(const std::u16string& portName) = 0;
    virtual void SelectPort(const PortEntry& entry) = 0;
    virtual DWORD TestPort() = 0;
    virtual DWORD OpenPort() = 0;
    // False when cancelled.
    virtual bool DoModal() = 0;
    virtual std::u16string GetSelectedPrinterName() = 0;
    virtual DWORD LastTestResult() = 0;
};

// The splash window on its own thread, showing the title it is started with.
class IHostSplash {
public:
    virtual ~IHostSplash() = default;
    virtual void Start(const std::u16string& title) = 0;
    virtual void Close() = 0;
};

// The class library's side of the main frame.
class IMainFrameHost {
public:
    virtual ~IMainFrameHost() = default;
    // The single-document template (resource 128: document, frame, placeholder view).
    virtual void RegisterTemplate() = 0;
    // Processes the shell command: creates the main frame, its views and the page plug-ins.
    virtual bool ProcessShellCommand() = 0;
    // Shows the frame, top-most once and at once not top-most again.
    virtual void ShowMainFrame() = 0;
    // Whether a main frame exists whose message loop should run.
    virtual bool HasMainFrame() = 0;
};

// The command-mirror settings record: the coupon add-on sees from it that the utility runs.
class IHostCoupon {
public:
    virtual ~IHostCoupon() = default;
    virtual void SetExecute(const std::u16string& dataFolder, bool running) = 0;
};
