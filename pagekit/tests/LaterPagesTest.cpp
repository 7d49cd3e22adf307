// What the later page libraries add to the framework: their constants, the save question when a
// page is left, the owner form of the request runner, and the control helpers (a button sized to
// its caption, a combo item chosen by its data, one combo box refilled, three-number range texts).
#include "pagekit/ExButton.h"
#include "pagekit/ExComboBox.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/LaterPageCtrl.h"
#include "pagekit/tests/PageViewFixture.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace {

// Drives the later-page code through windows, controls and controllers built in the test, and
// compares the results with row tables or fixed values. The control tests share a fixture that
// creates one dialog from a template; they attach button and combo objects to its items and read
// back rectangles and item lists. The save-question tests share a second fixture, whose host
// window answers interface requests with a scripted message box and command line, and whose view
// counts the writes asked of it. The runner test borrows that fixture's pane and data block but
// brings its own host, which records the status, begin and run messages it receives.
TEST(LaterPages, RangeTexts)
{
    struct Row {
        const char* text;
        int first, second, third;   // third starts as 99: unchanged when it stays 99
    };
    // Rows 0 to 3 are the edge cases of the range text's description; 4 to 6 its reading rules.
    const Row rows[] = {
        /* 0 */ {"0,3600,1", 0, 3600, 1},
        /* 1 */ {"5", 0, 0, 99},
        /* 2 */ {"10,20", 10, 20, 99},
        /* 3 */ {",7", 0, 7, 99},
        /* 4 */ {"", 0, 0, 99},
        /* 5 */ {" -4,x9, 12abc", -4, 0, 12},
        /* 6 */ {"1,2,", 1, 2, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // 55 is expected by no row, so a 0 in the first two results proves the parser wrote it. 99
        // in the third shows it was left alone: "10,20" has no second comma and keeps 99, while
        // "1,2," has one and turns the empty third piece into 0. In " -4,x9, 12abc" the blank is
        // skipped, x9 gives 0 because it starts with no digit, and 12abc stops at the letter.
        int a = 55, b = 55, c = 99;
        pagekit::ParseRangeText(rows[i].text, &a, &b, &c);
        EXPECT_EQ(a, rows[i].first) << "row " << i;
        EXPECT_EQ(b, rows[i].second) << "row " << i;
        EXPECT_EQ(c, rows[i].third) << "row " << i;
    }
    int a = 55, c = 99;
    pagekit::ParseRangeText("1,2,3", &a, nullptr, &c);   // an output missing: nothing happens
    EXPECT_EQ(a, 55);
    EXPECT_EQ(c, 99);
    // The third output may be left out, unlike the second: the 3 is dropped and the first two are
    // still written. a still holds 55 from the refused call, so reading 1 shows that this call
    // wrote it.
    int b = 55;
    pagekit::ParseRangeText("1,2,3", &a, &b);   // no third output
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST(LaterPages, ConstantsOfTheLibraries)
{
    // The lookup runs at compile time, so a wrong id or leave form in the asserts below stops the
    // build instead of failing at run time.
    constexpr const pagekit::LaterPage& wifiDirect = pagekit::laterPage("WifiDirectPage");
    static_assert(wifiDirect.pluginId == 0x100D4 && wifiDirect.dialogId == 101);
    static_assert(pagekit::laterPage("IpAddressPage").pluginId == 0x100C9);
    static_assert(pagekit::laterPage("JournalPage").leaveForm == LeaveForm::SaveQuestion);
    static_assert(pagekit::laterPage("BuzzerPage").dialogId == 1001);
    static_assert(pagekit::laterPage("FiscalDePage").pluginId == 0x101F5 &&
                  pagekit::laterPage("FiscalDePage").flavour == pagekit::PageFlavour::Utility);
    // Adding or removing a page in the table makes this fail, so the count has to be changed
    // together with the table.
    EXPECT_EQ(std::size(pagekit::kLaterPages), 23u);

    // The controller takes its identity from the table row: the plugin id must come back both in
    // the plug-in information and in the data header.
    pagekit::CLaterPageCtrl ctrl(wifiDirect);
    PluginInfo info{};
    ctrl.GetPluginInfo(&info);
    EXPECT_EQ(info.id0, 0x100D4u);
    EXPECT_EQ(info.id1, 0x10000u);
    EXPECT_EQ(info.size, 0u);
    PluginDataBlock head{};
    ctrl.GetPluginDataHeader(&head);
    EXPECT_EQ(head.id0, 0x100D4u);
    EXPECT_EQ(ctrl.GetLeaveForm(), LeaveForm::RefusalQuestion);
    // A second controller with the other leave form shows that the form comes from the row handed
    // in, not from a value shared by the class.
    EXPECT_EQ(pagekit::CLaterPageCtrl(pagekit::laterPage("OpCheckPage")).GetLeaveForm(),
              LeaveForm::SaveQuestion);
}

// ---- controls --------------------------------------------------------------------------------

enum : int { IDC_FIT = 1001, IDC_BOX_A = 1002, IDC_BOX_B = 1003, IDC_FLAT = 1004, IDC_LABEL = 1005 };

plat::ui::DialogTemplate controlsTemplate()
{
    plat::ui::DialogTemplate t;
    t.cx = 240;
    t.cy = 120;
    // The sizes serve the tests. IDC_FIT is 30 units wide, too narrow for its caption; IDC_FLAT
    // has height 0, the case where fitting must do nothing. The boxes have no sorting style, so
    // their items stay in the order they were added. IDC_LABEL is there as an id that exists but
    // is no combo box.
    t.items = {
        DialogItem{IDC_FIT, ControlKind::PushButton, u"Print a test page now", 5, 5, 30, 14, BS_OWNERDRAW},
        DialogItem{IDC_BOX_A, ControlKind::ComboBox, u"", 5, 25, 80, 60, CBS_DROPDOWNLIST},
        DialogItem{IDC_BOX_B, ControlKind::ComboBox, u"", 100, 25, 80, 60, CBS_DROPDOWNLIST},
        DialogItem{IDC_FLAT, ControlKind::PushButton, u"Flat button caption", 5, 90, 30, 0, BS_OWNERDRAW},
        DialogItem{IDC_LABEL, ControlKind::Static, u"", 100, 90, 50, 8},
    };
    return t;
}

class LaterControls : public ::testing::Test {
protected:
    LaterControls() : m_dialog(controlsTemplate(), nullptr) {}
    void SetUp() override
    {
        InitCommonControls();
        // A failed creation ends the set-up here, and the test body does not run, so no test works
        // on a missing window.
        ASSERT_TRUE(m_dialog.Create(0u, nullptr));
        m_dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_dialog.DestroyWindow(); }
    HWND item(int id) const { return GetDlgItem(m_dialog.m_hWnd, id); }
    // GetWindowRect gives screen coordinates. They are turned into the dialog's client coordinates
    // so that rectangles taken before and after a call compare directly.
    RECT placeOf(int id) const
    {
        RECT rc{};
        GetWindowRect(item(id), &rc);
        m_dialog.ScreenToClient(&rc);
        return rc;
    }
    // Joins text and item data, as in "On=1", so one vector comparison checks the texts, their
    // data, their order and the absence of extra items.
    std::vector<std::string> comboItems(int id) const
    {
        std::vector<std::string> out;
        for (const auto& e : plat::ui::comboState(item(id))->items)
            out.push_back(plat::toUtf8(e.text) + "=" + std::to_string(e.data));
        return out;
    }
    CDialog m_dialog;
};

TEST_F(LaterControls, FitToTextSizesTheButtonToItsCaption)
{
    CExButton fit, flat;
    ASSERT_TRUE(fit.SubclassDlgItem(IDC_FIT, &m_dialog));
    ASSERT_TRUE(flat.SubclassDlgItem(IDC_FLAT, &m_dialog));
    // Taken after subclassing and before fitting, so the comparison below shows only what
    // FitToText changed.
    const RECT before = placeOf(IDC_FIT);

    // What the button's own context measures for its caption.
    HDC dc = GetDC(item(IDC_FIT));
    RECT measured{0, 0, 0, 0};
    const std::u16string caption = u"Print a test page now";
    // DT_CALCRECT draws nothing; it only sets the rectangle to the space the text needs in this
    // context.
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, DT_CALCRECT);
    ReleaseDC(item(IDC_FIT), dc);
    // Precondition of the test: if the caption already fitted, a FitToText that did nothing could
    // look correct in width.
    ASSERT_GT(measured.right, before.right - before.left);   // the caption is wider than the button

    fit.FitToText();
    const RECT after = placeOf(IDC_FIT);
    // The top left corner stays put, so the button grows to the right and downwards. Its new size
    // is the measured text with no margin added.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, measured.right - measured.left);
    EXPECT_EQ(after.bottom - after.top, measured.bottom - measured.top);

    // No client height: left as it is.
    const RECT flatBefore = placeOf(IDC_FLAT);
    flat.FitToText();
    const RECT flatAfter = placeOf(IDC_FLAT);
    EXPECT_EQ(flatAfter.right, flatBefore.right);
    EXPECT_EQ(flatAfter.bottom, flatBefore.bottom);
}

TEST_F(LaterControls, ComboItemChosenByItsData)
{
    CComboBox box;
    ASSERT_TRUE(box.SubclassDlgItem(IDC_BOX_A, &m_dialog));
    // Data 3 appears twice, at positions 1 and 3, so that the search has a duplicate to decide
    // between. Positions follow the order of adding because the box does not sort.
    for (auto [text, data] : {std::pair{u"Off", 0}, {u"Low", 3}, {u"High", 7}, {u"Again", 3}}) {
        const int at = box.AddString(text);
        box.SetItemData(at, static_cast<DWORD_PTR>(data));
    }
    EXPECT_EQ(SelectComboItemByData(&box, 3), 1);   // the first of two
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(SelectComboItemByData(&box, 7), 2);
    // Item 2 is still selected from the call before. The -1 read back next therefore shows that a
    // failed search clears the old selection rather than keeping it.
    EXPECT_EQ(SelectComboItemByData(&box, 5), -1);   // unknown: nothing selected
    EXPECT_EQ(box.GetCurSel(), -1);
    EXPECT_EQ(SelectComboItemByData(nullptr, 0), -1);
    // Detaches the object while the window still exists: box ends with this function, but the
    // window lives until TearDown.
    box.UnsubclassWindow();
}

TEST_F(LaterControls, OneComboBoxRefilled)
{
    CLangResMgr store;
    // The number in each key is the control id, and "On||1" is the item text and its data. The
    // entries of the two boxes are interleaved on purpose: each box must pick out its own and keep
    // their order. The 1005 entry names a control that is not a combo box.
    ASSERT_EQ(store.ParseSectionLines(kLangCmb,
                                      {u"CMB_1003=Short||1", u"CMB_1002=On||1", u"CMB_1003=Long||2",
                                       u"CMB_1002=Off||0", u"CMB_1005=Label||9"}),
              0);
    const std::vector<std::string> a{"On=1", "Off=0"}, b{"Short=1", "Long=2"};
    // -1 in place of a control id fills the combo boxes that have entries.
    FillComboBoxesOf(store, m_dialog.m_hWnd, -1);
    EXPECT_EQ(comboItems(IDC_BOX_A), a);
    EXPECT_EQ(comboItems(IDC_BOX_B), b);

    // Only box B is emptied. Filling adds to what a box holds, so if this call also touched box A,
    // that box would show four items instead of two.
    SendMessageW(item(IDC_BOX_B), CB_RESETCONTENT, 0, 0);
    FillComboBoxesOf(store, m_dialog.m_hWnd, IDC_BOX_B);
    EXPECT_EQ(comboItems(IDC_BOX_A), a);   // no duplicates
    EXPECT_EQ(comboItems(IDC_BOX_B), b);

    FillComboBoxesOf(store, m_dialog.m_hWnd, 1999);        // no entries: nothing added
    FillComboBoxesOf(store, m_dialog.m_hWnd, IDC_LABEL);   // not a combo box
    FillComboBoxesOf(store, nullptr, -1);
    EXPECT_EQ(comboItems(IDC_BOX_A), a);
    EXPECT_EQ(comboItems(IDC_BOX_B), b);
    // The store does hold an entry for 1005, yet neither the fill of all boxes nor the one aimed
    // at the label may have changed its text.
    EXPECT_EQ(plat::win::windowText(item(IDC_LABEL)), u"");
}

// ---- the save question -------------------------------------------------------------------------

class AnsweringBox : public IMessageBox {
public:
    // Answers at once with the preset button instead of waiting for a user, and records the kind
    // and text of the question. The window and the last argument are ignored.
    int Show(HWND, unsigned kind, const std::u16string& text, const std::u16string*) override
    {
        kinds.push_back(kind);
        texts.push_back(text);
        return answer;
    }
    // No is the default, so a test that sets no answer leaves the page without a write.
    int answer = IDNO;
    std::vector<unsigned> kinds;
    std::vector<std::u16string> texts;
};

// A page view whose change flag and write results the test sets; it counts what it was asked.
class SavingView : public CPageView {
public:
    SavingView() : CPageView(pvtest::viewTemplate(8)) {}
    // Returns the number unaltered instead of a yes or no, so that a row can answer 2 and show
    // that this does not count as changed.
    int HasChanges() override { return changes; }
    // Allows leaving and counts the call; the tests expect the count to stay 0.
    bool CanLeavePage() override
    {
        ++leaveChecks;
        return true;
    }
    // Stands for the write to the printer. The result is whatever the row asks for: 1 where the
    // write works, -64 where it fails.
    int ApplySettings() override
    {
        ++applies;
        return applyResult;
    }
    // Stands for the write to the file, counted apart from ApplySettings so a row can tell which
    // of the two ran.
    int StoreSettings() override
    {
        ++stores;
        return storeResult;
    }
    int changes = 0, applyResult = 1, storeResult = 1;
    int applies = 0, stores = 0, leaveChecks = 0;
};

class SaveQuestionCtrl : public pagekit::CLaterPageCtrl {
public:
    SaveQuestionCtrl() : CLaterPageCtrl(pagekit::laterPage("JournalPage")) {}
    // Keeps a pointer to the view it adds, because start() and the tests need it to show the page
    // and set its results.
    void CreateViews() override { AddView(view = new SavingView); }
    SavingView* view = nullptr;
};

class SaveQuestion : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        // The zero fill is relied on later: start() copies the folder name without a terminator,
        // and without messages the folder must read as an empty string.
        std::memset(&m_block, 0, sizeof m_block);
        // 0x409 selects the language file 0409.DAT, the name start() writes.
        m_block.nLangId = 0x409;
        // The request passes the wanted interface in WPARAM and the address of a pointer in
        // LPARAM. For a type not listed here the pointer is left as the caller set it.
        m_host.on(WM_REQUEST_INTERFACE, [this](WPARAM type, LPARAM out) -> LRESULT {
            void** p = reinterpret_cast<void**>(out);
            // The cast to the interface comes before the pointer is stored as void*, since the
            // receiver reads it back as that interface and not as the test's class.
            if (type == reqif::MessageBox) *p = static_cast<IMessageBox*>(&m_box);
            if (type == reqif::CommandLine) *p = static_cast<ICommandLineInfo*>(&m_commandLine);
            return 0;
        });
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 500, 400}, nullptr, 0));
        // The pane is created visible because IsWindowVisible reports false for a child of a
        // hidden parent, and the rows read it from the view.
        ASSERT_TRUE(m_pane.CreateEx(0, nullptr, u"pane", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 400, 300},
                                    nullptr, 0));
    }
    void TearDown() override
    {
        // The controller goes first, since it was initialized with both windows and the data
        // block; the windows follow.
        m_ctrl.reset();
        m_pane.DestroyWindow();
        m_host.DestroyWindow();
    }
    // The controller on a language folder holding these "PLUGIN_COMMON" messages (none: no file).
    void start(const std::string& messages)
    {
        if (!messages.empty()) {
            // The file stream is a temporary, so the file is written and closed at the end of this
            // statement, before the controller is initialized on the folder.
            std::ofstream(m_langs.at("0409.DAT")) << "[PLUGIN_COMMON_MSG]\n" << messages;
            const std::u16string folder = plat::toUtf16(m_langs.path());
            std::copy(folder.begin(), folder.end(), m_block.szLangFolder);
        }
        m_ctrl = std::make_unique<SaveQuestionCtrl>();
        // A fatal assertion in a helper only leaves the helper. Callers therefore wrap start() in
        // ASSERT_NO_FATAL_FAILURE, or they would go on with a controller that is not ready.
        ASSERT_EQ(m_ctrl->Initialize(&m_host, &m_pane, &m_block), 0);
        ASSERT_EQ(m_ctrl->ShowPage(m_ctrl->view), 1);
    }

    plat::testing::TempFolder m_langs{"savequestion"};
    AnsweringBox m_box;
    pvtest::FixedCommandLine m_commandLine;
    class Host : public CWnd {
    public:
        using CWnd::on;
    };
    Host m_host;
    CWnd m_pane;
    SharedAppInfo m_block;
    std::unique_ptr<SaveQuestionCtrl> m_ctrl;
};

TEST_F(SaveQuestion, AskedOnlyForChangesAndWriteDecides)
{
    // The two messages differ so the recorded text tells which question was put: MSG_0 before a
    // write to the printer, MSG_2 before a write to the file.
    ASSERT_NO_FATAL_FAILURE(start("MSG_0=Write to the printer?\nMSG_2=Save the changes?\n"));
    SavingView* v = m_ctrl->view;
    struct Row {
        // mode is what the command line reports: in the rows, 0 leads to ApplySettings, while 4
        // and 7 lead to StoreSettings.
        int mode, changes, answer, applyResult, storeResult;
        int result;
        int asked, applies, stores;
        const char16_t* text;
        bool hidden;
    };
    // From the save question's steps and its failure handling; 2 to 4 are the leave cases of the
    // journal page, 5 and 6 the file run modes.
    const Row rows[] = {
        /* 0 */ {0, 0, IDYES, 1, 1, 0, 0, 0, 0, nullptr, true},   // no changes: hidden, no question
        /* 1 */ {0, 2, IDYES, 1, 1, 0, 0, 0, 0, nullptr, true},   // only an answer of exactly 1 counts
        /* 2 */ {0, 1, IDNO, 1, 1, 0, 1, 0, 0, u"Write to the printer?", true},
        /* 3 */ {0, 1, IDYES, 1, 1, 0, 1, 1, 0, u"Write to the printer?", true},
        /* 4 */ {0, 1, IDYES, -64, 1, pagectl::LeaveRefused, 1, 1, 0, u"Write to the printer?", false},
        /* 5 */ {7, 1, IDYES, 1, 1, 0, 1, 0, 1, u"Save the changes?", true},
        /* 6 */ {4, 1, IDYES, 1, -5000, pagectl::LeaveRefused, 1, 0, 1, u"Save the changes?", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // The previous row usually left the view hidden, so it is shown again; otherwise a view
        // that should be hidden by this row would already be so.
        m_ctrl->ShowPage(v);
        m_commandLine.mode = r.mode;
        v->changes = r.changes;
        v->applyResult = r.applyResult;
        v->storeResult = r.storeResult;
        // One view serves all rows, so the write counters restart here. leaveChecks is not reset,
        // which lets the check after the loop cover every row.
        v->applies = v->stores = 0;
        m_box.answer = r.answer;
        m_box.texts.clear();
        m_box.kinds.clear();
        // Row 4 traced: mode 0, changes 1 and the answer yes call ApplySettings, which returns
        // -64. Leaving is then refused and the view stays visible. Row 2 answers no, so nothing is
        // written and the page is left with 0.
        EXPECT_EQ(m_ctrl->LeavePage(v), r.result) << "row " << i;
        EXPECT_EQ(static_cast<int>(m_box.texts.size()), r.asked) << "row " << i;
        // The count check above does not stop the test, so an empty list has to be ruled out
        // before its first element is read.
        if (r.asked && !m_box.texts.empty()) {
            EXPECT_EQ(m_box.texts[0], r.text) << "row " << i;
            EXPECT_EQ(m_box.kinds[0], msgbox::kQuestionYesNo) << "row " << i;
        }
        EXPECT_EQ(v->applies, r.applies) << "row " << i;
        EXPECT_EQ(v->stores, r.stores) << "row " << i;
        EXPECT_EQ(!v->IsWindowVisible(), r.hidden) << "row " << i;
    }
    EXPECT_EQ(v->leaveChecks, 0);   // the validity question is not part of this form
    // Without a view there is nothing to ask or write, and leaving succeeds.
    EXPECT_EQ(m_ctrl->LeavePage(nullptr), 0);
}

TEST_F(SaveQuestion, EnglishQuestionWithoutTheMessage)
{
    // An empty string writes no file and leaves the folder name empty, so the question must come
    // from the text built into the code.
    ASSERT_NO_FATAL_FAILURE(start(""));
    m_ctrl->view->changes = 1;
    EXPECT_EQ(m_ctrl->LeavePage(m_ctrl->view), 0);
    ASSERT_EQ(m_box.texts.size(), 1u);
    EXPECT_EQ(m_box.texts[0], u"Do you want to save your changes to the settings to the printer?");
}

// ---- the owner form of the request runner ---------------------------------------------------------

class RunnerHost : public CWnd {
public:
    RunnerHost()
    {
        // WPARAM carries the address of an int that receives the printer state; the return value 1
        // reports that the query was answered.
        on(WM_STATUS_QUERY, [this](WPARAM w, LPARAM) -> LRESULT {
            ++stateQueries;
            *reinterpret_cast<int*>(w) = state;
            return 1;
        });
        // WPARAM is the owner as a CWnd pointer, not a window handle, and 0 when the caller named
        // none. It is stored for comparison only.
        on(WM_COMM_BEGIN, [this](WPARAM w, LPARAM) -> LRESULT {
            owners.push_back(w);
            return reinterpret_cast<LRESULT>(m_hWnd);
        });
        on(WM_COMM_RUN, [this](WPARAM w, LPARAM l) -> LRESULT {
            const auto* run = reinterpret_cast<const CommRunBlock*>(w);
            delays.push_back(run->nShowDelayMs);
            modes.push_back(run->nMode);
            jobs.push_back(l);
            // Waits for the job thread, at most 10 seconds, so the run message does not return
            // while the job is still working. A null handle is skipped.
            if (*run->phThread) WaitForSingleObject(*run->phThread, 10000);
            return 0;
        });
    }
    int state = 16;
    int stateQueries = 0;
    std::vector<WPARAM> owners;
    std::vector<int> delays, modes;
    std::vector<LPARAM> jobs;
};

// Returns its argument plus one. A result of 42 for 41 therefore shows both that the argument
// reached the thread and that its exit code came back through Execute.
DWORD job(void* arg) { return static_cast<DWORD>(reinterpret_cast<INT_PTR>(arg)) + 1; }

TEST_F(SaveQuestion, OwnerFormRunsWithoutTheStatusCheck)
{
    RunnerHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"runner host", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
    CFormViewCtrl ctrl(0x10008);
    // Uses the runner host, not the fixture's m_host. The view gets its controller next, and
    // through it the runner finds the window it sends its messages to.
    ctrl.Initialize(&host, &m_pane, &m_block);
    SavingView view;
    view.SetController(&ctrl);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));

    CEngineCommCtrl runner;
    runner.m_pThreadProc = job;
    // Status check off: runs while the host reports state 16, the dialog shown after 500 ms.
    EXPECT_EQ(runner.Execute(&view, &owner, 41, 0, 0, 0), 42);
    EXPECT_EQ(host.stateQueries, 0);
    // Must stop the test on failure, as the lines below read the first element of the recorded
    // lists.
    ASSERT_EQ(host.delays.size(), 1u);
    EXPECT_EQ(host.delays[0], 500);
    EXPECT_EQ(host.owners[0], reinterpret_cast<WPARAM>(&owner));
    EXPECT_EQ(host.jobs[0], 41);

    // Status check on: state 16 refuses; state 0 runs, owned by the main frame.
    EXPECT_EQ(runner.Execute(&view, &owner, 1, 0, 0, 1), runner::PrinterBusy);
    // Exactly one query in total: the first run sent none, and the refused one asked once.
    EXPECT_EQ(host.stateQueries, 1);
    host.state = 0;
    // With state 0 the job runs and gives 1 + 1 = 2. The null owner reaches the host as 0.
    EXPECT_EQ(runner.Execute(&view, nullptr, 1, 0, 0, 1), 2);
    EXPECT_EQ(host.owners.back(), 0u);
    EXPECT_EQ(host.delays.back(), 500);

    // The page's plain form keeps its 1 ms.
    EXPECT_EQ(runner.Execute(CommRequest{&view, 0, 5, 0, {0, 0}}), 6);
    EXPECT_EQ(host.delays.back(), 1);

    // This controller is never initialized, so it has no host window, and the runner must report
    // that instead of running the job.
    CFormViewCtrl lonely(0x10008);
    SavingView orphan;
    orphan.SetController(&lonely);
    EXPECT_EQ(runner.Execute(&orphan, &owner, 1, 0, 0, 0), runner::NotAvailable);   // no host window
    owner.DestroyWindow();
    host.DestroyWindow();
}

}   // namespace
