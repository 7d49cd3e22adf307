// The Setup program of a driver package (Setup/Setup.exe in the package), as the installers start
// it. It reads setup.ini beside itself:
//
//   [Setup]
//   Name=DriverPack             the package, as the log names it
//   Folder=DriverPack           its folder below <ProgramFilesX86>/TALVO/TALVO Zone Raster Writer 6/
//   Files=Setup/Setup.exe,a.bin files of the package (relative to the folder above Setup/) to copy
//   InstallExit=0               exit codes (decimal or 0x hex, 32 bits)
//   UninstallExit=0
//   ModelExit.QV-C46V=1         the exit code of "/eZRWCopy<model>.Inf" for that model
//
// Every start appends one line to <CommonAppData>/talvo/TALVO Zone Raster Writer 6/CopyInstallLog/
// CopyInstallLog.txt: the name and each argument in brackets. Then, by its arguments:
//   "/uninstall" with "/i<path>.ini": removes that model file when it lies in the package's folder;
//   "/uninstall" alone: removes the package's folder;
//   "/eZRWCopy<path>.Inf": copies the model's description to <folder>/Setup/<model>.ini;
//   otherwise: copies Files into the package's folder.
// It ends through ExitProcess with the configured code; a broken setup.ini or a failed copy ends
// with 1603.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/shell/Shell.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr UINT kInstallFailure = 1603;
constexpr const char* kProduct = "TALVO Zone Raster Writer 6";

std::string setting(const std::string& ini, const char* key, const char* fallback = "")
{
    char buffer[2048] = {};
    GetPrivateProfileStringA("Setup", key, fallback, buffer, sizeof buffer, ini.c_str());
    return buffer;
}

UINT code(const std::string& text)
{
    return static_cast<UINT>(std::strtoul(text.c_str(), nullptr, 0));
}

std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t end = list.find(',', pos);
        if (end == std::string::npos) end = list.size();
        if (end > pos) out.push_back(list.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// A relative '/' path of plain names.
bool isPlainRelative(const std::string& p)
{
    if (p.empty() || p.front() == '/') return false;
    size_t pos = 0;
    while (pos <= p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos) end = p.size();
        const std::string part = p.substr(pos, end - pos);
        if (!plat::isSafeName(part)) return false;
        pos = end + 1;
    }
    return true;
}

void appendLog(const std::string& name, int argc, char** argv)
{
    const std::string folder = plat::joinPath(
        plat::joinPath(plat::shellFolder(CSIDL_COMMON_APPDATA).value_or(""), "talvo"),
        std::string(kProduct) + "/CopyInstallLog");
    plat::createDirectories(folder, 0755);
    std::string line = name + ":";
    for (int i = 1; i < argc; ++i) line += std::string(" [") + argv[i] + "]";
    line += "\n";
    const int fd = ::open(plat::joinPath(folder, "CopyInstallLog.txt").c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    const ssize_t w = ::write(fd, line.data(), line.size());
    (void)w;
    ::close(fd);
}

bool copyFile(const std::string& from, const std::string& to)
{
    auto bytes = plat::readFile(from);
    if (!bytes || !plat::createDirectories(plat::parentPath(to), 0755)) return false;
    const unsigned mode = ::access(from.c_str(), X_OK) == 0 ? 0755 : 0644;
    return plat::writeFileAtomic(to, *bytes, mode);
}

constexpr char kUsage[] =
    "usage: Setup.exe [/uninstall [/i<path>.ini]] [/eZRWCopy<path>.Inf] [ARGUMENT...]\n"
    "The Setup program of a driver package: reads setup.ini beside itself ([Setup]: Name, Folder,\n"
    "Files, InstallExit, UninstallExit, ModelExit.<model>), logs its arguments to\n"
    "<CommonAppData>/talvo/TALVO Zone Raster Writer 6/CopyInstallLog/CopyInstallLog.txt and then\n"
    "  /uninstall /i<path>.ini  removes that model file of the package\n"
    "  /uninstall               removes the package's folder\n"
    "  /eZRWCopy<path>.Inf      copies the model's description into the package's Setup folder\n"
    "  otherwise                copies Files into <ProgramFilesX86>/TALVO/TALVO Zone Raster Writer 6/<Folder>\n"
    "It ends with the configured exit code; 1603 for a broken setup.ini or a failed copy.\n"
    "  --help  this text (nothing is logged or installed)\n";

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const std::string setupFolder = plat::programFolder();
    const std::string ini = plat::joinPath(setupFolder, "setup.ini");
    const std::string name = setting(ini, "Name", "Setup");
    appendLog(name, argc, argv);

    const std::string folderName = setting(ini, "Folder");
    if (!plat::isSafeName(folderName)) {
        std::fprintf(stderr, "PackageSetup: no Folder in %s\n", ini.c_str());
        ExitProcess(kInstallFailure);
    }
    const std::string installed = plat::joinPath(
        plat::joinPath(plat::shellFolder(CSIDL_PROGRAM_FILESX86).value_or(""), "TALVO"),
        std::string(kProduct) + "/" + folderName);

    bool uninstall = false;
    std::string model, modelFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (plat::equalsNoCase(a, "/uninstall")) uninstall = true;
        else if (a.size() > 2 && plat::equalsNoCase(a.substr(0, 2), "/i")) modelFile = a.substr(2);
        else if (a.size() > 9 && plat::equalsNoCase(a.substr(0, 9), "/eZRWCopy")) model = a.substr(9);
    }

    if (uninstall) {
        if (!modelFile.empty()) {
            // Only a model file of this package is removed.
            if (plat::parentPath(modelFile) == plat::joinPath(installed, "Setup") &&
                plat::isSafeName(plat::fileName(modelFile)))
                plat::removeFile(modelFile);
        } else {
            plat::removeTree(installed);
        }
        ExitProcess(code(setting(ini, "UninstallExit", "0")));
    }
    if (!model.empty()) {
        const std::string modelName = plat::stem(model);
        if (!plat::isSafeName(modelName) || !copyFile(model, plat::joinPath(installed, "Setup/" + modelName + ".ini")))
            ExitProcess(kInstallFailure);
        const std::string key = "ModelExit." + modelName;
        ExitProcess(code(setting(ini, key.c_str(), "0")));
    }
    const std::string packageFolder = plat::parentPath(setupFolder);
    for (const auto& f : split(setting(ini, "Files"))) {
        if (!isPlainRelative(f) || !copyFile(plat::joinPath(packageFolder, f), plat::joinPath(installed, f))) {
            std::fprintf(stderr, "PackageSetup: cannot install %s\n", f.c_str());
            ExitProcess(kInstallFailure);
        }
    }
    ExitProcess(code(setting(ini, "InstallExit", "0")));
}
