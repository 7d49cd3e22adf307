// The device-ID component: the IDs gathered from the printer's settings data, the uniqueness test
// and the fresh IDs against them, and what the device-ID edit takes and holds valid.
#include "pages/common/DeviceIdManager.h"

#include "pagekit/tests/PageViewFixture.h"

#include "platform/ui/Afx.h"
#include "platform/ui/ControlState.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using netpages::CDeviceIDManager;
using netpages::CEditDeviceId;
using Ids = std::vector<std::string>;

namespace {

// The manager reads the printer's data through a key-map double, so a test changes what the
// printer holds by writing into info.held.values.
class DeviceIds : public ::testing::Test {
protected:
    DeviceIds() : info(log), manager(&info) {}
    // Adds to the held data or overwrites it but clears nothing, so a case that needs a fresh
    // printer empties info.held.values first.
    void put(const std::map<std::string, std::string>& keys)
    {
        for (const auto& [k, v] : keys) info.held.values[k] = v;
    }
    // The declaration order matters: info is built on log and manager on info, and members are
    // constructed from top to bottom.
    std::vector<std::string> log;
    pvtest::KeyMapDeviceInfo info;
    CDeviceIDManager manager;
};

TEST_F(DeviceIds, EachSourceEndsAtItsFirstMissingOrEmptyId)
{
    const std::string p = "Setting/PrinterList/Printer";
    const struct {
        std::map<std::string, std::string> keys;
        Ids printers;
    } rows[] = {
        /* 0: Printer3 empty ends the list before Printer4 */
        {{{p + "1/DeviceID", "a"}, {p + "2/DeviceID", "b"}, {p + "3/DeviceID", ""}, {p + "4/DeviceID", "d"}},
         {"local_printer", "a", "b"}},
        /* 1: "local_printer" held as Printer2 stays in its place, once */
        {{{p + "1/DeviceID", "a"}, {p + "2/DeviceID", "local_printer"}, {p + "3/DeviceID", "c"}},
         {"a", "local_printer", "c"}},
        /* 2: no list */ {{}, {"local_printer"}},
        /* 3: Printer1 missing ends it although Printer2 holds one */
        {{{p + "2/DeviceID", "b"}}, {"local_printer"}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        info.held.values.clear();
        put(rows[i].keys);
        // CollectPrinterIds must replace what the list held, so the stale entry may not survive.
        Ids ids{"stale"};
        manager.CollectPrinterIds(ids);
        EXPECT_EQ(ids, rows[i].printers) << "row " << i;
    }

    info.held.values.clear();
    const std::string k = "Setting/KeyInputDeviceList/KeyInputDevice";
    const std::string s = "Setting/SerialCommunicationDeviceList/SerialCommunicationDevice";
    // Six key input devices are one more than is read, while the empty second serial ID hides the
    // third behind it.
    for (int n = 1; n <= 6; ++n) put({{k + std::to_string(n) + "/DeviceID", "k" + std::to_string(n)}});
    put({{s + "1/DeviceID", "s1"}, {s + "2/DeviceID", ""}, {s + "3/DeviceID", "s3"}});
    Ids keys, serial;
    manager.CollectKeyInputDeviceIds(keys);
    manager.CollectSerialDeviceIds(serial);
    EXPECT_EQ(keys, (Ids{"k1", "k2", "k3", "k4", "k5"}));   // a sixth is never read
    EXPECT_EQ(serial, Ids{"s1"});
    // The key input number is capped at 5, so 9 gives KeyInputDevice5; a negative serial number
    // gives 0, and 40 is used unchanged for a printer.
    EXPECT_EQ(netpages::KeyInputDeviceIdKey(9), k + "5/DeviceID");
    EXPECT_EQ(netpages::SerialDeviceIdKey(-1), s + "0/DeviceID");
    EXPECT_EQ(netpages::PrinterDeviceIdKey(40), p + "40/DeviceID");

    Ids all;
    // The order is display, printers, key input, serial. The printer data was cleared above, so
    // the printers add only local_printer.
    manager.CollectDeviceIds(netpages::kDeviceIdAll, all);
    EXPECT_EQ(all, (Ids{"local_display", "local_printer", "k1", "k2", "k3", "k4", "k5", "s1"}));
    // Unlike CollectPrinterIds, this call appends: "kept" stays in front. The key input page's
    // selection leaves out k1 to k5 and takes the other sources.
    Ids keyInputPage{"kept"};
    manager.CollectDeviceIds(netpages::kKeyInputSelection, keyInputPage);
    EXPECT_EQ(keyInputPage, (Ids{"kept", "local_display", "local_printer", "s1"}));
}

TEST_F(DeviceIds, UniquenessComparesExactlyWithTheSelectedSourcesAndTheExtraList)
{
    put({{"Setting/PrinterList/Printer1/DeviceID", "front"},
         {"Setting/KeyInputDeviceList/KeyInputDevice1/DeviceID", "keys"},
         {"Setting/SerialCommunicationDeviceList/SerialCommunicationDevice1/DeviceID", "network_printer1"}});
    const Ids extra{"network_printer2", "unsaved"};
    const struct {
        // A bit mask: 1 selects the printers, 2 the key input devices and 4 the serial devices, so
        // 6 is the last two and -1 sets all bits. With 0 the reserved local_display and the extra
        // list still count.
        int selection;
        const char* candidate;
        bool unique;
    } rows[] = {
        /* 0 */ {0, "local_display", false},
        /* 1: another letter case is another ID */ {-1, "Local_Display", true},
        /* 2 */ {1, "local_printer", false},
        /* 3: printers not selected */ {6, "local_printer", true},
        /* 4 */ {6, "front", true},
        /* 5 */ {2, "keys", false},
        /* 6 */ {1, "keys", true},
        /* 7 */ {4, "network_printer1", false},
        /* 8: the extra list */ {0, "unsaved", false},
        /* 9 */ {-1, "fron", true},
        /* 10: the empty text is not the manager's to refuse */ {-1, "", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(manager.IsUniqueId(rows[i].selection, rows[i].candidate, &extra), rows[i].unique)
            << "row " << i;

    // The first free number from 1 is taken: 1 is held by the serial device and 2 is in the extra
    // list, which leaves 3. Without that list 2 is free.
    EXPECT_EQ(manager.MakeUniqueId("network_printer", &extra), "network_printer3");
    EXPECT_EQ(manager.MakeUniqueId("network_printer"), "network_printer2");

    // Without a reader only the reserved IDs and the extra list count.
    CDeviceIDManager none;
    EXPECT_FALSE(none.IsUniqueId(1, "local_printer"));
    EXPECT_TRUE(none.IsUniqueId(-1, "front"));
    EXPECT_EQ(none.MakeUniqueId("network_printer", &extra), "network_printer1");
}

class DeviceIdEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ui::DialogTemplate t;
        t.cx = 200;
        t.cy = 60;
        // ES_AUTOHSCROLL lets the text run past the box, so the limit of thirty is the edit's own
        // and not one of width.
        t.items = {
            plat::ui::DialogItem{1001, plat::ui::ControlKind::Edit, u"", 5, 5, 150, 12, ES_AUTOHSCROLL}};
        m_dialog = std::make_unique<CDialog>(t, nullptr);
        ASSERT_TRUE(m_dialog->Create(0u, nullptr));
        m_dialog->ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_edit.SubclassDlgItem(1001, m_dialog.get()));
    }
    void TearDown() override
    {
        m_edit.UnsubclassWindow();
        m_dialog->DestroyWindow();
    }
    // Empties the edit, gives it the focus and types as a user would, so the result is what the
    // edit let through.
    std::u16string typed(std::u16string_view text)
    {
        SetWindowTextW(m_edit.m_hWnd, u"");
        SetFocus(m_edit.m_hWnd);
        plat::ui::user::typeText(m_edit.m_hWnd, text);
        return plat::win::windowText(m_edit.m_hWnd);
    }
    std::unique_ptr<CDialog> m_dialog;
    CEditDeviceId m_edit;
};

TEST_F(DeviceIdEdit, TakesLettersDigitsAndThreeMarksUpToThirtyCharacters)
{
    EXPECT_EQ(typed(u"a#b c,d"), u"abcd");
    EXPECT_EQ(typed(u"-x.y_Z9-"), u"-x.y_Z9-");
    EXPECT_EQ(typed(u"\u00e9t\u00e9"), u"t");
    const std::u16string thirty(30, u'n');
    EXPECT_EQ(typed(thirty + u"x"), thirty);   // a 31st is refused

    plat::ui::setClipboardText(u"net-printer.2_b");
    SetWindowTextW(m_edit.m_hWnd, u"");
    m_edit.SendMessage(WM_PASTE);
    EXPECT_EQ(plat::win::windowText(m_edit.m_hWnd), u"net-printer.2_b");
    plat::ui::setClipboardText(u"net printer");
    // The space causes the refusal: typing would drop it and keep the rest, but a paste is taken
    // or refused as one. The 15 characters held and the 11 pasted would make 26, within the limit
    // of thirty.
    m_edit.SendMessage(WM_PASTE);
    EXPECT_EQ(plat::win::windowText(m_edit.m_hWnd), u"net-printer.2_b");   // refused whole

    const struct {
        const char16_t* text;
        bool valid;
    } rows[] = {
        /* 0 */ {u"", false},
        /* 1 */ {u"local_display", false},
        /* 2 */ {u"Local_display", true},
        /* 3: the uniqueness test keeps it out, not the edit */ {u"local_printer", true},
        /* 4 */ {u"n", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Setting the text directly bypasses the typing filter, so IsInputValid alone is judged;
        // rows 1 and 2 show that it minds letter case.
        SetWindowTextW(m_edit.m_hWnd, rows[i].text);
        EXPECT_EQ(m_edit.IsInputValid() != FALSE, rows[i].valid) << "row " << i;
    }
}

}   // namespace
