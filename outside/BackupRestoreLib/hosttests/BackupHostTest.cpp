// The backup library handed the utility's own device-information manager (the engine manager with
// its typed faces, DeviceSpecEngine.so on the simulated printer): its view of that face reads the
// printer's tree, and the file it writes holds it without the password keys.
#include "outside/BackupRestoreLib/BackupRestoreLib.h"
#include "outside/EngineKit/tests/EngineTestSupport.h"

#include "utility/engines/TypedManagerFactory.h"
#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>
#include <picojson.h>
#include <sys/stat.h>

namespace {

using namespace backuprestore;

// The objects are declared in the order they depend on each other: printer, wrapper, engine
// manager, then the library under test. C++ destroys them in reverse, so the library goes first
// and the printer last.
TEST(BackupHost, JobReadsThroughTheUtilitysManager)
{
    enginetest::SimulatedPrinter sim;
    ASSERT_TRUE(sim.ready()) << sim.error();
    CQVCEx wrapper{POS_BIN_DIR};
    ASSERT_TRUE(wrapper.IsLoaded());
    CEngineManager engines;
    engines.SetManagerFactory(&makeTypedManager);
    engines.SetEngineFolder(plat::toUtf16(POS_BIN_DIR));
    engines.SetEngineContext(wrapper.Ex());
    void* face = nullptr;
    ASSERT_EQ(engines.GetManager(enginetype::DeviceInfo, &face), 0);
    auto* info = static_cast<IDeviceInfoManager*>(face);
    // One plain setting must reach the saved file and one password key must stay out of it, so a
    // single collection checks both.
    sim.printer().setSetting("Setting/Buzzer/Time", "42");
    sim.printer().setSetting("Setting/NwDevInfo/OldPassword", "U2GmtAClM80dfND=");

    enginetest::Library lib("BackupRestoreLib");
    ASSERT_TRUE(lib.loaded()) << lib.error();
    auto create = lib.get<CREATEBAKFILEMANAGER>("CreateBakFileManager");
    auto release = lib.get<RELEASEBAKFILEMANAGER>("ReleaseBakFileManager");
    ASSERT_TRUE(create && release);
    IBakFileManager* manager = nullptr;
    ASSERT_EQ(create(&manager), 0);
    EXPECT_EQ(manager->CreateJob(1), nullptr);
    IBakJob* job = manager->CreateJob(kJobSaveAll);
    ASSERT_NE(job, nullptr);
    // None of these four ids appears in the option namespace, so each has to be refused with
    // kBadArgument.
    for (int id : {5, 9, 10, 15}) EXPECT_EQ(job->SetOption(id, 0), -5000) << id;
    EXPECT_EQ(job->Settings()->Set(kSettingOwnerWindow, 0), 0);
    EXPECT_EQ(job->CollectSettings(), -5000) << "no manager yet";
    EXPECT_EQ(job->SetOption(option::DeviceInfo, reinterpret_cast<INT_PTR>(info)), 0);
    EXPECT_EQ(job->SetOption(option::RunMode, 6), 0);
    EXPECT_EQ(job->SetOption(option::ModelName, reinterpret_cast<INT_PTR>("RC-80T")), 0);
    // The host asks its own face here and again after collecting. The change from false to true
    // shows that the job used this very object and not one of its own.
    EXPECT_FALSE(info->IsLoad());
    ASSERT_EQ(job->CollectSettings(), 0);
    EXPECT_TRUE(info->IsLoad()) << "loaded through the host's face";

    plat::testing::TempFolder folder;
    const std::string file = folder.at("saved.json");
    // The file exists beforehand with mode 0644, so the later 0600 cannot be a mere default for a
    // new file.
    ASSERT_TRUE(plat::writeFileAtomic(file, "old", 0644));
    ASSERT_EQ(job->WriteFile(plat::toUtf16(file).c_str()), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "owner-only, whatever the old file's mode";
    const std::string text = plat::readFile(file).value_or("");
    picojson::value v;
    // picojson returns its error text, so an empty string means the file parsed.
    ASSERT_TRUE(picojson::parse(v, text).empty()) << text;
    EXPECT_EQ(v.get("Settings").get("Setting").get("Buzzer").get("Time").to_str(), "42");
    EXPECT_EQ(text.find("OldPassword"), std::string::npos);
    // A passkey a page put into the held settings stays out of the file as well.
    IDeviceJsonParser* held = nullptr;
    // This call and AddKey below report success as 1, unlike the job's methods, where 0 is
    // success.
    ASSERT_EQ(info->GetJOSNParser(0, &held), 1);
    const std::string passkey = "Setting/Interface/Bluetooth/Passkey";
    ASSERT_EQ(held->AddKey(passkey.data(), DWORD(passkey.size()), "5A5A", 4), 1);
    ASSERT_EQ(job->CollectSettings(), 0);
    ASSERT_EQ(job->WriteFile(plat::toUtf16(file).c_str()), 0);
    // The fallback contains the very text searched for, so an unreadable file fails the check
    // instead of passing it.
    EXPECT_EQ(plat::readFile(file).value_or("5A5A").find("5A5A"), std::string::npos);
    EXPECT_EQ(job->WriteFile(u""), -5000);
    EXPECT_EQ(job->WriteFile(plat::toUtf16(folder.at("no/such/folder/x.json")).c_str()), -5000);

    // The manager is released while its library is still loaded and before the device-information
    // face its job was given.
    release(&manager);
    EXPECT_EQ(manager, nullptr);
    EXPECT_EQ(engines.ReleaseManager(enginetype::DeviceInfo), 0);
}

}   // namespace
