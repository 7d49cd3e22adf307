/*
 * Runs the modal details window with its tab and the child page of printer counters, and lets the
 * user reset the resettable ones. The dialog's OnInitDialog hands language, port, lock, message
 * box, resolution and the autocutter flag to the page before creating it, because the page uses
 * them in its own OnInitDialog. The library handle and the counter entries have to be set from
 * outside through CounterPage() before that. Values go from ReadCounter through the formatters
 * into member strings, and ShowTexts copies those into the controls. Each call into the counter
 * library is made inside a CommLockScope.
 */
#include "pages/PrinterInfoPage/DetailDlg.h"

#include "pages/PrinterInfoPage/PrinterInfoTexts.h"

#include "pagekit/CommLock.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IPortLibrary.h"

#include "platform/ui/CommCtrl.h"
#include "platform/ui/Resources.h"

using namespace printerinfopage;

namespace printerinfopage {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

plat::ui::DialogTemplate DetailTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_DETAIL;
    t.caption = u"Details";
    t.cx = 260;
    t.cy = 190;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.items = {
        DialogItem{IDC_DETAIL_TAB, ControlKind::Tab, u"", 7, 7, 246, 154, WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 193, 168, 60, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

// At 236 by 130 units the page fits inside the 246 by 154 tab of DetailTemplate, so a change to
// one size has to be checked against the other.
plat::ui::DialogTemplate CounterTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_COUNTER;
    t.cx = 236;
    t.cy = 130;
    t.style = WS_CHILD | DS_SETFONT;
    constexpr DWORD kValue = SS_RIGHT | SS_SUNKEN;
    t.items = {
        DialogItem{IDC_FEED_GROUP, ControlKind::GroupBox, u"Length of paper feed [Km]", 6, 4, 224, 58},
        DialogItem{IDC_FEED_RESETTABLE_LABEL, ControlKind::Static, u"Resettable", 14, 20, 70, 8},
        DialogItem{IDC_FEED_RESETTABLE, ControlKind::Static, u"", 88, 18, 80, 12, kValue},
        DialogItem{IDC_FEED_RESET, ControlKind::PushButton, u"Reset", 174, 17, 48, 14, WS_TABSTOP},
        DialogItem{IDC_FEED_CUMULATIVE_LABEL, ControlKind::Static, u"Cumulative", 14, 42, 70, 8},
        DialogItem{IDC_FEED_CUMULATIVE, ControlKind::Static, u"", 88, 40, 80, 12, kValue},
        DialogItem{IDC_CUT_GROUP, ControlKind::GroupBox, u"Number of autocutter operations [Times]", 6, 68,
                   224, 58},
        DialogItem{IDC_CUT_RESETTABLE_LABEL, ControlKind::Static, u"Resettable", 14, 84, 70, 8},
        DialogItem{IDC_CUT_RESETTABLE, ControlKind::Static, u"", 88, 82, 80, 12, kValue},
        DialogItem{IDC_CUT_RESET, ControlKind::PushButton, u"Reset", 174, 81, 48, 14, WS_TABSTOP},
        DialogItem{IDC_CUT_CUMULATIVE_LABEL, ControlKind::Static, u"Cumulative", 14, 106, 70, 8},
        DialogItem{IDC_CUT_CUMULATIVE, ControlKind::Static, u"", 88, 104, 80, 12, kValue},
    };
    return t;
}

}   // namespace printerinfopage

namespace {

// Has to name each autocutter item of CounterTemplate: a control added there but not here would
// stay visible on a printer without a cutter.
constexpr int kAutocutterControls[] = {IDC_CUT_GROUP, IDC_CUT_RESETTABLE_LABEL, IDC_CUT_RESETTABLE,
                                       IDC_CUT_RESET, IDC_CUT_CUMULATIVE_LABEL, IDC_CUT_CUMULATIVE};
// The port's status is the printer's automatic-status word (its first byte lowest); bit 3 of the
// first byte says the printer is off line. No word at all means the printer does not answer.
constexpr DWORD kStatusUnknown = 0xFFFFFFFF;
// The unknown value has this bit set too (0xFFFFFFFF & 0x08 gives 0x08), so PrinterAnswers treats
// it as off line without a test of its own.
constexpr DWORD kAsbOffline = 0x08;
// Room for the tab row above the tab's pages.
constexpr int kTabRowHeight = 24;
constexpr int kTabMargin = 4;

using pagekit::CommLockScope;

}   // namespace

// ---- the counter page ----

void CMaintenanceCounterBase::LoadTexts(const std::u16string& folder, int langId)
{
    // Captions go into m_texts and the message box texts into m_baseTexts. An Open that gives -1
    // skips only its own section; the other is still tried.
    if (m_texts.Open(folder, langId, 0x0409) != -1) m_texts.LoadSection(kCounterSection);
    if (m_baseTexts.Open(folder, langId, 0x0409) != -1) m_baseTexts.LoadSection(kCounterBaseSection);
}

BOOL CMaintenanceCounterBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyCaptions(m_texts, m_hWnd);
    return TRUE;
}

bool CMaintenanceCounterBase::PrinterAnswers()
{
    if (!m_port) return false;
    DWORD status = kStatusUnknown;
    if (m_port->GetStatus(&status) != 0) return false;
    return (status & kAsbOffline) == 0;
}

CMaintenanceCounterReciptDlg::CMaintenanceCounterReciptDlg() : CMaintenanceCounterBase(CounterTemplate())
{
    onCommand(IDC_FEED_RESET, [this] { OnResetPaperFeed(); });
    onCommand(IDC_CUT_RESET, [this] { OnResetAutocutter(); });
}

BOOL CMaintenanceCounterReciptDlg::OnInitDialog()
{
    CMaintenanceCounterBase::OnInitDialog();
    // The visibility is decided here once, so HideAutocutter has to be called before the window is
    // created.
    for (int id : kAutocutterControls)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), m_bHideAutocutter ? SW_HIDE : SW_SHOW);
    if (!m_handle) {
        // Nothing to read the counters with: the page goes once its dialog has it back.
        m_bClosed = true;
        return TRUE;
    }
    ReadValues();
    return TRUE;
}

// With no answer from the printer or a failed feed read, the strings and controls stay as they
// were, which at the start means blank values rather than zeros.
void CMaintenanceCounterReciptDlg::ReadValues()
{
    if (!PrinterAnswers()) return;
    DWORD resettable = 0, cumulative = 0;
    if (ReadCounter(kPaperFeedCounter, &resettable, &cumulative) != 1) return;
    m_feedResettable = FormatFeedKm(resettable, m_resolution);
    m_feedCumulative = FormatFeedKm(cumulative, m_resolution);
    if (!m_bHideAutocutter) {
        // The feed strings are already stored at this point, so a failed cutter read still shows
        // the feed and leaves the cutter strings alone.
        if (ReadCounter(kAutocutterCounter, &resettable, &cumulative) != 1) {
            ShowTexts();
            return;
        }
        m_cutResettable = FormatCount(resettable);
        m_cutCumulative = FormatCount(cumulative);
    }
    ShowTexts();
}

void CMaintenanceCounterReciptDlg::ShowTexts()
{
    SetDlgItemText(IDC_FEED_RESETTABLE, m_feedResettable.c_str());
    SetDlgItemText(IDC_FEED_CUMULATIVE, m_feedCumulative.c_str());
    SetDlgItemText(IDC_CUT_RESETTABLE, m_cutResettable.c_str());
    SetDlgItemText(IDC_CUT_CUMULATIVE, m_cutCumulative.c_str());
}

// Gives 1 only when both reads gave 1; otherwise the code of the read that failed, or kNoHandle
// without a handle or a get entry. Either pointer may be null, as scratch then takes the value. If
// only the second read fails, *resettable has already been written, so callers must test the
// result before using either value.
int CMaintenanceCounterReciptDlg::ReadCounter(int number, DWORD* resettable, DWORD* cumulative)
{
    if (!m_handle || !m_functions.get) return kNoHandle;
    CommLockScope hold(m_commLock);
    DWORD scratch = 0;
    const int r = m_functions.get(m_handle, number, kResettable, resettable ? resettable : &scratch);
    if (r != 1) return r;
    return m_functions.get(m_handle, number, kCumulative, cumulative ? cumulative : &scratch);
}

// Gives 1 only for a completed reset. Without a message box nobody can be asked, so that counts as
// a No and nothing is reset; it also means m_box is known to be set when the failure text is shown
// below.
int CMaintenanceCounterReciptDlg::ConfirmAndReset(int number)
{
    std::u16string question;
    LookupLangText(m_baseTexts.m_mapMsg, kConfirmResetText, &question);
    if (!m_box || m_box->Show(m_hWnd, msgbox::kQuestionYesNo, question, nullptr) == IDNO) return kAnsweredNo;
    // Stays in place when the handle or the reset entry is absent, so that case also reaches the
    // failure message.
    int r = kNotCarriedOut;
    if (m_handle && m_functions.reset) {
        // The inner block ends the lock's scope before the warning opens; otherwise the lock would
        // be held for as long as the user leaves the box standing.
        CommLockScope hold(m_commLock);
        r = m_functions.reset(m_handle, number);
    }
    if (r == 1) return r;
    std::u16string failed;
    LookupLangText(m_baseTexts.m_mapMsg, kResetFailedText, &failed);
    m_box->Show(m_hWnd, msgbox::kWarning, failed, nullptr);
    return r;
}

void CMaintenanceCounterReciptDlg::OnResetPaperFeed()
{
    if (ConfirmAndReset(kPaperFeedCounter) != 1) return;
    // The new value is set without asking the printer again, and the cumulative text stays. A
    // count of 0 gives "0.000" even when the resolution is 0.
    m_feedResettable = FormatFeedKm(0, m_resolution);
    ShowTexts();
}

void CMaintenanceCounterReciptDlg::OnResetAutocutter()
{
    if (ConfirmAndReset(kAutocutterCounter) != 1) return;
    m_cutResettable = u"0";
    ShowTexts();
}

// ---- the details dialog ----

CDetailDlg::CDetailDlg(CWnd* parent) : CDialog(DetailTemplate(), parent), m_pView(parent)
{
    // TCN_SELCHANGE arrives after the selection has changed, so ShowSelectedPage can ask the tab
    // for the new index.
    onNotify(IDC_DETAIL_TAB, TCN_SELCHANGE, [this](NMHDR*, LRESULT*) { ShowSelectedPage(); });
}

// Uses the folder and language of m_context, so SetContext has to come first.
void CDetailDlg::LoadTexts()
{
    if (m_texts.Open(m_context.langFolder, m_context.langId, 0x0409) != -1)
        m_texts.LoadSection(kDetailSection);
}

BOOL CDetailDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog does not run without a parent window and ends with IDCANCEL before any page is
    // made.
    if (!m_pView) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    HWND tab = ::GetDlgItem(m_hWnd, IDC_DETAIL_TAB);
    // Mode 0 is the one that builds a page; with another value m_pages stays empty and the tab has
    // no item.
    if (m_mode == 0) {
        std::u16string title;
        LookupLangText(m_texts.m_mapStr, kDetailTitleText, &title);
        if (!title.empty()) SetWindowText(title.c_str());

        m_counter.LoadTexts(m_context.langFolder, m_context.langId);
        m_counter.SetPortObject(m_context.port);
        m_counter.SetCommLock(m_context.commLock);
        std::string autocutter;
        IDeviceJsonParser* parser = nullptr;
        // The cutter counts as present when the parser reports the AutoCutter entry; the text
        // itself is not examined. A missing manager or parser hides the cutter controls.
        const bool cutter = m_pDeviceInfo && m_pDeviceInfo->GetJOSNParser(0, &parser) == 1 && parser &&
            pagekit::ParserGetText(parser, "PrinterSpec/Device/AutoCutter", autocutter) == 1;
        m_counter.HideAutocutter(!cutter);
        m_counter.SetMessageBox(m_box);
        m_counter.SetResolution(m_context.resolution);
        // Creation comes after all the setters, since the page's OnInitDialog reads the counters
        // straight away. The page only marks itself closed there, and the next line destroys its
        // window once creation has returned.
        m_counter.createFromTemplate(tab, true, IDD_COUNTER);
        if (m_counter.m_hWnd && m_counter.IsClosed()) m_counter.DestroyWindow();

        std::u16string tabText;
        LookupLangText(m_texts.m_mapStr, kCounterTabText, &tabText);
        if (tabText.empty()) tabText = u"Maintenance Counter";
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = tabText.data();
        ::SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // A page's index in m_pages has to equal its tab index, because ShowSelectedPage compares
        // the two. A page without a window is left out, so nothing moves or shows it.
        if (m_counter.m_hWnd) m_pages.push_back(&m_counter);
    }
    RECT area{};
    ::GetClientRect(tab, &area);
    // Sizes are in pixels of the tab's client area: a tab of 400 by 300 gives a page of 392 by 272
    // (400 - 2 * 4 and 300 - 24 - 4).
    for (CWnd* page : m_pages)
        page->MoveWindow(area.left + kTabMargin, area.top + kTabRowHeight,
                         area.right - area.left - 2 * kTabMargin,
                         area.bottom - area.top - kTabRowHeight - kTabMargin, TRUE);
    ShowSelectedPage();
    ApplyCaptions(m_texts, m_hWnd);
    return TRUE;
}

void CDetailDlg::ShowSelectedPage()
{
    HWND tab = ::GetDlgItem(m_hWnd, IDC_DETAIL_TAB);
    LRESULT selected = ::SendMessageW(tab, TCM_GETCURSEL, 0, 0);
    // The tab control answers -1 when no item is selected; the first page is shown then.
    if (selected < 0) selected = 0;
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->ShowWindow(static_cast<LRESULT>(i) == selected ? SW_SHOW : SW_HIDE);
}
