// This service's "Device Specific Settings" sheet on Qt's offscreen platform, as the options object
// shows it: every page pictured in turn, then OK writes the pages' options to the device key.
// POSSUITE_SCREENSHOT_DIR keeps the pictures where a developer asks for them.
#include <QWidget>

#include "platform/ui-qt/UiQt.h"
#include "posprinterlegacy/setup/tests/OffscreenSheet.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

// The options object below is given only the tail of this path, POSPrinter\L1, so the two must
// name the same device or the final checks read a key that OK never wrote.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";

class SheetPicture : public plat::testing::MachineRootTest {};

// The key and store are filled first because they decide which pages the sheet gets; the modal
// handler then drives the sheet from inside ShowSetupDialog, and pictures and registry are checked
// once that call has returned.
TEST_F(SheetPicture, EachPageIsPicturedAndOkWritesTheDeviceKey)
{
    plat::resetRegistry();
    plat::ui::answerMessageBoxesByDefault();
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-C943"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
    // A custom option in the key is what brings in the Option page; its 1 must still be there
    // after OK.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"Option1", 1), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"OptionName1", u"Cut after each receipt"),
              ERROR_SUCCESS);
    // The test family's store with what shows each of the eight pages.
    posprinterlegacy::CPtrCommonProperty store(nullptr);
    // The options object takes the address of this pointer, so the store and the pointer are
    // declared before it and outlive it.
    printerkit::CPtrBaseProperty* holder = &store;
    store.SetPropertyNumber(pid::InfoKind, 0, -1, 1);
    store.SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
    store.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    // With 1 here the error-code box is greyed and OK leaves OptionError unwritten, hence the
    // nullopt expected for it below.
    store.SetPropertyNumber(pid::ClearBufferOnError, 1, -1, 1);
    store.SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    store.SetPropertyNumber(stid::Paper, 0x211, 0, 1);
    store.SetPropertyNumber(stid::Bitmap, 0x318, 0, 1);
    store.SetPropertyNumber(8544, 1, 1, 1);
    // A non-zero value enables the slip's removal length, so OK writes OptionRemoveLen; with 0 it
    // would stay absent.
    store.SetPropertyNumber(stid::Else, 10, 1, 1);
    store.SetPropertyNumber(stid::FunctionFlags, 0x30000, 1, 1);
    posprinterlegacy::CPtrOptions options(u"POSPrinter\\L1", &holder);

    legacysheet::OffscreenSheet screen("posprinterlegacy_setup_SheetPictureTest");
    ASSERT_TRUE(screen.offscreen());
    const std::string& dir = screen.folder();

    // Each picture of the sheet turns to the next page; the last page's picture presses OK.
    const int first = plat::uiqt::screenshotsSaved();
    int pages = 0, shown = 0;
    plat::ui::setModalHandler([&](HWND h) {
        CPropertySheet* sheet = options.SetupSheet();
        // A failed assertion leaves only this lambda; pages then stays 0 and the count check after
        // the dialog fails.
        ASSERT_NE(sheet, nullptr);
        pages = sheet->GetPageCount();
        // The sheet pointer is copied because it is a local of the outer handler, while the
        // counters live in the test body.
        legacysheet::OffscreenSheet::onEachPicture(*sheet, h, first, [&, sheet](int saved) {
            shown = saved;
            if (shown >= pages) return true;
            // The count of pictures is also the zero-based index of the next page: after picture 1
            // page index 1 opens, and at 8 of 8 the callback returns true instead.
            sheet->SetActivePage(shown);
            return false;
        });
    });
    EXPECT_EQ(options.ShowSetupDialog(), 0);
    // The handler refers to locals of this test, so it must not stay installed beyond it.
    plat::ui::setModalHandler(nullptr);
    screen.detach();

    EXPECT_EQ(pages, 8);
    EXPECT_GE(shown, pages);
    for (int i = 1; i <= pages; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "Device_Specific_Settings-%03d.png", i);
        EXPECT_TRUE(plat::fileExists(plat::joinPath(dir, file))) << file;
    }
    // The values checked next were written before this call, so they must survive it.
    plat::resetRegistry();
    struct Row {
        const char16_t* name;
        std::optional<DWORD> value;
    } rows[] = {
        {u"OptionPanel", 0u},        {u"OptionPrintTimeout", 45u}, {u"OptionError", std::nullopt},
        {u"OptionPaperIndex", 0u},   {u"OptionRemoveLen", 0u},     {u"OptionBmpNvram", 0u},
        {u"OptionBmpHalftone", 0u},  {u"OptionBmpPraimary", 0u},   {u"OptionLogType", 0u},
        {u"OptionLogMax", 100u},     {u"Option1", 1u},
    };
    for (const Row& r : rows)
        EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, r.name), r.value) << plat::toUtf8(r.name);
    // No log file was configured, so OK stores the default path, even with log type 0.
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, kKey, u"OptionLogFile"),
              u"C:\\ProgramData\\PrinterServiceL\\Log\\POSPrinter.log");
}

}   // namespace
