// DirectIO -88127 with data 1 on the common control: the options show the "Device Specific
// Settings" sheet, modal, on Qt's offscreen platform; its first page is pictured and Cancel leaves
// the device key as it was. POSSUITE_SCREENSHOT_DIR keeps the picture where a developer asks for it.
#include <QWidget>

#include "platform/ui-qt/UiQt.h"

#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "posprinterlegacy/output/CPtrOptions.h"
#include "posprinterlegacy/devcore/ServiceObjectL.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

using namespace posprinterlegacy;
using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

// Ends in the same POSPrinter\\L1 that InitClass receives below, so the two names must change
// together.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";

class SetupSheetCommand : public plat::testing::MachineRootTest {};

// The DirectIO call holds the test until the sheet closes, so whatever is to close it is set up
// beforehand: a modal handler starts a timer, and the timer presses Cancel once a picture is
// saved.
TEST_F(SetupSheetCommand, DirectIoShowsTheSheet)
{
    plat::resetRegistry();
    plat::ui::answerMessageBoxesByDefault();
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-C943"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"InternalVersion", 2000000), ERROR_SUCCESS);
    // A named option: the Option page.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"Option1", 1), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"OptionName1", u"Cut after each receipt"),
              ERROR_SUCCESS);
    // The control takes the addresses of both objects, so they are declared before it and,
    // destroyed in reverse order, outlive it.
    CCommonProperty property;
    COposEvent events(nullptr);
    CPtrCommonCtl ctl(nullptr, &property, &events, "L1", 0);
    LONG ext = 0;
    ASSERT_EQ(ctl.InitClass(u"POSPrinter\\L1", &ext), OPOS_SUCCESS) << ext;
    // The test family's maker values, which show each of the eight pages.
    for (const auto& [id, value, station] : std::vector<std::tuple<LONG, LONG, LONG>>{
             {pid::InfoKind, 0, -1}, {pid::StatusRequests, 1, -1}, {pid::CompletionRequest, 3, -1},
             {pid::ClearBufferOnError, 1, -1}, {pid::MultilingualFontSetup, 1, -1},
             {stid::Paper, 0x211, 0}, {stid::Bitmap, 0x318, 0}, {8544, 1, 1}, {stid::Else, 10, 1},
             {stid::FunctionFlags, 0x30000, 1}})
        ctl.PtrProperty()->SetPropertyNumber(id, value, station, 1);
    // Taken as a baseline: the same check after Cancel proves something only if the value was
    // absent before the sheet opened.
    ASSERT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionPanel"), std::nullopt);

    ::setenv("POSSUITE_UI", "offscreen", 1);
    // Lives to the end of the test, so the picture is still there when the file check runs.
    plat::testing::TempFolder shots("legacy-directio-sheet");
    const char* asked = std::getenv("POSSUITE_SCREENSHOT_DIR");
    // An unset or empty variable falls back to the temporary folder. The text is copied here
    // because the setenv that follows may invalidate the pointer from getenv.
    const std::string dir = asked && *asked ? asked : shots.path();
    ::setenv("POSSUITE_SCREENSHOT_DIR", dir.c_str(), 1);
    ::unsetenv("POSSUITE_QUIT_AFTER_SHOT");
    // Static because Qt needs argc and argv to stay valid as long as its application object
    // exists.
    static int argc = 1;
    static char name[] = "posprinterlegacy_SetupSheetCommandTest";
    static char* argv[] = {name, nullptr};
    ASSERT_EQ(plat::uiqt::attach(argc, argv), plat::uiqt::Mode::Offscreen);

    // The sheet's first picture presses Cancel.
    const int first = plat::uiqt::screenshotsSaved();
    int pages = 0, ticks = 0;
    bool shown = false;
    plat::ui::setModalHandler([&](HWND h) {
        CPropertySheet* sheet = ctl.Options()->SetupSheet();
        ASSERT_NE(sheet, nullptr);
        pages = sheet->GetPageCount();
        // h is captured by value since the handler's parameter is gone when the ticks arrive; the
        // locals taken by reference outlive the modal call.
        sheet->on(WM_TIMER, [&, h](WPARAM, LPARAM) {
            ++ticks;
            // With first at 0, the tick that sees a count of 1 closes the sheet. Without a
            // picture, tick 20001 closes it, nominally after about 40 seconds, and shown stays
            // false.
            if (plat::uiqt::screenshotsSaved() > first || ticks > 20000) {
                shown = plat::uiqt::screenshotsSaved() > first;
                // Stopped before the click, so no later tick presses Cancel again.
                KillTimer(h, 1);
                plat::ui::user::click(GetDlgItem(h, IDCANCEL));
            }
            return LRESULT{0};
        });
        // Timer 1 is the one KillTimer ends; with no callback given, each tick arrives as
        // WM_TIMER.
        SetTimer(h, 1, 2, nullptr);
    });
    LONG data = 1;
    EXPECT_EQ(ctl.DirectIO(-88127, &data, nullptr, &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(data, 1);
    // The handler refers to locals of this test, so it must not stay installed after they go.
    plat::ui::setModalHandler(nullptr);
    plat::uiqt::detach();

    EXPECT_TRUE(shown);
    // Counted while the sheet was open, as SetupSheet gives null by now.
    EXPECT_EQ(pages, 8);
    EXPECT_TRUE(plat::fileExists(plat::joinPath(dir, "Device_Specific_Settings-001.png")));
    EXPECT_EQ(ctl.Options()->SetupSheet(), nullptr) << "the sheet goes with the dialog";
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionPanel"), std::nullopt) << "Cancel writes nothing";
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"Option1"), 1u);
    // The reset at the top covers a run that an ASSERT ended before this line.
    plat::resetRegistry();
}

}   // namespace
