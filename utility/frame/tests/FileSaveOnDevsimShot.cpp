// PosUtility in the settings-file run mode on a simulated printer, on the offscreen presentation:
// closed through its close box, it asks whether to save the settings, is answered Yes, and the
// backup library writes the printer's settings into the file, owner-only and without any
// password key.
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"

#include <gtest/gtest.h>
#include <picojson.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(FileSaveOnDevsimShot, SettingsFileHoldsThePrintersTree)
{
    char tmpl[] = "/tmp/filesaveondevsim-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string base = tmpl;
    const std::string shots = base + "/shots", root = base + "/root", file = base + "/settings.json";
    std::filesystem::create_directories(shots);
    std::filesystem::create_directories(root + "/ProgramData/PortCommLib");
    std::filesystem::permissions(root, std::filesystem::perms::owner_all);

    auto printer = devsim::Printer::create("RC80T");
    ASSERT_TRUE(printer);
    printer->setSetting("Setting/Buzzer/Time", "42");
    printer->setSetting("Setting/NwDevInfo/OldPassword", "U2FsdGVkX19vbGQ=");
    printer->setSetting("Setting/NwDevInfo/NewPassword", "U2FsdGVkX19uZXc=");
    std::string error;
    auto server = devsim::TcpServer::start(*printer, "127.0.0.1", 0, &error);
    ASSERT_TRUE(server) << error;
    std::ofstream(root + "/ProgramData/PortCommLib/ports.ini")
        << "[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" << server->port() << "\n";

    plat::ProcessOptions opts;
    opts.extraEnvironment = {"POSSUITE_ROOT=" + root, "QT_QPA_PLATFORM=offscreen", "POSSUITE_UI=offscreen",
                             "POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1"};
    std::string out;
    auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/PosUtility", {"/pWVNPRT1", "/mF" + file}, 60000,
                                 &out, opts);
    ASSERT_TRUE(code) << "PosUtility did not end\n" << out;
    EXPECT_NE(out.find("Do you want to save the settings to the file?"), std::string::npos) << out;

    auto text = plat::readFile(file);
    ASSERT_TRUE(text) << "no settings file\n" << out;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    picojson::value v;
    ASSERT_TRUE(picojson::parse(v, *text).empty()) << *text;
    ASSERT_TRUE(v.is<picojson::object>());
    const picojson::value& settings = v.get("Settings");
    EXPECT_EQ(v.get("ModelName").to_str(), "RC-80T");
    EXPECT_EQ(settings.get("Setting").get("Buzzer").get("Time").to_str(), "42");
    EXPECT_EQ(settings.get("PrinterSpec").get("Product").get("TypeName").to_str(), "RC-80T Thermal Receipt");
    EXPECT_EQ(text->find("OldPassword"), std::string::npos);
    EXPECT_EQ(text->find("NewPassword"), std::string::npos);
    EXPECT_EQ(text->find("U2FsdGVkX1"), std::string::npos);
    server.reset();
    std::filesystem::remove_all(base);
}

}   // namespace
