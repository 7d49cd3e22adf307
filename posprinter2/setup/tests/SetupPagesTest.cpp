// This service's receipt-only forms of the kit's pages and check-health dialog, headless, on a
// property double that also holds slip and journal values (so that a page reading them would show):
// the pages this service's options make, what they show and what OK writes to the device key.
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"
#include "posprinter2/output/CPtrOptions.h"
#include "posprinter2/setup/SetupDialogs.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/CPtrCHInteractive.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/setup/tests/SetupPageRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace stid = printerkit::stid;

namespace {

namespace pid = printerkit::pid;

using namespace printerkit::setup;
using printerkit::SetupPageKind;
namespace user = plat::ui::user;

// SetupPageRoot takes this array as a template argument, which a string literal cannot be. kDevice
// below is the tail of this path: the pages are made with kDevice while the tests clear kKey, so
// both must name the same device.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46";
const std::u16string kDevice = u"POSPrinter\\B46";
constexpr LONG kReceipt = 0, kSlip = 1, kJournal = 2;

// The options receive the address of holder, not of store, so both members must outlive every
// options object. run keeps its options local, which ensures that.
class ReceiptPages : public printerkit::testing::SetupPageRoot<kKey> {
protected:
    void SetUp() override
    {
        SetupPageRoot::SetUp();
        text(u"DeviceName", u"RC-80T");
        // The receipt, and slip values the receipt-only forms must not take.
        set(8527, 1, kReceipt);
        // The position in this list counts: choosing 56 later must store font index 2, because 42
        // is index 0 and 48 is index 1.
        setText(1008003, u"42,48,56", kReceipt);
        set(8016, 48, kReceipt);
        set(8017, 24, kReceipt);
        set(8018, 30, kReceipt);
        set(stid::LfMin, 20, kReceipt);
        set(stid::LfMax, 255, kReceipt);
        // Station -1 goes with values that belong to no single station. 437 is the current set, so
        // a test that picks 932 can tell a written choice from the starting value.
        setText(1008001, u"437,932", -1);
        set(8002, 437, -1);
        set(8544, 1, kSlip);
        set(8555, 1, kSlip);
        setText(1008004, u"40,60", kSlip);
    }
    // Tests call this again after SetUp to replace one value for one station, for example 8527
    // with 0 to take the receipt away. It must happen before run, which makes the page.
    void set(LONG id, LONG value, LONG station) { store.SetPropertyNumber(id, value, station, 1); }
    void setText(LONG id, const char16_t* value, LONG station)
    {
        store.SetPropertyString(id, value, station, 1);
    }
    // The page of a kind as this service's options make it, in a sheet of its own, driven, then
    // cancelled unless the drive closed it.
    void run(SetupPageKind kind, const std::function<void(CPropertyPage& page, HWND sheet)>& drive)
    {
        // Made anew on each run, so a page starts from the store and key as they are now. Declared
        // before page, so it is destroyed after it.
        posprinter2::CPtrOptions options(kDevice, &holder);
        std::unique_ptr<CPropertyPage> page = options.CreateSetupPage(kind);
        // A fatal assertion leaves only run, not the calling test, so after a null page the
        // caller's checks of the key still execute and fail as well.
        ASSERT_TRUE(page);
        // Returns once the sheet has closed. What OK writes is therefore checked after run, and
        // what the controls show is checked inside drive.
        PageSheet::run(*page, [&](HWND h) { drive(*page, h); });
    }

    printerkit::testing::PropertyDouble store;
    printerkit::CPtrBaseProperty* holder = &store;
};

// The slip's and the back side's controls are hidden and disabled though the store has a slip, and
// OK writes the receipt's options and the character set only; without a receipt only the
// character set.
TEST_F(ReceiptPages, PrintingPropertiesHaveTheReceiptAndTheCharacterSetOnly)
{
    const int slipControls[] = {IDC_SLP_LINE_CHARS,    IDC_SLP_SPACING,     IDC_SLP_CHARS_LABEL,
                                IDC_SLP_SPACING_LABEL, IDC_SLP2_LINE_CHARS, IDC_SLP2_SPACING,
                                IDC_FACE_GROUP,        IDC_BACK_GROUP};
    const int receiptControls[] = {IDC_REC_LINE_CHARS, IDC_REC_SPACING, IDC_REC_CHARS_LABEL,
                                   IDC_REC_SPACING_LABEL};
    for (bool receipt : {true, false}) {
        SCOPED_TRACE(receipt ? "a receipt" : "no receipt station");
        // Clears what the previous pass wrote. Otherwise the 56, 2 and 30 stored with a receipt
        // would still be there in the second pass, which expects no such values.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        set(8527, receipt ? 1 : 0, kReceipt);
        run(SetupPageKind::DefaultProperty, [&](CPropertyPage& page, HWND sheet) {
            for (int id : slipControls) {
                // Visibility and enabling are separate window states, so both are checked: a
                // control that is merely hidden could still be enabled.
                EXPECT_FALSE(visible(page, id)) << id;
                EXPECT_FALSE(enabled(page, id)) << id;
            }
            for (int id : receiptControls) EXPECT_EQ(visible(page, id), receipt) << id;
            if (receipt) {
                // The key has just been emptied, so this 30 can only come from the store's receipt
                // value 8018.
                EXPECT_EQ(plat::win::windowText(item(page, IDC_REC_SPACING)), u"30");
                user::chooseItemText(item(page, IDC_REC_LINE_CHARS), u"56");
            }
            user::chooseItemText(item(page, IDC_CHARACTER_SET), u"932");
            press(sheet, IDOK);
        });
        EXPECT_EQ(stored(u"OptionDefaultCharacterSet"), 932u);
        // The explicit optional gives both branches of the conditional a common type; a plain 56
        // and nullopt have none.
        EXPECT_EQ(stored(u"OptionDefaultRecLineChars"), receipt ? std::optional<DWORD>(56) : std::nullopt);
        EXPECT_EQ(stored(u"OptionDefaultRecFontIndex"), receipt ? std::optional<DWORD>(2) : std::nullopt);
        // The spacing was never edited, yet OK writes it: the shown 30 is stored along with the
        // changed options.
        EXPECT_EQ(stored(u"OptionDefaultRecLineSpacing"), receipt ? std::optional<DWORD>(30) : std::nullopt);
        for (const char16_t* slip : {u"OptionDefaultSlpLineChars", u"OptionDefaultSlpLineSpacing",
                                     u"OptionDefaultSlpLineCharsSide2", u"OptionDefaultSlpLineSpacingSide2"})
            EXPECT_EQ(stored(slip), std::nullopt) << plat::toUtf8(slip);
    }
}

TEST_F(ReceiptPages, TheSpacingIsClampedWhenTheFieldLosesTheFocus)
{
    // With a lower limit of -1 the line height takes its place, so 10 becomes 24. With a limit of
    // 20 the same 10 becomes 20, so a real limit may lie below the line height. The four results
    // differ, so a value left in the key by an earlier row cannot satisfy a later one.
    struct Row {
        const char16_t* typed;
        LONG lfMin;
        const char16_t* shown;
        const char* source;
    } rows[] = {
        /* 0 */ {u"10", -1, u"24", "0x40005 -1: RecLineHeight (24) is the lowest"},
        /* 1 */ {u"10", 20, u"20", "below 0x40005"},
        /* 2 */ {u"300", 20, u"255", "above 0x40006"},
        /* 3 */ {u"40", 20, u"40", "within the limits"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        set(stid::LfMin, rows[i].lfMin, kReceipt);
        run(SetupPageKind::DefaultProperty, [&](CPropertyPage& page, HWND sheet) {
            user::replaceText(item(page, IDC_REC_SPACING), rows[i].typed);
            // Moving the focus to any other control triggers the clamping. The text is read before
            // OK is pressed, so a clamp done only by OK would fail here.
            SetFocus(item(page, IDC_CHARACTER_SET));
            EXPECT_EQ(plat::win::windowText(item(page, IDC_REC_SPACING)), rows[i].shown);
            press(sheet, IDOK);
        });
        EXPECT_EQ(stored(u"OptionDefaultRecLineSpacing"),
                  static_cast<DWORD>(std::stoi(plat::toUtf8(std::u16string(rows[i].shown)))));
    }
}

// Every box and list of the page selectable by the store, options 26, 27 and 30 set in the key: the
// slip's font size, the peeler and the endorsement unit stay cleared and disabled, and OK leaves
// their options as they were while it writes the others.
TEST_F(ReceiptPages, DefaultValuesNeverTouchThePeelerTheEndorsementOrTheSlipsFontSize)
{
    for (LONG id : {pid::MultilingualFont, pid::OcrbFont, pid::CompatibilityMode}) set(id, 1, -1);
    for (LONG station : {kReceipt, kSlip})
        for (LONG id : {stid::FontSizeSelectable, stid::PaperLayoutSelectable, stid::PeelerSelectable,
                        stid::EndorsementSelectable, stid::AutoCutterSelectable})
            set(id, 1, station);
    setText(stid::FontSizeList, u"0:Normal,1:Small", kReceipt);
    // The slip gets a real two-entry list, so that the empty combo box checked below shows the
    // form ignoring it and not a lack of data.
    setText(stid::FontSizeList, u"0:Normal,1:Small", kSlip);
    number(u"OptionPeelerInstallation", 1);
    number(u"OptionEndorsementInstallation", 1);
    number(u"OptionSlpFontSizeType", 1);
    // Seeded with 1 so that the box starts ticked; unticking it must then turn the value into 0,
    // which proves that OK did write.
    number(u"OptionAutoCutterInstallation", 1);
    run(SetupPageKind::DefaultValue, [&](CPropertyPage& page, HWND sheet) {
        EXPECT_FALSE(enabled(page, IDC_SLP_FONT_SIZE));
        EXPECT_EQ(SendMessageW(item(page, IDC_SLP_FONT_SIZE), CB_GETCOUNT, 0, 0), 0);
        for (int id : {IDC_PEELER, IDC_ENDORSEMENT}) {
            EXPECT_FALSE(enabled(page, id)) << id;
            EXPECT_FALSE(checked(page, id)) << id;
        }
        EXPECT_TRUE(enabled(page, IDC_AUTO_CUTTER));
        EXPECT_TRUE(checked(page, IDC_AUTO_CUTTER));
        user::tick(item(page, IDC_AUTO_CUTTER), false);
        press(sheet, IDOK);
    });
    // The box was shown cleared, so an OK that saved its state would have stored 0. The 1 survives
    // only if the option is not written at all.
    EXPECT_EQ(stored(u"OptionPeelerInstallation"), 1u);
    EXPECT_EQ(stored(u"OptionEndorsementInstallation"), 1u);
    EXPECT_EQ(stored(u"OptionSlpFontSizeType"), 1u);
    EXPECT_EQ(stored(u"OptionAutoCutterInstallation"), 0u);
    // This option was not seeded and its control not touched, so the 0 comes from OK saving the
    // receipt's font size, entry 0 of its list.
    EXPECT_EQ(stored(u"OptionRecFontSizeType"), 0u);
}

TEST_F(ReceiptPages, TheBitmapPageReadsTheReceiptsFlagsOnly)
{
    // The receipt's 0x218 and 0x408 share only the bit 0x8, and both rows expect download. 0x10 is
    // in the receipt's flags in row 1 alone, the one row that expects NVRAM.
    struct Row {
        LONG receipt, slip;
        bool tool, download, nvram;
        const char* source;
    } rows[] = {
        /* 0 */ {0, 0x618, false, false, false, "only the slip's flags: nothing offered"},
        /* 1 */ {0x218, 0, true, true, true, "the receipt's: the tool, download and NVRAM"},
        /* 2 */
        {0x408, 0x10, true, true, false, "the receipt's 0x400 starts the tool; the slip's 0x10 is not NVRAM"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        set(stid::Bitmap, rows[i].receipt, kReceipt);
        set(stid::Bitmap, rows[i].slip, kSlip);
        run(SetupPageKind::Bitmap, [&](CPropertyPage& page, HWND) {
            EXPECT_EQ(enabled(page, IDC_LOGOTOOL), rows[i].tool);
            EXPECT_EQ(checked(page, IDC_BMP_DOWNLOAD), rows[i].download);
            // The download box is disabled in every row, even when it is checked: it reports a
            // flag and offers no choice.
            EXPECT_FALSE(enabled(page, IDC_BMP_DOWNLOAD));
            EXPECT_EQ(enabled(page, IDC_BMP_NVRAM), rows[i].nvram);
        });
    }
}

// The service's sheet has no Slip page and takes the printing-properties page by the receipt alone.
TEST_F(ReceiptPages, TheSheetsPagesAreTheReceiptsForms)
{
    set(stid::Bitmap, 0x18, kReceipt);
    posprinter2::CPtrOptions options(kDevice, &holder);
    options.CreateSetupPages();
    using K = SetupPageKind;
    // Comparing whole vectors also fixes the order of the pages and fails on an extra one.
    EXPECT_EQ(options.SetupPageKinds(),
              (std::vector<K>{K::General, K::Bitmap, K::ColorBitmap, K::DefaultProperty}));
    options.DestroySetupPages();
}

// The dialog: the journal and slip buttons disabled whatever the store says, Start checks the
// receipt whichever button is chosen, and the result text names no journal or slip code.
TEST_F(ReceiptPages, TheCheckHealthDialogIsTheReceiptsAlone)
{
    set(8513, 1, kJournal);
    std::vector<LONG> checkedStations;
    LONG nextExtended = 202;
    // Must be set before the dialog is shown: that call is modal and returns only after this
    // handler has clicked OK.
    plat::ui::setModalHandler([&](HWND h) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_HC_RECEIPT)));
        EXPECT_EQ(plat::ui::buttonState(GetDlgItem(h, IDC_HC_RECEIPT))->check, BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_HC_JOURNAL)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_HC_SLIP)));
        // A program could still check a disabled button.
        CheckRadioButton(h, IDC_HC_RECEIPT, IDC_HC_SLIP, IDC_HC_SLIP);
        user::click(GetDlgItem(h, IDC_HC_START));
        EXPECT_EQ(plat::win::windowText(GetDlgItem(h, IDC_HC_RESULT)), u"OPOS_E_EXTENDED, 202 (0x000000ca)");
        // The check callback reads this variable by reference at each Start, so the second click
        // reports 203, a receipt code that the text does name.
        nextExtended = 203;
        user::click(GetDlgItem(h, IDC_HC_START));
        EXPECT_EQ(plat::win::windowText(GetDlgItem(h, IDC_HC_RESULT)),
                  u"OPOS_E_EXTENDED, OPOS_EPTR_REC_EMPTY");
        user::click(GetDlgItem(h, IDOK));
    });
    // The dialog answers 0 although the check answered 114; the check's result reaches the caller
    // through the property store.
    EXPECT_EQ(posprinter2::ShowCheckHealthDialog(&store,
                                                 [&](LONG station, LONG* ext) {
                                                     checkedStations.push_back(station);
                                                     *ext = nextExtended;
                                                     return 114L;
                                                 }),
              0);
    // One entry for each Start click, both station 0, although the slip's button was the checked
    // one.
    EXPECT_EQ(checkedStations, (std::vector<LONG>{0, 0}));
    EXPECT_EQ(store.GetPropertyNumber(plat::opos::PIDX_ResultCode, -1, 1), 114);
    // The last check wins: 203 from the second Start is stored, not the first one's 202.
    EXPECT_EQ(store.GetPropertyNumber(plat::opos::PIDX_ResultCodeExtended, -1, 1), 203);
    EXPECT_EQ(store.GetPropertyString(plat::opos::PIDX_CheckHealthText, -1, 1),
              u"Interactive HCheck: Complete");
}

TEST(ReceiptCheckText, TheJournalsAndTheSlipsCodesAreNumbers)
{
    using printerkit::CPtrCHInteractive;
    using printerkit::SetupStations;
    // Codes 202 and 204 belong to the journal and the slip and turn into numbers, decimal and
    // hexadecimal (202 is 0xca), in the receipt-only text. 201 and 100005 belong to no station and
    // read the same in both columns.
    struct Row {
        LONG extended;
        const char16_t* receiptOnly;
        const char16_t* all;
    } rows[] = {
        /* 0 */ {202, u"OPOS_E_EXTENDED, 202 (0x000000ca)", u"OPOS_E_EXTENDED, OPOS_EPTR_JRN_EMPTY"},
        /* 1 */ {204, u"OPOS_E_EXTENDED, 204 (0x000000cc)", u"OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY"},
        /* 2 */ {201, u"OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN", u"OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN"},
        /* 3 */ {100005, u"OPOS_E_EXTENDED, OPOS_EPTR_MECHANICAL", u"OPOS_E_EXTENDED, OPOS_EPTR_MECHANICAL"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(CPtrCHInteractive::ResultText(114, rows[i].extended, SetupStations::ReceiptOnly),
                  rows[i].receiptOnly)
            << "row " << i;
        // Without the third argument ResultText names the codes of all stations, so the default
        // must stay the full form.
        EXPECT_EQ(CPtrCHInteractive::ResultText(114, rows[i].extended), rows[i].all) << "row " << i;
    }
}

}   // namespace
