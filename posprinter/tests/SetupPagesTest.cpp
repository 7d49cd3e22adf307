// The pages of the setup sheet headless, on the real property store with the C472 receipt station
// and the options of a fresh machine root: each page driven as a person would (plat::ui::user),
// OK or Apply, and what the device key then holds.
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Afx.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "printerkit/parts/CPtrOptions.h"
#include "posprinter/models/mobile/common/CPtrF17LabelOptions.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IILabelOptions.h"
#include "posprinter/models/mobile/f47/CPtrF47Options.h"
#include "posprinter/models/impact/common/CPtrN613Options.h"
#include "posprinter/models/wide/v13/CPtrV13Options.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/setup/CPtrBitmapPage.h"
#include "printerkit/setup/CPtrCHInteractive.h"
#include "printerkit/setup/CPtrColorBitmapPage.h"
#include "printerkit/setup/CPtrDefaultProperty.h"
#include "printerkit/setup/CPtrDefaultValuePage.h"
#include "printerkit/setup/CPtrF47PrintingPropertiesPage.h"
#include "printerkit/setup/CPtrGeneralPage.h"
#include "printerkit/setup/CPtrLogPage.h"
#include "printerkit/setup/CPtrModelPages.h"
#include "printerkit/setup/CPtrOptionPage.h"
#include "printerkit/setup/CPtrPaperWidthPage.h"
#include "printerkit/setup/CPtrSlipPage.h"
#include "posprinter/models/wide/v13/CPtrV13Pages.h"
#include "posprinter/models/wide/v13/CPtrV13StReceiptProperty.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/setup/tests/PageSheet.h"
#include "printerkit/setup/tests/SetupPageRoot.h"
#include "printerkit/station/StationIds.h"

#include <sys/stat.h>

#include <functional>

using namespace posprinter;
using namespace posprinter::setup;
using namespace posprinter::testing;
namespace user = plat::ui::user;

namespace {

// Fixture for pages driven on a real store: StoreTest brings the registry helpers and the store,
// PageSheet brings run, item and press. A test prepares the device key, takes the device, builds
// options and then a page on them, drives the page inside run, and reads the key back with
// stored().
class SetupPages : public StoreTest, public printerkit::testing::PageSheet {
protected:
    // The base part goes first because regText writes into what it prepares. Message boxes get an
    // automatic answer, so a page that complains does not wait for a person, and the record is
    // emptied so that a test counts only its own messages.
    void SetUp() override
    {
        StoreTest::SetUp();
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
        regText(u"DeviceName", u"QV-C47II");
    }
    // Modal handlers capture locals of the test body by reference, so none may stay installed once
    // the test has ended. The registry identity is reset here too, for a test that ends before its
    // own reset.
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        plat::resetRegistryIdentity();
        StoreTest::TearDown();
    }
    // Removes one value of the device key so that a row can start from "absent". A key that cannot
    // be opened ends the call quietly, and the result of the deletion is ignored, so dropping a
    // value that is not there is fine.
    static void dropValue(const char16_t* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return;
        RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
    // Gives nullopt for an absent value, which the rows rely on to tell "not written" from
    // "written as 0".
    std::optional<DWORD> stored(const char16_t* name)
    {
        return plat::regGetDword(HKEY_LOCAL_MACHINE, kDeviceKeyPath, name);
    }
    // Opens the store on first use and afterwards returns the same one, so a property set by a
    // test is still there when the page runs. After m_store.reset() the next call opens a fresh
    // store; until then m_holder points at the destroyed one and earlier references are dead.
    CPtrCommonProperty& device()
    {
        if (!m_store) open();
        m_holder = m_store.get();
        return *m_store;
    }
    // Calls device() first so that m_holder points at an open store before the options receive its
    // address. The options get a pointer to the fixture's member, not to the store itself.
    std::unique_ptr<CPtrOptions> options()
    {
        device();
        return std::make_unique<CPtrOptions>(kDevice, &m_holder);
    }

    // Borrowed, never deleted through this pointer: the store belongs to m_store, or to m_double
    // in the fixture derived from this one. Options and pages are given its address, so it has to
    // be set before they are built and again whenever the store is replaced.
    CPtrBaseProperty* m_holder = nullptr;
};

// Checks the timeout range and which values OK writes when part of the page is greyed. The
// accepted range is 5 to 300: 4 and 301 are refused, 5 and 300 pass.
TEST_F(SetupPages, GeneralPage)
{
    struct Row {
        LONG homogenized, infoKind;
        const char16_t* typed;   // null: the timeout stays as shown
        // False means that OK is refused: one range message appears and none of the three values
        // reaches the key, not even those whose controls were acceptable.
        bool closes;
        std::optional<DWORD> error, timeout, firm;
        const char* source;
    } rows[] = {
        /* 0 */ {0, 1, nullptr, true, 0u, 45u, 0u, "timeout absent: 45 shown and stored"},
        /* 1 */
        {0, 1, u"4", false, std::nullopt, std::nullopt, std::nullopt, "below 5: range message, nothing"},
        /* 2 */ {0, 1, u"301", false, std::nullopt, std::nullopt, std::nullopt, "above 300: range message"},
        /* 3 */ {1, 1, u"300", true, std::nullopt, 300u, 0u, "0x10004 1: error codes greyed, not written"},
        /* 4 */ {0, 3, u"5", true, 0u, 5u, std::nullopt, "information kind 3: firmware check greyed"},
    };
    // All rows share one open store, so both device properties are set again in each row and the
    // three values are dropped; otherwise a row would read what the previous OK had stored.
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        dropValue(u"OptionError");
        dropValue(u"OptionPrintTimeout");
        dropValue(u"OptionFirmVersion");
        plat::ui::clearMessageBoxes();
        CPtrCommonProperty& d = device();
        // The third argument selects the station: -1 is used for properties of the device as a
        // whole, 0 for the receipt and 1 for the slip. The same convention holds in the tests
        // below.
        d.SetPropertyNumber(pid::ClearBufferOnError, rows[i].homogenized, -1, 1);
        d.SetPropertyNumber(pid::InfoKind, rows[i].infoKind, -1, 1);
        auto o = options();
        CPtrGeneralPage page(&m_holder, o.get());
        bool closed = false;
        run(page, [&](HWND sheet) {
            // The value was dropped above, so each row starts from the default 45 whatever it
            // types afterwards.
            EXPECT_EQ(plat::win::windowText(item(page, IDC_PRINT_TIMEOUT)), u"45");
            EXPECT_EQ(IsWindowEnabled(item(page, IDC_ERROR_CODES)) != 0, rows[i].homogenized == 0);
            if (rows[i].typed) user::replaceText(item(page, IDC_PRINT_TIMEOUT), rows[i].typed);
            press(sheet, IDOK);
            // A sheet counts as closed when its window is gone or when no message was raised. In
            // row 1 the typed 4 brings the range message while the sheet stays, which gives false;
            // in row 0 there is no message, which gives true.
            closed = !IsWindow(sheet) || plat::ui::messageBoxes().empty();
        });
        EXPECT_EQ(closed, rows[i].closes);
        EXPECT_EQ(plat::ui::messageBoxes().size(), rows[i].closes ? 0u : 1u);
        // Compared as optionals, so a greyed control has to leave its value absent. Row 3 expects
        // no OptionError at all, while row 0 expects a stored 0.
        EXPECT_EQ(stored(u"OptionError"), rows[i].error);
        EXPECT_EQ(stored(u"OptionPrintTimeout"), rows[i].timeout);
        EXPECT_EQ(stored(u"OptionFirmVersion"), rows[i].firm);
    }
}

// A page writes several values on OK, and with a refusing registry each write could complain. The
// test demands a single message and a sheet that stays open, so that the person can still act on
// it.
TEST_F(SetupPages, ARefusedWriteIsSaidOnceAndTheSheetStays)
{
    auto o = options();
    CPtrGeneralPage page(&m_holder, o.get());
    // Changed only after the options and the page exist, so they are built under the usual
    // identity and the refusal is met when OK writes.
    plat::setRegistryIdentity({"somebody-else", {}, false});
    bool stayed = false;
    run(page, [&](HWND sheet) {
        press(sheet, IDOK);
        // Looked at inside the handler, right after OK, while the sheet can still be on the
        // screen.
        stayed = IsWindow(sheet) && IsWindowVisible(sheet);
    });
    // Put back before stored() below, so that the key is read under the usual identity and an
    // absent value means that nothing was written.
    plat::resetRegistryIdentity();
    EXPECT_TRUE(stayed);
    const auto boxes = plat::ui::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, loadText(IDS_SETTINGS_NOT_SAVED));
    EXPECT_EQ(stored(u"OptionPanel"), std::nullopt);
}

// Checks where the proposed log path comes from and which paths OK accepts. In row 1 TemporaryDir
// is C:\Temp, the page proposes C:\Temp\POSPrinter.log, and OK stores that path with log type 1
// because the error box was ticked.
TEST_F(SetupPages, StatusLogPath)
{
    struct Row {
        const char16_t* temporaryDir;   // null: absent
        const char16_t* typed;          // null: the shown path stays
        // Ticking the error box alone makes the stored log type 1; with it unticked the type is 0.
        // Row 5 leaves it unticked to show that a bad path is refused even when nothing would be
        // logged.
        bool tickError;
        const char16_t* shown;
        bool accepted;
        const char* source;
    } rows[] = {
        /* 0 */ {nullptr, nullptr, false, u"C:\\POSPrinter.log", true, "no TemporaryDir: the drive root"},
        /* 1 */ {u"C:\\Temp", nullptr, true, u"C:\\Temp\\POSPrinter.log", true, "TemporaryDir C:\\Temp"},
        /* 2 */ {u"/tmp", nullptr, false, u"C:\\POSPrinter.log", true, "a Linux folder is no drive path"},
        /* 3 */ {nullptr, u"C:\\\\Temp\\a.log", true, u"C:\\POSPrinter.log", false, "doubled backslash"},
        /* 4 */ {nullptr, u"C:\\Temp\\", true, u"C:\\POSPrinter.log", false, "trailing backslash"},
        /* 5 */
        {nullptr, u"C:\\\\Temp\\a.log", false, u"C:\\POSPrinter.log", false,
         "boxes unchecked: still checked"},
        /* 6 */
        {nullptr, u"C:\\Temp\\a b.log", true, u"C:\\POSPrinter.log", false, "the file name must be safe"},
    };
    const char16_t kKitKey[] = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        // TemporaryDir lives in this key and not in the device key, so the whole tree is removed
        // for the rows that expect it to be absent.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKitKey);
        if (rows[i].temporaryDir)
            plat::regSetString(HKEY_LOCAL_MACHINE, kKitKey, u"TemporaryDir", rows[i].temporaryDir);
        dropValue(u"OptionLogFile");
        dropValue(u"OptionLogType");
        plat::ui::clearMessageBoxes();
        auto o = options();
        CPtrLogPage page(o.get());
        run(page, [&](HWND sheet) {
            EXPECT_EQ(plat::win::windowText(item(page, IDC_LOG_FILE)), rows[i].shown);
            // The edit is disabled and a person cannot type into it. That is why the test paths
            // are put in with SetWindowTextW below and not with the user helpers.
            EXPECT_FALSE(IsWindowEnabled(item(page, IDC_LOG_FILE)));
            if (rows[i].tickError) user::tick(item(page, IDC_LOG_ERROR), true);
            if (rows[i].typed) SetWindowTextW(item(page, IDC_LOG_FILE), rows[i].typed);
            press(sheet, IDOK);
        });
        const auto boxes = plat::ui::messageBoxes();
        if (rows[i].accepted) {
            EXPECT_TRUE(boxes.empty());
            // Without a replaced text the path that was merely shown is stored as well, so
            // accepting the proposal makes it a value of the key.
            const std::u16string want = rows[i].typed ? rows[i].typed : rows[i].shown;
            EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, kDeviceKeyPath, u"OptionLogFile"), want);
            EXPECT_EQ(stored(u"OptionLogType"), rows[i].tickError ? 1u : 0u);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, u"The file path is invalid.");
            // The log type is absent even in the rows that ticked the error box, so the path is
            // checked before the type is written.
            EXPECT_EQ(stored(u"OptionLogType"), std::nullopt);
        }
    }
}

// Checks how a file picked in the dialog becomes a drive path. A pick of <machine
// root>/Temp/POSPrinter.log is shown as C:\Temp\POSPrinter.log, while a Linux path outside the
// root has no drive form and leaves the edit as it was.
TEST_F(SetupPages, StatusLogBrowseSeesTheMachineAsDriveC)
{
    const std::string root = plat::machineRoot();
    struct Row {
        std::u16string answer;   // what the person picked
        const char16_t* shown;   // the edit afterwards
        bool message;
        const char* source;
    } rows[] = {
        /* 0 */ {plat::toUtf16(root + "/Temp/POSPrinter.log"), u"C:\\Temp\\POSPrinter.log", false,
                 "a file below the machine root is taken as its drive path"},
        /* 1 */ {u"C:\\Logs\\status.log", u"C:\\Logs\\status.log", false, "a drive path as it is"},
        /* 2 */ {u"/var/log/status.log", u"C:\\POSPrinter.log", true, "outside the machine: message 9"},
        /* 3 */ {plat::toUtf16(root + "/Temp/a b.log"), u"C:\\POSPrinter.log", true, "no safe file name"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        plat::ui::clearMessageBoxes();
        // Keeps a copy of the request for the checks after the run, because the request passed to
        // the handler is only a reference.
        plat::ui::FileDialogRequest asked;
        // The handler refers to this row's locals, so it is taken away again right after the run
        // and before they go out of scope.
        plat::ui::answerFileDialogsBy(
            [&](const plat::ui::FileDialogRequest& r) -> std::optional<std::u16string> {
                asked = r;
                return rows[i].answer;
            });
        auto o = options();
        CPtrLogPage page(o.get());
        run(page, [&](HWND sheet) {
            // The browse button is a child of the page, so the press goes to the page's own
            // window; OK and Cancel go to the sheet.
            press(page.m_hWnd, IDC_LOG_BROWSE);
            EXPECT_EQ(plat::win::windowText(item(page, IDC_LOG_FILE)), rows[i].shown);
            // Cancel is enough here: the test looks at the edit and the messages, not at the key.
            press(sheet, IDCANCEL);
        });
        plat::ui::answerFileDialogsBy(nullptr);
        // The dialog opens on the folder of the path shown, in the machine's drive view.
        EXPECT_TRUE(asked.machineDrive);
        // No log file was stored, so the page shows C:\POSPrinter.log, which splits into the
        // folder "C:" without a backslash and the file name checked next.
        EXPECT_EQ(asked.initialFolder, u"C:");
        EXPECT_EQ(asked.fileName, u"POSPrinter.log");
        const auto boxes = plat::ui::messageBoxes();
        ASSERT_EQ(boxes.size(), rows[i].message ? 1u : 0u);
        if (rows[i].message) {
            EXPECT_EQ(boxes[0].text, u"The file path is invalid.");
        }
    }
}

// The names decide which boxes exist and the values decide whether they are checked. A box without
// a name is hidden, and its value is left as it is.
TEST_F(SetupPages, OptionsPageBoxes)
{
    struct Row {
        const char16_t* names[3];   // null: absent
        // Put into the key before the page opens; nullopt leaves the value absent. The 5 in row 1
        // belongs to a box without a name, and as a checkbox stores 0 or 1, finding 5 afterwards
        // shows that it was not written.
        std::optional<DWORD> values[3];
        bool shown[3];
        std::optional<DWORD> written[3];
        const char* source;
    } rows[] = {
        /* 0 */ {{u"Cutter", u"", u"Buzzer"},
                 {1u, 1u, 0u},
                 {true, false, true},
                 {1u, 1u, 0u},
                 "OptionName2 empty: the second box is hidden and Option2 not written"},
        /* 1 */
        {{u"Cutter", u"Buzzer", nullptr},
         {0u, std::nullopt, 5u},
         {true, true, false},
         {0u, 1u, 5u},
         "Option2 absent reads -1 and shows checked; OK writes 1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        const char16_t* const nameKeys[] = {u"OptionName1", u"OptionName2", u"OptionName3"};
        const char16_t* const valueKeys[] = {u"Option1", u"Option2", u"Option3"};
        // Names and values are both dropped before the row's own are written, because the second
        // row leaves out entries that the first one sets.
        for (int k = 0; k < 3; ++k) {
            dropValue(nameKeys[k]);
            dropValue(valueKeys[k]);
            if (rows[i].names[k]) regText(nameKeys[k], rows[i].names[k]);
            if (rows[i].values[k]) regNumber(valueKeys[k], *rows[i].values[k]);
        }
        auto o = options();
        CPtrOptionPage page(o.get());
        const int boxes[] = {IDC_OPTION1, IDC_OPTION2, IDC_OPTION3};
        run(page, [&](HWND sheet) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(IsWindowVisible(item(page, boxes[k])) != 0, rows[i].shown[k]) << "box " << k;
                // The caption is compared for visible boxes only; a hidden box may have a null
                // name in the row, which could not be compared as text.
                if (rows[i].shown[k]) {
                    EXPECT_EQ(plat::win::windowText(item(page, boxes[k])), rows[i].names[k]);
                }
            }
            press(sheet, IDOK);
        });
        for (int k = 0; k < 3; ++k) EXPECT_EQ(stored(valueKeys[k]), rows[i].written[k]) << "option " << k + 1;
    }
}

// The stored numbers follow the Windows colour layout with red in the lowest byte: 255 is red, 255
// * 256 = 65280 is green and 255 * 65536 = 16711680 is blue. Each row starts from one colour,
// checks the name shown for it, chooses another and reads the new number.
TEST_F(SetupPages, ColorValues)
{
    struct Row {
        DWORD stored;
        const char16_t* primaryShown;
        const char16_t* choose;
        DWORD written;
        const char* source;
    } rows[] = {
        /* 0 */ {0, u"Black", u"Red", 255, "black 0; red 255"},
        /* 1 */ {255, u"Red", u"Green", 65280, "green 0xFF00"},
        /* 2 */ {65280, u"Green", u"Blue", 16711680, "blue 0xFF0000"},
        /* 3 */ {16711680, u"Blue", u"Black", 0, "black 0"},
        /* 4 */ {16777215, u"Black", u"Black", 0, "none is no primary colour: shown as black"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        // Written before the options and the page are built, so that the page opens on this row's
        // colour.
        regNumber(u"OptionBmpPraimary", rows[i].stored);
        auto o = options();
        CPtrColorBitmapPage page(&m_holder, o.get());
        run(page, [&](HWND sheet) {
            EXPECT_EQ(plat::win::windowText(item(page, IDC_PRIMARY)), rows[i].primaryShown);
            user::chooseItemText(item(page, IDC_PRIMARY), rows[i].choose);
            press(sheet, IDOK);
        });
        EXPECT_EQ(stored(u"OptionBmpPraimary"), rows[i].written);
        // The test never sets a brightness, so this 3 comes from the page itself: OK stores its
        // starting value along with the colour.
        EXPECT_EQ(stored(u"OptionBmpBrightness"), 3u);
    }
}

// Checks how stored paper values are turned into list selections and what OK writes back. An index
// past the end is brought to the last record, so 7 of two records shows the second and is stored
// as 1. A type that is not in the list shows nothing and is stored as 0.
TEST_F(SetupPages, PaperPage)
{
    // The C472 receipt: Paper 0x11 (narrow width, normal paper), two paper records.
    struct Row {
        // Values of the device key before the page opens. The third one is compared by bit or kind
        // of paper setting: with 2 in row 3 the type list is greyed, so the type 2 survives OK,
        // whereas in row 2 the same type is replaced by 0.
        std::optional<DWORD> index, type, invariable;
        LONG paper;   // 0: the station's own
        const char16_t* widthShown;
        bool typeEnabled;
        std::optional<DWORD> indexStored, typeStored;
        const char* source;
    } rows[] = {
        /* 0 */ {std::nullopt, std::nullopt, std::nullopt, 0, u"79.5[mm] : 576[dot] : 48,64", true, 0u, 0u,
                 "absent: the first record and the first type"},
        /* 1 */
        {7u, std::nullopt, std::nullopt, 0, u"57.5[mm] : 420[dot] : 35,46", true, 1u, 0u,
         "index 7 of two: the last"},
        /* 2 */
        {std::nullopt, 2u, std::nullopt, 0, u"79.5[mm] : 576[dot] : 48,64", true, 0u, 0u,
         "type 2 without label bits: none shown, OK stores the first entry's code"},
        /* 3 */
        {std::nullopt, 2u, 2u, 0, u"79.5[mm] : 576[dot] : 48,64", false, 0u, 2u,
         "invariable 2: the type is greyed and keeps its value"},
        /* 4 */
        {std::nullopt, std::nullopt, std::nullopt, 0x211, u"79.5[mm] : 576[dot] : 48,64", true, 0u, 0u,
         "two-colour paper offered after normal"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        for (const char16_t* v : {u"OptionPaperIndex", u"OptionPaperType", u"OptionPaperInvariable"})
            dropValue(v);
        if (rows[i].index) regNumber(u"OptionPaperIndex", *rows[i].index);
        if (rows[i].type) regNumber(u"OptionPaperType", *rows[i].type);
        if (rows[i].invariable) regNumber(u"OptionPaperInvariable", *rows[i].invariable);
        // A fresh store for each row, opened after the key is prepared. It also drops a Paper
        // value set by an earlier row, which matters to rows that use the station's own.
        m_store.reset();
        if (rows[i].paper) device().SetPropertyNumber(stid::Paper, rows[i].paper, 0, 1);
        auto o = options();
        CPtrPaperWidthPage page(&m_holder, o.get());
        run(page, [&](HWND sheet) {
            EXPECT_EQ(plat::win::windowText(item(page, IDC_PAPER_WIDTH)), rows[i].widthShown);
            EXPECT_EQ(IsWindowEnabled(item(page, IDC_PAPER_TYPE)) != 0, rows[i].typeEnabled);
            // 0x211 is the station's 0x11 plus bit 0x200, and that bit adds the two-colour entry
            // to the normal one, which makes two.
            if (rows[i].paper == 0x211) {
                EXPECT_EQ(SendMessageW(item(page, IDC_PAPER_TYPE), CB_GETCOUNT, 0, 0), 2);
            }
            press(sheet, IDOK);
        });
        EXPECT_EQ(stored(u"OptionPaperIndex"), rows[i].indexStored);
        EXPECT_EQ(stored(u"OptionPaperType"), rows[i].typeStored);
    }
}

// Choosing a width acts on the open device at once, and Cancel only keeps the key from being
// written. The device therefore goes on with the chosen record until it is changed or opened anew.
TEST_F(SetupPages, AChosenWidthStaysOnTheDeviceAfterCancel)
{
    auto o = options();
    CPtrPaperWidthPage page(&m_holder, o.get());
    run(page, [&](HWND sheet) {
        // Entry 1 is the second record, the one shown as 57.5 mm and 420 dots in the test above;
        // the device starts on the 576-dot record.
        user::chooseItem(item(page, IDC_PAPER_WIDTH), 1);
        press(sheet, IDCANCEL);
    });
    EXPECT_EQ(stored(u"OptionPaperIndex"), std::nullopt);
    // device() returns the store that the page worked on, because nothing has reset it since. A
    // new store here would hide what the page changed.
    EXPECT_EQ(device().GetPropertyNumber(8020, 0, 1), 420);   // RecLineWidth of the 58 mm record
}

// Checks how a typed line spacing is brought into its limits. With limits 30 and 255 a typed 20
// becomes 30 and 40 stays; 500 becomes 255. With a lower limit of -1 the line height takes its
// place, so 10 becomes 24.
TEST_F(SetupPages, PrintingPropertiesSpacing)
{
    struct Row {
        const char16_t* typed;
        LONG lfMin, lfMax;
        const char16_t* shown;
        const char* source;
    } rows[] = {
        /* 0 */ {u"10", -1, 255, u"24", "LfMin -1: the 24-dot line height is the lower limit"},
        /* 1 */ {u"500", -1, 255, u"255", "above LfMax"},
        /* 2 */ {u"40", 30, 255, u"40", "within the limits"},
        /* 3 */ {u"20", 30, 255, u"30", "below LfMin"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        // Each row needs its own limits and the untouched 24-dot line height, so it starts on a
        // new store.
        m_store.reset();
        CPtrCommonProperty& d = device();
        d.SetPropertyNumber(stid::LfMin, rows[i].lfMin, 0, 1);
        d.SetPropertyNumber(stid::LfMax, rows[i].lfMax, 0, 1);
        // Precondition for row 0, whose expected 24 is this line height. A different receipt
        // station would stop the test here instead of failing later on the text.
        ASSERT_EQ(d.GetPropertyNumber(8017, 0, 1), 24);
        auto o = options();
        CPtrDefaultProperty page(&m_holder, o.get());
        run(page, [&](HWND sheet) {
            user::replaceText(item(page, IDC_REC_SPACING), rows[i].typed);
            // The correction happens when the edit loses the focus, so the focus is moved to
            // another control before the text is read. Without this step the edit would still show
            // what was typed.
            SetFocus(item(page, IDC_CHARACTER_SET));
            EXPECT_EQ(plat::win::windowText(item(page, IDC_REC_SPACING)), rows[i].shown);
            press(sheet, IDOK);
        });
        const std::u16string shown = rows[i].shown;
        // What is stored is the corrected number and not the typed one, so row 1 stores 255 for a
        // typed 500.
        EXPECT_EQ(stored(u"OptionDefaultRecLineSpacing"), static_cast<DWORD>(std::stoi(plat::toUtf8(shown))));
        // The other receipt values are untouched on the page, so OK has to store what the open
        // device holds at this moment. The reference is still good because options() reuses the
        // open store.
        EXPECT_EQ(stored(u"OptionDefaultRecLineChars"), static_cast<DWORD>(d.GetPropertyNumber(8016, 0, 1)));
        EXPECT_EQ(stored(u"OptionDefaultRecFontIndex"), 0u);
        EXPECT_EQ(stored(u"OptionDefaultCharacterSet"), static_cast<DWORD>(d.GetPropertyNumber(8002, -1, 1)));
        // This store has no slip for the page to set, so the page must not leave slip values in
        // the key.
        EXPECT_EQ(stored(u"OptionDefaultSlpLineChars"), std::nullopt);
    }
}

// The same promise as for a single page, now with several pages that each have something to write.
// After the first refusal the sheet must not go on to the next page and complain again.
TEST_F(SetupPages, ARefusedWriteInTheWholeSheetIsSaidOnce)
{
    // Three pages shown, each with options to write: the first refusal keeps the sheet on its page.
    auto o = options();
    // The order matters: the pages have to be created before the sheet is asked for, and destroyed
    // only after DoModal has returned.
    o->CreateSetupPages();
    CPropertySheet* sheet = o->SetupSheet();
    ASSERT_GE(sheet->GetPageCount(), 3);
    plat::setRegistryIdentity({"somebody-else", {}, false});
    bool stayed = false;
    // DoModal below does not return until the sheet is ended, so all the acting is done in this
    // handler, which has to be installed first.
    plat::ui::setModalHandler([&](HWND h) {
        // A property page gets its window when it is first shown, and a page never shown takes no
        // part in OK. Visiting pages 1 and 2 as well as the first gives three pages that want to
        // write.
        sheet->SetActivePage(1);
        sheet->SetActivePage(2);
        press(h, IDOK);
        stayed = IsWindow(h) && IsWindowVisible(h);
        // A refused OK leaves the sheet open, so it is cancelled here; otherwise DoModal would not
        // come back.
        if (IsWindow(h)) press(h, IDCANCEL);
    });
    sheet->DoModal();
    plat::resetRegistryIdentity();
    o->DestroySetupPages();
    EXPECT_TRUE(stayed);
    const auto boxes = plat::ui::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, loadText(IDS_SETTINGS_NOT_SAVED));
    EXPECT_EQ(stored(u"OptionPanel"), std::nullopt);
}

// The slip's endorsement font switch, on a store that says what it was asked.
class EndorseStore : public ReceiptStore {
public:
    using ReceiptStore::ReceiptStore;
    // Notes the request before passing it on, so that it is recorded whatever the base class
    // answers. The result and the extended code are those of the base.
    LONG SelectEndorseFont(LONG on, LONG* extended) override
    {
        asked.push_back(on);
        return ReceiptStore::SelectEndorseFont(on, extended);
    }
    // Every request in order, 1 for on and 0 for off, kept over the whole life of the store.
    std::vector<LONG> asked;
};

// The box acts on the open device at each tick, while the key is written by OK alone. Ticking on
// and off and then cancelling gives the requests 1, 0 and no stored value; ticking again with OK
// adds a third request and stores 1.
TEST_F(SetupPages, TheEndorsementFontBoxSwitchesTheOpenDevice)
{
    // The common store has no second font set to switch to.
    LONG extended = 0;
    // A device without the feature has to refuse with an error code instead of reporting success
    // for a switch that did nothing.
    EXPECT_EQ(device().SelectEndorseFont(1, &extended), plat::opos::OPOS_E_ILLEGAL);
    EXPECT_EQ(extended, plat::opos::OPOS_EX_NOT_SUPPORTED);

    // Set before the page is built, because the endorsement box is visible only with this value;
    // the ASSERT in the handler depends on it.
    regNumber(u"OptionEndorseMultiFont", 1);
    // Replaces the store opened above, so the earlier one and references to it are gone. The
    // device() call that follows moves m_holder to the new store.
    open<EndorseStore>();
    // A cast to a reference throws if the open store is of another type, so the checks on asked
    // cannot run on the wrong object.
    auto& store = dynamic_cast<EndorseStore&>(device());
    auto o = options();
    {
        // The inner block ends this page before a second one is built on the same options.
        CPtrSlipPage page(&m_holder, o.get());
        run(page, [&](HWND sheet) {
            ASSERT_TRUE(IsWindowVisible(item(page, IDC_ENDORSE_FONT)));
            user::tick(item(page, IDC_ENDORSE_FONT), true);
            user::tick(item(page, IDC_ENDORSE_FONT), false);
            press(sheet, IDCANCEL);
        });
    }
    // At once, and not undone by Cancel, which writes nothing.
    EXPECT_EQ(store.asked, (std::vector<LONG>{1, 0}));
    EXPECT_EQ(stored(u"OptionEndorseFont"), std::nullopt);

    CPtrSlipPage page(&m_holder, o.get());
    run(page, [&](HWND sheet) {
        user::tick(item(page, IDC_ENDORSE_FONT), true);
        press(sheet, IDOK);
    });
    // The list still holds the two requests of the cancelled page, so only the last 1 comes from
    // this one.
    EXPECT_EQ(store.asked, (std::vector<LONG>{1, 0, 1}));
    EXPECT_EQ(stored(u"OptionEndorseFont"), 1u);
}

// The wide label receipt: the real station, whose paper width is free between 38 and 80 mm.
class WideLabelStore : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;
    // Puts the wide receipt station in place before the common set-up runs, so that the base class
    // works with it. A station that is already there is kept.
    LONG InitProperties(const std::u16string& deviceName) override
    {
        if (StationMissing(0)) SetStation(0, std::make_unique<CPtrV13StReceiptProperty>(0));
        return CPtrCommonProperty::InitProperties(deviceName);
    }
};

// The width is a free number here and not a list entry. A stored width outside 38 to 80 is brought
// to the nearer limit when shown and stored so by OK, while a typed one outside is refused with a
// message: 100 in the key becomes 80, but 90 in the edit keeps the sheet open.
TEST_F(SetupPages, WideLabelPaperWidth)
{
    struct Row {
        std::optional<DWORD> width;
        // 0x16 is 0x10, 0x4 and 0x2. Row 5 leaves only 0x2, and without bit 0x4 the width cannot
        // be edited and neither value is written.
        LONG paper;              // 0: the station's own (0x16: free width, normal paper)
        const char16_t* typed;   // null: the shown width stays
        const char16_t* shown;
        bool closes;
        std::optional<DWORD> widthStored, typeStored;
        // Row 3 expects (58 - 38) * 8 + 256 = 416: 8 dots for each millimetre above the minimum
        // width, added to the 256 of the minimum.
        LONG lineWidth;   // RecLineWidth after the page, 0: not looked at
        const char* source;
    } rows[] = {
        /* 0 */ {std::nullopt, 0, nullptr, u"80", true, 80u, 0u, 0, "absent: PaperWidthDefaultMm"},
        /* 1 */ {100u, 0, nullptr, u"80", true, 80u, 0u, 0, "above the maximum: shown as the maximum"},
        /* 2 */ {20u, 0, nullptr, u"38", true, 38u, 0u, 0, "below the minimum: shown as the minimum"},
        /* 3 */
        {std::nullopt, 0, u"58", u"80", true, 58u, 0u, (58 - 38) * 8 + 256,
         "typed: the open device's line width follows at once"},
        /* 4 */
        {std::nullopt, 0, u"90", u"80", false, std::nullopt, std::nullopt, 0, "above 80: the range message"},
        /* 5 */
        {std::nullopt, 0x2, nullptr, u"80", true, std::nullopt, std::nullopt, 0,
         "without bit 0x4 the width is greyed, without types the list too"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        for (const char16_t* v : {u"OptionPaperWidth", u"OptionPaperType"}) dropValue(v);
        if (rows[i].width) regNumber(u"OptionPaperWidth", *rows[i].width);
        plat::ui::clearMessageBoxes();
        // Opened anew after the key is prepared, which also drops the Paper value and the line
        // width of the row before.
        open<WideLabelStore>();
        if (rows[i].paper) device().SetPropertyNumber(stid::Paper, rows[i].paper, 0, 1);
        // Needed because device() is called only in rows that set a paper; in the others m_holder
        // would still point at the store just replaced.
        m_holder = m_store.get();
        CPtrV13Options o(kDevice, &m_holder);
        CPtrV13PaperPage page(&m_holder, &o);
        run(page, [&](HWND sheet) {
            EXPECT_EQ(plat::win::windowText(item(page, IDC_V13_PAPER_WIDTH)), rows[i].shown);
            // In these rows a paper of 0 means the station's own, which has the free-width bit;
            // the one row with a paper lacks it.
            EXPECT_EQ(IsWindowEnabled(item(page, IDC_V13_PAPER_WIDTH)) != 0, rows[i].paper == 0);
            if (rows[i].paper == 0) {
                EXPECT_EQ(plat::win::windowText(item(page, IDC_PAPER_TYPE)), u"Normal");
            }
            if (rows[i].typed) user::replaceText(item(page, IDC_V13_PAPER_WIDTH), rows[i].typed);
            press(sheet, IDOK);
        });
        EXPECT_EQ(plat::ui::messageBoxes().size(), rows[i].closes ? 0u : 1u);
        EXPECT_EQ(stored(u"OptionPaperWidth"), rows[i].widthStored);
        EXPECT_EQ(stored(u"OptionPaperType"), rows[i].typeStored);
        // Read after the sheet has ended, from the same store, to see that the typed width reached
        // the open device and not just the key.
        if (rows[i].lineWidth) {
            EXPECT_EQ(device().GetPropertyNumber(stid::LineWidth, 0, 1), rows[i].lineWidth);
        }
    }
}

// Pages of stations and switches the C472 lacks, over a property double: the slip station's
// values, the selectable hardware and the multilingual fonts.
class DoublePages : public SetupPages {
protected:
    // Replaces the action of changing the code page by a note of it, so a test can check both that
    // the change was asked for and how often.
    class Device : public PropertyDouble {
    public:
        void ReplaceMultiByteCodePage(LONG codePage) override { codePages.push_back(codePage); }
        std::vector<LONG> codePages;
    };
    // Counterpart of options() that points the holder at the double and opens no store. The device
    // key behind the options is still the real test key.
    std::unique_ptr<CPtrOptions> doubleOptions()
    {
        m_holder = &m_double;
        return std::make_unique<CPtrOptions>(kDevice, &m_holder);
    }
    // One double for each test, so nothing carries over between tests. Within a test its values
    // last from row to row, so every row has to set the properties it depends on.
    Device m_double;
};

// Checks the three slip values, each of which is written only under its own condition: the length
// when the limit is above 0, the font when its box is visible, the paper type when the key already
// holds one.
TEST_F(DoublePages, SlipPage)
{
    struct Row {
        // Upper limit of the length, itself included: with 10 a typed 10 is stored and 11 is
        // refused. A limit of 0 switches the length off.
        LONG limit;
        const char16_t* typed;   // null: the shown length stays
        std::optional<DWORD> multiFont, paperType;
        bool closes;
        std::optional<DWORD> lengthStored, fontStored, paperStored;
        const char* source;
    } rows[] = {
        /* 0 */ {0, nullptr, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt, std::nullopt,
                 "Else 0: the length is greyed and not written"},
        /* 1 */
        {10, u"11", std::nullopt, std::nullopt, false, std::nullopt, std::nullopt, std::nullopt,
         "above the limit 10: range message"},
        /* 2 */
        {10, u"10", std::nullopt, 5u, true, 10u, std::nullopt, 2u, "paper type 5: Copy selected, 2 stored"},
        /* 3 */
        {10, nullptr, 1u, std::nullopt, true, 0u, 0u, std::nullopt, "EndorseMultiFont set: the box writes"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        for (const char16_t* v :
             {u"OptionRemoveLen", u"OptionEndorseMultiFont", u"OptionEndorseFont", u"OptionSlipPaperType"})
            dropValue(v);
        if (rows[i].multiFont) regNumber(u"OptionEndorseMultiFont", *rows[i].multiFont);
        if (rows[i].paperType) regNumber(u"OptionSlipPaperType", *rows[i].paperType);
        m_double.SetPropertyNumber(stid::Else, rows[i].limit, 1, 1);
        plat::ui::clearMessageBoxes();
        auto o = doubleOptions();
        CPtrSlipPage page(&m_holder, o.get());
        run(page, [&](HWND sheet) {
            EXPECT_EQ(IsWindowEnabled(item(page, IDC_REMOVE_LEN)) != 0, rows[i].limit > 0);
            // The box depends on the value in the key; the rows have it either absent or as 1.
            EXPECT_EQ(IsWindowVisible(item(page, IDC_ENDORSE_FONT)) != 0, rows[i].multiFont.has_value());
            // Row 2 puts 5 into the key, which is shown as "Copy", and OK then stores 2, the code
            // of the shown entry, in place of the 5.
            if (rows[i].paperType) {
                EXPECT_EQ(plat::win::windowText(item(page, IDC_SLIP_PAPER_TYPE)), u"Copy");
            }
            if (rows[i].typed) user::replaceText(item(page, IDC_REMOVE_LEN), rows[i].typed);
            press(sheet, IDOK);
        });
        EXPECT_EQ(plat::ui::messageBoxes().size(), rows[i].closes ? 0u : 1u);
        // In row 3 nobody touches the length, and it is still stored as 0, because the limit of 10
        // makes it a live control.
        EXPECT_EQ(stored(u"OptionRemoveLen"), rows[i].lengthStored);
        EXPECT_EQ(stored(u"OptionEndorseFont"), rows[i].fontStored);
        EXPECT_EQ(stored(u"OptionSlipPaperType"), rows[i].paperStored);
    }
}

// Checks the same page twice, first cancelled and then accepted. The properties set at the start
// decide which controls are live, and the two values put into the key show what is displayed and
// what survives.
TEST_F(DoublePages, DefaultValuePage)
{
    m_double.SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    // The comma separates the entries of the font list; the size list below uses the same form,
    // with the code before the colon.
    m_double.SetPropertyString(pid::MultilingualFontItems, u"KANJI JAPANESE,CHINA GB2312,THAI 1 PASS", -1, 1);
    m_double.SetPropertyNumber(stid::FontSizeSelectable, 1, 0, 1);
    m_double.SetPropertyString(stid::FontSizeList, u"0:Standard,1:Increased", 0, 1);
    m_double.SetPropertyNumber(stid::AutoCutterSelectable, 1, 0, 1);
    regNumber(u"OptionRecFontSizeType", 1);
    // Nothing makes this option selectable, so its control is greyed. A 7 could not come from a
    // checkbox, so finding it again at the end shows that OK did not write it.
    regNumber(u"OptionN124Compatible", 7);

    // Shown and cancelled: nothing is written.
    auto o = doubleOptions();
    {
        CPtrDefaultValuePage page(kDevice, &m_holder, o.get());
        run(page, [&](HWND sheet) {
            // No font is stored yet, so the first entry of the list is shown; the size shown next
            // follows the stored 1.
            EXPECT_EQ(plat::win::windowText(item(page, IDC_MULTILINGUAL_FONT)), u"KANJI JAPANESE");
            EXPECT_EQ(plat::win::windowText(item(page, IDC_REC_FONT_SIZE)), u"1:Increased");
            EXPECT_FALSE(IsWindowEnabled(item(page, IDC_N124_COMPATIBLE)));
            press(sheet, IDCANCEL);
        });
    }
    // Showing a default must not store it: after Cancel the font is still absent although the page
    // displayed one.
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, kDeviceKeyPath, u"OptionMultilingualFont"),
              std::nullopt);
    EXPECT_EQ(stored(u"OptionAutoCutterInstallation"), std::nullopt);

    // THAI 1 PASS switches the open device at once, once; OK writes what is shown.
    o = doubleOptions();
    CPtrDefaultValuePage page(kDevice, &m_holder, o.get());
    run(page, [&](HWND sheet) {
        // Chosen twice on purpose. The second choice changes nothing, and the list of code pages
        // below must hold a single entry, so the device is not switched again.
        user::chooseItemText(item(page, IDC_MULTILINGUAL_FONT), u"THAI 1 PASS");
        user::chooseItemText(item(page, IDC_MULTILINGUAL_FONT), u"THAI 1 PASS");
        user::tick(item(page, IDC_AUTO_CUTTER), true);
        press(sheet, IDOK);
    });
    EXPECT_EQ(m_double.GetPropertyNumber(pid::ThaiOnePass, -1, 1), 1);
    EXPECT_EQ(m_double.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), 1);
    // 874 is the Windows code page for Thai. The whole vector is compared, so a second switch or
    // one to another code page would fail here.
    EXPECT_EQ(m_double.codePages, std::vector<LONG>{874});
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, kDeviceKeyPath, u"OptionMultilingualFont"),
              std::u16string(u"THAI 1 PASS"));
    EXPECT_EQ(stored(u"OptionRecFontSizeType"), 1u);
    EXPECT_EQ(stored(u"OptionAutoCutterInstallation"), 1u);
    EXPECT_EQ(stored(u"OptionN124Compatible"), 7u);   // greyed: keeps its value
    // Only the receipt's size was made selectable, so the slip's must not appear in the key.
    EXPECT_EQ(stored(u"OptionSlpFontSizeType"), std::nullopt);
}

// With an empty list there is no first code to fall back on, so OK has to leave the value absent.
// This differs from a filled list without a selection, where the paper page stores the code of the
// first entry.
TEST_F(DoublePages, AnEmptyListWritesNoOption)
{
    // Printing Properties with a receipt whose lists are empty, and Color Bitmap without halftone.
    m_double.SetPropertyNumber(8527, 1, 0, 1);
    auto o = doubleOptions();
    CPtrDefaultProperty page(&m_holder, o.get());
    run(page, [&](HWND sheet) { press(sheet, IDOK); });
    EXPECT_EQ(stored(u"OptionDefaultRecLineChars"), std::nullopt);
    EXPECT_EQ(stored(u"OptionDefaultRecFontIndex"), std::nullopt);
    EXPECT_EQ(stored(u"OptionDefaultCharacterSet"), std::nullopt);
}

// Checks which pages a model family adds to the common sheet, in what order, and under which
// condition. The two impact options depend on the character set, 11 adding their pages and 10 not;
// the two label options add theirs with 0 as well.
TEST_F(DoublePages, ModelFamiliesExtendTheSheet)
{
    using K = SetupPageKind;
    using Make = std::function<std::unique_ptr<CPtrOptions>(CPtrBaseProperty**)>;
    // Turns an options object into a factory for its type. The tag's value is not used, only its
    // type, so that rows of different classes fit into one table. The tags are built with a null
    // holder, so those constructors have to accept one.
    auto maker = [](auto tag) -> Make {
        using T = decltype(tag);
        // Captures nothing; the type T is fixed when maker is called, and the holder is passed in
        // by the row loop.
        return [](CPtrBaseProperty** h) { return std::make_unique<T>(kDevice, h); };
    };
    struct Row {
        Make make;
        LONG capCharacterSet;
        std::vector<K> pages;
        const char* source;
    } rows[] = {
        /* 0 */ {maker(CPtrN613MltOptions(kDevice, nullptr)), 11, {K::General, K::GBMode}, "Kanji: GB Mode"},
        /* 1 */ {maker(CPtrN613MltOptions(kDevice, nullptr)), 10, {K::General}, "not Kanji: no GB Mode"},
        /* 2 */
        {maker(CPtrN613MltBMOptions(kDevice, nullptr)),
         11,
         {K::General, K::GBMode, K::MultiByteCharacterPrint},
         "black-mark variant: then the multi-byte page"},
        /* 3 */ {maker(CPtrF17LabelOptions(kDevice, nullptr)), 0, {K::General, K::SpecialFont}, "always"},
        /* 4 */ {maker(CPtrF25IILabelOptions(kDevice, nullptr)), 0, {K::General, K::SpecialFont}, "always"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        m_double.SetPropertyNumber(8548, rows[i].capCharacterSet, -1, 1);
        m_holder = &m_double;
        // Built after the character set is put on the double, so the options find this row's value
        // whenever they look at it.
        auto o = rows[i].make(&m_holder);
        o->CreateSetupPages();
        // The list of kinds and the number of pages in the real sheet are kept apart, so both are
        // compared; a kind noted without its page would show here.
        EXPECT_EQ(o->SetupPageKinds(), rows[i].pages);
        EXPECT_EQ(o->SetupSheet()->GetPageCount(), static_cast<int>(rows[i].pages.size()));
        o->DestroySetupPages();
    }
}

// With one slip side the page shows no controls for the back, yet OK fills the back's values with
// those of the front. A reader of the key then finds 50 characters and a spacing of 30 for either
// side.
TEST_F(DoublePages, Side2OptionsWithoutTwoSides)
{
    // One slip side: its values are stored for the back side too, whose controls are not shown.
    m_double.SetPropertyNumber(8544, 1, 1, 1);
    m_double.SetPropertyNumber(8555, 0, 1, 1);
    // The line widths to choose from. The device's current 50 is the second of them, which agrees
    // with the font index 1 expected below, counting from 0.
    m_double.SetPropertyString(1008004, u"40,50", 1, 1);
    m_double.SetPropertyNumber(8026, 50, 1, 1);
    m_double.SetPropertyNumber(8029, 30, 1, 1);
    // The limits 20 and 60 enclose the spacing of 30, so it is stored without correction.
    m_double.SetPropertyNumber(stid::LfMin, 20, 1, 1);
    m_double.SetPropertyNumber(stid::LfMax, 60, 1, 1);
    auto o = doubleOptions();
    CPtrDefaultProperty page(&m_holder, o.get());
    run(page, [&](HWND sheet) {
        for (int id : {IDC_FACE_GROUP, IDC_BACK_GROUP, IDC_SLP2_LINE_CHARS, IDC_SLP2_SPACING})
            EXPECT_FALSE(IsWindowVisible(item(page, id))) << "control " << id;
        EXPECT_TRUE(IsWindowVisible(item(page, IDC_SLP_LINE_CHARS)));
        EXPECT_EQ(plat::win::windowText(item(page, IDC_SLP_LINE_CHARS)), u"50");
        press(sheet, IDOK);
    });
    EXPECT_EQ(stored(u"OptionDefaultSlpLineChars"), 50u);
    EXPECT_EQ(stored(u"OptionDefaultSlpLineSpacing"), 30u);
    EXPECT_EQ(stored(u"OptionDefaultSlpFontIndex"), 1u);
    EXPECT_EQ(stored(u"OptionDefaultSlpLineCharsSide2"), 50u);
    EXPECT_EQ(stored(u"OptionDefaultSlpLineSpacingSide2"), 30u);
    EXPECT_EQ(stored(u"OptionDefaultSlpFontIndexSide2"), 1u);
    EXPECT_EQ(m_double.GetPropertyNumber(8042, 1, 1), 0);   // SlpPrintSide never set
}

// Checks how the wide models change the common sheet. Bit 0x4 of the paper decides about the wide
// label page: 0x16 contains it and 0x11 does not. The liner-free model swaps in its own pages
// whatever the paper and the option name say.
TEST_F(DoublePages, WideLabelAndLinerFreeSheets)
{
    using K = SetupPageKind;
    struct Row {
        bool linerFree;
        LONG paper;
        // Whether Option1 exists at all. Its value is always written as 0, so the Options page in
        // row 0 comes from the value being present and not from its being switched on.
        bool option1;
        std::vector<K> pages;
        const char* source;
    } rows[] = {
        /* 0 */
        {false,
         0x16,
         true,
         {K::General, K::Option, K::DefaultProperty, K::V13Paper},
         "Paper bit 0x4: the wide label page after the common ones"},
        /* 1 */
        {false,
         0x11,
         false,
         {K::General, K::PaperWidth, K::DefaultProperty},
         "without bit 0x4: none of its own"},
        /* 2 */
        {true,
         0x11,
         true,
         {K::General, K::V13LinerFreeOption, K::V13LinerFreePaperWidth},
         "liner-free: Options and Paper replaced, Printing Properties removed"},
        /* 3 */
        {true,
         0,
         false,
         {K::General, K::V13LinerFreeOption, K::V13LinerFreePaperWidth},
         "liner-free: its pages also where the common ones were not added"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        dropValue(u"Option1");
        if (rows[i].option1) regNumber(u"Option1", 0);
        m_double.SetPropertyNumber(8527, 1, 0, 1);
        m_double.SetPropertyNumber(stid::Paper, rows[i].paper, 0, 1);
        m_holder = &m_double;
        std::unique_ptr<CPtrOptions> o;
        if (rows[i].linerFree)
            o = std::make_unique<CPtrV13LinerFreeOptions>(kDevice, &m_holder);
        else
            o = std::make_unique<CPtrV13Options>(kDevice, &m_holder);
        o->CreateSetupPages();
        EXPECT_EQ(o->SetupPageKinds(), rows[i].pages);
        CPropertySheet* sheet = o->SetupSheet();
        // A hard check, because GetPage below is asked for pages 1 and 2.
        ASSERT_EQ(sheet->GetPageCount(), static_cast<int>(rows[i].pages.size()));
        if (rows[i].linerFree) {
            // The kinds say what the options noted; the casts confirm that the sheet really holds
            // the liner-free classes and not the common pages they replace.
            EXPECT_NE(dynamic_cast<CPtrV13LinerFreeOptionPage*>(sheet->GetPage(1)), nullptr);
            EXPECT_NE(dynamic_cast<CPtrV13LinerFreePaperWidthPage*>(sheet->GetPage(2)), nullptr);
        }
        // The pages are taken down while the options that created them still exist, and before the
        // next row builds its own.
        o->DestroySetupPages();
    }
}

// Checks how a missing column mode is worked out from older values. In row 1 there is no
// OptionColumnMode, Option1 exists, the paper index is 1 and Option2 is 1, which gives mode 1 and
// an index reported as 2. In row 5 the mode is present, so the index stays 1.
TEST_F(DoublePages, LinerFreeColumnMode)
{
    struct Row {
        // Absent and 0 are different cases here. Row 3 has Option1 as 0 and row 6 lacks it, and in
        // row 6 the paper index is reported as stored instead of being changed.
        std::optional<DWORD> columnMode, option1, option2, paperIndex;
        LONG mode, index;
        const char* source;
    } rows[] = {
        /* 0 */ {std::nullopt, 1u, std::nullopt, 0u, 4, 0, "Option1 1 with paper index 0: mode 4"},
        /* 1 */ {std::nullopt, 1u, 1u, 1u, 1, 2, "paper index 1 and Option2 1: mode 1, the index reads 2"},
        /* 2 */ {std::nullopt, 0u, 1u, 1u, 1, 2, "paper index 1: Option1's value does not matter"},
        /* 3 */ {std::nullopt, 0u, std::nullopt, 0u, 0, 0, "Option1 0 with index 0: mode 0"},
        /* 4 */ {7u, 1u, std::nullopt, 0u, 0, 0, "OptionColumnMode above 4: 0"},
        /* 5 */ {3u, 1u, 1u, 1u, 3, 1, "OptionColumnMode present: the older values are not read"},
        /* 6 */ {std::nullopt, std::nullopt, 1u, 1u, 0, 1, "none of them: 0"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        const std::pair<const char16_t*, std::optional<DWORD>> values[] = {
            {u"OptionColumnMode", rows[i].columnMode},
            {u"Option1", rows[i].option1},
            {u"Option2", rows[i].option2},
            {u"OptionPaperIndex", rows[i].paperIndex}};
        // Every value is dropped first, so a row that leaves one absent does not inherit it.
        for (const auto& [name, value] : values) {
            dropValue(name);
            if (value) regNumber(name, *value);
        }
        m_holder = &m_double;
        CPtrV13LinerFreeOptions o(kDevice, &m_holder);
        // Started at -1, which no row expects, so an option that GetOption leaves unset is
        // noticed.
        LONG mode = -1, index = -1;
        o.GetOption(38, &mode);
        o.GetOption(5, &index);
        EXPECT_EQ(mode, rows[i].mode);
        EXPECT_EQ(index, rows[i].index);
        // The changed index is only what the options report. If it were written back, a second
        // start would read 2 where 1 was meant and derive another mode.
        EXPECT_EQ(stored(u"OptionPaperIndex"), rows[i].paperIndex);   // the key keeps its value
    }
}

// The stored mode 2 has to select the 30-column button, and choosing 44 columns has to store 4.
TEST_F(DoublePages, LinerFreeOptionsPage)
{
    regNumber(u"OptionColumnMode", 2);
    m_holder = &m_double;
    CPtrV13LinerFreeOptions o(kDevice, &m_holder);
    CPtrV13LinerFreeOptionPage page(&o);
    run(page, [&](HWND sheet) {
        EXPECT_EQ(plat::ui::buttonState(item(page, IDC_COLUMN_30))->check, BST_CHECKED);
        // Shown the other way up: "44 characters per line" at the top.
        RECT top{}, bottom{};
        // The positions are read from the windows themselves. Screen coordinates grow downwards,
        // so the smaller top belongs to the button that stands higher.
        GetWindowRect(item(page, IDC_COLUMN_44), &top);
        GetWindowRect(item(page, IDC_COLUMN_DEFAULT), &bottom);
        EXPECT_LT(top.top, bottom.top);
        user::click(item(page, IDC_COLUMN_44));
        press(sheet, IDOK);
    });
    EXPECT_EQ(stored(u"OptionColumnMode"), 4u);
}

// Checks the liner-free paper list of three widths. Unlike the common paper page, an index past
// the end is not brought to the last record: 7 shows an empty selection and OK stores 0.
TEST_F(DoublePages, LinerFreePaperPage)
{
    struct Row {
        std::optional<DWORD> index;
        const char16_t* shown;
        int choose;   // -1: nothing chosen
        DWORD indexStored;
        const char* source;
    } rows[] = {
        /* 0 */ {std::nullopt, u"80.0[mm] : 552[dot] or 576[dot]", -1, 0, "absent: the first record"},
        /* 1 */ {1u, u"58.0[mm] : 400[dot] or 420[dot]", -1, 1, "index 1"},
        /* 2 */ {7u, u"", -1, 0, "index 7: no upper bound, nothing selected, OK stores 0"},
        /* 3 */ {std::nullopt, u"80.0[mm] : 552[dot] or 576[dot]", 2, 2, "40 mm chosen"},
    };
    // Paper: narrow width, normal paper and Tackpad, which this page does not offer.
    m_double.SetPropertyNumber(stid::Paper, 0x811, 0, 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        dropValue(u"OptionPaperIndex");
        dropValue(u"OptionPaperType");
        if (rows[i].index) regNumber(u"OptionPaperIndex", *rows[i].index);
        // Reset to -1 as a marker, because the double keeps its values between rows. The check at
        // the end uses it to see whether the page touched the device.
        m_double.SetPropertyNumber(stid::LineWidthMax, -1, 0, 1);
        m_holder = &m_double;
        CPtrV13LinerFreeOptions o(kDevice, &m_holder);
        CPtrV13LinerFreePaperWidthPage page(&m_holder, &o);
        run(page, [&](HWND sheet) {
            EXPECT_EQ(SendMessageW(item(page, IDC_PAPER_WIDTH), CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(plat::win::windowText(item(page, IDC_PAPER_WIDTH)), rows[i].shown);
            // 0x811 is 0x800, 0x10 and 0x1. The extra 0x800 must not add an entry, so the type
            // list has just the one for normal paper.
            EXPECT_EQ(SendMessageW(item(page, IDC_PAPER_TYPE), CB_GETCOUNT, 0, 0), 1);
            EXPECT_EQ(plat::win::windowText(item(page, IDC_PAPER_TYPE)), u"Normal");
            if (rows[i].choose >= 0) user::chooseItem(item(page, IDC_PAPER_WIDTH), rows[i].choose);
            press(sheet, IDOK);
        });
        EXPECT_EQ(stored(u"OptionPaperIndex"), rows[i].indexStored);
        EXPECT_EQ(stored(u"OptionPaperType"), 0u);
        // A chosen width selects that paper record on the open device at once.
        EXPECT_EQ(m_double.GetPropertyNumber(stid::LineWidthMax, 0, 1),
                  rows[i].choose >= 0 ? rows[i].choose : -1);
    }
}

// Two pages of the same model family. The first loop checks which code is shown and stored for the
// GB mode; the second part checks that the direction buttons depend on the avoid box and that the
// stored direction is used by the next options.
TEST_F(DoublePages, GBModeAndMultiBytePages)
{
    m_double.SetPropertyNumber(8548, 11, -1, 1);
    struct Row {
        std::optional<DWORD> gbMode;
        const char16_t* shown;
        DWORD stored;
        const char* source;
    } rows[] = {
        /* 0 */ {std::nullopt, u"GB18030 mode", 1, "absent: GB18030, OK stores 1"},
        /* 1 */ {5u, u"", 1, "5: nothing selected, OK stores the first code"},
        /* 2 */ {2u, u"Compatible GB2312 mode", 2, "2 kept"},
    };
    // A stored 2 stays 2, while both an absent value and the unknown 5 end as 1. The difference is
    // in what is shown: absent selects the GB18030 entry, 5 selects nothing.
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        dropValue(u"OptionGBMode");
        if (rows[i].gbMode) regNumber(u"OptionGBMode", *rows[i].gbMode);
        m_holder = &m_double;
        CPtrN613MltOptions o(kDevice, &m_holder);
        CPtrN613GBModePage page(&m_holder, &o);
        run(page, [&](HWND sheet) {
            EXPECT_EQ(plat::win::windowText(item(page, IDC_GB_MODE)), rows[i].shown);
            press(sheet, IDOK);
        });
        EXPECT_EQ(stored(u"OptionGBMode"), rows[i].stored);
    }

    // Both multi-byte options absent: avoid checked, unidirectional checked but greyed.
    m_holder = &m_double;
    // Built while both multi-byte values are still absent, so the page opens on its defaults.
    CPtrN613MltBMOptions o(kDevice, &m_holder);
    CPtrN613MultiByteCharacterPrintPage page(&m_holder, &o);
    run(page, [&](HWND sheet) {
        EXPECT_TRUE(plat::ui::buttonState(item(page, IDC_AVOID_MULTI_BYTE))->check == BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(item(page, IDC_UNIDIRECTIONAL)));
        // Clearing this box is what enables the direction buttons, so it has to come before the
        // click on one of them.
        user::tick(item(page, IDC_AVOID_MULTI_BYTE), false);
        EXPECT_TRUE(IsWindowEnabled(item(page, IDC_BIDIRECTIONAL)));
        user::click(item(page, IDC_BIDIRECTIONAL));
        press(sheet, IDOK);
    });
    EXPECT_EQ(stored(u"OptionDontSetMultiCharPrint"), 0u);
    EXPECT_EQ(stored(u"OptionMultiCharPrintSetting"), 1u);
    // Told to set the direction, the options set the receipt's multi-byte direction at construction.
    CPtrN613MltBMOptions again(kDevice, &m_holder);
    // The options built just above find 0 and 1 in the key, stored by the page, and the receipt on
    // the double now holds that same 1.
    EXPECT_EQ(m_double.GetPropertyNumber(impactid::PaperKind, 0, 1), 1);
}

// Accepting the ticked box has to reach two places: the key, for the next start, and the open
// device, which is read through the double.
TEST_F(DoublePages, SpecialFontPage)
{
    m_holder = &m_double;
    CPtrF17LabelOptions o(kDevice, &m_holder);
    CPtrF17LabelUserFontPage page(&m_holder, &o);
    run(page, [&](HWND sheet) {
        user::tick(item(page, IDC_SPECIAL_FONT), true);
        press(sheet, IDOK);
    });
    EXPECT_EQ(stored(u"OptionUserFont"), 1u);
    EXPECT_EQ(m_double.GetPropertyNumber(pid::UserFont, -1, 1), 1);
}

// The model puts its own printing page where the common one would stand, under the same page kind.
// The second half drives that page alone and shows that the lower limit of the spacing follows the
// chosen font.
TEST_F(DoublePages, F47PrintingPropertiesInTheCommonPlace)
{
    m_double.SetPropertyNumber(8527, 1, 0, 1);
    m_double.SetPropertyNumber(stid::LfMin, -1, 0, 1);
    m_double.SetPropertyNumber(stid::LfMax, 255, 0, 1);
    m_double.SetPropertyNumber(8017, 24, 0, 1);
    m_double.SetPropertyNumber(8016, 42, 0, 1);
    regNumber(u"OptionDefaultRecFontIndex", 9);
    m_holder = &m_double;
    CPtrF47Options o(kDevice, &m_holder);
    o.CreateSetupPages();
    ASSERT_EQ(o.SetupPageKinds(),
              (std::vector<SetupPageKind>{SetupPageKind::General, SetupPageKind::DefaultProperty}));
    // The kind is the common one, so only the cast shows which class was put into the sheet.
    EXPECT_NE(dynamic_cast<CPtrF47PrintingPropertiesPage*>(o.SetupSheet()->GetPage(1)), nullptr);
    // The sheet was needed for its page list only; it is taken down before a separate page is
    // built on the same options.
    o.DestroySetupPages();

    CPtrF47PrintingPropertiesPage page(&m_holder, &o);
    run(page, [&](HWND sheet) {
        // 1038 9 matches no entry: the page starts on "42(9x24)".
        EXPECT_EQ(plat::win::windowText(item(page, IDC_F47_LINE_CHARS)), u"42(9x24)");
        // Chosen before the spacing is typed, because this font changes the line height from 24 to
        // 17. With LfMin at -1 the height is the lower limit, so the typed 10 becomes 17 and not
        // 24.
        user::chooseItemText(item(page, IDC_F47_LINE_CHARS), u"42(9x17)");
        user::replaceText(item(page, IDC_F47_SPACING), u"10");
        // As on the common page, the typed spacing is corrected when the edit loses the focus.
        SetFocus(item(page, IDC_F47_CHARACTER_SET));
        EXPECT_EQ(plat::win::windowText(item(page, IDC_F47_SPACING)), u"17");
        press(sheet, IDOK);
    });
    EXPECT_EQ(m_double.GetPropertyNumber(8017, 0, 1), 17);   // the 17-dot line stays set
    EXPECT_EQ(stored(u"OptionDefaultRecLineChars"), 42u);
    EXPECT_EQ(stored(u"OptionDefaultRecFontIndex"), 4u);
    EXPECT_EQ(stored(u"OptionDefaultRecLineSpacing"), 17u);
}

// The button is live when either station has bit 0x200 or 0x400. 0x18 is only 0x10 and 0x8, so it
// is greyed in row 0, and a single station with one of the bits is enough in the other rows.
TEST_F(DoublePages, TheLogoToolButtonNeedsStoredImages)
{
    struct Row {
        LONG receipt, slip;   // Bitmap of each station
        bool enabled;
        const char* source;
    } rows[] = {
        /* 0 */ {0x18, 0x18, false, "neither 0x200 nor 0x400 on both stations: greyed"},
        /* 1 */ {0x200, 0, true, "0x200 on the receipt"},
        /* 2 */ {0x10, 0x400, true, "0x400 on the slip"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        // Both stations are set in every row, because the double would otherwise keep a bit from
        // the row before.
        m_double.SetPropertyNumber(stid::Bitmap, rows[i].receipt, 0, 1);
        m_double.SetPropertyNumber(stid::Bitmap, rows[i].slip, 1, 1);
        auto o = doubleOptions();
        CPtrBitmapPage page(kDevice, &m_holder, o.get(), plat::machineRoot());
        run(page, [&](HWND sheet) {
            EXPECT_EQ(IsWindowEnabled(item(page, IDC_LOGOTOOL)) != 0, rows[i].enabled);
            press(sheet, IDCANCEL);
        });
    }
}

// With a slip as the only station the dialog has to select it and grey the other two.
TEST_F(DoublePages, InteractiveCheckOnASlipOnlyPrinter)
{
    m_double.SetPropertyNumber(8544, 1, 1, 1);
    CPtrCHInteractive dialog;
    dialog.SetProperty(&m_double);
    // Installed before DoModal, which returns only after the click on OK in this handler.
    plat::ui::setModalHandler([&](HWND h) {
        EXPECT_EQ(plat::ui::buttonState(GetDlgItem(h, IDC_HC_SLIP))->check, BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_HC_RECEIPT)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_HC_JOURNAL)));
        user::click(GetDlgItem(h, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The dialog was closed without a check being run, so the text says cancelled even though the
    // button was OK and DoModal returned IDOK.
    EXPECT_EQ(m_double.GetPropertyString(plat::opos::PIDX_CheckHealthText, -1, 1),
              u"Interactive HCheck: Canceled");
}

// ResultText needs no dialog and no device, so a plain test is enough. A known extended code is
// given by name, an unknown one as decimal and eight hex digits, where -1 appears as 0xffffffff,
// and an extended code of 0 is left out.
TEST(InteractiveCheckText, ResultNamesAndExtendedCodes)
{
    struct Row {
        LONG result, extended;
        const char16_t* text;
    } rows[] = {
        /* 0 */ {0, 0, u"OPOS_SUCCESS"},
        /* 1 */ {114, 201, u"OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN"},
        /* 2 */ {114, 100006, u"OPOS_E_EXTENDED, OPOS_EPTR_AUTORECOVERABLE"},
        /* 3 */ {106, 10019, u"OPOS_E_ILLEGAL, 10019 (0x00002723)"},   // outside the table
        /* 4 */ {114, -1, u"OPOS_E_EXTENDED, -1 (0xffffffff)"},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(CPtrCHInteractive::ResultText(rows[i].result, rows[i].extended), rows[i].text)
            << "row " << i;
}

// The logo tool's starts, read back from the stand-in's record.
class LogoToolStart : public SetupPages {
protected:
    // The base set-up comes first because device() needs it. The tool is copied into a folder of
    // its own for each test, so a test may change its mode without touching the others.
    void SetUp() override
    {
        SetupPages::SetUp();
        m_tools = std::make_unique<plat::testing::TempFolder>("logotool");
        ASSERT_NO_FATAL_FAILURE(printerkit::testing::copyLogoTool(m_tools->path()));
        m_tool = m_tools->path() + "/LogoTool";
        // These two numbers lead the argument list of a start by port, which is why 262144 and 99
        // appear in the expected lines.
        device().SetPropertyNumber(pid::NvGraphics, 262144, -1, 1);
        device().SetPropertyNumber(pid::ModelId, 99, -1, 1);
    }
    // Presses the button; the record's new line ("" when nothing started) and the messages.
    std::string press(std::vector<std::u16string>& messages)
    {
        // Emptied first, since a message left over would end the waiting loop below before the
        // tool had a chance to run.
        plat::ui::clearMessageBoxes();
        const std::string log = printerkit::testing::logoToolStarts();
        // The record grows with each start, so its earlier content is remembered and cut off
        // later. A record that does not exist yet counts as empty.
        const std::string before = plat::readFile(log).value_or("");
        auto o = options();
        CPtrBitmapPage page(kDevice, &m_holder, o.get(), m_tools->path());
        run(page, [&](HWND) { page.StartLogoTool(); });
        std::string after;
        // The tool writes its record as a separate process, so the line may come late. The loop
        // waits until the record changes or a message appears, at most 200 times 10 ms, about two
        // seconds.
        for (int i = 0; i < 200 && (after = plat::readFile(log).value_or("")) == before; ++i)
            if (!plat::ui::messageBoxes().empty())
                break;
            else
                Sleep(10);
        messages.clear();
        for (const auto& b : plat::ui::messageBoxes()) messages.push_back(b.text);
        // Nothing was added, so nothing started; this also covers the case where the wait ran out.
        if (after.size() <= before.size()) return "";
        std::string line = after.substr(before.size());
        // Drops the line end of the record so that rows can compare the bare arguments.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

    // Owns the temporary folder, which has to exist for as long as a page may start the tool from
    // it.
    std::unique_ptr<plat::testing::TempFolder> m_tools;
    std::string m_tool;
};

// Checks both ways of starting the tool. With LogoToolPath the program is looked up below
// ProgramFiles and gets the -m, -p and -d arguments; without it the copy in the test folder gets
// the two device numbers, the device name, the port and, for a serial port, its settings.
TEST_F(LogoToolStart, ArgumentVectors)
{
    // The by-path program below ProgramFiles.
    const std::string below = plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "TALVO");
    plat::createDirectories(below);
    // Stored without an extension although the rows ask for LogoTool.exe, and row 0 expects it to
    // start. Mode 0755 gives write access to the owner alone.
    ASSERT_TRUE(plat::writeFileAtomic(below + "/LogoTool", plat::readFile(m_tool).value_or(""), 0755));
    struct Row {
        const char16_t* toolPath;   // null: by port
        const char16_t* port;
        // The first writes the serial settings, the second adds Parity to them. Row 6 has the
        // first without the second, so one missing setting is enough to stop the start.
        bool serial, parity;
        const char* started;       // "" nothing
        const char16_t* message;   // null: none
        const char* source;
    } rows[] = {
        /* 0 */ {u"\\TALVO\\LogoTool.exe", u"WVNPRT003", false, false, "-mL -pWVNPRT003 -dOPOS", nullptr,
                 "the spooler port number 3 again after -p"},
        /* 1 */
        {u"\\TALVO\\LogoTool.exe", u"WVNPRT", false, false, "-mL -pWVNPRT000 -dOPOS", nullptr,
         "six characters: port number 000"},
        /* 2 */
        {u"\\TALVO\\LogoTool.exe", u"COM1", false, false, "", u"The file path is invalid.",
         "four characters"},
        /* 3 */
        {u"\\..\\LogoTool", u"WVNPRT003", false, false, "", u"The file path is invalid.",
         "leaves ProgramFiles"},
        /* 4 */
        {u"\\TALVO\\Missing.exe", u"WVNPRT003", false, false, "",
         u"Please install the specific utility for each device.", "no such program"},
        /* 5 */
        {nullptr, u"com2", true, true, "262144 99 QV-C47II COM2 9600 8 0 1 0", nullptr,
         "upper-case port and the five serial values"},
        /* 6 */ {nullptr, u"com2", true, false, "", u"Registry value not found.", "Parity missing"},
        /* 7 */ {nullptr, u"USB001", false, false, "262144 99 QV-C47II USB001", nullptr, "a USB port"},
        /* 8 */ {nullptr, u"XYZ1", false, false, "", u"Registry value invalid.", "unknown prefix"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        // Removed before every row, because a leftover path would send a by-port row down the
        // other road, and a leftover Parity would hide the missing value in row 6.
        for (const char16_t* v :
             {u"LogoToolPath", u"Baudrate", u"BitLength", u"Parity", u"Stop", u"HandShake"})
            dropValue(v);
        if (rows[i].toolPath) regText(u"LogoToolPath", rows[i].toolPath);
        regText(u"Port", rows[i].port);
        if (rows[i].serial) {
            // The expected line lists them in the order baud rate, bit length, parity, stop and
            // handshake, hence 9600 8 0 1 0 in row 5.
            regNumber(u"Baudrate", 9600);
            regNumber(u"BitLength", 8);
            if (rows[i].parity) regNumber(u"Parity", 0);
            regNumber(u"Stop", 1);
            regNumber(u"HandShake", 0);
        }
        std::vector<std::u16string> messages;
        // Fills messages as well, so the check below has to come after this call. A row expects
        // either a started line or a message, not both.
        EXPECT_EQ(press(messages), rows[i].started);
        if (rows[i].message)
            EXPECT_EQ(messages, std::vector<std::u16string>{rows[i].message});
        else
            EXPECT_TRUE(messages.empty());
    }
}

// The tool is refused when its mode lets more than the owner write to it, and the person is told
// that the file was not found. The port is one that starts the tool in the test above, so the mode
// is what makes the difference.
TEST_F(LogoToolStart, AToolOthersMayWriteIsNotStarted)
{
    regText(u"Port", u"USB001");
    // 0775 adds write access for the group. The change is asserted, since without it the tool
    // would start and the test would say nothing about the mode.
    ASSERT_EQ(::chmod(m_tool.c_str(), 0775), 0);
    std::vector<std::u16string> messages;
    EXPECT_EQ(press(messages), "");
    EXPECT_EQ(messages, std::vector<std::u16string>{u"The specified file was not found."});
}

}   // namespace
