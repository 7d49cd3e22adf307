#include "utility/frame/FileSaveMode.h"

#include "outside/BackupRestoreLib/BackupRestoreLib.h"
#include "pagekit/FrameworkUtil.h"
#include "utility/frame/FrameContext.h"
#include "utility/frame/MainFrame.h"
#include "utility/include/HostMessages.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"

#include <cstring>

namespace {

constexpr unsigned kMaxValueChars = 260;   // /n text and the mode's file path, terminator included
constexpr DWORD kMaxModelName = 256;

std::u16string commandValue(ICommandLineInfo* cl, int id)
{
    if (!cl) return {};
    char16_t buffer[kMaxValueChars] = {};
    unsigned length = kMaxValueChars;
    if (!cl->GetValue(id, buffer, &length)) return {};
    buffer[kMaxValueChars - 1] = u'\0';
    return buffer;
}

// The library's manager for one Run, released and unloaded on every path.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::string& folder)
        : m_module(plat::loadModuleFromFolder(folder, filesave::kLibraryName))
    {
        if (!m_module) return;
        m_create = plat::symbol<CREATEBAKFILEMANAGER>(m_module, "CreateBakFileManager");
        m_release = plat::symbol<RELEASEBAKFILEMANAGER>(m_module, "ReleaseBakFileManager");
        if (m_create && m_release && m_create(&m_manager) != backuprestore::kOk) m_manager = nullptr;
    }
    ~LoadedLibrary()
    {
        if (m_manager && m_release) m_release(&m_manager);
        if (m_module) FreeLibrary(m_module);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    backuprestore::IBakFileManager* manager() const { return m_manager; }

private:
    HMODULE m_module = nullptr;
    CREATEBAKFILEMANAGER m_create = nullptr;
    RELEASEBAKFILEMANAGER m_release = nullptr;
    backuprestore::IBakFileManager* m_manager = nullptr;
};

}   // namespace

CFileSaveMode::CFileSaveMode(CWnd* owner, IDeviceInfoManager* deviceInfo,
                             ICustomizeValueManager* customizeValue, INT_PTR frameValue, int runMode,
                             Host host)
    : m_owner(owner), m_deviceInfo(deviceInfo), m_customizeValue(customizeValue), m_frameValue(frameValue),
      m_runMode(runMode), m_host(std::move(host))
{}

void CFileSaveMode::WriteProductName()
{
    const std::u16string name = commandValue(m_host.commandLine, cmdline::kModelName);
    if (name.empty()) return;
    pagekit::SetDeviceJsonText(m_deviceInfo, 0, filesave::kProductNameKey, plat::toUtf8(name));
}

int CFileSaveMode::Run(const std::u16string& settingsFile, const std::u16string& secondPath)
{
    LoadedLibrary library(m_host.libraryFolder);
    backuprestore::IBakFileManager* manager = library.manager();
    if (!manager) return filesave::NoLibrary;
    WriteProductName();
    backuprestore::IBakJob* job = manager->CreateJob(backuprestore::kJobSaveAll);
    if (!job) return filesave::NoJob;

    char model[kMaxModelName] = {};
    if (m_host.models) m_host.models->GetStringA(modelkey::ModelName, model, kMaxModelName - 1, nullptr, 0);
    const bool exportsCertificates = m_host.models && m_host.models->Exists(filesave::kCertificateExportPath);

    namespace opt = backuprestore::option;
    if (backuprestore::IJobSettings* settings = job->Settings())
        settings->Set(backuprestore::kSettingOwnerWindow,
                      reinterpret_cast<INT_PTR>(m_owner ? m_owner->m_hWnd : nullptr));
    job->SetOption(opt::DeviceInfo, reinterpret_cast<INT_PTR>(m_deviceInfo));
    job->SetOption(opt::CustomizeValue, reinterpret_cast<INT_PTR>(m_customizeValue));
    job->SetOption(opt::RunMode, m_runMode);
    job->SetOption(opt::FrameValue, m_frameValue);
    job->SetOption(opt::ModelName, reinterpret_cast<INT_PTR>(model));
    if (m_runMode == runmode::FileCert)
        job->SetOption(opt::NoSecondPath, 0);
    else
        job->SetOption(opt::SecondPath, reinterpret_cast<INT_PTR>(secondPath.c_str()));
    job->SetOption(opt::CertificateExport, exportsCertificates ? 1 : -1);

    int result = job->CollectSettings();
    if (result == backuprestore::kOk) result = job->WriteFile(settingsFile.c_str());
    return result;
}

void SaveSettingsFileWithBackupLibrary(CMainFrame* frame)
{
    if (!frame) return;
    ICommandLineInfo* cl = nullptr;
    IEngineManager* engines = nullptr;
    IModelInfoManager* models = nullptr;
    frame->GetHostInterface(reqif::CommandLine, reinterpret_cast<void**>(&cl));
    frame->GetHostInterface(reqif::EngineManager, reinterpret_cast<void**>(&engines));
    frame->GetHostInterface(reqif::ModelInfo, reinterpret_cast<void**>(&models));

    // A file of the page of menu item 2, when it names one that exists.
    char16_t second[kMaxValueChars] = {};
    frame->CallPageFunction(makePageCall(filesave::kSecondPathItem, filesave::kSecondPathFunction),
                            reinterpret_cast<LPARAM>(second));
    second[kMaxValueChars - 1] = u'\0';
    std::u16string secondPath = second;
    if (!secondPath.empty() && !plat::fileExists(plat::toUtf8(secondPath))) secondPath.clear();

    void* info = nullptr;
    void* values = nullptr;
    if (engines) {
        engines->GetManager(enginetype::DeviceInfo, &info);
        engines->GetManager(enginetype::CustomizeValue, &values);
    }
    const int mode = cl ? cl->GetMode() : runmode::Normal;
    CFileSaveMode save(
        frame, static_cast<IDeviceInfoManager*>(info), static_cast<ICustomizeValueManager*>(values),
        reinterpret_cast<INT_PTR>(frame->Items()), mode, {cl, models, frameContext().programFolder});
    const int result = save.Run(commandValue(cl, cmdline::kModeFilePath), secondPath);
    if (engines) {
        if (info) engines->ReleaseManager(enginetype::DeviceInfo);
        if (values) engines->ReleaseManager(enginetype::CustomizeValue);
    }
    if (result == backuprestore::kOk) return;
    plat::tracef("settings file not saved: %d", result);
    IMessageBox* box = nullptr;
    frame->GetHostInterface(reqif::MessageBox, reinterpret_cast<void**>(&box));
    if (box)
        box->Show(frame->m_hWnd, msgbox::kWarning,
                  plat::formatW(u"The settings could not be saved to the file (%d).", result), nullptr);
}
