// The "PageMode" page on Qt's offscreen platform, on the QV-G9333's sheet as the options object
// shows it: the sheet's last page pictured, and OK writes the page-mode width. The pictures stay in
// POSSUITE_SCREENSHOT_DIR when a developer asks for them.
#include <QWidget>

#include "platform/ui-qt/UiQt.h"
#include "posprinterlegacy/setup/tests/OffscreenSheet.h"

#include "platform/base/Path.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kOptions.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\G3";

class G9kPageModePicture : public plat::testing::MachineRootTest {};

TEST_F(G9kPageModePicture, ThePageIsPicturedLastAndOkWritesTheWidth)
{
    plat::resetRegistry();
    plat::ui::answerMessageBoxesByDefault();
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-G9333"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
    posprinterlegacy::CPtrG9333Property store(nullptr);
    store.InitProperties(u"");
    printerkit::CPtrBaseProperty* holder = &store;
    posprinterlegacy::CPtrG9kOptions options(u"POSPrinter\\G3", &holder);

    legacysheet::OffscreenSheet screen("posprinterlegacy_G9kPageModePictureTest");
    ASSERT_TRUE(screen.offscreen());
    const std::string& dir = screen.folder();

    // The sheet opens on its last page; once it is pictured OK is pressed.
    const int first = plat::uiqt::screenshotsSaved();
    int pages = 0;
    bool pictured = false;
    plat::ui::setModalHandler([&](HWND h) {
        CPropertySheet* sheet = options.SetupSheet();
        ASSERT_NE(sheet, nullptr);
        pages = sheet->GetPageCount();
        sheet->SetActivePage(pages - 1);
        legacysheet::OffscreenSheet::onEachPicture(*sheet, h, first, [&](int) { return pictured = true; });
    });
    EXPECT_EQ(options.ShowSetupDialog(), 0);
    plat::ui::setModalHandler(nullptr);
    screen.detach();

    EXPECT_TRUE(pictured);
    ASSERT_GE(pages, 1);
    EXPECT_EQ(options.SetupPageKinds(), std::vector<printerkit::SetupPageKind>{});   // destroyed after the dialog
    EXPECT_TRUE(plat::fileExists(plat::joinPath(dir, "Device_Specific_Settings-001.png")));
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionPageModeWidth"), 1u);
    plat::resetRegistry();
}

}   // namespace
