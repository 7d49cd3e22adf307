// DriverCopyInstaller: installs a set of driver packages in one run. It unpacks the archive it
// carries (resource ZIP 200, with the unzip library as ZIP 143) into a new private folder, runs the
// Setup of each package found below its folder "ZRW6" (PrnWatchPack first, the models after it,
// the customer displays "KD-Q..." last), rolls the installed ones back in reverse order when one
// fails, deletes the folder, shows the outcome with /D and restarts the computer when asked.
#include "packagestub/CarriedResources.h"
#include "packagestub/PackageFolder.h"
#include "packagestub/UnZipDll.h"

#include "platform/base/Locale.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/shell/Shell.h"
#include "platform/svc/Power.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <string>
#include <vector>

namespace packagestub {

namespace {

constexpr int kUnzipLibrary = 143;
constexpr int kArchive = 200;
constexpr int kFailed = -1;
constexpr int kNoRestartResult = 3;
constexpr const char* kProduct = "TALVO Zone Raster Writer 6";

constexpr unsigned kShowResult = 1u << 0;
constexpr unsigned kRestart = 1u << 1;
constexpr unsigned kNoRestart = 1u << 2;

struct Command {
    std::string program;
    std::vector<std::string> args;
};

class CCommand {
public:
    explicit CCommand(std::vector<std::string> args) : m_args(std::move(args))
    {
        for (const auto& a : m_args) {
            if (a.size() < 2 || (a[0] != '/' && a[0] != '-')) continue;
            const std::string name = a.substr(1);
            if (plat::equalsNoCase(name, "D")) m_switches |= kShowResult;
            else if (plat::equalsNoCase(name, "RY")) m_switches |= kRestart;
            else if (plat::equalsNoCase(name, "RN")) m_switches |= kNoRestart;
        }
        if ((m_switches & kRestart) && (m_switches & kNoRestart)) m_switches &= ~(kRestart | kNoRestart);
        setTexts(GetUserDefaultUILanguage());
    }

    int run()
    {
        DWORD error = 0;
        const std::string folder = makePackageFolder(&error);
        if (folder.empty()) return kFailed;
        if (!unpack(folder)) {
            deleteFolder(folder);
            return kFailed;
        }
        buildCommands(folder);
        if (m_installs.empty()) {
            deleteFolder(folder);
            return kFailed;
        }
        size_t installed = 0;
        for (; installed < m_installs.size(); ++installed) {
            runOne(m_installs[installed], true);
            if (m_result != 0) break;
        }
        if (m_result != 0) {
            // Undone in reverse: a later package may rest on an earlier one.
            for (size_t i = installed; i-- > 0;) runOne(m_uninstalls[i], false);
        }
        deleteFolder(folder);
        if (m_switches & kShowResult) {
            const std::string text = m_result == 0 ? m_success : m_failure + plat::format(m_details.c_str(), logPath().c_str());
            MessageBoxW(nullptr, plat::toUtf16(text).c_str(), plat::toUtf16(kProduct).c_str(), MB_OK);
        }
        if (m_result != kNoRestartResult &&
            ((m_switches & kRestart) || (m_restartNeeded && !(m_switches & kNoRestart))))
            restart();
        return m_result;
    }

private:
    void setTexts(LANGID language)
    {
        if (PRIMARYLANGID(language) == 0x11) {
            m_success = "正常にインストールが完了しました。\n";
            m_failure = "インストールに失敗しました。\n";
            m_details = "\n詳細は以下のファイルを参照してください。\n<%s>";
        } else if ((PRIMARYLANGID(language) == 0x04 && SUBLANGID(language) == 0x02) ||
                   (language >= 0x1000 && language <= 0x13FF)) {
            m_success = "安装成功。\n";
            m_failure = "安装失败。\n";
            m_details = "\n详情请参照下列文件。\n<%s>";
        } else {
            m_success = "The installation was successful.\n";
            m_failure = "The installation failed.\n";
            m_details = "\nFor details, refer to the below files.\n<%s>";
        }
    }

    static std::string logPath()
    {
        return plat::joinPath(plat::shellFolder(CSIDL_COMMON_APPDATA).value_or(""),
                              std::string("talvo/") + kProduct + "/CopyInstallLog/CopyInstallLog.txt");
    }

    static bool unpack(const std::string& folder)
    {
        const std::string_view library = zipResource(kUnzipLibrary);
        if (!library.data()) return false;
        const std::string_view archive = zipResource(kArchive);
        if (!archive.data()) return false;
        const std::string archivePath = plat::joinPath(folder, "ZRW6.zip");
        if (writeNewFile(archivePath, archive) != 0) return false;
        CUnZipDll unzip;
        return unzip.Load(library.data(), library.size()) == kUnzipOk &&
            unzip.Unzip(archivePath.c_str(), folder.c_str()) == kUnzipOk;
    }

    void buildCommands(const std::string& folder)
    {
        const std::string packages = plat::joinPath(folder, "ZRW6");
        std::vector<std::string> folders;
        for (const auto& name : plat::listDirectory(packages))
            if (plat::directoryExists(plat::joinPath(packages, name))) folders.push_back(name);
        const std::string driverSetup = plat::joinPath(packages, "DriverPack/Setup/Setup.exe");
        const std::string installedSetup = plat::joinPath(plat::shellFolder(CSIDL_PROGRAM_FILESX86).value_or(""),
                                                          std::string("TALVO/") + kProduct + "/DriverPack/Setup/");
        for (const auto& name : folders) {
            if (name != "PrnWatchPack") continue;
            const std::string setup = plat::joinPath(packages, name + "/Setup/Setup.exe");
            add(name, {setup, withOwnArguments({"/s"})}, {setup, {"/s", "/uninstall"}});
        }
        std::vector<std::string> displays;
        for (const auto& name : folders) {
            // Names from the archive become paths: plain names only.
            if (name == "PrnWatchPack" || name == "DriverPack" || !plat::isSafeName(name)) continue;
            if (name.rfind("KD-Q", 0) == 0) {
                displays.push_back(name);
                continue;
            }
            addModel(packages, driverSetup, installedSetup, name);
        }
        for (const auto& name : displays) addModel(packages, driverSetup, installedSetup, name);
    }

    void addModel(const std::string& packages, const std::string& driverSetup, const std::string& installedSetup,
                  const std::string& model)
    {
        const std::string inf = plat::joinPath(packages, model + "/" + model + ".Inf");
        add(model, {driverSetup, withOwnArguments({"/eZRWCopy" + inf})},
            {driverSetup, {"/s", "/uninstall", "/i" + installedSetup + model + ".ini"}});
    }

    std::vector<std::string> withOwnArguments(std::vector<std::string> first) const
    {
        first.insert(first.end(), m_args.begin(), m_args.end());
        return first;
    }

    void add(const std::string& name, Command install, Command uninstall)
    {
        m_names.push_back(name);
        m_installs.push_back(std::move(install));
        m_uninstalls.push_back(std::move(uninstall));
    }

    // An install's exit code: high word 1 asks for a restart, the low word (signed) is the result;
    // any other high word is a failure of its own, kept whole.
    void runOne(const Command& c, bool install)
    {
        plat::UniqueHandle process(plat::startProcess(c.program, c.args));
        if (!process) {
            if (install) m_result = static_cast<int>(GetLastError());
            return;
        }
        WaitForSingleObject(process.get(), INFINITE);
        DWORD code = 0;
        if (!install || !GetExitCodeProcess(process.get(), &code)) return;
        const DWORD high = code >> 16;
        if (high == 1) m_restartNeeded = true;
        if (high > 1) {
            m_result = static_cast<int>(code);
            return;
        }
        m_result = static_cast<std::int16_t>(code & 0xFFFF);
    }

    static void restart()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
        plat::UniqueHandle owned(token);
        TOKEN_PRIVILEGES privileges{};
        if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return;
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (!AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) || GetLastError() != ERROR_SUCCESS)
            return;
        ExitWindowsEx(EWX_REBOOT, 0);
    }

    std::vector<std::string> m_args;
    unsigned m_switches = 0;
    bool m_restartNeeded = false;
    int m_result = kFailed;
    std::string m_success, m_failure, m_details;
    std::vector<std::string> m_names;
    std::vector<Command> m_installs, m_uninstalls;
};

const std::vector<CarriedResource> kNeeded = {
    {{kArchive},
     "the archive of the packages (its folder ZRW6 holds PrnWatchPack, DriverPack and the models)",
     "PACKAGES.zip",
     true},
    {{kUnzipLibrary}, "the unzip library", "UnZip.so"},
};

constexpr char kUsage[] =
    "usage: DriverCopyInstaller [/D] [/RY | /RN] [ARGUMENT...]\n"
    "Unpacks the archive of driver packages this copy carries (resource ZIP 200) and runs the Setup\n"
    "of each package in it; a failure undoes the packages installed before it.\n"
    "  /D     show the outcome in a box\n"
    "  /RY    restart the computer afterwards; /RN never (a Setup may ask for a restart)\n"
    "  --help this text\n"
    "Other arguments go to the Setups. The program as built carries no archive: posres add puts it\n"
    "and the unzip library (ZIP 143, UnZip.so) into a copy of it.\n";

}   // namespace

}   // namespace packagestub

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(packagestub::kUsage, stdout);
        return 0;
    }
    // Nothing to install: a run would only make and delete its folder and end with -1.
    if (const auto missing = packagestub::missingResources(packagestub::kNeeded); !missing.empty())
        packagestub::explainMissing("DriverCopyInstaller", missing);
    plat::ui::reportMessageBoxesTo(plat::ui::reportMessageBoxToStandardError);
    const int result = packagestub::CCommand(std::move(args)).run();
    ExitProcess(static_cast<UINT>(result));
}
