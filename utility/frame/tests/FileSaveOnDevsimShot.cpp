// PosUtility in the settings-file run mode on a simulated printer, on the offscreen presentation:
// closed through its close box, it asks whether to save the settings, is answered Yes, and the
// backup library writes the printer's settings into the file, owner-only and without any
// password key.
#include "platform/base/Path.h"
#include "utility/frame/tests/UtilityOnDevsim.h"

#include <gtest/gtest.h>
#include <picojson.h>
#include <sys/stat.h>

#include <string>

namespace {

TEST(FileSaveOnDevsimShot, SettingsFileHoldsThePrintersTree)
{
    frametest::UtilityOnDevsim run("filesaveondevsim");
    const std::string file = run.base + "/settings.json";
    ASSERT_NO_FATAL_FAILURE(run.makePrinter());
    run.printer->setSetting("Setting/Buzzer/Time", "42");
    run.printer->setSetting("Setting/NwDevInfo/OldPassword", "U2FsdGVkX19vbGQ=");
    run.printer->setSetting("Setting/NwDevInfo/NewPassword", "U2FsdGVkX19uZXc=");
    ASSERT_NO_FATAL_FAILURE(run.listen());
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/pWVNPRT1", "/mF" + file}, out));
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
}

}   // namespace
