// The print-forwarding page against a host double: the rows of the candidate list and their
// choices, what each build writes (the first failing write its result), the texts read and
// written, the change test, the question before forwarding depends on the print web service, the
// page's listing by the model and destination, the candidate list's in-place boxes and their
// geometry, and the alert message's byte limit and attribute dialog.
#include "pages/ForwardingPage/PrintForwardingView.h"

#include "pages/common/ServiceSwitchView.h"
#include "pages/common/testing/PageHost.h"

using namespace forwardingpage;

namespace {

namespace user = plat::ui::user;

// printer() sets this key to "Disable", and a store then goes through with no password asked. The
// store test sets "Enable" for the row in which the administrator is refused.
constexpr char kNoPassword[] = "Setting/NwDevInfo/PasswordAuth";

// A printer whose list holds A and B (no "local_printer"), forwarding on with a cut.
std::map<std::string, std::string> printer()
{
    std::map<std::string, std::string> keys = {
        {kForwardingKey, "ON w/cut"}, {kRetryCountKey, "3"},       {kRetryIntervalKey, "30"},
        {kPrintMessageKey, "ON"},     {kAlertMessageKey, "Hello"}, {kMessageAttrsKey, "0x1"},
        {kMessagePositionKey, "Top"}, {PrinterListKey(1), "A"},    {PrinterListKey(2), "B"},
        {kNoPassword, "Disable"},
    };
    // All 63 candidate keys (21 slots of three fields) exist but are empty, so every slot reads as
    // free and a test fills only the slots it is about.
    for (int n = 1; n <= kCandidates; ++n)
        for (const char* f : {"Primary", "Secondary", "Tertiary"}) keys[CandidateKey(n, f)] = "";
    return keys;
}

// Runs the real page and its view on the host double. held() is the printer's key store: a test
// changes it first and then calls start(), because the page reads its settings while it starts. A
// later change to held() reaches the page only through another LoadSettings().
class ForwardingPage : public pagehost::PageTest<CPrintForwardingViewCtrl, CPrintForwardingView> {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then its keys are replaced as a whole by those of
        // printer().
        PageTest::SetUp();
        held() = printer();
    }
    HWND list() const { return item(IDC_CANDIDATES); }
    std::u16string cell(int row, int column) const
    {
        // The text is asked of the list control itself, so a test sees what is shown and not what
        // the view holds. The buffer takes 63 characters and the terminator; a longer name would
        // come back cut.
        char16_t buffer[64] = {};
        LVITEMW it{};
        it.iSubItem = column;
        it.cchTextMax = 64;
        it.pszText = buffer;
        SendMessageW(list(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
        return buffer;
    }
    // Chooses entry index in the box of a row's cell as a person does: a click on the cell, the
    // entry chosen, the focus moved on.
    void choose(int row, int column, int index)
    {
        // The click has to open the box before an entry can be chosen. A failed ASSERT leaves only
        // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(user::clickListItem(list(), row, column));
        CDeviceIdListItem* box = m_view->List().BoxOf(row, column);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->IsWindowVisible());
        user::chooseItem(box->m_hWnd, index);
        ::SetFocus(item(IDC_MESSAGE));
    }
};

TEST_F(ForwardingPage, RowsAreThePrintersOfTheListAndTheirChoicesTheOthers)
{
    // Slot 1 names B as its primary, so it fills the row of B. Its secondary is no longer listed
    // and shows as "(None)", while the tertiary A stays in its own column and does not move up.
    held()[CandidateKey(1, "Primary")] = "B";
    held()[CandidateKey(1, "Secondary")] = "gone";   // no longer in the list
    held()[CandidateKey(1, "Tertiary")] = "A";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_view->DeviceIds(), (std::vector<std::string>{"local_printer", "A", "B"}));
    ASSERT_EQ(m_view->List().GetItemCount(), 3);
    EXPECT_EQ(cell(0, 0), u"local_printer");
    EXPECT_EQ(cell(1, 0), u"A");
    EXPECT_EQ(cell(2, 0), u"B");
    // A printer is not offered as its own substitute: the row of A has "(None)", "local_printer"
    // and "B", in the order of the device IDs.
    const auto& choicesOfA = m_view->List().BoxOf(1, 1)->Choices();
    ASSERT_EQ(choicesOfA.size(), 3u);
    EXPECT_EQ(choicesOfA[0].first, u"(None)");
    EXPECT_EQ(choicesOfA[1].first, u"local_printer");
    EXPECT_EQ(choicesOfA[2].first, u"B");
    EXPECT_EQ(cell(2, 1), u"(None)");
    EXPECT_EQ(cell(2, 2), u"A");
    // The row filled from a slot has flag 1; the row of A, which no slot names as its primary, has
    // 0.
    EXPECT_EQ(m_view->Rows()[2].flag, 1);
    EXPECT_EQ(m_view->Rows()[1].flag, 0);
    // Box IDs step by 50 for each row and by one for each column from column 1, so row 2, column 2
    // is kFirstBoxId + 101.
    EXPECT_EQ(::GetDlgCtrlID(m_view->List().BoxOf(2, 2)->m_hWnd), kFirstBoxId + 50 * 2 + 1);
    EXPECT_EQ(text(IDC_MESSAGE), u"Hello");
    EXPECT_TRUE(checked(IDC_FORWARDING));
    EXPECT_EQ(text(IDC_RETRY_COUNT), u"3");
}

TEST_F(ForwardingPage, AChosenSecondaryIsWrittenAsTheFirstCandidateAndTheRestEmpty)
{
    // The slot in use is the fifth, with the four before it empty, so the test shows that a store
    // fills the slots from the first one again and does not keep old positions.
    held()[CandidateKey(5, "Primary")] = "local_printer";   // cleared below
    held()[CandidateKey(5, "Secondary")] = "A";
    ASSERT_NO_FATAL_FAILURE(start());
    // Index 2 in the row of A is B, after "(None)" and "local_printer".
    ASSERT_NO_FATAL_FAILURE(choose(1, 1, 2));   // B as secondary of A
    // Index 0 is "(None)". With no substitute left, the row of local_printer takes no slot at all,
    // not even one with only its primary.
    ASSERT_NO_FATAL_FAILURE(choose(0, 1, 0));   // local_printer forwards no more
    EXPECT_EQ(cell(1, 1), u"B");
    ASSERT_EQ(store(), 1);
    EXPECT_EQ(held()[CandidateKey(1, "Primary")], "A");
    EXPECT_EQ(held()[CandidateKey(1, "Secondary")], "B");
    EXPECT_EQ(held()[CandidateKey(1, "Tertiary")], "");
    // The unused slots are written as empty texts too. Without that, slot 5 would keep
    // local_printer and A, and the old forwarding would come back at the next load.
    for (int n = 2; n <= kCandidates; ++n)
        for (const char* f : {"Primary", "Secondary", "Tertiary"})
            EXPECT_EQ(held()[CandidateKey(n, f)], "") << n << f;
    // The last call to the host asks the print page to switch its service on, as forwarding has
    // been stored as on.
    EXPECT_EQ(m_host.pageCalls.back(),
              static_cast<int>(makePageCall(switchpage::kPrintPageNumber, switchpage::kSwitchOnCode)));
}

// 21 printers listed and no "local_printer": the reserved one in front makes 22 device IDs for 21
// slots. The list holds 21 rows; the last printer is still a choice, and every row's choice is
// written.
TEST_F(ForwardingPage, AFullPrinterListGivesNoMoreRowsThanSlots)
{
    for (int n = 1; n <= kCandidates; ++n) held()[PrinterListKey(n)] = "P" + std::to_string(n);
    ASSERT_NO_FATAL_FAILURE(start());
    // One device ID more than there are slots: the reserved "local_printer" and P1 to P21.
    ASSERT_EQ(m_view->DeviceIds().size(), static_cast<size_t>(kCandidates) + 1);
    ASSERT_EQ(m_view->List().GetItemCount(), kCandidates);
    ASSERT_EQ(m_view->Rows().size(), static_cast<size_t>(kCandidates));
    EXPECT_EQ(cell(0, 0), u"local_printer");
    // Row 0 is the reserved printer, so row n is Pn and the last row, 20, is P20. P21 has no row
    // of its own.
    EXPECT_EQ(cell(kCandidates - 1, 0), u"P20");
    const auto& choices = m_view->List().BoxOf(kCandidates - 1, 1)->Choices();
    // The 22 choices are "(None)" and the 21 device IDs other than P20 itself, which puts P21 at
    // index 21.
    ASSERT_EQ(choices.size(), static_cast<size_t>(kCandidates) + 1);
    EXPECT_EQ(choices.back().first, u"P21");
    // The last row's choice takes the last slot.
    ASSERT_NO_FATAL_FAILURE(choose(kCandidates - 1, 1, kCandidates));
    // Column 2 is the tertiary, and index 1 in the row of local_printer is P1. The secondary stays
    // empty.
    ASSERT_NO_FATAL_FAILURE(choose(0, 2, 1));
    ASSERT_EQ(store(), 1);
    // Slots are given out in row order and not in the order of choosing: row 0 was chosen last but
    // gets slot 1, and row 20 gets slot 2, the next free one.
    EXPECT_EQ(held()[CandidateKey(1, "Primary")], "local_printer");
    EXPECT_EQ(held()[CandidateKey(1, "Tertiary")], "P1");
    EXPECT_EQ(held()[CandidateKey(2, "Primary")], "P20");
    EXPECT_EQ(held()[CandidateKey(2, "Secondary")], "P21");
}

TEST_F(ForwardingPage, TextsReadAndWritten)
{
    const struct {
        const char* forwarding;
        const char* attrs;
        const char* position;
        const char* count;
        // The value "-" stands for a key that must not be written at all; a key missing from this
        // map is not checked. Row 0 reads "21" as hexadecimal without a prefix and writes 0x21. In
        // row 1 the lower-case "on" is no known text, so forwarding loads as off and the other
        // settings are left out. Row 2 takes the prefix 0X and writes it as 0x.
        std::map<std::string, std::string> written;   // after switching nothing
    } rows[] = {
        /* 0 */ {"ON w/o cut",
                 "21",
                 "Bottom",
                 "7",
                 {{kForwardingKey, "ON w/o cut"},
                  {kMessageAttrsKey, "0x21"},
                  {kMessagePositionKey, "Bottom"},
                  {kRetryCountKey, "7"}}},
        /* 1: unknown texts */
        {"on",
         "0x0",
         "bottom",
         "x9",
         {{kForwardingKey, "OFF"}, {kMessageAttrsKey, "-"}, {kRetryCountKey, "-"}}},
        /* 2 */
        {"ON w/cut",
         "0X3f",
         "Top",
         "60",
         {{kForwardingKey, "ON w/cut"}, {kMessageAttrsKey, "0x3f"}, {kMessagePositionKey, "Top"}}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Each row begins from the full printer again, so a text set for one row cannot carry over
        // to the next.
        held() = printer();
        held()[kForwardingKey] = rows[i].forwarding;
        held()[kMessageAttrsKey] = rows[i].attrs;
        held()[kMessagePositionKey] = rows[i].position;
        held()[kRetryCountKey] = rows[i].count;
        ASSERT_NO_FATAL_FAILURE(start());
        auto r = built();
        for (const auto& [key, value] : rows[i].written)
            EXPECT_EQ(value == "-" ? r.count(key) == 0 : r[key] == value, true) << "row " << i << " " << key;
        // The page is destroyed here so that the next start() builds a new one and loads the keys
        // of the next row.
        m_ctrl.reset();
    }
    // Unreadable keys load their defaults.
    held() = {{kForwardingKey, "ON w/cut"}};
    // With only the forwarding key present, the retry count falls back to 1, the interval to 30
    // and the print message to off, and the reserved printer is the only device ID.
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_view->Current().retryCount, 1);
    EXPECT_EQ(m_view->Current().retryInterval, 30);
    EXPECT_EQ(m_view->Current().printMessageOn, 0);
    EXPECT_EQ(m_view->DeviceIds(), std::vector<std::string>{"local_printer"});
}

TEST_F(ForwardingPage, SwitchedOffOnlyTheSwitchIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // printer() has forwarding on, so one click switches it off and disables the controls that
    // depend on it.
    user::click(item(IDC_FORWARDING));
    EXPECT_FALSE(enabled(IDC_RETRY_COUNT));
    EXPECT_FALSE(enabled(IDC_CANDIDATES));
    // Calls made while the page started are dropped, so the check at the end sees only those of
    // the store.
    m_host.pageCalls.clear();
    ASSERT_EQ(store(), 1);
    auto r = built();
    // The whole map is compared, so a retry, message or candidate key written beside the switch
    // would fail the test.
    EXPECT_EQ(r, (std::map<std::string, std::string>{{kForwardingKey, "OFF"}}));
    // Forwarding that is off does not need the print service, so the host is not asked to switch
    // it on.
    EXPECT_TRUE(m_host.pageCalls.empty());
}

TEST_F(ForwardingPage, TheFirstFailingWriteIsTheResult)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const struct {
        std::set<std::string> refused;
        bool lastCandidateWritten;
    } rows[] = {
        /* 0: a retry write fails, the candidates are written */ {{kRetryCountKey}, true},
        /* 1: the candidate writes end at the first failure */ {{CandidateKey(3, "Secondary")}, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The host double refuses the writes of these keys. Row 0 refuses a key outside the
        // candidates, row 1 one in the middle of slot 3.
        m_host.engines.info.request.refused = rows[i].refused;
        auto r = built(-5000);
        // The last field of the last slot tells whether the candidate writes ran to their end. In
        // row 1 they stop at the secondary of slot 3, so slot 21 is not reached.
        EXPECT_EQ(r.count(CandidateKey(21, "Tertiary")), rows[i].lastCandidateWritten ? 1u : 0u)
            << "row " << i;
        // The primary of slot 3 comes just before the refused secondary, so it is written in both
        // rows.
        EXPECT_EQ(r.count(CandidateKey(3, "Primary")), 1u) << "row " << i;
    }
}

TEST_F(ForwardingPage, WhatCountsAsAChange)
{
    // Two slots are filled, each with a different primary, so that swapping them gives another
    // order with the same content.
    held()[CandidateKey(1, "Primary")] = "A";
    held()[CandidateKey(1, "Secondary")] = "B";
    held()[CandidateKey(2, "Primary")] = "B";
    held()[CandidateKey(2, "Tertiary")] = "A";
    const struct {
        const char* what;
        std::function<void(ForwardingSettings&)> change;
        int modified;
    } rows[] = {
        {"nothing", [](ForwardingSettings&) {}, 0},
        {"the slots' order", [](ForwardingSettings& s) { std::swap(s.candidates[0], s.candidates[1]); }, 0},
        {"the paper cut alone", [](ForwardingSettings& s) { s.paperCut = 0; }, 1},
        {"a tertiary", [](ForwardingSettings& s) { s.candidates[0].tertiary = "local_printer"; }, 1},
        {"the message while on", [](ForwardingSettings& s) { s.alertMessage = "Other"; }, 1},
        {"the message while off",
         [](ForwardingSettings& s) {
             // The message is switched off together with the new text. The switch itself differs
             // from the saved one, so this counts as a change although the text no longer matters.
             s.alertMessage = "Other";
             s.printMessageOn = 0;
         },
         1},
    };
    ASSERT_NO_FATAL_FAILURE(start());
    for (const auto& row : rows) {
        // The commit makes the loaded settings the ones to compare with, the row then changes the
        // current ones, and LoadSettings() at the end of the pass takes the change back. A swap of
        // slots 1 and 2 is no change, since each primary keeps its substitutes.
        m_view->CommitSettings();
        row.change(m_view->Current());
        EXPECT_EQ(m_view->IsModified(), row.modified) << row.what;
        m_view->LoadSettings();
    }
    // Print message off in both: a changed text is no change and is not written.
    held()[kPrintMessageKey] = "OFF";
    // Load and commit together make "off" both the current and the saved state; the changed text
    // is then the only difference.
    m_view->LoadSettings();
    m_view->CommitSettings();
    m_view->Current().alertMessage = "Other";
    EXPECT_EQ(m_view->IsModified(), 0);
    EXPECT_EQ(built().count(kAlertMessageKey), 0u);
}

// The store: the administrator first, then the question while the print web service is on.
TEST_F(ForwardingPage, TheStoreAuthenticatesThenAsksAboutThePrintWebService)
{
    using namespace switchpage;
    // Answering No gives NothingToWrite and leaves the keys alone. Without the service on there is
    // no question, so the No of row 2 has no effect. A refused administrator ends the store before
    // the question, whatever its answer would be.
    const struct {
        bool printOn;
        bool passwordRefused;
        int answer;
        int stored;
        bool asked;
    } rows[] = {
        /* 0 */ {true, false, IDNO, jsonview::NothingToWrite, true},
        /* 1 */ {true, false, IDYES, 1, true},
        /* 2 */ {false, false, IDNO, 1, false},
        /* 3 */ {true, true, IDYES, pageresult::InvalidInput, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        held() = printer();
        held()[kNoPassword] = rows[i].passwordRefused ? "Enable" : "Disable";
        m_block.nAuthState = rows[i].passwordRefused ? netauth::kUnknown : netauth::kNotAsked;
        // Stands in for the other pages. Only the print page, and only when asked which service is
        // on, adds its name to the caller's buffer; the append is bounded by the buffer's size.
        m_host.pageCall = [&](WPARAM w, LPARAM l) -> LRESULT {
            if (w == makePageCall(kPrintPageNumber, kServiceOnCode) && rows[i].printOn)
                AppendWithin(reinterpret_cast<char16_t*>(l), kNameBufferSize, u"Vexa-Print\r\n");
            return 1;
        };
        m_host.box.calls.clear();
        m_host.box.questionAnswer = rows[i].answer;
        ASSERT_NO_FATAL_FAILURE(start());
        user::tick(item(IDC_PRINT_MESSAGE), false);   // a change to store
        // Cancels whatever modal dialog opens during the store, so the row that needs a password
        // ends as a refusal and does not wait for input.
        plat::ui::setModalHandler([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_EQ(store(), rows[i].stored) << "row " << i;
        plat::ui::setModalHandler(nullptr);
        // The key on the printer turns to "OFF" only when the store reports 1; after a No or a
        // refused password it is still "ON".
        EXPECT_EQ(held()[kPrintMessageKey], rows[i].stored == 1 ? "OFF" : "ON") << "row " << i;
        ASSERT_EQ(m_host.box.calls.size(), rows[i].asked ? 1u : 0u) << "row " << i;
        if (rows[i].asked) {
            EXPECT_EQ(m_host.box.calls[0].text,
                      u"This setting also switches on:\nVexa-Print\r\n\nDo you want to continue?\n");
        }
        m_ctrl.reset();
    }
}

TEST_F(ForwardingPage, ListedByTheModelAndTheDestination)
{
    // The destination matters only for a model with the JPN-only key: "JPN" lists the page, "WW"
    // does not, and one that cannot be read lists it. Without the forwarding key the page is not
    // listed.
    const struct {
        bool forwardingKey;
        bool jpnOnly;
        const char* destination;   // null: unreadable
        int expected;
    } rows[] = {
        /* 0 */ {true, false, "WW", pageresult::Done},
        /* 1 */ {true, true, "JPN", pageresult::Done},
        /* 2 */ {true, true, "WW", pageresult::NotListed},
        /* 3 */ {true, true, nullptr, pageresult::Done},
        /* 4 */ {false, false, nullptr, pageresult::NotListed},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        held() = printer();
        if (!rows[i].forwardingKey) held().erase(kForwardingKey);
        // printer() has no destination key, so leaving it out here is what makes the destination
        // unreadable.
        if (rows[i].destination) held()[kDestinationKey] = rows[i].destination;
        m_host.models.keys.clear();
        if (rows[i].jpnOnly) m_host.models.keys.insert(kJpnOnlyModelKey);
        ASSERT_NO_FATAL_FAILURE(start());
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), rows[i].expected) << "row " << i;
        m_ctrl.reset();
    }
}

TEST_F(ForwardingPage, CellsOpenOverTheirCellAndMarksFollowTheWidths)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CForwardingListCtrl& l = m_view->List();
    RECT window{};
    l.GetWindowRect(&window);
    const LONG width = window.right - window.left;
    constexpr LONG kTop = plat::ui::metrics::kRowHeight;   // below the heading
    constexpr LONG kRow = CForwardingListCtrl::kRowHeight;
    // A box starts one pixel right of its cell's left edge: with widths 100, 120 and 120, column 2
    // spans 220 to 340 and its box 221 to 341. A box that would pass the list's edge ends four
    // pixels before it. The marks hang on column 1 alone: it needs at least 30 pixels and must fit
    // in the list, and its mark is measured from two pixels inside its right edge (100 + 120 - 2 =
    // 218).
    const struct {
        const char* what;
        int widths[3];
        int column;   // the cell opened in row 1
        RECT editor;
        size_t marks;
        LONG firstMarkRight;   // the right edge the first mark is drawn from
    } rows[] = {
        {"wide list", {100, 120, 120}, 2, RECT{221, kTop + kRow + 1, 341, kTop + 2 * kRow + 1}, 2, 218},
        {"column 1 beyond the list",
         {100, 500, 120},
         1,
         RECT{101, kTop + kRow + 1, width - 4, kTop + 2 * kRow + 1},
         0,
         0},
        {"column 2 beyond the list",
         {100, 120, 500},
         2,
         RECT{221, kTop + kRow + 1, width - 4, kTop + 2 * kRow + 1},
         2,
         218},
        {"column 1 of 29 pixels",
         {100, 29, 120},
         1,
         RECT{101, kTop + kRow + 1, 130, kTop + 2 * kRow + 1},
         0,
         0},
        {"column 2 of 29 pixels",
         {100, 120, 29},
         1,
         RECT{101, kTop + kRow + 1, 221, kTop + 2 * kRow + 1},
         2,
         218},
        {"column 1 of 30 pixels",
         {100, 30, 120},
         1,
         RECT{101, kTop + kRow + 1, 131, kTop + 2 * kRow + 1},
         2,
         128},
    };
    for (const auto& row : rows) {
        for (int c = 0; c < 3; ++c) l.SetColumnWidth(c, row.widths[c]);
        ASSERT_TRUE(user::clickListItem(list(), 1, row.column)) << row.what;
        CDeviceIdListItem* box = l.BoxOf(1, row.column);
        ASSERT_TRUE(box->IsWindowVisible()) << row.what;
        EXPECT_TRUE(box->GetDroppedState()) << row.what;
        EXPECT_EQ(l.GetEditRow(), 1) << row.what;
        RECT placed{};
        box->GetWindowRect(&placed);
        // The box reports its place on the screen, while the expected rectangles count from the
        // list's own corner.
        l.ScreenToClient(&placed);
        EXPECT_EQ(placed.left, row.editor.left) << row.what;
        EXPECT_EQ(placed.top, row.editor.top) << row.what;
        EXPECT_EQ(placed.right, row.editor.right) << row.what;
        EXPECT_EQ(placed.bottom, row.editor.bottom) << row.what;
        ::SetFocus(item(IDC_MESSAGE));
        EXPECT_FALSE(box->IsWindowVisible()) << row.what;
        const auto marks = l.DropMarks(1);
        ASSERT_EQ(marks.size(), row.marks) << row.what;
        if (!marks.empty()) {
            // The mark is three pixels across from its first to its third point and three deep:
            // for the edge 218 these lie at x 198 and 201, 10 and 13 pixels below the top of row
            // 1.
            EXPECT_EQ(marks[0][0].x, row.firstMarkRight - 20) << row.what;
            EXPECT_EQ(marks[0][0].y, kTop + kRow + 10) << row.what;
            EXPECT_EQ(marks[0][2].x, row.firstMarkRight - 17) << row.what;
            EXPECT_EQ(marks[0][2].y, kTop + kRow + 13) << row.what;
        }
    }
    // Columns 0 and 3 open nothing.
    for (int column : {0, 3}) {
        // The click itself lands, but column 0 holds the printer's own name and the list has no
        // column 3, so no row is being edited afterwards.
        EXPECT_TRUE(user::clickListItem(list(), 0, column));
        EXPECT_EQ(l.GetEditRow(), -1) << column;
    }
}

TEST_F(ForwardingPage, ScrollOrDividerDragClosesTheBoxAndKeepsTheChoice)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CForwardingListCtrl& l = m_view->List();
    const struct {
        const char* what;
        std::function<void()> act;
    } rows[] = {
        {"scroll",
         [&] {
             // The list sends its scroll notification to its parent, so this one goes to the view.
             // The heading's notification goes to the list, the heading's own parent, so the next
             // one is sent there.
             NMHDR h{list(), static_cast<UINT_PTR>(IDC_CANDIDATES), LVN_BEGINSCROLL};
             SendMessageW(m_view->m_hWnd, WM_NOTIFY, IDC_CANDIDATES, reinterpret_cast<LPARAM>(&h));
         }},
        {"divider drag",
         [&] {
             NMHDR h{nullptr, 0, HDN_BEGINTRACKW};
             SendMessageW(list(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&h));
         }},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(user::clickListItem(list(), 2, 2)) << row.what;
        CDeviceIdListItem* box = l.BoxOf(2, 2);
        // Setting the selection directly sends no selection notification, so the entry reaches the
        // cell only if closing the box takes it over. Index 1 in the row of B is local_printer.
        box->SetCurSel(1);   // moved in the open list, not yet chosen
        row.act();
        EXPECT_FALSE(box->IsWindowVisible()) << row.what;
        EXPECT_EQ(box->GetCurrentIndex(), 1) << row.what;
        EXPECT_EQ(cell(2, 2), u"local_printer") << row.what;
        EXPECT_EQ(::GetFocus(), list()) << row.what;
        EXPECT_EQ(l.GetEditRow(), -1) << row.what;
        // Puts the cell back to "(None)", so the second row cannot pass on the choice kept by the
        // first.
        box->SetText(u"(None)");
    }
}

TEST_F(ForwardingPage, TheMessageKeepsWithin255BytesAndTheAttributeDialogTakesSixBits)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CEditForwardingMessage& edit = m_view->MessageEdit();
    // The limit counts UTF-8 bytes: 254 + 1 = 255 fits, 254 + 2 and 253 + 3 make 256 and are
    // refused. The first half of a surrogate pair is charged with all four bytes, so 252 + 4 is
    // refused before half a character gets in and 251 + 4 fits. A backspace passes even at 255.
    const struct {
        std::u16string text;
        char16_t typed;
        bool refused;
    } rows[] = {
        /* 0 */ {std::u16string(255, u'a'), u'b', true},
        /* 1 */ {std::u16string(254, u'a'), u'b', false},
        /* 2: two bytes */ {std::u16string(254, u'a'), u'\u00e9', true},
        /* 3 */ {std::u16string(253, u'a'), u'\u00e9', false},
        /* 4: three bytes */ {std::u16string(253, u'a'), u'\u20ac', true},
        /* 5: the first half of a four-byte character */ {std::u16string(252, u'a'), u'\xd83d', true},
        /* 6 */ {std::u16string(251, u'a'), u'\xd83d', false},
        /* 7: backspace */ {std::u16string(255, u'a'), u'\b', false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        edit.SetWindowText(rows[i].text.c_str());
        EXPECT_EQ(edit.IsCharRejected(rows[i].typed, 1, 0) != FALSE, rows[i].refused) << "row " << i;
    }
    // The repeat count multiplies the bytes: one more character would fit at 254, two make 256.
    edit.SetWindowText(std::u16string(254, u'a').c_str());
    EXPECT_TRUE(edit.IsCharRejected(u'a', 2, 0)) << "254 bytes and a repeat of two";

    // An empty message is invalid only while the print message is on. The store then ends with
    // NotValid, and switching the message off makes the same empty text acceptable.
    user::replaceText(item(IDC_MESSAGE), u"");
    EXPECT_FALSE(m_view->IsValid());
    EXPECT_EQ(store(), jsonview::NotValid);
    user::tick(item(IDC_PRINT_MESSAGE), false);
    EXPECT_TRUE(m_view->IsValid());

    // Bits the dialog has no box for go at OK and stay at Cancel.
    user::tick(item(IDC_PRINT_MESSAGE), true);
    ASSERT_TRUE(enabled(IDC_OPTION));
    for (int answer : {IDOK, IDCANCEL}) {
        // 0x41 is the bold bit and bit 6, which has no box. Ticking the last box adds 0x20, so OK
        // gives 0x01 + 0x20 = 0x21 with bit 6 gone, while Cancel leaves 0x41 and the position as
        // they were.
        m_view->Current().messageAttributes = 0x41;
        m_view->Current().messagePosition = 0;
        // The view runs its dialog through this hook, which lets the test install a handler that
        // works the dialog's controls before DoModal() returns.
        m_view->runAttributeDialog = [&](CMessageAttributeDlg& dlg) -> INT_PTR {
            plat::ui::setModalHandler([answer](HWND d) {
                plat::ui::setModalHandler(nullptr);
                EXPECT_EQ(::IsDlgButtonChecked(d, IDC_ATTR_BOLD), static_cast<UINT>(BST_CHECKED));
                EXPECT_EQ(plat::win::windowText(d), u"Option...");
                user::tick(::GetDlgItem(d, IDC_ATTR_LAST), true);
                user::chooseItem(::GetDlgItem(d, IDC_POSITION), 1);
                user::click(::GetDlgItem(d, answer));
            });
            return dlg.DoModal();
        };
        user::click(item(IDC_OPTION));
        EXPECT_EQ(m_view->Current().messageAttributes, answer == IDOK ? 0x21u : 0x41u) << answer;
        EXPECT_EQ(m_view->Current().messagePosition, answer == IDOK ? 1 : 0) << answer;
    }
}

}   // namespace
