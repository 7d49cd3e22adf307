// The settings-file save with a recording backup library: the calls and options it is given, in
// order, and the results of a missing library and of a library that makes no job.
#include "utility/frame/FileSaveMode.h"

#include "pagekit/tests/PageViewFixture.h"

#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The printer's data as a key map; the settings-file save is given no request to build.
class DeviceInfo : public pvtest::KeyMapDeviceInfo {
public:
    DeviceInfo() : KeyMapDeviceInfo(m_log) {}
    // Only kind 0 hands out the parser, which stays owned by this object; another kind sets the
    // pointer to null and returns -5000.
    int GetJOSNParser(int kind, IDeviceJsonParser** p) override
    {
        *p = kind == 0 ? &held : nullptr;
        return kind == 0 ? 1 : -5000;
    }

private:
    std::vector<std::string> m_log;
};

class Models : public IModelInfo {
public:
    bool GetByPathA(const char*, char*, DWORD, char*, DWORD) override { return false; }
    bool GetInt(DWORD, int*, char*, DWORD) override { return false; }
    bool GetStringW(DWORD, char16_t*, DWORD, char16_t*, DWORD) override { return false; }
    bool GetStringA(DWORD key, char* value, DWORD size, char*, DWORD) override
    {
        // The name has six characters and a terminator, so a buffer of 6 is refused and one of 7
        // just fits.
        if (key != modelkey::ModelName || size < 7) return false;
        std::strcpy(value, "RC-80T");
        return true;
    }
    bool IsSupported(DWORD) override { return false; }
    // The one path it knows decides option 14: the save sends 1 when it exists and -1 when it does
    // not.
    bool Exists(const char* path) override
    {
        return exportsCertificates && std::string(path) == "Support/ExportCertificate";
    }
    bool exportsCertificates = true;
};

class CommandLine : public ICommandLineInfo {
public:
    // Length is the buffer's capacity in characters and is not written back. "RC-58M" needs room
    // for 7, so a capacity of 6 fails. A null modelName acts as if the option had not been given.
    bool GetValue(int id, char16_t* buffer, unsigned* length) override
    {
        if (id != cmdline::kModelName || !modelName) return false;
        std::u16string v = modelName;
        if (!buffer || *length <= v.size()) return false;
        std::copy(v.begin(), v.end(), buffer);
        buffer[v.size()] = 0;
        return true;
    }
    int GetMode() override { return runmode::File; }
    const char16_t* modelName = nullptr;
};

class FileSaveModeTest : public ::testing::Test {
protected:
    // The library is copied into this test's own program folder, so a test may steer it with files
    // there or delete it without touching the built one.
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::copy_file(std::string(POS_BIN_DIR) + "/tests/backupdouble/BackupRestoreLib.so",
                                   m_folder.at("BackupRestoreLib.so"), ec);
        ASSERT_FALSE(ec) << ec.message();
    }
    int run(int mode, const std::u16string& second = u"/tmp/second.json")
    {
        // The log of an earlier run is removed first, so calls() shows this run alone, and nothing
        // if the library was not reached.
        std::remove(m_folder.at("calls.log").c_str());
        // The manager argument is the address of a plain int, so nothing on this path may call a
        // method through it. The 77 comes back in the log as "SetOption 11 77".
        CFileSaveMode save(nullptr, &info, reinterpret_cast<ICustomizeValueManager*>(&values), 77, mode,
                           {&cl, &models, m_folder.path()});
        return save.Run(u"/tmp/out.json", second);
    }
    Lines calls()
    {
        Lines out;
        // A missing log reads as empty text and so gives an empty list.
        std::istringstream in(plat::readFile(m_folder.at("calls.log")).value_or(""));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    plat::testing::TempFolder m_folder;
    DeviceInfo info;
    int values = 0;
    Models models;
    CommandLine cl;
};

TEST_F(FileSaveModeTest, OptionsInOrder)
{
    struct Row {
        int mode;
        bool exports;
        Lines expected;
        const char* source;
    };
    // These five calls open the log in each row; with() copies them and appends the row's own
    // tail.
    const Lines head = {"Create", "CreateJob 255", "Settings 16 null", "SetOption 7 set", "SetOption 8 set"};
    auto with = [&](Lines tail) {
        Lines all = head;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // Row 1 differs from row 0 in the value of option 6 and in option 13 taking the place of 4.
    // Row 2 differs only in option 14.
    const Row rows[] = {
        /* 0 */ {
            runmode::File, true,
            with({"SetOption 6 6", "SetOption 11 77", "SetOption 12 RC-80T", "SetOption 4 /tmp/second.json",
                  "SetOption 14 1", "Collect", "Write /tmp/out.json", "Release"}),
            "option table: 7, 8, 6, 11, 12, 4, 14, then slots 7 and 8"},
        /* 1 */
        {runmode::FileCert, true,
         with({"SetOption 6 7", "SetOption 11 77", "SetOption 12 RC-80T", "SetOption 13 null",
               "SetOption 14 1", "Collect", "Write /tmp/out.json", "Release"}),
         "run mode 7: 13 with null, never 4"},
        /* 2 */
        {runmode::File, false,
         with({"SetOption 6 6", "SetOption 11 77", "SetOption 12 RC-80T", "SetOption 4 /tmp/second.json",
               "SetOption 14 -1", "Collect", "Write /tmp/out.json", "Release"}),
         "no Support/ExportCertificate: -1"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        models.exportsCertificates = rows[i].exports;
        EXPECT_EQ(run(rows[i].mode), 0) << "row " << i;
        EXPECT_EQ(calls(), rows[i].expected) << "row " << i << ": " << rows[i].source;
    }
}

// The steps share one fixture and build on each other: the product name set in the second step
// stays set for the later ones.
TEST_F(FileSaveModeTest, ResultsAndTheProductName)
{
    // This has to run before modelName is set, since a later run leaves the name in the key map.
    EXPECT_EQ(run(runmode::File), 0);
    EXPECT_TRUE(info.held.values.empty()) << "without /n the data is untouched";

    cl.modelName = u"RC-58M";
    EXPECT_EQ(run(runmode::File), 0);
    EXPECT_EQ(info.held.values["PrinterSpec/Product/ProductName"], "RC-58M");

    // The answers file steers the library's results. Each write replaces the whole file, so the
    // failing collect is gone again when "write -3" is tried.
    ASSERT_TRUE(plat::writeFileAtomic(m_folder.at("answers"), "collect -64\n"));
    EXPECT_EQ(run(runmode::File), -64) << "the library's code; no file written";
    EXPECT_EQ(calls().back(), "Release");
    // Collect directly before Release shows that no Write came between them, and that the job is
    // released after a failure too.
    EXPECT_EQ(calls()[calls().size() - 2], "Collect");

    ASSERT_TRUE(plat::writeFileAtomic(m_folder.at("answers"), "write -3\n"));
    EXPECT_EQ(run(runmode::File), -3);

    ASSERT_TRUE(plat::writeFileAtomic(m_folder.at("answers"), "nojob\n"));
    EXPECT_EQ(run(runmode::File), -5000);
    // Without a job no setting or option is sent, but what Create made is still released.
    EXPECT_EQ(calls(), (Lines{"Create", "CreateJob 255", "Release"}));

    std::remove(m_folder.at("BackupRestoreLib.so").c_str());
    // Earlier runs put the product name here and modelName is still set, so the map must be
    // emptied for the last check to prove that the missing library is noticed before the name is
    // written.
    info.held.values.clear();
    EXPECT_EQ(run(runmode::File), -5002);
    EXPECT_TRUE(info.held.values.empty()) << "the /n text is not written";
}

}   // namespace
