// The settings-file run modes' save: loads the settings backup library from the program folder,
// hands it the printer's managers and the host's values, lets it collect the printer's settings
// and write the settings file, and unloads it again. Built on the stack for one Run.
#pragma once

#include "platform/ui/Afx.h"

#include <string>

class IDeviceInfoManager;
class ICustomizeValueManager;
class ICommandLineInfo;
class IModelInfo;
class CMainFrame;

namespace filesave {
constexpr int NoLibrary = -5002;
constexpr int NoJob = -5000;
constexpr int kSecondPathFunction = 65;   // page function of menu item 2
constexpr unsigned kSecondPathItem = 2;
inline constexpr char kLibraryName[] = "BackupRestoreLib.dll";
inline constexpr char kProductNameKey[] = "PrinterSpec/Product/ProductName";
inline constexpr char kCertificateExportPath[] = "Support/ExportCertificate";
}   // namespace filesave

class CFileSaveMode {
public:
    struct Host {
        ICommandLineInfo* commandLine = nullptr;
        IModelInfo* models = nullptr;
        std::string libraryFolder;   // the program folder
    };
    CFileSaveMode(CWnd* owner, IDeviceInfoManager* deviceInfo, ICustomizeValueManager* customizeValue,
                  INT_PTR frameValue, int runMode, Host host);
    virtual ~CFileSaveMode() = default;

    // The library's result (0 done); -5002 the library cannot be loaded; -5000 it gives no job.
    virtual int Run(const std::u16string& settingsFile, const std::u16string& secondPath);

private:
    void WriteProductName();

    CWnd* m_owner;
    IDeviceInfoManager* m_deviceInfo;
    ICustomizeValueManager* m_customizeValue;
    INT_PTR m_frameValue;
    int m_runMode;
    Host m_host;
};

// The frame's save in the settings-file run modes: the second path from the page of menu item 2,
// the managers of engine types 1 and 3, the mode's file path, then CFileSaveMode. A failure is
// reported in a message box.
void SaveSettingsFileWithBackupLibrary(CMainFrame* frame);
