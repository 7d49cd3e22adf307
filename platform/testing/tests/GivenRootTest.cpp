// CTest runs every test program in a machine root of its own, named by POSSUITE_ROOT. The machine
// state the suite keeps (registry, named objects, temporary and profile files, known folders, and
// the same from a program it starts) lands in that root, and nothing reaches the user's or the
// machine-wide default root.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The roots a program uses when POSSUITE_ROOT is not set.
std::vector<std::string> defaultRoots()
{
    std::string data = plat::getEnv("XDG_DATA_HOME");
    if (data.empty() || !plat::isAbsolutePath(data))
        data = plat::joinPath(plat::getEnv("HOME", "/"), ".local/share");
    return {plat::joinPath(data, "possuite/machine"), "/var/lib/possuite/machine"};
}

bool fileHolds(const fs::path& file, const std::string& needle)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find(needle) != std::string::npos;
}

// Every file below `root` whose name, or whose text for the registry's hives, holds `tag`.
std::vector<std::string> traces(const std::string& root, const std::string& tag)
{
    std::vector<std::string> found;
    std::error_code ec;
    if (!fs::exists(root, ec)) return found;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        bool hive = p.extension() == ".reg" && it->is_regular_file(ec);
        if (p.filename().string().find(tag) != std::string::npos || (hive && fileHolds(p, tag)))
            found.push_back(p.string());
    }
    return found;
}

bool isBelow(const std::string& path, const std::string& root)
{
    return path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '/';
}

TEST(GivenRoot, MachineStateLandsInTheGivenRootOnly)
{
    const std::string root = plat::getEnv("POSSUITE_ROOT");
    ASSERT_FALSE(root.empty()) << "run through CTest, which names a machine root for every test";
    EXPECT_EQ(fs::path(root).filename(), "testing_GivenRootTest");
    ASSERT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(fs::is_empty(root)) << root << " is not fresh";

    std::vector<bool> existed;
    for (const auto& r : defaultRoots()) existed.push_back(fs::exists(r));

    // A name nobody else uses, found again by its text below any root.
    std::random_device random;
    const std::string tag = "givenroot" + std::to_string(random()) + std::to_string(getpid());
    const std::u16string wtag = plat::toUtf16(tag);
    plat::resetMachineRoot();
    plat::resetRegistry();
    ASSERT_EQ(plat::machineRoot(), root);

    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\PosSuiteTest\\" + wtag, u"Value", u"1"),
              ERROR_SUCCESS);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, wtag.c_str());
    ASSERT_NE(event, nullptr);
    auto temp = plat::createTempFile(tag);
    ASSERT_TRUE(temp);
    ASSERT_TRUE(WritePrivateProfileStringW(u"Settings", u"Key", u"1", (wtag + u".ini").c_str()));
    std::string userData = plat::knownFolder(plat::KnownFolder::UserData);
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(userData, tag + ".dat"), "1"));
    std::string out;
    auto code = plat::runProcess(
        std::string(POS_BIN_DIR) + "/reg",
        {"add", "HKLM\\SOFTWARE\\PosSuiteTest\\" + tag + "-child", "/v", "Value", "/d", "1"}, 20000, &out);
    ASSERT_EQ(code, std::optional<DWORD>(0)) << out;

    // Everything in the given root: the hive holds both keys, the named object's file, the
    // temporary, profile and user files.
    const auto given = traces(root, tag);
    auto has = [&](const std::string& rel) {
        return std::find(given.begin(), given.end(), plat::joinPath(root, rel)) != given.end();
    };
    EXPECT_TRUE(has("registry/HKLM.reg"));
    EXPECT_TRUE(fileHolds(plat::joinPath(root, "registry/HKLM.reg"), tag + "-child"));
    auto objectFile = plat::ipc::objectFileName(wtag);
    ASSERT_TRUE(objectFile);
    EXPECT_TRUE(fs::exists(plat::joinPath(plat::ipc::objectFolder(), *objectFile)));
    EXPECT_TRUE(isBelow(plat::ipc::objectFolder(), root)) << plat::ipc::objectFolder();
    EXPECT_TRUE(isBelow(*temp, plat::joinPath(root, "Temp"))) << *temp;
    EXPECT_TRUE(has("Windows/" + tag + ".ini"));
    EXPECT_TRUE(isBelow(userData, root)) << userData;

    // Nothing anywhere else.
    const auto roots = defaultRoots();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (!existed[i]) {
            EXPECT_FALSE(fs::exists(roots[i])) << roots[i] << " came into being";
        }
        for (const auto& t : traces(roots[i], tag)) {
            ADD_FAILURE() << "outside the given root: " << t;
        }
    }
    CloseHandle(event);
}

}   // namespace
