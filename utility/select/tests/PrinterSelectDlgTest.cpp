// The selection dialog, headless, over the port library's list of simulated printers.
#include "utility/select/tests/SelectFixture.h"

#include "platform/base/Clock.h"
#include "platform/base/Profile.h"
#include "platform/ui/UserInput.h"

#include <thread>

namespace {

using namespace seltest;
using namespace prtsel;

// The buffer starts zeroed, so a text that cannot be read comes back empty. Longer texts are cut
// at 511 characters.
std::u16string itemText(HWND dialog, int id)
{
    WCHAR buffer[512] = {};
    GetWindowTextW(plat::ui::find::control(dialog, id), buffer, 512);
    return buffer;
}

struct ListRow {
    std::u16string name, type, port, label;
};

// Copies columns 0 to 3 of each row into strings of its own, so a test can still compare them
// after DoModal has returned and the list control is gone.
std::vector<ListRow> listRows(CPrinterSelectDlg& dialog)
{
    std::vector<ListRow> out;
    CListCtrl& list = dialog.m_lstPorts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back({list.GetItemText(i, 0).GetString(), list.GetItemText(i, 1).GetString(),
                       list.GetItemText(i, 2).GetString(), list.GetItemText(i, 3).GetString()});
    return out;
}

bool enabled(HWND dialog, int id) { return IsWindowEnabled(plat::ui::find::control(dialog, id)); }

using SelectDialogTest = SelectFixture;

TEST_F(SelectDialogTest, RowsLabelsAndCancel)
{
    CPrinterSelectDlg dialog;
    prepare(dialog);
    std::vector<ListRow> rows;
    std::u16string caption, heading, addPort, language;
    bool okEnabled = false;
    int firstColumn = 0;
    // The handler runs while the dialog is open. It only collects values and then clicks Cancel,
    // which lets DoModal return; the expectations follow afterwards on the copies.
    plat::ui::setModalHandler([&](HWND hwnd) {
        rows = listRows(dialog);
        firstColumn = dialog.m_lstPorts.GetColumnWidth(0);
        WCHAR text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        caption = text;
        heading = itemText(hwnd, IDC_HEADING);
        addPort = itemText(hwnd, IDC_ADD_PORT);
        language = itemText(hwnd, IDC_LANGUAGE_LABEL);
        okEnabled = enabled(hwnd, IDOK);
        plat::ui::user::click(plat::ui::find::control(hwnd, IDCANCEL));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The printer the model database does not know is left out; a Bluetooth record shows STR 6.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, u"RC-80T");
    EXPECT_EQ(rows[0].type, u"USB");
    EXPECT_EQ(rows[0].port, u"WVNPRT1");
    EXPECT_EQ(rows[0].label, u"");
    EXPECT_EQ(rows[1].type, u"Bluetooth");
    EXPECT_EQ(rows[1].port, u"BT1");
    EXPECT_EQ(caption, u"PosUtility Ver.1.00");
    EXPECT_EQ(heading, u"Printer Selection");
    EXPECT_EQ(addPort, u"Add Port");
    EXPECT_EQ(language, u"Select: English");
    EXPECT_TRUE(okEnabled);
    EXPECT_GE(firstColumn, 120);   // 1.2 times the widest name, at least 100 before
    // Cancel stores the language choice.
    WCHAR langId[16] = {};
    const std::u16string setting = plat::toUtf16(m_program + "/SETTING.INI");
    GetPrivateProfileStringW(u"LANGUAGE", u"LANGID", u"", langId, 16, setting.c_str());
    EXPECT_EQ(std::u16string(langId), u"0409");
}

TEST_F(SelectDialogTest, OkWithoutSelectionAsksAndStays)
{
    CPrinterSelectDlg dialog;
    prepare(dialog);
    bool okEnabledAfter = true;
    size_t boxesWhileOpen = 0;
    plat::ui::setModalHandler([&](HWND hwnd) {
        // State 0 under the mask LVIS_SELECTED clears just the selection of row 0, which leaves
        // the list without a selected printer.
        dialog.m_lstPorts.SetItemState(0, 0, LVIS_SELECTED);
        // OK must be disabled by now. A click on a disabled button does nothing, so the command is
        // sent straight to the dialog to reach its own check.
        okEnabledAfter = enabled(hwnd, IDOK);
        ::SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
        // SendMessage returns once the command has been handled, so a box shown for it is already
        // counted here, before Cancel is clicked.
        boxesWhileOpen = m_boxes.shown.size();
        plat::ui::user::click(plat::ui::find::control(hwnd, IDCANCEL));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(okEnabledAfter);
    ASSERT_EQ(boxesWhileOpen, 1u);
    EXPECT_EQ(m_boxes.shown[0].text, u"Please select the printer you want to setup.");
    EXPECT_EQ(m_boxes.shown[0].kind, msgbox::kWarning);
    // No load means that OK stopped at the missing selection and did not go on to read a device.
    EXPECT_EQ(m_deviceInfo.loads, 0);
}

TEST_F(SelectDialogTest, OkOpensThePortAndReadsThroughBusyAnswers)
{
    // Fast enough that the busy waits cost milliseconds, slow enough that two of them stay far
    // below the give-up time.
    plat::ScaledClock fast(20.0);
    // The dialog and the threads of the port library see this clock until the end of the test, so
    // it must outlive both.
    plat::ScopedClock scoped(fast);
    m_deviceInfo.script = {kBusy, kBusy};
    {
        // The dialog lives in a block of its own, so it is gone before the connection it points to
        // is reset below.
        CPrinterSelectDlg dialog;
        prepare(dialog);
        plat::ui::setModalHandler(
            [&](HWND hwnd) { plat::ui::user::click(plat::ui::find::control(hwnd, IDOK)); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Calls 0 and 1 take the two busy answers. Call 2 is past the end of the script and gets
        // 1, which ends the reading: three loads in all.
        EXPECT_EQ(m_deviceInfo.loads, 3);
        EXPECT_EQ(m_deviceInfo.loadFlag, 1);   // a USB printer is read in mode 1
        EXPECT_EQ(std::u16string(dialog.AppInfo().portEntry.szPortName), u"WVNPRT1");
        EXPECT_EQ(dialog.AppInfo().nInterfaceType, iftype::Usb);
        EXPECT_EQ(dialog.LastResult(), 0u);
    }
    std::string model;
    ASSERT_TRUE(m_model.GetById(1, model, nullptr));
    EXPECT_EQ(model, "RC-80T");
    EXPECT_TRUE(m_boxes.shown.empty());
    // The port library's threads wait on the clock: they end before it goes.
    m_connection.reset();
}

TEST_F(SelectDialogTest, FailedReadClosesThePortAndStays)
{
    // This answer is not the busy one, so the reader must not try again: one load, then the
    // message.
    m_deviceInfo.script = {-64};
    CPrinterSelectDlg dialog;
    prepare(dialog);
    // The message ends the run: Cancel once the dialog is idle again.
    m_boxes.onShow = [](HWND owner) { ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0); };
    plat::ui::setModalHandler([&](HWND hwnd) { plat::ui::user::click(plat::ui::find::control(hwnd, IDOK)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_deviceInfo.loads, 1);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, u"Cannot communicate with the printer.");
    EXPECT_FALSE(m_connection->IsOpened());
}

// Without the port library loaded, the reader is the only thread that sleeps on the clock.
TEST(SelectReadTest, BusyReadGivesUpAfterTwoMinutes)
{
    // Time stands still unless the test moves it, so two minutes of waiting pass quickly and every
    // time below is exact.
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    DeviceInfo device;
    // More busy answers than the reader can use up: it stops after 241 tries, so it never gets the
    // 1 that follows the end of the script.
    device.script.assign(1000, kBusy);
    std::vector<std::pair<std::uint64_t, int>> positions;   // (elapsed ms, position)
    int busyReports = 0;
    const std::uint64_t start = clock.nowMs();
    int result = 0;
    // The clock moves to the end of each half-second wait once the reader is in it.
    clock.run([&] {
        // The callback gets two kinds of report. Busy reports are counted, the others are kept
        // with the time passed since the start.
        result = ReadDeviceInfo(device, [&](WPARAM kind, int position) {
            if (kind == kProgressBusy)
                ++busyReports;
            else
                positions.emplace_back(clock.nowMs() - start, position);
        });
    });
    // Giving up is not an error code of its own: the caller gets the last answer of the device.
    EXPECT_EQ(result, kBusy);
    // All 241 answers are busy, yet the reader tells its caller only once.
    EXPECT_EQ(busyReports, 1);
    // The first try and one every half second up to 120 s.
    EXPECT_EQ(device.loads, 241);
    // 240 waits of 500 ms follow the first try, which makes 120000 ms.
    EXPECT_EQ(clock.nowMs() - start, kBusyGiveUpMs);
    ASSERT_FALSE(positions.empty());
    // The last report is 100, although the position had already gone past that value on the way.
    EXPECT_EQ(positions.back().second, 100);
    for (const auto& [elapsed, position] : positions) {
        // Passes 100 % after a minute.
        if (elapsed == 59500) {
            EXPECT_EQ(position, 99);
        }
        if (elapsed == 60000) {
            EXPECT_EQ(position, 101);
        }
    }
}

TEST_F(SelectDialogTest, RecordsAndPaths)
{
    struct Row {
        const char* name;
        std::u16string kind;
        INT type;   // after SelectPort from a block whose type was 9
    } kinds[] = {
        /* 0 */ {"COM", u"COM", iftype::Com},
        /* 1 */ {"LPT", u"LPT", iftype::Lpt},
        /* 2 */ {"USB", u"USB", iftype::Usb},
        /* 3 */ {"NET", u"NET", iftype::Net},
        /* 4 */ {"BT", u"BT", iftype::Bt},
        /* 5 another kind keeps the type */ {"SERIAL", u"SERIAL", 9},
        /* 6 */ {"lower case", u"usb", 9},
    };
    // Each row gets a new dialog and block, so a type set by one row cannot pass for the result of
    // the next.
    for (const Row& r : kinds) {
        SCOPED_TRACE(r.name);
        CPrinterSelectDlg dialog;
        SharedAppInfo info{};
        // The 9 is a marker: if it is still there after SelectPort, the kind of the entry did not
        // touch the type.
        info.nInterfaceType = 9;
        dialog.SetAppInfo(info);
        PortEntry entry{};
        // The entry starts zeroed, so the copied letters are followed by a terminator without
        // writing one.
        std::copy(r.kind.begin(), r.kind.end(), entry.szInterface);
        // The dialog has a block but no host here. SelectPort has to manage with the block alone:
        // it copies the entry and sets the type from its kind.
        dialog.SelectPort(&entry);
        EXPECT_EQ(dialog.AppInfo().nInterfaceType, r.type);
        EXPECT_EQ(std::u16string(dialog.AppInfo().portEntry.szInterface), r.kind);
    }
    // The label starts at the port word after the hub part and ends before a slash or a quote, or
    // at the end of the path. The hub is found in either case, but the word keeps its spelling:
    // row 1 gives QvsPrt12 without the quote and the tail.
    struct Label {
        const char* name;
        std::u16string path;
        std::u16string label;
    } labels[] = {
        /* 0 */ {"hub port", u"pipe://qv/KSDPRT3/x", u"KSDPRT3"},
        /* 1 kept as stored */ {"upper case hub", u"PIPE://QV/host/QvsPrt12\"tail", u"QvsPrt12"},
        /* 2 */ {"to the end", u"pipe://qv/ksdprt7", u"ksdprt7"},
        /* 3 the word must follow the hub */ {"word before", u"ksdprt1/pipe://qv/none", u""},
        /* 4 */ {"no hub", u"sim://RC80T/WVNPRT1", u""},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(PortLabelOfPath(l.path), l.label);
    }
    // The name is what follows the last slash; a text without a slash is the name itself.
    EXPECT_EQ(PortNameOfPath(u"tcp://127.0.0.1:9100/WVNPRT2"), u"WVNPRT2");
    EXPECT_EQ(PortNameOfPath(u"WVNPRT2"), u"WVNPRT2");
}

TEST_F(SelectDialogTest, PortByNameTestAndOpen)
{
    CPrinterSelectDlg dialog;
    // DoModal is not called in this test: finding, testing and opening a port work without a
    // window.
    prepare(dialog);
    EXPECT_EQ(dialog.FindPortByName(u"WVNPRT"), nullptr);   // the whole name must match
    PortEntry* found = dialog.FindPortByName(u"WVNPRT1");
    ASSERT_NE(found, nullptr);
    // Finding a port also selects it: its entry and its type are now in the block, and the calls
    // below use them from there.
    EXPECT_EQ(std::u16string(dialog.AppInfo().portEntry.szPortName), u"WVNPRT1");
    EXPECT_EQ(dialog.AppInfo().nInterfaceType, iftype::Usb);
    EXPECT_EQ(dialog.TestPort(&dialog.AppInfo().portEntry), 0u);
    EXPECT_EQ(dialog.LastResult(), 0u);
    EXPECT_EQ(dialog.OpenPort(&dialog.AppInfo().portEntry), 0u);
    // A null entry is answered with an error code. The port opened by the call before is still
    // open at this point.
    EXPECT_EQ(dialog.OpenPort(nullptr), QVC_ERR_ARGUMENT);
    EXPECT_EQ(dialog.TestPort(nullptr), QVC_ERR_ARGUMENT);
    // Closes the port that OpenPort left open.
    m_connection->Disconnect();
}

// Two of the three queues share the port WVNPRT1, and the third names a port that is not in the
// port list. All three driver names begin with the filter text, yet the rows below expect Receipt
// A alone.
std::vector<SpoolerQueue> twoQueues()
{
    return {{u"Receipt A", u"TALVO RC-80T Receipt5", u"WVNPRT1"},
            {u"Other", u"TALVO RC-80T Other", u"WVNPRT1"},
            {u"Receipt B", u"TALVO RC-80T Receipt5", u"WVNPRT9"}};
}
std::vector<SpoolerQueue> noQueues() { return {}; }

TEST_F(SelectDialogTest, DriverFilterNarrowsToSpoolerQueues)
{
    struct Row {
        const char* name;
        SpoolerQueueSource source;
        std::u16string wanted;
        std::vector<std::u16string> names;   // column 0
        std::vector<std::u16string> ports;   // column 2
    } rows[] = {
        /* 0 a queue on an unknown port gets a record of its own, without a kind: no row */
        {"two queues", &twoQueues, u"", {u"Receipt A"}, {u"WVNPRT1"}},
        /* 1 */ {"wanted printer", &twoQueues, u"Receipt A", {u"Receipt A"}, {u"WVNPRT1"}},
        /* 2 no queue: only device ports, and there are none */ {"no queue", &noQueues, u"", {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The source is set by a free function and not on the dialog, so it stays in force for
        // later dialogs until it is set again.
        setSpoolerQueueSource(r.source);
        m_commandLine.mode = runmode::Zrw5;
        CPrinterSelectDlg dialog;
        prepare(dialog);
        dialog.SetDriverFilter(u"TALVO RC-80T");
        dialog.SetPrinterName(r.wanted);
        std::vector<ListRow> list;
        // The two flags start as true, the opposite of what is expected, so the test fails if the
        // handler never runs.
        bool okEnabled = false, addShown = true, hintShown = true;
        plat::ui::setModalHandler([&](HWND hwnd) {
            list = listRows(dialog);
            okEnabled = enabled(hwnd, IDOK);
            addShown = IsWindowVisible(plat::ui::find::control(hwnd, IDC_ADD_PORT));
            hintShown = IsWindowVisible(plat::ui::find::control(hwnd, IDC_HINT));
            plat::ui::user::click(plat::ui::find::control(hwnd, IDCANCEL));
        });
        dialog.DoModal();
        ASSERT_EQ(list.size(), r.names.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].name, r.names[i]);
            EXPECT_EQ(list[i].port, r.ports[i]);
        }
        // OK can be used just when the list has a row.
        EXPECT_EQ(okEnabled, !r.names.empty());
        EXPECT_FALSE(addShown);
        EXPECT_FALSE(hintShown);
    }
    // The run mode set in the loop still holds here, as the command line belongs to the fixture.
    setSpoolerQueueSource(&twoQueues);
    CPrinterSelectDlg dialog;
    prepare(dialog);
    dialog.SetDriverFilter(u"TALVO RC-80T");
    char16_t name[MAX_PATH];
    // No port has been chosen yet, so there is no queue to name.
    EXPECT_FALSE(dialog.GetSelectedPrinterName(name));
    // The choice of the port settles the name: two queues are on WVNPRT1, and the answer is
    // Receipt A, the one the list shows.
    ASSERT_NE(dialog.FindPortByName(u"WVNPRT1"), nullptr);
    EXPECT_TRUE(dialog.GetSelectedPrinterName(name));
    EXPECT_EQ(std::u16string(name), u"Receipt A");
    // Takes the source away again, so that later tests do not see these queues.
    setSpoolerQueueSource(nullptr);
}

TEST_F(SelectDialogTest, DeletePortAsksFirst)
{
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        m_boxes.answer = answer;
        CPrinterSelectDlg dialog;
        prepare(dialog);
        // The rows are counted anew in each pass, so the expectation does not depend on what the
        // pass before left behind.
        size_t before = 0, after = 0;
        plat::ui::setModalHandler([&](HWND hwnd) {
            before = listRows(dialog).size();
            // The box double answers at once without a window, so the deletion is done or refused
            // when the click returns.
            plat::ui::user::click(plat::ui::find::control(hwnd, IDC_DELETE_PORT));
            after = listRows(dialog).size();
            plat::ui::user::click(plat::ui::find::control(hwnd, IDCANCEL));
        });
        dialog.DoModal();
        // The boxes of both passes collect in one list, so the checks look at the last one.
        ASSERT_FALSE(m_boxes.shown.empty());
        EXPECT_EQ(m_boxes.shown.back().text, u"Do you really want to delete the selected port?");
        EXPECT_EQ(m_boxes.shown.back().kind, msgbox::kQuestionYesNo);
        EXPECT_EQ(after, answer == IDYES ? before - 1 : before);
    }
}

TEST_F(SelectDialogTest, LanguageWithoutFileFallsBackToEnglish)
{
    CPrinterSelectDlg dialog;
    prepare(dialog);
    std::u16string label;
    plat::ui::setModalHandler([&](HWND hwnd) {
        // One handler serves both dialogs. The click on the language button below opens the second
        // one, which calls this handler again from inside the first call; the window handle tells
        // them apart.
        if (hwnd != dialog.GetSafeHwnd()) {
            // The language dialog: Japanese, whose file is not there.
            plat::ui::user::chooseItemText(plat::ui::find::control(hwnd, utildlg::IDC_LANG_COMBO),
                                           u"Japanese");
            plat::ui::user::click(plat::ui::find::control(hwnd, IDOK));
            return;
        }
        plat::ui::user::click(plat::ui::find::control(hwnd, IDC_SELECT_LANGUAGE));
        // The language dialog has closed by now, so this is the label after the fallback.
        label = itemText(hwnd, IDC_LANGUAGE_LABEL);
        plat::ui::user::click(plat::ui::find::control(hwnd, IDCANCEL));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text,
              u"Could not find the required files.\nDisplaying the screen in English.");
    // 1033 is 0x0409 in decimal: the number and the text in the block must name the same language.
    EXPECT_EQ(dialog.AppInfo().nLangId, 1033);
    EXPECT_EQ(std::u16string(dialog.AppInfo().szLangId), u"0409");
    EXPECT_EQ(label, u"Select: English");
}

TEST_F(SelectDialogTest, MissingLanguageFileCancels)
{
    // Takes away the English file too, so there is nothing left to fall back to.
    plat::removeTree(plat::joinPath(m_program, "LANG"));
    CPrinterSelectDlg dialog;
    prepare(dialog);
    // No handler is set, so nothing clicks Cancel: the dialog has to end by itself.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, u"Could not find the required files.\nClosing application.");
    EXPECT_EQ(m_boxes.shown[0].owner, nullptr);
}

}   // namespace
