// The installers as a person or another installer runs them: programs made with posres from a
// package archive built here, run as processes in the test's own machine root.
#include "testing/SuiteTesting.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Resource.h"
#include "platform/base/Strings.h"
#include "platform/registry/MoveFile.h"
#include "platform/svc/Service.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace suitetest;

constexpr DWORD kRunMs = 120000;
const std::string kProduct = "TALVO Zone Raster Writer 6";

struct Entry {
    std::string name;
    std::string data;
    unsigned mode = 0644;
};

bool makeZip(const std::string& path, const std::vector<Entry>& entries)
{
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    for (const auto& e : entries) {
        zip_fileinfo zi{};
        zi.external_fa = static_cast<uLong>(S_IFREG | e.mode) << 16;
        if (zipOpenNewFileInZip4_64(zf, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                    -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0,
                                    0) != ZIP_OK ||
            zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) != ZIP_OK)
            return false;
        zipCloseFileInZip(zf);
    }
    return zipClose(zf, nullptr) == ZIP_OK;
}

std::string bin(const char* name) { return plat::joinPath(POS_BIN_DIR, name); }

struct Outcome {
    DWORD code = 0xDEADu;
    std::string output;
};

// A package's Setup with its setup.ini, below `prefix` in the archive.
std::vector<Entry> setup(const std::string& prefix, const std::string& ini)
{
    const auto program = plat::readFile(bin("PackageSetup"));
    EXPECT_TRUE(program);
    return {{prefix + "Setup/Setup.exe", program.value_or(""), 0755}, {prefix + "Setup/setup.ini", ini}};
}

class PackageTest : public MachineRootTest {
protected:
    // The program with the resources (type ZIP) given as id and file, made by posres in a folder of its own.
    std::string program(const char* name, const std::vector<std::pair<int, std::string>>& resources)
    {
        const std::string folder = at("made");
        EXPECT_TRUE(plat::createDirectories(folder, 0755));
        std::string current = bin(name);
        for (size_t i = 0; i < resources.size(); ++i) {
            const std::string out = plat::joinPath(folder, std::string(name) + "." + std::to_string(i));
            std::string output;
            EXPECT_EQ(plat::runProcess(bin("posres"),
                                       {"add", current, "ZIP", std::to_string(resources[i].first), resources[i].second, out},
                                       kRunMs, &output),
                      0u)
                << output;
            current = out;
        }
        return current;
    }
    std::string zip(const std::string& name, const std::vector<Entry>& entries)
    {
        const std::string path = at(name);
        EXPECT_TRUE(makeZip(path, entries));
        return path;
    }
    Outcome run(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env = {})
    {
        plat::ProcessOptions options;
        options.captureOutput = true;
        if (std::none_of(env.begin(), env.end(), [](const std::string& e) { return e.rfind("QT_QPA_PLATFORM=", 0) == 0; }))
            env.push_back("POSSUITE_UI=headless");
        options.extraEnvironment = env;
        Outcome r;
        plat::UniqueHandle process(plat::startProcess(program, args, options));
        EXPECT_TRUE(process) << program;
        if (!process) return r;
        EXPECT_EQ(WaitForSingleObject(process.get(), kRunMs), WAIT_OBJECT_0);
        GetExitCodeProcess(process.get(), &r.code);
        r.output = plat::processOutput(process.get());
        return r;
    }
    std::string installed(const std::string& rel) const
    {
        return plat::joinPath(m_root, "ProgramFilesX86/TALVO/" + kProduct + "/" + rel);
    }
    std::string log() const
    {
        return plat::readFile(plat::joinPath(m_root, "ProgramData/talvo/" + kProduct + "/CopyInstallLog/CopyInstallLog.txt"))
            .value_or("");
    }
    // What is left of the installers' private folders.
    std::vector<std::string> packageFolders() const
    {
        std::vector<std::string> r;
        for (const auto& n : plat::listDirectory(at("Temp")))
            if (n.rfind("ZRW6", 0) == 0) r.push_back(n);
        return r;
    }
    std::string eventLog() const { return plat::readFile(plat::svc::eventLogPath()).value_or(""); }
};

const char* kPackIni = "[Setup]\nName=Pack\nFolder=Pack\nFiles=Setup/Setup.exe,Drivers/driver.bin\n";
const char* kPlainIni = "[Setup]\nName=Pack\nFolder=Pack\n";

TEST_F(PackageTest, ZRW6InstallsAndUninstallsItsPackage)
{
    auto entries = setup("", kPackIni);
    entries.push_back({"Drivers/driver.bin", "driver"});
    const std::string zrw6 = program("ZRW6", {{202, zip("pack.zip", entries)}, {204, bin("UnZip.so")}});

    Outcome r = run(zrw6, {"/s"});
    ASSERT_EQ(r.code, 0u) << r.output;
    EXPECT_EQ(plat::readFile(installed("Pack/Drivers/driver.bin")), "driver");
    EXPECT_EQ(::access(installed("Pack/Setup/Setup.exe").c_str(), X_OK), 0) << "unpacked executable";
    EXPECT_EQ(log(), "Pack: [/s]\n");
    EXPECT_EQ(packageFolders(), std::vector<std::string>{});
    // Each unpacked file, and the folder, named for deletion at the next restart (empty target).
    const auto pending = plat::pendingFileRenames();
    for (const char* tail : {"/Setup/Setup.exe", "/Drivers/driver.bin", "/ZRW5.zip"}) {
        SCOPED_TRACE(tail);
        auto it = std::find_if(pending.begin(), pending.end(), [&](const std::string& p) {
            return p.size() > std::strlen(tail) && p.compare(p.size() - std::strlen(tail), std::string::npos, tail) == 0;
        });
        ASSERT_NE(it, pending.end());
        ASSERT_NE(it + 1, pending.end());
        EXPECT_EQ(*(it + 1), "");
        EXPECT_EQ(it->rfind(at("Temp/ZRW6"), 0), 0u) << *it;
    }

    r = run(zrw6, {"/s", "/uninstall"});
    ASSERT_EQ(r.code, 0u) << r.output;
    EXPECT_FALSE(plat::fileExists(installed("Pack")));
    EXPECT_EQ(log(), "Pack: [/s]\nPack: [/s] [/uninstall]\n");
    EXPECT_EQ(packageFolders(), std::vector<std::string>{});
}

TEST_F(PackageTest, ZRW6Outcomes)
{
    const std::string shots = at("shots");
    const std::vector<std::string> pictured = {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots};
    struct Row {
        const char* what;
        std::vector<Entry> archive;
        int id;
        std::vector<std::string> args;
        DWORD code;
        const char* log;
    } rows[] = {
        {"other arguments, no window", setup("", kPlainIni), 202, {"/x", "two words"}, 0, "Pack: [/x] [two words]\n"},
        {"only the other archive, no window", setup("", kPlainIni), 203, {}, 0, "Pack:\n"},
        {"Setup's own code", setup("", "[Setup]\nName=Pack\nFolder=Pack\nInstallExit=5\n"), 202, {"/q"}, 5,
         "Pack: [/q]\n"},
        {"Setup's 32 bits", setup("", "[Setup]\nName=Pack\nFolder=Pack\nInstallExit=0x80000100\n"), 202, {"/q"},
         0x80000100u, "Pack: [/q]\n"},
        {"a parent step in the archive", {{"../x", "x"}}, 202, {"/q"}, 0x80000013u, ""},
        {"an absolute name in the archive", {{"/x", "x"}}, 202, {"/q"}, 0x80000013u, ""},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        plat::removeTree(plat::joinPath(m_root, "ProgramData/talvo"));
        plat::removeTree(shots);
        std::vector<Entry> archive = row.archive;
        const std::string zrw6 = program("ZRW6", {{row.id, zip("p" + std::to_string(n++) + ".zip", archive)},
                                                  {204, bin("UnZip.so")}});
        Outcome r = run(zrw6, row.args, pictured);
        EXPECT_EQ(r.code, row.code) << r.output;
        EXPECT_EQ(log(), row.log);
        EXPECT_EQ(plat::listDirectory(shots), std::vector<std::string>{}) << "no window";
        EXPECT_EQ(packageFolders(), std::vector<std::string>{});
        EXPECT_FALSE(plat::fileExists(at("Temp/x")));
        EXPECT_FALSE(plat::fileExists(at("x")));
    }
}

// A broken package: ZRW6 ends with the code of the step that failed and says what is wrong with it.
TEST_F(PackageTest, ZRW6SaysWhatIsWrongWithItsPackage)
{
    const std::string noise = at("noise.zip");
    std::string bytes(3000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    ASSERT_TRUE(plat::writeFileAtomic(noise, bytes));
    struct Row {
        const char* what;
        std::string archive;
        DWORD code;
        const char* says;
    } rows[] = {
        /* 0 */ {"no Setup/Setup.exe", zip("drivers.zip", {{"Drivers/driver.bin", "driver"}}), ERROR_FILE_NOT_FOUND,
                 "ZRW6: the package archive (resource ZIP 202) holds no Setup/Setup.exe to run"},
        /* 1 */ {"bytes that are no archive", noise, 0x80000013u,
                 "ZRW6: the package archive (resource ZIP 202) was not unpacked: it is no ZIP archive"},
        /* 2 */ {"an entry outside its folder", zip("parent.zip", {{"../x", "x"}}), 0x80000013u,
                 "was not unpacked: the unzip library refused an entry"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Outcome r = run(program("ZRW6", {{202, row.archive}, {204, bin("UnZip.so")}}), {"/s"});
        EXPECT_EQ(r.code, row.code) << r.output;
        EXPECT_NE(r.output.find(row.says), std::string::npos) << r.output;
        EXPECT_EQ(log(), "") << "no Setup ran";
        EXPECT_EQ(packageFolders(), std::vector<std::string>{});
    }
}

TEST_F(PackageTest, ZRW6ShowsItsWindowWhileItUnpacks)
{
    const std::string shots = at("shots");
    const std::string zrw6 = program("ZRW6", {{202, zip("pack.zip", setup("", kPlainIni))}, {204, bin("UnZip.so")}});
    // The window is pictured before the work goes on.
    Outcome r = run(zrw6, {}, {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots});
    EXPECT_EQ(r.code, 0u) << r.output;
    EXPECT_EQ(log(), "Pack:\n");
    EXPECT_EQ(packageFolders(), std::vector<std::string>{});
    const auto pictures = plat::listDirectory(shots);
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.front(), "TALVO_Zone_Raster_Writer_6-001.png");
    if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"))
        for (const auto& p : pictures) outtest::copyFile(plat::joinPath(shots, p), plat::joinPath(keep, p));
}

TEST_F(PackageTest, ZRW6CancelledEndsWith1223AndLeavesNoFolder)
{
    const std::string shots = at("shots");
    const std::string zrw6 = program("ZRW6", {{202, zip("pack.zip", setup("", kPlainIni))}, {204, bin("UnZip.so")}});
    // Once pictured, each shown window is asked to close through its close box, as a person's
    // Cancel does: the first before the work goes on, the clean-up window after it.
    Outcome r = run(zrw6, {}, {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1"});
    EXPECT_EQ(r.code, ERROR_CANCELLED) << r.output;
    EXPECT_EQ(log(), "") << "no Setup ran";
    EXPECT_EQ(packageFolders(), std::vector<std::string>{});
    // The unpacking window, then the clean-up window: the one asked for after the close is shown too.
    const auto pictures = plat::listDirectory(shots);
    EXPECT_EQ(pictures, (std::vector<std::string>{"TALVO_Zone_Raster_Writer_6-001.png", "TALVO_Zone_Raster_Writer_6-002.png"}));
    if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"))
        for (const auto& p : pictures) outtest::copyFile(plat::joinPath(shots, p), plat::joinPath(keep, "cancel-" + p));
}

// The copy installer's archive: PrnWatchPack, DriverPack (whose Setup installs the models) and the
// models given, with the exit codes of the Setups.
std::vector<Entry> copyArchive(const std::vector<std::string>& models, const std::string& watchIni,
                               const std::string& driverIni)
{
    auto entries = setup("ZRW6/PrnWatchPack/", "[Setup]\nName=PrnWatchPack\nFolder=PrnWatchPack\nFiles=Setup/Setup.exe\n" + watchIni);
    auto driver = setup("ZRW6/DriverPack/", "[Setup]\nName=DriverPack\nFolder=DriverPack\n" + driverIni);
    entries.insert(entries.end(), driver.begin(), driver.end());
    for (const auto& m : models) entries.push_back({"ZRW6/" + m + "/" + m + ".Inf", "model " + m});
    return entries;
}

class CopyInstallerTest : public PackageTest {
protected:
    Outcome install(const std::vector<Entry>& archive, const std::vector<std::string>& args)
    {
        const std::string installer =
            program("DriverCopyInstaller", {{143, bin("UnZip.so")}, {200, zip("copy" + std::to_string(m_made++) + ".zip", archive)}});
        return run(installer, args);
    }
    // The log with the private folder written <tmp> and the machine root <root>.
    std::string plainLog() const
    {
        std::string text = log();
        const std::string temp = at("Temp/");
        for (size_t p; (p = text.find(temp)) != std::string::npos;) {
            const size_t end = text.find('/', p + temp.size());
            text.replace(p, end - p, "<tmp>");
        }
        for (size_t p; (p = text.find(m_root)) != std::string::npos;) text.replace(p, m_root.size(), "<root>");
        return text;
    }
    bool restartRecorded() const { return eventLog().find("restart the computer") != std::string::npos; }
    void reset()
    {
        plat::removeTree(plat::joinPath(m_root, "ProgramData"));
        plat::removeTree(plat::joinPath(m_root, "ProgramFilesX86"));
    }

    int m_made = 0;
};

const std::vector<std::string> kModels = {"QV-C47II", "KD-Q64", "QV-C46V"};

TEST_F(CopyInstallerTest, InstallsInOrderAndRollsBackInReverse)
{
    const std::string inst = "<root>/ProgramFilesX86/TALVO/TALVO Zone Raster Writer 6/DriverPack/Setup/";
    const std::string installs = "PrnWatchPack: [/s] [/q]\n"
                                 "DriverPack: [/eZRWCopy<tmp>/ZRW6/QV-C46V/QV-C46V.Inf] [/q]\n"
                                 "DriverPack: [/eZRWCopy<tmp>/ZRW6/QV-C47II/QV-C47II.Inf] [/q]\n";
    Outcome r = install(copyArchive(kModels, "", ""), {"/q"});
    EXPECT_EQ(r.code, 0u) << r.output;
    EXPECT_EQ(plainLog(), installs + "DriverPack: [/eZRWCopy<tmp>/ZRW6/KD-Q64/KD-Q64.Inf] [/q]\n");
    for (const auto& m : kModels) EXPECT_EQ(plat::readFile(installed("DriverPack/Setup/" + m + ".ini")), "model " + m);
    EXPECT_TRUE(plat::fileExists(installed("PrnWatchPack/Setup/Setup.exe")));
    EXPECT_EQ(packageFolders(), std::vector<std::string>{});

    // The display last fails: the three before it are undone, the last installed first.
    reset();
    r = install(copyArchive(kModels, "", "ModelExit.KD-Q64=5\n"), {"/q"});
    EXPECT_EQ(r.code, 5u) << r.output;
    EXPECT_EQ(plainLog(), installs + "DriverPack: [/eZRWCopy<tmp>/ZRW6/KD-Q64/KD-Q64.Inf] [/q]\n"
                                     "DriverPack: [/s] [/uninstall] [/i" + inst + "QV-C47II.ini]\n"
                                     "DriverPack: [/s] [/uninstall] [/i" + inst + "QV-C46V.ini]\n"
                                     "PrnWatchPack: [/s] [/uninstall]\n");
    for (const auto& m : {"QV-C47II", "QV-C46V"}) EXPECT_FALSE(plat::fileExists(installed(std::string("DriverPack/Setup/") + m + ".ini")));
    EXPECT_FALSE(plat::fileExists(installed("PrnWatchPack")));
    EXPECT_EQ(packageFolders(), std::vector<std::string>{});

    // A high word other than 0 or 1 is a failure, though the low word is 0.
    reset();
    r = install(copyArchive(kModels, "", "ModelExit.QV-C46V=0x80000000\n"), {});
    EXPECT_EQ(r.code, 0x80000000u) << r.output;
    EXPECT_EQ(plainLog(), "PrnWatchPack: [/s]\n"
                          "DriverPack: [/eZRWCopy<tmp>/ZRW6/QV-C46V/QV-C46V.Inf]\n"
                          "PrnWatchPack: [/s] [/uninstall]\n");
}

TEST_F(CopyInstallerTest, ResultBoxAndRestart)
{
    const std::string box = "TALVO Zone Raster Writer 6: The installation failed.  For details, refer to the below files. <" +
        plat::joinPath(m_root, "ProgramData/talvo/" + kProduct + "/CopyInstallLog/CopyInstallLog.txt") + ">";
    struct Row {
        const char* what;
        std::string watchIni;
        std::vector<std::string> args;
        DWORD code;
        bool restart;
        const char* shown;
    } rows[] = {
        {"a Setup asks for a restart", "InstallExit=0x00010000\n", {}, 0, true, nullptr},
        {"... not with RN", "InstallExit=0x00010000\n", {"/RN"}, 0, false, nullptr},
        {"RY restarts", "", {"-ry"}, 0, true, nullptr},
        {"D, RY and RN: the box, no restart", "", {"/D", "/RY", "/RN"}, 0,
         false, "TALVO Zone Raster Writer 6: The installation was successful."},
        {"3 never restarts", "InstallExit=3\n", {"/RY", "/D"}, 3, false, ""},
        {"a failure with D", "InstallExit=0x00010007\n", {"/D"}, 7, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        reset();
        Outcome r = install(copyArchive({"QV-C47II"}, row.watchIni, ""), row.args);
        EXPECT_EQ(r.code, row.code) << r.output;
        EXPECT_EQ(restartRecorded(), row.restart) << eventLog();
        if (!row.shown)
            EXPECT_EQ(r.output.find("TALVO Zone Raster Writer 6:"), std::string::npos) << r.output;
        else if (*row.shown)
            EXPECT_NE(r.output.find(row.shown), std::string::npos) << r.output;
        else
            EXPECT_NE(r.output.find(box), std::string::npos) << r.output;
        plat::removeFile(plat::svc::eventLogPath());
    }
}

TEST_F(CopyInstallerTest, WithoutItsArchiveItEndsWithMinusOne)
{
    Outcome r = run(bin("DriverCopyInstaller"), {"/D"});
    EXPECT_EQ(r.code, 0xFFFFFFFFu) << r.output;
    EXPECT_EQ(r.output.find("TALVO Zone Raster Writer 6:"), std::string::npos) << "no box\n" << r.output;
    EXPECT_NE(r.output.find("DriverCopyInstaller: this copy carries no driver package"), std::string::npos)
        << r.output;
    EXPECT_EQ(packageFolders(), std::vector<std::string>{});
    // An archive without packages, and one with an unsafe entry, end the same way.
    for (const auto& archive : {std::vector<Entry>{{"ZRW6/readme.txt", "x"}}, std::vector<Entry>{{"../x", "x"}}}) {
        r = install(archive, {});
        EXPECT_EQ(r.code, 0xFFFFFFFFu) << r.output;
        EXPECT_EQ(packageFolders(), std::vector<std::string>{});
        EXPECT_FALSE(plat::fileExists(at("Temp/x")));
    }
}

// The tools the packages are made with answer --help with their usage and 0; posres without a
// command gives the usage as its error.
TEST_F(PackageTest, TheToolsTellTheirUsage)
{
    const struct Row {
        const char* tool;
        std::vector<std::string> args;
        DWORD code;
        const char* begins;
    } rows[] = {
        /* 0 */ {"posres", {"--help"}, 0, "usage: posres add PROGRAM TYPE ID FILE OUT\n"},
        /* 1 */ {"posres", {"-h"}, 0, "usage: posres add PROGRAM TYPE ID FILE OUT\n"},
        /* 2 */ {"posres", {}, 2, "usage: posres add PROGRAM TYPE ID FILE OUT\n"},
        /* 3 */ {"PackageSetup", {"--help"}, 0, "usage: Setup.exe [/uninstall"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tool) + " " + (row.args.empty() ? "" : row.args[0]));
        Outcome r = run(bin(row.tool), row.args);
        EXPECT_EQ(r.code, row.code) << r.output;
        EXPECT_EQ(r.output.rfind(row.begins, 0), 0u) << r.output;
    }
    EXPECT_EQ(log(), "") << "asked for its usage, Setup logged no run";
}

// A copy without what it installs says what it lacks and how to add it; --help says how it runs.
TEST_F(PackageTest, WithoutAPackageTheInstallersSaySoAndHowToAddOne)
{
    const std::string posres = bin("posres");
    struct Row {
        const char* what;
        const char* name;
        std::vector<std::pair<int, std::string>> resources;
        std::vector<std::string> args;
        DWORD code;
        std::vector<std::string> says;
        std::vector<std::string> saysNot;
    };
    const Row rows[] = {
        /* 0 */ {"ZRW6 as built",
                 "ZRW6",
                 {},
                 {"/s"},
                 ERROR_RESOURCE_NAME_NOT_FOUND,
                 {"ZRW6: this copy carries no driver package to install",
                  "resource ZIP 202: the package archive", "resource ZIP 204: the unzip library",
                  posres + " add " + bin("ZRW6") + " ZIP 202 PACKAGE.zip ZRW6.1",
                  posres + " add ZRW6.1 ZIP 204 " + bin("UnZip.so") + " ZRW6-package"},
                 {}},
        /* 1 */
        {"ZRW6 with the unzip library only",
         "ZRW6",
         {{204, bin("UnZip.so")}},
         {},
         ERROR_RESOURCE_NAME_NOT_FOUND,
         {"resource ZIP 202: the package archive"},
         {"resource ZIP 204"}},
        // A copy made outside the suite's folder adds only what it lacks, with posres and the
        // unzip library by their paths.
        /* 1a */
        {"ZRW6 with its package only",
         "ZRW6",
         {{202, "PACKAGE"}},
         {},
         ERROR_RESOURCE_NAME_NOT_FOUND,
         {"ZRW6: this copy cannot unpack the driver package it carries; it lacks",
          "resource ZIP 204: the unzip library", " ZIP 204 " + bin("UnZip.so") + " ZRW6-package",
          posres + " add "},
         {"ZIP 202", "carries no driver package"}},
        /* 2 */
        {"ZRW6 --help", "ZRW6", {}, {"--help"}, 0, {"usage: ZRW6 [/s] [ARGUMENT...]", "posres add"}, {}},
        /* 3 */
        {"DriverCopyInstaller as built",
         "DriverCopyInstaller",
         {},
         {},
         0xFFFFFFFFu,
         {"DriverCopyInstaller: this copy carries no driver package to install",
          "resource ZIP 200: the archive of the packages", "resource ZIP 143: the unzip library",
          posres + " add " + bin("DriverCopyInstaller") + " ZIP 200 PACKAGES.zip DriverCopyInstaller.1"},
         {}},
        /* 4 */
        {"DriverCopyInstaller with the unzip library only",
         "DriverCopyInstaller",
         {{143, bin("UnZip.so")}},
         {"/D"},
         0xFFFFFFFFu,
         {"resource ZIP 200: the archive"},
         {"resource ZIP 143", "TALVO Zone Raster Writer 6:"}},
        /* 5 */
        {"DriverCopyInstaller --help",
         "DriverCopyInstaller",
         {},
         {"--help"},
         0,
         {"usage: DriverCopyInstaller [/D] [/RY | /RN] [ARGUMENT...]"},
         {}},
    };
    const std::string package = zip("package.zip", setup("", kPlainIni));
    for (Row row : rows) {
        SCOPED_TRACE(row.what);
        for (auto& resource : row.resources)
            if (resource.second == "PACKAGE") resource.second = package;
        const std::string made = row.resources.empty() ? bin(row.name) : program(row.name, row.resources);
        Outcome r = run(made, row.args);
        // A run without a package ends as the resource step ends, with a code of the system's.
        if (row.code == ERROR_RESOURCE_NAME_NOT_FOUND)
            EXPECT_TRUE(r.code == ERROR_RESOURCE_NAME_NOT_FOUND || r.code == ERROR_RESOURCE_TYPE_NOT_FOUND)
                << r.code;
        else
            EXPECT_EQ(r.code, row.code) << r.output;
        for (const std::string& text : row.says)
            EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
        for (const std::string& text : row.saysNot)
            EXPECT_EQ(r.output.find(text), std::string::npos) << text << "\n" << r.output;
        EXPECT_EQ(packageFolders(), std::vector<std::string>{});
    }
}

}   // namespace
