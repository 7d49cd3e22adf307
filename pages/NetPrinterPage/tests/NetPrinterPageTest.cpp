// The network-printer page against a host double: the list as read (the printer itself first), its
// check boxes and count, the dialog's add and edit modes, and the slots written back.
#include "pages/NetPrinterPage/NetworkPrinterView.h"

#include "pages/common/testing/PageHost.h"

#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"

using namespace netprinter;

namespace {

namespace user = plat::ui::user;

using NetPrinterPage = pagehost::PageTest<CNetworkPrinterViewCtrl, CNetworkPrinterView>;

std::map<std::string, std::string> slots(std::initializer_list<std::array<const char*, 3>> filled, int count)
{
    std::map<std::string, std::string> keys;
    int n = 1;
    for (const auto& f : filled) {
        keys[SlotKey(n, "DeviceID")] = f[0];
        keys[SlotKey(n, "ModelName")] = f[1];
        keys[SlotKey(n, "IPAddress")] = f[2];
        ++n;
    }
    for (; n <= count; ++n)
        for (const char* leaf : {"DeviceID", "ModelName", "IPAddress"}) keys[SlotKey(n, leaf)] = "";
    return keys;
}

std::vector<std::u16string> ids(const std::vector<NetworkPrinterEntry>& entries)
{
    std::vector<std::u16string> out;
    for (const auto& e : entries) out.push_back(e.deviceId);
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

bool checkedRow(HWND list, int row)
{
    return (::SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

TEST_F(NetPrinterPage, TheListIsReadWithThePrinterFirstAndEndsAtAnEmptySlot)
{
    m_host.models.modelName = u"RC-80T";
    const struct {
        std::map<std::string, std::string> keys;
        std::vector<std::u16string> ids;
        int maximum;
    } rows[] = {
        /* 0: no local entry: made in front with the model's name */
        {slots({{"a", "RC-58M", "192.0.2.5"}, {"b", "RC-80T", "192.0.2.6"}}, 8),
         {u"local_printer", u"a", u"b"},
         8},
        /* 1: the local entry moves to the front, whatever its ID */
        {slots({{"a", "RC-58M", "192.0.2.5"}, {"me", "RC-80T", "127.0.0.1"}}, 3), {u"me", u"a"}, 3},
        /* 2: an empty ID ends the list */
        {[] {
             auto k = slots({{"a", "X", "192.0.2.5"}, {"", "", ""}, {"c", "Y", "192.0.2.7"}}, 4);
             return k;
         }(),
         {u"local_printer", u"a"},
         4},
        /* 3: a slot without its address ends it */
        {[] {
             auto k = slots({{"a", "X", "192.0.2.5"}, {"b", "Y", "192.0.2.6"}}, 2);
             k.erase(SlotKey(2, "IPAddress"));
             return k;
         }(),
         {u"local_printer", u"a"},
         2},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        held() = rows[i].keys;
        start();
        EXPECT_EQ(ids(m_view->Entries()), rows[i].ids) << "row " << i;
        EXPECT_EQ(m_view->Maximum(), rows[i].maximum) << "row " << i;
        EXPECT_EQ(m_view->Entries().front().address, u"127.0.0.1") << "row " << i;
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::Done) << "row " << i;
        m_ctrl.reset();
    }
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_view->Entries()[0].modelName, u"RC-80T");
    held().clear();
    m_ctrl.reset();
    start();
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);
    EXPECT_FALSE(visible(IDC_NP_ADD));   // no slots: maximum 0
}

TEST_F(NetPrinterPage, CheckBoxesKeepThePrinterAndTheMaximumAndShowTheStates)
{
    held() = slots(
        {{"local_printer", "RC-80T", "127.0.0.1"}, {"a", "X", "192.0.2.5"}, {"b", "Y", "192.0.2.6"}}, 3);
    ASSERT_NO_FATAL_FAILURE(start());
    const HWND list = item(IDC_NP_LIST);
    EXPECT_EQ(text(IDC_NP_COUNT), u"3/3");
    EXPECT_FALSE(enabled(IDC_NP_ADD));
    EXPECT_FALSE(enabled(IDC_NP_EDIT));

    user::toggleListCheck(list, 0);   // the printer itself stays
    EXPECT_TRUE(checkedRow(list, 0));
    user::toggleListCheck(list, 2);
    EXPECT_FALSE(checkedRow(list, 2));
    EXPECT_EQ(m_view->Entries()[2].state, kMarkedForRemoval);
    EXPECT_EQ(image(list, 2), 2);
    EXPECT_EQ(text(IDC_NP_COUNT), u"2/3");
    EXPECT_TRUE(enabled(IDC_NP_ADD));
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0) != 0, true);

    // Written: the removed entry is left out and its slot emptied.
    auto r = built();
    EXPECT_EQ(r[SlotKey(2, "DeviceID")], "a");
    EXPECT_EQ(r[SlotKey(3, "DeviceID")], "");
    EXPECT_EQ(r[SlotKey(3, "IPAddress")], "");

    user::toggleListCheck(list, 2);   // back to its stored state
    EXPECT_EQ(m_view->Entries()[2].state, kStored);
    EXPECT_EQ(image(list, 2), 0);

    // An edited entry checked again shows the pencil; a fourth check is refused at 3/3.
    user::clickListItem(list, 1);
    EXPECT_TRUE(enabled(IDC_NP_EDIT));
    m_view->runInfoDialog = [](CPrinterInfoDlg& dlg) -> INT_PTR {
        if (!dlg.Create(0u, nullptr)) return IDCANCEL;
        EXPECT_FALSE(::IsWindowEnabled(dlg.m_address.m_hWnd));
        EXPECT_FALSE(::IsWindowEnabled(dlg.m_model.m_hWnd));
        user::replaceText(dlg.m_id.m_hWnd, u"renamed");
        const bool ok = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)) && dlg.OnConfirm();
        dlg.DestroyWindow();
        return ok ? IDOK : IDCANCEL;
    };
    m_view->OnEditPrinter();
    EXPECT_EQ(m_view->Entries()[1].deviceId, u"renamed");
    EXPECT_EQ(m_view->Entries()[1].state, kAddedOrEdited);
    EXPECT_EQ(image(list, 1), 1);
    user::toggleListCheck(list, 1);
    EXPECT_EQ(image(list, 1), 2);
    user::toggleListCheck(list, 1);
    EXPECT_EQ(image(list, 1), 1);
    EXPECT_TRUE(m_view->IsModified());

    // With a row cleared a printer is added: 3/3, and checking the cleared row is refused.
    user::toggleListCheck(list, 2);
    m_view->runInfoDialog = [](CPrinterInfoDlg& dlg) -> INT_PTR {
        if (!dlg.Create(0u, nullptr)) return IDCANCEL;
        dlg.m_address.SetWindowText(u"192.0.2.40");
        const bool ok = dlg.OnConfirm();
        dlg.DestroyWindow();
        return ok ? IDOK : IDCANCEL;
    };
    m_view->OnAddPrinter();
    ASSERT_EQ(m_view->Entries().size(), 4u);
    EXPECT_EQ(text(IDC_NP_COUNT), u"3/3");
    EXPECT_FALSE(enabled(IDC_NP_ADD));
    user::toggleListCheck(list, 2);
    EXPECT_FALSE(checkedRow(list, 2));
    EXPECT_EQ(m_view->Entries()[2].state, kMarkedForRemoval);
    user::clickListItem(list, 3);   // selecting still works
    EXPECT_EQ(::SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 3);
}

TEST_F(NetPrinterPage, ACancelledEditKeepsTheEntryAndAddProposesAFreeId)
{
    held() = slots({{"local_printer", "RC-80T", "127.0.0.1"}, {"network_printer1", "X", "192.0.2.5"}}, 4);
    held()["Setting/KeyInputDeviceList/KeyInputDevice1/DeviceID"] = "keys1";
    ASSERT_NO_FATAL_FAILURE(start());
    const HWND list = item(IDC_NP_LIST);
    const auto before = m_view->Entries();
    user::clickListItem(list, 1);
    m_view->runInfoDialog = [](CPrinterInfoDlg& dlg) -> INT_PTR {
        if (!dlg.Create(0u, nullptr)) return IDCANCEL;
        user::replaceText(dlg.m_id.m_hWnd, u"other");
        dlg.DestroyWindow();
        return IDCANCEL;
    };
    m_view->OnEditPrinter();
    EXPECT_EQ(m_view->Entries(), before);

    // Add: the search finds nothing without a port; the fields' defaults and limits, the ID rules.
    std::vector<bool> okStates;
    std::u16string address, proposed;
    bool duplicateTaken = true;
    m_view->runInfoDialog = [&](CPrinterInfoDlg& dlg) -> INT_PTR {
        if (!dlg.Create(0u, nullptr)) return IDCANCEL;
        EXPECT_TRUE(dlg.Found().empty());
        address = plat::win::windowText(dlg.m_address.m_hWnd);
        proposed = plat::win::windowText(dlg.m_id.m_hWnd);
        const HWND ok = ::GetDlgItem(dlg.m_hWnd, IDOK);
        for (const char16_t* id : {u"keys1", u"local_display", u"", u"Local_Display", u"network_printer1"}) {
            user::replaceText(dlg.m_id.m_hWnd, id);
            okStates.push_back(::IsWindowEnabled(ok) != FALSE);
        }
        // Out of its field's range a typed value takes the nearest bound.
        const struct {
            int field;
            const char16_t* typed;
            int kept;
        } fields[] = {{0, u"0", 1}, {0, u"250", 223}, {1, u"255", 255}, {2, u"0", 0}, {3, u"255", 254}};
        for (const auto& f : fields) {
            user::setIpField(dlg.m_address.m_hWnd, f.field, f.typed);
            DWORD a = 0;
            dlg.m_address.GetAddress(a);
            EXPECT_EQ(static_cast<int>((a >> (24 - 8 * f.field)) & 0xFF), f.kept) << f.field << " " << f.kept;
        }
        user::replaceText(dlg.m_id.m_hWnd, u"new-one");
        dlg.m_address.SetWindowText(u"192.0.2.5");   // held by a listed entry
        duplicateTaken = dlg.OnConfirm();
        dlg.m_address.SetWindowText(u"192.0.2.9");
        const bool taken = dlg.OnConfirm();
        dlg.DestroyWindow();
        return taken ? IDOK : IDCANCEL;
    };
    m_view->OnAddPrinter();
    EXPECT_EQ(address, u"192.168.192.168");
    EXPECT_EQ(proposed, u"network_printer2");
    EXPECT_EQ(okStates, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_FALSE(duplicateTaken);
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    ASSERT_EQ(m_view->Entries().size(), 3u);
    EXPECT_EQ(m_view->Entries()[2].deviceId, u"new-one");
    EXPECT_EQ(m_view->Entries()[2].address, u"192.0.2.9");
    EXPECT_EQ(m_view->Entries()[2].state, kAddedOrEdited);
    EXPECT_EQ(text(IDC_NP_COUNT), u"3/4");
}

TEST_F(NetPrinterPage, TheFirstFailingWriteIsTheBuildsAnswer)
{
    held() = slots({{"local_printer", "RC-80T", "127.0.0.1"}}, 2);
    ASSERT_NO_FATAL_FAILURE(start());
    m_host.engines.info.request.refused = {SlotKey(2, "ModelName")};
    EXPECT_EQ(m_view->BuildRequest(1), -5000);
    EXPECT_EQ(m_host.engines.info.request.values[SlotKey(2, "IPAddress")], "");   // the others still go
}

TEST(NetPrinterTestPage, TheFourPiecesOfTheTestPage)
{
    const NetworkPrinterEntry entry{0, 0, u"np1", u"RC-58M", u"127.0.0.3"};
    const auto pieces = TestPagePieces(entry);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].size(), 264u);
    EXPECT_EQ(pieces[0], pieces[2]);
    EXPECT_EQ(std::string(pieces[1].begin(), pieces[1].end()),
              "Test Print!!\n\nDevice ID :np1\nModel Name:RC-58M\nIP Address:127.0.0.3\n\n");
    EXPECT_EQ(pieces[3], (std::vector<BYTE>{0x1B, 0x4A, 0xFA, 0x1D, 0x56, 0x01}));
}

}   // namespace
