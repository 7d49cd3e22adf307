// ZRW6: the self-extracting driver package. It carries the package archive (resource ZIP 202, or
// 203) and the unzip library (ZIP 204), unpacks the archive into a new private folder, runs the
// package's Setup/Setup.exe from there with its own arguments, waits for it, deletes the folder and
// ends with Setup's exit code (see the package installers' README for every code).
#include "packagestub/CarriedResources.h"
#include "packagestub/PackageFolder.h"
#include "packagestub/ProgressWindow.h"
#include "packagestub/UnZipDll.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"

#include <cstdio>
#include <string>
#include <vector>

namespace packagestub {

namespace {

constexpr int kArchive = 202;
constexpr int kOtherArchive = 203;
constexpr int kUnzipLibrary = 204;
constexpr DWORD kUnzipCodeBase = 0x80000000u;
constexpr size_t kMaxCleanedName = 258;

class PackageProgram {
public:
    explicit PackageProgram(std::vector<std::string> args) : m_args(std::move(args))
    {
        for (const auto& a : m_args)
            if (!plat::equalsNoCase(a, "/s")) m_extraArguments = true;
        setShowWindow(zipResource(kArchive).data() != nullptr && !m_extraArguments);
    }

    DWORD run()
    {
        ProgressWindow progress(kTextUnpacking, ProgressWindow::Mode::Determinate);
        std::string folder;
        DWORD result = unpack(progress, folder);
        if (result == 0) {
            // By absolute path with an argument vector: no shell, no command line to parse.
            const std::string setupPath = plat::joinPath(folder, "Setup/Setup.exe");
            plat::UniqueHandle setup(plat::startProcess(setupPath, m_args));
            if (!setup) {
                result = GetLastError();
                if (!plat::fileExists(setupPath))
                    std::fprintf(stderr, "ZRW6: the package archive (resource ZIP %d) holds no Setup/Setup.exe to run\n",
                                 m_archiveId);
                else
                    std::fprintf(stderr, "ZRW6: the package's Setup/Setup.exe did not start (error %u)\n",
                                 static_cast<unsigned>(result));
            } else {
                if (!m_extraArguments) {
                    progress.setPosition(100);
                    progress.wait();
                }
                WaitForSingleObject(setup.get(), INFINITE);
                DWORD code = 0;
                result = GetExitCodeProcess(setup.get(), &code) ? code : GetLastError();
            }
        }
        cleanUp(folder);
        return result;
    }

private:
    DWORD unpack(ProgressWindow& progress, std::string& folder)
    {
        DWORD error = 0;
        folder = makePackageFolder(&error);
        if (folder.empty()) return error;
        progress.setPosition(1);

        const std::string_view library = zipResource(kUnzipLibrary);
        if (!library.data()) return GetLastError();
        progress.setPosition(5);
        if (progress.cancelled()) return cancel(folder);

        std::string_view archive = zipResource(kArchive);
        if (!archive.data()) {
            setShowWindow(false);
            m_archiveId = kOtherArchive;
            archive = zipResource(kOtherArchive);
            if (!archive.data()) return GetLastError();
        }
        progress.setPosition(8);
        progress.setPosition(9);
        const std::string archivePath = plat::joinPath(folder, "ZRW5.zip");
        if (DWORD rc = writeNewFile(archivePath, archive)) {
            std::fprintf(stderr, "ZRW6: the package archive could not be written to %s (error %u)\n",
                         archivePath.c_str(), static_cast<unsigned>(rc));
            return rc;
        }
        if (progress.cancelled()) return cancel(folder);

        progress.setPosition(15);
        CUnZipDll unzip;
        int rc = unzip.Load(library.data(), library.size());
        if (rc == kUnzipOk) {
            progress.setPosition(80);
            rc = unzip.Unzip(archivePath.c_str(), folder.c_str());
        }
        const DWORD unzipError = GetLastError();
        unzip.Unload();
        markForDeletionAtRestart(folder);
        if (rc != kUnzipOk) {
            std::fprintf(stderr, "ZRW6: the package archive (resource ZIP %d) was not unpacked: %s\n", m_archiveId,
                         unzipFailureText(rc, unzipError).c_str());
            return kUnzipCodeBase + static_cast<DWORD>(rc);
        }
        progress.setPosition(98);
        return 0;
    }

    DWORD cancel(std::string& folder)
    {
        cleanUp(folder);
        folder.clear();
        return ERROR_CANCELLED;
    }

    static void cleanUp(const std::string& folder)
    {
        if (folder.empty() || folder.size() > kMaxCleanedName) return;
        ProgressWindow progress(kTextCleaningUp, ProgressWindow::Mode::Marquee);
        deleteFolder(folder);
    }

    std::vector<std::string> m_args;
    bool m_extraArguments = false;
    int m_archiveId = kArchive;   // the resource the archive came from
};

}   // namespace

}   // namespace packagestub

namespace packagestub {
namespace {

const std::vector<CarriedResource> kNeeded = {
    {{kArchive, kOtherArchive}, "the package archive (its folder Setup holds Setup.exe)", "PACKAGE.zip", true},
    {{kUnzipLibrary}, "the unzip library", "UnZip.so"},
};

constexpr char kUsage[] =
    "usage: ZRW6 [/s] [ARGUMENT...]\n"
    "Unpacks the driver package this copy carries (resource ZIP 202, or 203) into a private folder,\n"
    "runs its Setup/Setup.exe with these arguments, waits for it and ends with its exit code.\n"
    "  /s     (alone) the progress window is shown; any other argument goes to Setup and hides it\n"
    "  --help this text\n"
    "The program as built carries no package: posres add puts the archive and the unzip library\n"
    "(ZIP 204, UnZip.so) into a copy of it.\n";

}   // namespace
}   // namespace packagestub

int main(int argc, char** argv)
{
    std::vector<std::string> given(argv + 1, argv + argc);
    if (given.size() == 1 && (given[0] == "--help" || given[0] == "-h")) {
        std::fputs(packagestub::kUsage, stdout);
        return 0;
    }
    if (const auto missing = packagestub::missingResources(packagestub::kNeeded); !missing.empty()) {
        // The code of the resource step, as a run that went on would end with.
        packagestub::zipResource(missing.front().ids.front());
        const DWORD error = GetLastError();
        packagestub::explainMissing("ZRW6", missing);
        ExitProcess(error);
    }
    plat::UniqueHandle running(CreateEventW(nullptr, TRUE, FALSE, u"TalvoZoneRasterWriter5InstallPackage"));
    const DWORD result = packagestub::ProgressWindow::runProgram(
        argc, argv, [&] { return packagestub::PackageProgram(given).run(); });
    running.reset();
    ExitProcess(result);
}
