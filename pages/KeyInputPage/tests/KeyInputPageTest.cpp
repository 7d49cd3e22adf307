// The key-input device page against a host double: the devices as read, their check boxes and
// count, the slots and the layout written back, the device information dialog's types, scripts
// and ID rules, and the control scripts as the printer lists them.
#include "pages/KeyInputPage/DeviceControlScriptManager.h"
#include "pages/KeyInputPage/KeyInputDeviceView.h"

#include "pages/common/testing/PageHost.h"

#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"

using namespace keyinput;

namespace {

namespace user = plat::ui::user;

using KeyInputPage = pagehost::PageTest<CKeyInputDeviceViewCtrl, CKeyInputDeviceView>;
using Keys = std::map<std::string, std::string>;

// Devices 1.. with the given IDs (the other texts made from the ID), then empty slots up to 5.
Keys devices(std::initializer_list<const char*> ids)
{
    Keys keys;
    int n = 1;
    for (const char* id : ids) {
        const std::string s = id;
        const std::string values[] = {s,   "vendor " + s, "product " + s, "1A2B", "00" + std::to_string(n),
                                      "0", s + ".dcs"};
        for (size_t leaf = 0; leaf < std::size(kDeviceLeaves); ++leaf)
            keys[DeviceKey(n, kDeviceLeaves[leaf])] = values[leaf];
        ++n;
    }
    for (; n <= kMaximumDevices; ++n)
        for (const char* leaf : kDeviceLeaves)
            keys[DeviceKey(n, leaf)] = std::string(leaf) == "InterfaceNumber" ? "0" : "";
    keys[kLayoutKey] = "US";
    return keys;
}

// A script entry's keys under the list ("DefaultDeviceControlScriptList" or "DeviceControlScriptList").
void addScript(Keys& keys, const char* list, int n, const char* file, const char* type,
               const char* group = kDeviceGroup, const char* deleteCapable = "NO")
{
    const std::string p = std::string("Setting/") + list + "/DeviceControlScript" + std::to_string(n) + "/";
    keys[p + "FileName"] = file;
    keys[p + "DeviceType"] = type;
    if (group) keys[p + "DeviceGroup"] = group;
    keys[p + "DeleteCapable"] = deleteCapable;
}

std::vector<std::string> files(const std::vector<DeviceControlScriptEntry>& scripts)
{
    std::vector<std::string> out;
    for (const auto& s : scripts) out.push_back(s.fileName);
    return out;
}

std::vector<std::u16string> comboItems(const CComboBox& box)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        out.emplace_back(text);
    }
    return out;
}

int image(HWND list, int row)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

TEST(DeviceControlScripts, DefaultsFirstSkipsEmptyNamesEndsAtAMissingKeyAndComparesExactly)
{
    pagehost::Engines engines;
    Keys& keys = engines.info.held.values;
    addScript(keys, "DefaultDeviceControlScriptList", 1, "kbd.dcs", "type_keyboard");
    addScript(keys, "DefaultDeviceControlScriptList", 2, "", "type_keyboard");   // skipped, reading goes on
    addScript(keys, "DefaultDeviceControlScriptList", 3, "kbd2.dcs", "type_keyboard");
    addScript(keys, "DefaultDeviceControlScriptList", 4, "Kbd.dcs", "Type_Keyboard");
    addScript(keys, "DefaultDeviceControlScriptList", 5, "lost.dcs", "type_keyboard", nullptr);   // ends it
    addScript(keys, "DefaultDeviceControlScriptList", 6, "after.dcs", "type_keyboard");
    addScript(keys, "DeviceControlScriptList", 1, "kbd.dcs", "type_keyboard", kDeviceGroup, "YES");
    addScript(keys, "DeviceControlScriptList", 2, "scan.dcs", "type_scanner", kDeviceGroup, "yes");

    CDeviceControlScriptManager manager;
    EXPECT_FALSE(manager.Load());   // no manager bound
    manager.SetDeviceInfoManager(&engines.info);
    ASSERT_TRUE(manager.Load());
    EXPECT_EQ(files(manager.DefaultScripts()), (std::vector<std::string>{"kbd.dcs", "kbd2.dcs", "Kbd.dcs"}));
    EXPECT_FALSE(manager.DefaultScripts()[0].deleteCapable);
    ASSERT_EQ(manager.UserScripts().size(), 2u);
    EXPECT_TRUE(manager.UserScripts()[0].deleteCapable);
    EXPECT_FALSE(manager.UserScripts()[1].deleteCapable);   // only "YES"

    std::vector<DeviceControlScriptEntry> found(1);   // emptied first
    manager.GetScripts({kDeviceGroup, "type_keyboard", &found});
    EXPECT_EQ(files(found), (std::vector<std::string>{"kbd.dcs", "kbd2.dcs", "kbd.dcs"}));
    manager.GetScripts({kDeviceGroup, "type_msr", &found});
    EXPECT_TRUE(found.empty());
    manager.GetUserScripts({"GROUP_HID", "type_scanner", &found});
    EXPECT_TRUE(found.empty());
}

TEST(KeyInputLayouts, TextsAndNumbers)
{
    const std::pair<const char*, int> table[] = {{"US", 0}, {"JP", 1}, {"DE", 2}, {"FR", 3},
                                                 {"IT", 4}, {"ES", 5}, {"GB", 6}, {"USERDEFINED", 255}};
    for (const auto& [text, number] : table) {
        EXPECT_EQ(LayoutNumber(text), number) << text;
        EXPECT_EQ(LayoutText(number), text) << number;
    }
    for (const char* other : {"us", "", "XX"}) EXPECT_EQ(LayoutNumber(other), 0) << other;
    EXPECT_EQ(LayoutText(7), "");
    EXPECT_EQ(DeviceKey(9, "VID"), "Setting/KeyInputDeviceList/KeyInputDevice5/VID");
}

TEST_F(KeyInputPage, TheDevicesAsReadAndTheLayoutWrittenBack)
{
    const struct {
        Keys keys;
        std::vector<std::u16string> ids;
        int maximum;
        const char16_t* count;
        std::string layoutWritten;
    } rows[] = {
        /* 0: device 3 without an ID ends the list; device 4 is not shown */
        {[] {
             Keys k = devices({"kbd", "scan", "", "late"});
             k[kLayoutKey] = "JP";
             return k;
         }(),
         {u"kbd", u"scan"},
         5,
         u"2/5",
         "JP"},
        /* 1: "NO": one device at most */
        {[] {
             Keys k = devices({"kbd", "scan"});
             k[kMultipleKey] = "NO";
             k[kLayoutKey] = "USERDEFINED";
             return k;
         }(),
         {u"kbd"},
         1,
         u"1/1",
         "USERDEFINED"},
        /* 2: a layout outside the table is written back as "US" */
        {[] {
             Keys k = devices({"kbd"});
             k[kMultipleKey] = "no";
             k[kLayoutKey] = "us";
             return k;
         }(),
         {u"kbd"},
         5,
         u"1/5",
         "US"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        held() = rows[i].keys;
        start();
        std::vector<std::u16string> ids;
        for (const auto& e : m_view->Entries()) ids.push_back(e.deviceId);
        EXPECT_EQ(ids, rows[i].ids) << "row " << i;
        EXPECT_EQ(m_view->Maximum(), rows[i].maximum) << "row " << i;
        EXPECT_EQ(text(IDC_KI_COUNT), rows[i].count) << "row " << i;
        EXPECT_FALSE(m_view->IsModified()) << "row " << i;
        const Keys r = built();
        EXPECT_EQ(r.at(kLayoutKey), rows[i].layoutWritten) << "row " << i;
        // Every slot up to the maximum is written, no further one.
        EXPECT_EQ(r.size(), 1 + 7 * size_t(rows[i].maximum)) << "row " << i;
        m_ctrl.reset();
    }
    held() = devices({"kbd"});
    ASSERT_NO_FATAL_FAILURE(start());
    const auto& e = m_view->Entries().at(0);
    EXPECT_EQ(e.vendorName, u"vendor kbd");
    EXPECT_EQ(e.productNumber, u"001");
    EXPECT_EQ(e.controlScript, u"kbd.dcs");
    EXPECT_EQ(e.state, kStored);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::Done);
    // The layout box shows the layout read; another choice changes the page.
    user::chooseItem(item(IDC_KI_LAYOUT), 6);
    m_view->CollectSettings();
    EXPECT_EQ(m_view->Layout(), 6);
    EXPECT_TRUE(m_view->IsModified());
    m_ctrl.reset();

    held().clear();
    start();
    EXPECT_TRUE(m_view->Entries().empty());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);
}

TEST_F(KeyInputPage, AClearedDeviceIsLeftOutAndTheKeptOnesArePacked)
{
    held() = devices({"one", "two", "three"});
    ASSERT_NO_FATAL_FAILURE(start());
    const HWND list = item(IDC_KI_LIST);
    EXPECT_FALSE(enabled(IDC_KI_EDIT));
    user::toggleListCheck(list, 0);
    EXPECT_EQ(m_view->Entries()[0].state, kMarkedForRemoval);
    EXPECT_EQ(image(list, 0), 2);
    EXPECT_EQ(text(IDC_KI_COUNT), u"2/5");
    EXPECT_TRUE(m_view->IsModified());
    user::toggleListCheck(list, 0);   // back to its base state: no change
    EXPECT_EQ(image(list, 0), 0);
    EXPECT_FALSE(m_view->IsModified());
    user::toggleListCheck(list, 0);

    const Keys r = built();
    EXPECT_EQ(r.at(DeviceKey(1, "DeviceID")), "two");
    EXPECT_EQ(r.at(DeviceKey(1, "VendorName")), "vendor two");
    EXPECT_EQ(r.at(DeviceKey(2, "DeviceID")), "three");
    EXPECT_EQ(r.at(DeviceKey(2, "ControlScript")), "three.dcs");
    for (int n = 3; n <= 5; ++n) {
        EXPECT_EQ(r.at(DeviceKey(n, "DeviceID")), "") << n;
        EXPECT_EQ(r.at(DeviceKey(n, "VID")), "") << n;
        EXPECT_EQ(r.at(DeviceKey(n, "InterfaceNumber")), "0") << n;
    }
    EXPECT_EQ(r.at(kLayoutKey), "US");

    // The first failing write is the answer; the others still go.
    m_host.engines.info.request.refused = {DeviceKey(2, "PID")};
    request().clear();
    EXPECT_EQ(m_view->BuildRequest(1), -5000);
    EXPECT_EQ(request()[DeviceKey(2, "InterfaceNumber")], "0");
    EXPECT_EQ(request()[kLayoutKey], "US");
}

TEST_F(KeyInputPage, TheDialogOffersTheTypesWithScriptsAndChecksTheId)
{
    held() = devices({"kbd", "scan"});
    addScript(held(), "DefaultDeviceControlScriptList", 1, "kbd_std.dcs", "type_keyboard");
    addScript(held(), "DefaultDeviceControlScriptList", 2, "msr_std.dcs", "type_msr");
    addScript(held(), "DeviceControlScriptList", 1, "kbd_own.dcs", "type_keyboard");
    addScript(held(), "DeviceControlScriptList", 2, "msr_own.dcs", "type_msr");
    held()["Setting/PrinterList/Printer1/DeviceID"] = "network_printer1";
    held()["Setting/SerialCommunicationDeviceList/SerialCommunicationDevice1/DeviceID"] = "serial1";
    ASSERT_NO_FATAL_FAILURE(start());
    const HWND list = item(IDC_KI_LIST);
    user::clickListItem(list, 1);
    EXPECT_TRUE(enabled(IDC_KI_EDIT));

    std::vector<std::u16string> types, scripts, afterType;
    std::vector<bool> okStates;
    m_view->runInfoDialog = [&](CKeyInputDeviceInfoDlg& dlg) -> INT_PTR {
        if (!dlg.Create(0u, nullptr)) return IDCANCEL;
        types = comboItems(dlg.m_type);
        scripts = comboItems(dlg.m_script);
        EXPECT_EQ(plat::win::windowText(dlg.m_hWnd), u"Key-Input Device");
        // "scan.dcs" is not held: the first script of the first type is taken.
        EXPECT_EQ(dlg.Entries().at(0).controlScript, u"kbd_std.dcs");
        user::chooseItem(dlg.m_type.m_hWnd, 1);
        afterType = comboItems(dlg.m_script);
        user::chooseItem(dlg.m_script.m_hWnd, 1);
        const HWND ok = ::GetDlgItem(dlg.m_hWnd, IDOK);
        for (const char16_t* id : {u"kbd", u"network_printer1", u"serial1", u"local_printer",
                                   u"local_display", u"", u"scan", u"renamed"}) {
            user::replaceText(dlg.m_id.m_hWnd, id);
            okStates.push_back(::IsWindowEnabled(ok) != FALSE);
        }
        dlg.DestroyWindow();
        return IDOK;
    };
    m_view->OnEditDevice();
    EXPECT_EQ(types, (std::vector<std::u16string>{u"Keyboard", u"Magnetic Stripe Reader"}));
    EXPECT_EQ(scripts, (std::vector<std::u16string>{u"kbd_std.dcs", u"kbd_own.dcs"}));
    EXPECT_EQ(afterType, (std::vector<std::u16string>{u"msr_std.dcs", u"msr_own.dcs"}));
    EXPECT_EQ(okStates, (std::vector<bool>{false, false, false, false, false, false, true, true}));
    const auto& e = m_view->Entries().at(1);
    EXPECT_EQ(e.deviceId, u"renamed");
    EXPECT_EQ(e.controlScript, u"msr_own.dcs");
    EXPECT_EQ(e.vendorName, u"vendor scan");
    EXPECT_EQ(e.state, kAddedOrEdited);
    EXPECT_EQ(image(list, 1), 1);
    EXPECT_EQ(::SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);

    // Cancelled: the entry comes back unchanged.
    const auto before = m_view->Entries();
    m_view->runInfoDialog = [](CKeyInputDeviceInfoDlg& dlg) -> INT_PTR {
        if (!dlg.Create(0u, nullptr)) return IDCANCEL;
        user::replaceText(dlg.m_id.m_hWnd, u"other");
        dlg.DestroyWindow();
        return IDCANCEL;
    };
    m_view->OnEditDevice();
    EXPECT_EQ(m_view->Entries(), before);
}

TEST_F(KeyInputPage, WithoutScriptsTheEntryKeepsItsScriptAndOneDeviceKeepsItsId)
{
    const struct {
        bool single;
        bool scannerScript;
        std::vector<std::u16string> types;
        const char16_t* script;
    } rows[] = {
        {false, false, {}, u"kbd.dcs"},
        {true, true, {u"Barcode Scanner"}, u"scan_std.dcs"},
    };
    for (const auto& row : rows) {
        held() = devices({"kbd"});
        if (row.single) held()[kMultipleKey] = "NO";
        if (row.scannerScript)
            addScript(held(), "DefaultDeviceControlScriptList", 1, "scan_std.dcs", "type_scanner");
        start();
        user::clickListItem(item(IDC_KI_LIST), 0);
        std::vector<std::u16string> types;
        bool idEnabled = true, typeEnabled = false;
        m_view->runInfoDialog = [&](CKeyInputDeviceInfoDlg& dlg) -> INT_PTR {
            if (!dlg.Create(0u, nullptr)) return IDCANCEL;
            types = comboItems(dlg.m_type);
            idEnabled = ::IsWindowEnabled(dlg.m_id.m_hWnd);
            typeEnabled = ::IsWindowEnabled(dlg.m_type.m_hWnd);
            EXPECT_EQ(dlg.m_script.GetCount(), row.scannerScript ? 1 : 0);
            dlg.DestroyWindow();
            return IDOK;
        };
        m_view->OnEditDevice();
        EXPECT_EQ(types, row.types) << row.single;
        EXPECT_EQ(idEnabled, !row.single);
        EXPECT_TRUE(typeEnabled);
        EXPECT_EQ(m_view->Entries().at(0).controlScript, row.script);
        EXPECT_EQ(m_view->Entries().at(0).state, kAddedOrEdited);
        m_ctrl.reset();
    }
}

}   // namespace
