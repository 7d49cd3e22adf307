// The MICR services' setting dialog (7003) over the device's real settings in a fresh registry:
// what it shows, what its clicks enable, what OK writes (disabled boxes included), a refused write;
// and the check-health dialog (7002): Close without Read, and a read's line as it shows, handed
// over from another thread.
#include "micr/dialogs/CMicrCH3.h"
#include "micr/dialogs/CMicrDSS.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/registry/Registry.h"
#include "platform/testing/RegistryRootTest.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

using namespace micr;

namespace {

const std::u16string kKey = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\QV-4111II";
constexpr BYTE kE13B = 0x08, kCMC7 = 0x10, kRemove = 0x01, kParity = 0x04;

bool enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
bool checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void click(HWND dialog, int id) { ASSERT_TRUE(plat::ui::user::click(::GetDlgItem(dialog, id))); }

class MicrDialogs : public plat::testing::RegistryRootTest {
protected:
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
        RegistryRootTest::TearDown();
    }
    void writeDevice(DWORD settings, DWORD fireError, DWORD validation)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"Settings", settings), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"DSSFireError", fireError), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"ValidationDevice", validation), ERROR_SUCCESS);
    }
    static DWORD value(const char16_t* name)
    {
        return plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, name).value_or(0xFFFFFFFF);
    }
    // Runs the setting dialog over the device's settings; drive sees it once it is shown.
    INT_PTR runSetting(MicrVariant variant, int autoRemoveSelectable, const std::function<void(HWND)>& drive)
    {
        CRegistryInfo info(variant);
        EXPECT_EQ(info.Init("MICR\\QV-4111II"), 0);
        CRegistryInfo* settings = &info;
        CMicrDSS dialog;
        dialog.Init(settings, autoRemoveSelectable);
        plat::ui::setModalHandler([&](HWND h) { drive(h); });
        return dialog.DoModal();
    }
};

// What the dialog shows from the settings, in both services (their own box numbers).
TEST_F(MicrDialogs, TheSettingDialogShowsTheSettings)
{
    struct Row {
        DWORD settings, fireError, validation;
        int autoRemoveSelectable;
        bool everyError, removalEnabled, parityEnabled, removalChecked, parityChecked, validationChecked, e13b;
        const char* why;
    };
    const Row rows[] = {
        /* 0*/ {kE13B | kRemove | kParity, 1, 0, 1, true, false, false, true, true, false, true,
                "an error event for every error: both boxes disabled, their marks kept"},
        /* 1*/ {kCMC7 | kParity, 0, 1, 1, false, true, false, false, true, true, false,
                "CMC7 has no check digit: the parity box disabled"},
        /* 2*/ {kE13B | kRemove, 0, 0, 0, false, false, true, true, false, false, true,
                "a model without selectable removal: the removal box disabled"},
    };
    for (MicrVariant variant : {MicrVariant::ServiceL, MicrVariant::ServiceA}) {
        const int removal = removalBoxId(variant), parity = parityBoxId(variant);
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.why << (variant == MicrVariant::ServiceA ? " (A)" : ""));
            writeDevice(row.settings, row.fireError, row.validation);
            bool ran = false;
            runSetting(variant, row.autoRemoveSelectable, [&](HWND h) {
                ran = true;
                EXPECT_EQ(plat::win::windowText(h), u"Device Specific Setting");
                EXPECT_EQ(checked(h, IDC_RADIO_ERREVENT17), row.everyError);
                EXPECT_EQ(checked(h, IDC_RADIO_ERREVENT15), !row.everyError);
                EXPECT_EQ(enabled(h, removal), row.removalEnabled);
                EXPECT_EQ(enabled(h, parity), row.parityEnabled);
                EXPECT_EQ(checked(h, removal), row.removalChecked);
                EXPECT_EQ(checked(h, parity), row.parityChecked);
                EXPECT_EQ(checked(h, IDC_CHECK_VALIDATION), row.validationChecked);
                EXPECT_EQ(checked(h, IDC_RADIO_E13B), row.e13b);
                EXPECT_EQ(checked(h, IDC_RADIO_CMC7), !row.e13b);
                click(h, IDCANCEL);
            });
            EXPECT_TRUE(ran);
        }
    }
}

// The clicks enable and disable the two boxes; a disabled box keeps its mark.
TEST_F(MicrDialogs, TheClicksEnableAndDisableTheBoxes)
{
    writeDevice(kCMC7 | kParity, 0, 0);
    const int removal = removalBoxId(MicrVariant::ServiceL), parity = parityBoxId(MicrVariant::ServiceL);
    runSetting(MicrVariant::ServiceL, 1, [&](HWND h) {
        struct Step {
            int click;
            bool removalEnabled, parityEnabled;
        };
        const Step steps[] = {
            /* 0*/ {IDC_RADIO_E13B, true, true},         // E-13B under the specified errors: parity again
            /* 1*/ {IDC_RADIO_CMC7, true, false},        // CMC7: no parity
            /* 2*/ {IDC_RADIO_ERREVENT17, false, false}, // every error: neither box
            /* 3*/ {IDC_RADIO_E13B, false, false},       // E-13B while every error is reported: still none
            /* 4*/ {IDC_RADIO_ERREVENT15, true, true},   // the specified errors with E-13B: both
        };
        for (size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(::testing::Message() << "step " << i);
            click(h, steps[i].click);
            EXPECT_EQ(enabled(h, removal), steps[i].removalEnabled);
            EXPECT_EQ(enabled(h, parity), steps[i].parityEnabled);
            EXPECT_TRUE(checked(h, parity));
        }
        click(h, IDCANCEL);
    });
}

// OK writes every box as it stands, a disabled one too; Cancel writes nothing.
TEST_F(MicrDialogs, OkWritesEveryBoxAndCancelNothing)
{
    struct Row {
        std::vector<int> clicks;
        int button;
        DWORD settings, fireError, validation;
        const char* why;
    };
    const Row rows[] = {
        /* 0*/ {{}, IDOK, kCMC7 | kParity, 0, 0, "the parity box checked but disabled under CMC7 is written"},
        /* 1*/ {{IDC_RADIO_ERREVENT17, IDC_CHECK_VALIDATION}, IDOK, kCMC7 | kParity, 1, 1,
                "every error, the validation box ticked"},
        /* 2*/ {{IDC_RADIO_E13B, parityBoxId(MicrVariant::ServiceL)}, IDOK, kE13B, 0, 0, "E-13B, parity cleared"},
        /* 3*/ {{IDC_RADIO_ERREVENT17, IDC_RADIO_E13B}, IDCANCEL, kCMC7 | kParity, 0, 0, "Cancel"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.why);
        writeDevice(kCMC7 | kParity, 0, 0);
        const INT_PTR result = runSetting(MicrVariant::ServiceL, 1, [&](HWND h) {
            for (int id : row.clicks) click(h, id);
            click(h, row.button);
        });
        EXPECT_EQ(result, row.button);
        EXPECT_EQ(value(u"Settings"), row.settings);
        EXPECT_EQ(value(u"DSSFireError"), row.fireError);
        EXPECT_EQ(value(u"ValidationDevice"), row.validation);
    }
}

// A write the registry refuses (here the device's key went away) says so and changes nothing: the
// dialog stays open, and the key is not made anew.
TEST_F(MicrDialogs, ARefusedWriteSaysSoAndChangesNothing)
{
    writeDevice(kE13B, 0, 0);
    CRegistryInfo info(MicrVariant::ServiceL);
    ASSERT_EQ(info.Init("MICR\\QV-4111II"), 0);
    ASSERT_EQ(plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
    CRegistryInfo* settings = &info;
    CMicrDSS dialog;
    dialog.Init(settings, 1);
    plat::ui::clearMessageBoxes();
    plat::ui::setModalHandler([&](HWND h) {
        click(h, IDC_RADIO_CMC7);
        click(h, IDOK);
        EXPECT_TRUE(::IsWindow(h));
        click(h, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const auto boxes = plat::ui::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Failed to save. Please run it with administrative privileges.");
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, kKey));
    int fire = -1, removal = -1, parity = -1, validation = -1;
    DWORD font = 0;
    info.GetDSSSetting(fire, removal, font, parity, validation);
    EXPECT_EQ(font, CRegistryInfo::kFontE13B);
}

// Close without Read: the codes 0 and the read flag 0 (the check counts as cancelled).
TEST_F(MicrDialogs, CloseWithoutReadLeavesTheReadFlag0)
{
    CMicrCH3 dialog;
    dialog.Init(nullptr, nullptr);
    plat::ui::setModalHandler([&](HWND h) {
        EXPECT_EQ(plat::win::windowText(h), u"MICR CheckHealth Interactive");
        click(h, IDC_BUTTON_CLOSE);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    LONG extended = -1, readFlag = -1;
    EXPECT_EQ(dialog.ReturnValue(extended, readFlag), 0);
    EXPECT_EQ(extended, 0);
    EXPECT_EQ(readFlag, 0);
}

// A read's line as the raw-data box shows it, handed over from another thread (as the receive
// thread does) and shown once the dialog's thread takes the posted message.
TEST_F(MicrDialogs, ARawLineShowsInLowerCaseWithDashes)
{
    struct Row {
        const char* line;
        const char16_t* shown;
    };
    const Row rows[] = {
        /* 0*/ {"T123D456", u"t123-456"},
        /* 1*/ {"", u"   NoData."},
        /* 2*/ {"t907150448t 4089157302o", u"t907150448t 4089157302o"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        CMicrCH3 dialog;
        dialog.Init(nullptr, nullptr);
        std::u16string shown;
        plat::ui::setModalHandler([&](HWND h) {
            std::thread receiver([&] { dialog.SetRawData(row.line); });
            receiver.join();
            MSG msg{};
            ASSERT_TRUE(::GetMessageW(&msg, nullptr, 0, 0));
            EXPECT_EQ(msg.message, CMicrCH3::kShowDataMessage);
            ::DispatchMessageW(&msg);
            shown = plat::win::windowText(::GetDlgItem(h, IDC_EDIT_RAWDATA));
            click(h, IDC_BUTTON_CLOSE);
        });
        dialog.DoModal();
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(dialog.shownText(), row.shown);
    }
}

}   // namespace
