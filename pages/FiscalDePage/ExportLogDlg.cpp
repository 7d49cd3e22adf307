/*
 * Runs the fiscal export from two dialogs, one collecting the credentials and a filter, the other
 * setting a new PIN after a block. Changes to the entries enable or disable the export button;
 * OnExport then asks for a file name, hands ExportProc to the page's runner and passes the result
 * code to ExportMessage, which gives the text and the follow-up steps. RunExport works on the
 * runner's thread, so it reads controls by window message. A blocked PIN disables the entries
 * until OnUnblock ends with success. Local copies of the PIN, PUK and key are wiped after use.
 */
#include "pages/FiscalDePage/ExportLogDlg.h"

#include "pages/common/ControlStyles.h"

#include "pagekit/CommLock.h"
#include "pagekit/CommonFormView.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/Resources.h"

#include <ctime>

using namespace fiscaldepage;

namespace fiscaldepage {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

// The number edits and the two date pickers share the same place, and UpdateFilterVisibility shows
// at most one set at a time. The user edit is disabled and stays so, since EnableInputs leaves it
// out. Close carries the default button style, not Export.
plat::ui::DialogTemplate ExportTemplate()
{
    using namespace netpages::style;
    constexpr DWORD kPassword = kEdit | ES_PASSWORD;
    constexpr DWORD kArrows = UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    plat::ui::DialogTemplate t;
    t.id = IDD_EXPORT;
    t.caption = u"_Export_";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 270;
    t.cy = 231;
    t.items = {
        DialogItem{IDC_ACCOUNT_GROUP, ControlKind::GroupBox, u"_Login_", 9, 9, 249, 96},
        DialogItem{IDC_USER_LABEL, ControlKind::Static, u"_User ID_", 18, 24, 60, 8},
        DialogItem{IDC_USER, ControlKind::Edit, u"", 90, 21, 159, 14, kEdit | WS_DISABLED},
        DialogItem{IDC_PIN_LABEL, ControlKind::Static, u"PIN", 18, 42, 60, 8},
        DialogItem{IDC_PIN, ControlKind::Edit, u"", 90, 39, 159, 14, kPassword},
        DialogItem{IDC_KEY_LABEL, ControlKind::Static, u"_Secret Key_", 18, 60, 60, 8},
        DialogItem{IDC_KEY, ControlKind::Edit, u"", 90, 57, 159, 14, kPassword},
        DialogItem{IDC_OPEN_UNBLOCK, ControlKind::PushButton, u"_Unblock_", 89, 78, 96, 21, WS_TABSTOP,
                   WS_VISIBLE},
        DialogItem{IDC_FILTER_GROUP, ControlKind::GroupBox, u"_Filter_", 9, 114, 249, 78},
        DialogItem{IDC_KIND, ControlKind::ComboBox, u"", 18, 126, 231, 30, kCombo},
        DialogItem{IDC_START_NUMBER, ControlKind::Edit, u"0", 18, 147, 100, 14, kNumber},
        DialogItem{IDC_START_SPIN, ControlKind::UpDown, u"", 105, 138, 11, 14, kArrows},
        DialogItem{IDC_RANGE_SEPARATOR, ControlKind::Static, u"~", 129, 150, 8, 8},
        DialogItem{IDC_END_NUMBER, ControlKind::Edit, u"0", 149, 147, 100, 14, kNumber},
        DialogItem{IDC_END_SPIN, ControlKind::UpDown, u"", 243, 138, 11, 14, kArrows},
        DialogItem{IDC_START_DAY, ControlKind::DatePicker, u"", 18, 147, 100, 15,
                   DTS_SHORTDATEFORMAT | WS_TABSTOP},
        DialogItem{IDC_END_DAY, ControlKind::DatePicker, u"", 149, 147, 100, 15,
                   DTS_SHORTDATEFORMAT | WS_TABSTOP},
        DialogItem{IDC_CLIENT_LABEL, ControlKind::Static, u"_Client ID_", 18, 171, 125, 8},
        DialogItem{IDC_CLIENT, ControlKind::Edit, u"", 149, 168, 100, 14, kEdit},
        DialogItem{IDC_EXPORT, ControlKind::PushButton, u"_Export_", 9, 201, 60, 21, WS_TABSTOP},
        DialogItem{IDC_CLOSE, ControlKind::PushButton, u"_Close_", 197, 201, 60, 21,
                   BS_DEFPUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

plat::ui::DialogTemplate UnblockTemplate()
{
    using namespace netpages::style;
    plat::ui::DialogTemplate t;
    t.id = IDD_UNBLOCK;
    t.caption = u"_Unblock_";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 186;
    t.cy = 105;
    t.items = {
        DialogItem{IDC_UNBLOCK_USER_LABEL, ControlKind::Static, u"_User ID_", 9, 10, 71, 8},
        DialogItem{IDC_UNBLOCK_USER, ControlKind::Edit, u"", 84, 9, 90, 14, kEdit | WS_DISABLED},
        DialogItem{IDC_PUK_LABEL, ControlKind::Static, u"PUK", 9, 32, 14, 8},
        DialogItem{IDC_PUK, ControlKind::Edit, u"", 84, 30, 90, 14, kEdit | ES_PASSWORD},
        DialogItem{IDC_NEW_PIN_LABEL, ControlKind::Static, u"_New PIN_", 9, 53, 72, 8},
        DialogItem{IDC_NEW_PIN, ControlKind::Edit, u"", 84, 51, 90, 14, kEdit | ES_PASSWORD},
        DialogItem{IDC_UNBLOCK, ControlKind::PushButton, u"_Unblock_", 18, 75, 66, 21,
                   BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDC_UNBLOCK_CANCEL, ControlKind::PushButton, u"Cancel", 101, 75, 66, 21, WS_TABSTOP},
    };
    return t;
}

}   // namespace fiscaldepage

namespace {

// The save dialog refuses a read-only file (the platform's flag of that name).
constexpr DWORD kNoReadOnlyReturn = 0x8000;

// clear() alone would set the length to 0 and leave the characters in memory, so they are
// overwritten first.
void wipe(std::string& s)
{
    plat::crypto::wipe(s.data(), s.size());
    s.clear();
}

// The text of a control in UTF-8, read by its window message (from any thread); the wide copy
// is wiped.
std::string controlText(HWND dialog, int id)
{
    char16_t buffer[64] = {};
    const int n = ::GetWindowTextW(::GetDlgItem(dialog, id), buffer, 64);
    std::string out = pagekit::WideToUtf8(std::u16string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
    plat::crypto::wipe(buffer, sizeof buffer);
    return out;
}

void emptyEdit(HWND dialog, int id) { ::SetWindowTextW(::GetDlgItem(dialog, id), u""); }

Day dayOf(const SYSTEMTIME& t) { return {t.wYear, t.wMonth, t.wDay}; }

// A picker without a valid date gives year 0, which ExportAllowed refuses both as a start (below
// 2000) and as an end (earlier than a start it accepts).
Day pickedDay(HWND picker)
{
    SYSTEMTIME t{};
    if (::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)) != GDT_VALID)
        return {0, 1, 1};
    return dayOf(t);
}

std::u16string titleOf(const CLangResMgr& texts, int id, const std::u16string& fallback)
{
    const std::u16string caption = texts.GetCaption(id);
    return caption.empty() ? fallback : caption;
}

using pagekit::CommLockScope;

}   // namespace

// ---- the client id ----

BOOL CEditClientId::IsCharRejected(UINT ch, UINT, UINT)
{
    if (ch == 8) return FALSE;
    // The bound is tested before the cast: 0x10041 cut to 16 bits would be 0x41, the allowed
    // letter A.
    return ch < 0x10000 && IsClientIdChar(static_cast<char16_t>(ch)) ? FALSE : TRUE;
}

// ---- the unblock dialog ----

CUnblockDlg::CUnblockDlg(CWnd* parent, const CLangResMgr& texts, ITSEManager* tse, IMessageBox* box,
                         CRITICAL_SECTION* commLock, const std::string& userId, const std::string& secretKey)
    : CDialog(UnblockTemplate(), parent), m_texts(texts), m_tse(tse), m_box(box), m_commLock(commLock),
      m_userId(userId), m_secretKey(secretKey)
{
    onCommand(IDC_PUK, EN_CHANGE, [this] { UpdateUnblockButton(); });
    onCommand(IDC_NEW_PIN, EN_CHANGE, [this] { UpdateUnblockButton(); });
    onCommand(IDC_UNBLOCK, [this] { OnUnblock(); });
    onCommand(IDC_UNBLOCK_CANCEL, [this] { EndDialog(IDCANCEL); });
}

// m_secretKey is the dialog's own copy of the key, so it has to be wiped here, apart from the
// caller's.
CUnblockDlg::~CUnblockDlg() { wipe(m_secretKey); }

BOOL CUnblockDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The edits have to be attached before their flags and limits are set, and UpdateUnblockButton
    // at the end reads them too.
    m_puk.SubclassDlgItem(IDC_PUK, this);
    m_newPin.SubclassDlgItem(IDC_NEW_PIN, this);
    ApplyCaptions(m_texts, m_hWnd);
    SetWindowText(titleOf(m_texts, IDC_OPEN_UNBLOCK, u"Unblock").c_str());
    SetDlgItemText(IDC_UNBLOCK_USER, pagekit::Utf8ToWide(m_userId).c_str());
    m_puk.SetInputFlags(kExEditPrintable);
    m_puk.SetLengthLimit(kPukLength, kPukLength);
    m_newPin.SetInputFlags(kExEditPrintable);
    m_newPin.SetLengthLimit(kPinLength, kPinLength);
    UpdateUnblockButton();
    return TRUE;
}

void CUnblockDlg::OnDestroy()
{
    // Done before the base call, while the edits still exist.
    emptyEdit(m_hWnd, IDC_PUK);
    emptyEdit(m_hWnd, IDC_NEW_PIN);
    CDialog::OnDestroy();
}

void CUnblockDlg::UpdateUnblockButton()
{
    // Both lengths must match exactly: a PUK of 6 and a new PIN of 5 characters enable the button,
    // 5 and 5 do not.
    const bool ok = m_puk.GetWindowTextLength() == kPukLength && m_newPin.GetWindowTextLength() == kPinLength;
    if (CWnd* w = GetDlgItem(IDC_UNBLOCK)) w->EnableWindow(ok ? TRUE : FALSE);
}

// Authenticates the host with the secret key, then unblocks with the PUK and the new PIN;
// UnblockMessage decides from the result what is shown, emptied or closed. A wrong PUK with tries
// left keeps the dialog open for another attempt. Without a manager the click does nothing.
void CUnblockDlg::OnUnblock()
{
    if (!m_tse) return;
    {
        // The calls run on this thread, beside the host's other printer talk: under its lock.
        CommLockScope hold(m_commLock);
        if (m_tse->AuthenticateHost(m_userId, m_secretKey) == tseresult::Ok) {
            const std::string user = controlText(m_hWnd, IDC_UNBLOCK_USER);
            std::string puk = controlText(m_hWnd, IDC_PUK);
            std::string pin = controlText(m_hWnd, IDC_NEW_PIN);
            m_result = m_tse->UnblockUserForAdmin(user, puk, pin, m_retries);
            wipe(puk);
            wipe(pin);
        }
        // Runs after a refused authentication as well, still under the lock.
        m_tse->DeauthenticateHost(m_userId);
    }
    // The lock is released by now, so the host's printer talk is not held up while the message box
    // waits for the user.
    const UnblockOutcome o = UnblockMessage(m_result, m_retries, m_texts.m_mapStr);
    if (m_box) m_box->Show(m_hWnd, o.kind, o.text, nullptr);
    if (o.emptyPuk) emptyEdit(m_hWnd, IDC_PUK);
    if (o.emptyNewPin) emptyEdit(m_hWnd, IDC_NEW_PIN);
    if (o.close) EndDialog(IDOK);
}

// ---- the export dialog ----

CExportLogDlg::CExportLogDlg(CCommonFormView* view, const CLangResMgr& texts, ITSEManager* tse,
                             IMessageBox* box)
    : CDialog(ExportTemplate(), view), m_view(view), m_texts(texts), m_tse(tse), m_box(box)
{
    // Changes to the credentials, the kind, the numbers and the days lead to UpdateExportButton.
    // OnExport does not check the entries again, so a new entry that matters to ExportAllowed
    // needs a handler here too.
    for (int id : {IDC_USER, IDC_PIN, IDC_KEY})
        onCommand(static_cast<UINT>(id), EN_CHANGE, [this] { UpdateExportButton(); });
    onCommand(IDC_KIND, CBN_SELCHANGE, [this] {
        UpdateFilterVisibility();
        UpdateExportButton();
    });
    onCommand(IDC_START_NUMBER, EN_CHANGE, [this] { OnNumberChange(IDC_START_NUMBER); });
    onCommand(IDC_END_NUMBER, EN_CHANGE, [this] { OnNumberChange(IDC_END_NUMBER); });
    onNotify(IDC_START_SPIN, UDN_DELTAPOS, [this](NMHDR* h, LRESULT* r) { OnSpin(IDC_START_NUMBER, h, r); });
    onNotify(IDC_END_SPIN, UDN_DELTAPOS, [this](NMHDR* h, LRESULT* r) { OnSpin(IDC_END_NUMBER, h, r); });
    onNotify(IDC_START_DAY, DTN_DATETIMECHANGE, [this](NMHDR*, LRESULT*) { UpdateExportButton(); });
    onNotify(IDC_END_DAY, DTN_DATETIMECHANGE, [this](NMHDR*, LRESULT*) { UpdateExportButton(); });
    onCommand(IDC_EXPORT, [this] { OnExport(); });
    onCommand(IDC_CLOSE, [this] { EndDialog(IDCANCEL); });
    onCommand(IDC_OPEN_UNBLOCK, [this] { OnUnblock(); });
}

CExportLogDlg::~CExportLogDlg() = default;

BOOL CExportLogDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_user.SubclassDlgItem(IDC_USER, this);
    m_pin.SubclassDlgItem(IDC_PIN, this);
    m_key.SubclassDlgItem(IDC_KEY, this);
    m_startNumber.SubclassDlgItem(IDC_START_NUMBER, this);
    m_endNumber.SubclassDlgItem(IDC_END_NUMBER, this);
    m_client.SubclassDlgItem(IDC_CLIENT, this);
    m_kind.SubclassDlgItem(IDC_KIND, this);
    m_startDay.SubclassDlgItem(IDC_START_DAY, this);
    m_endDay.SubclassDlgItem(IDC_END_DAY, this);
    ApplyCaptions(m_texts, m_hWnd);
    FillComboBoxesOf(m_texts, m_hWnd, IDC_KIND);
    SetWindowText(titleOf(m_texts, 2006, u"Export").c_str());

    m_user.SetInputFlags(kExEditPrintable);
    m_user.SetLengthLimit(1, kUserMaxLength);
    m_user.SetWindowText(kAdministrator);
    m_pin.SetInputFlags(kExEditPrintable);
    m_pin.SetLengthLimit(kPinLength, kPinLength);
    m_key.SetInputFlags(kExEditPrintable);
    m_key.SetLengthLimit(kKeyLength, kKeyLength);
    for (CExEdit* e : {&m_startNumber, &m_endNumber}) {
        e->SetInputFlags(kExEditDigitsOnly);
        e->SetRange(0, 4294967295LL);
        e->SetWindowText(u"0");
    }
    // UDM_SETRANGE32 takes signed 32-bit limits, so the arrows' range ends at 2147483647, about
    // half of what the edits accept; OnSpin works out the number itself.
    for (int id : {IDC_START_SPIN, IDC_END_SPIN})
        ::SendMessageW(::GetDlgItem(m_hWnd, id), UDM_SETRANGE32, 0, 2147483647);
    m_client.SetLengthLimit(0, kClientMaxLength);
    SYSTEMTIME earliest{}, latest{};
    earliest.wYear = 2000;
    earliest.wMonth = 1;
    earliest.wDay = 1;
    latest.wYear = 2099;
    latest.wMonth = 12;
    latest.wDay = 31;
    m_startDay.SetRange(&earliest, &latest);
    m_endDay.SetRange(&earliest, &latest);
    // SetCurSel sends no CBN_SELCHANGE, so the visibility and the button are brought up to date by
    // the two calls below.
    if (m_kind.GetCount() > 0) m_kind.SetCurSel(0);
    UpdateFilterVisibility();
    UpdateExportButton();
    return TRUE;
}

void CExportLogDlg::OnDestroy()
{
    emptyEdit(m_hWnd, IDC_PIN);
    emptyEdit(m_hWnd, IDC_KEY);
    CDialog::OnDestroy();
}

int CExportLogDlg::SelectedKind() const
{
    // Read by message: the worker asks too.
    HWND combo = ::GetDlgItem(m_hWnd, IDC_KIND);
    // The kind is the item's data, not its position in the list. With no selection, or an empty
    // list, it falls back to the archive, which shows no filter.
    const LRESULT at = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return at < 0 ? TSEExportKind::Archive
                  : static_cast<int>(::SendMessageW(combo, CB_GETITEMDATA, WPARAM(at), 0));
}

void CExportLogDlg::UpdateFilterVisibility()
{
    // The number and day controls exclude each other, while the separator and the client id serve
    // both kinds. For another kind, such as the archive, all of these controls are hidden.
    const int kind = SelectedKind();
    const auto show = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids) ::ShowWindow(::GetDlgItem(m_hWnd, id), on ? SW_SHOW : SW_HIDE);
    };
    show({IDC_START_NUMBER, IDC_START_SPIN, IDC_END_NUMBER, IDC_END_SPIN},
         kind == TSEExportKind::TransactionInterval);
    show({IDC_START_DAY, IDC_END_DAY}, kind == TSEExportKind::PeriodOfTime);
    show({IDC_RANGE_SEPARATOR, IDC_CLIENT_LABEL, IDC_CLIENT},
         kind == TSEExportKind::TransactionInterval || kind == TSEExportKind::PeriodOfTime);
}

void CExportLogDlg::UpdateExportButton()
{
    ExportEntries e;
    e.kind = SelectedKind();
    e.userValid = m_user.IsInputValid() != FALSE;
    e.pinValid = m_pin.IsInputValid() != FALSE;
    e.keyValid = m_key.IsInputValid() != FALSE;
    // The numbers come from the members, not from the edits, so OnNumberChange has to store a new
    // value before it calls this method.
    e.start = m_start;
    e.end = m_end;
    e.startDay = pickedDay(m_startDay.m_hWnd);
    e.endDay = pickedDay(m_endDay.m_hWnd);
    if (CWnd* w = GetDlgItem(IDC_EXPORT)) w->EnableWindow(ExportAllowed(e) ? TRUE : FALSE);
}

// When freeing the entries, the export button follows them through UpdateExportButton; when
// locking, it is disabled last, whatever the entries say. The user edit and the unblock button are
// left alone.
void CExportLogDlg::EnableInputs(bool on)
{
    const BOOL b = on ? TRUE : FALSE;
    for (int id : {IDC_PIN, IDC_KEY, IDC_KIND})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(b);
    if (on) {
        UpdateFilterVisibility();
        UpdateExportButton();
    }
    for (int id : {IDC_START_NUMBER, IDC_START_SPIN, IDC_END_NUMBER, IDC_END_SPIN, IDC_START_DAY, IDC_END_DAY,
                   IDC_RANGE_SEPARATOR, IDC_CLIENT_LABEL, IDC_CLIENT})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(b);
    // Blocked, nothing can be exported.
    if (!on)
        if (CWnd* w = GetDlgItem(IDC_EXPORT)) w->EnableWindow(FALSE);
}

void CExportLogDlg::OnNumberChange(int editId)
{
    char16_t buffer[32] = {};
    ::GetWindowTextW(::GetDlgItem(m_hWnd, editId), buffer, 32);
    (editId == IDC_START_NUMBER ? m_start : m_end) = ParseNumber(buffer);
    UpdateExportButton();
}

// Steps the stored number, not the arrows' position. With 5 stored, a delta of 1 writes 6 to the
// edit; with 0 stored, a delta of -1 leaves 0. The new text raises EN_CHANGE, which updates the
// button through OnNumberChange.
void CExportLogDlg::OnSpin(int editId, NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    std::uint32_t& number = editId == IDC_START_NUMBER ? m_start : m_end;
    number = StepNumber(number, change ? change->iDelta : 0);
    SetDlgItemText(editId, plat::toUtf16(std::to_string(number)).c_str());
    // The up-down's own position stays: the number can go beyond its range.
    if (result) *result = 1;
}

// Called on the runner's thread, it takes the numbers from the edits instead of m_start and m_end,
// which the dialog's thread writes. Only the fields of the chosen kind are filled; for the archive
// the rest keep their defaults.
TSEExportRequest CExportLogDlg::ReadExportRequest() const
{
    TSEExportRequest r;
    r.kind = SelectedKind();
    if (r.kind == TSEExportKind::TransactionInterval) {
        r.clientId = controlText(m_hWnd, IDC_CLIENT);
        r.startTransactionNumber = ParseNumber(pagekit::Utf8ToWide(controlText(m_hWnd, IDC_START_NUMBER)));
        r.endTransactionNumber = ParseNumber(pagekit::Utf8ToWide(controlText(m_hWnd, IDC_END_NUMBER)));
    } else if (r.kind == TSEExportKind::PeriodOfTime) {
        r.clientId = controlText(m_hWnd, IDC_CLIENT);
        r.startDate = StartDateText(pickedDay(::GetDlgItem(m_hWnd, IDC_START_DAY)));
        r.endDate = EndDateText(pickedDay(::GetDlgItem(m_hWnd, IDC_END_DAY)));
    }
    return r;
}

std::string CExportLogDlg::ControlTextUtf8(int id) const { return controlText(m_hWnd, id); }

void CExportLogDlg::Step(int percent)
{
    if (m_view) CEngineCommCtrl::OnCommStep(percent, &m_view->Runner());
}

DWORD CExportLogDlg::ExportProc(void* dialog)
{
    // The pointer must have been a CExportLogDlg* when it became void*; a CWnd* to the same dialog
    // is not guaranteed to hold the same address.
    auto* self = static_cast<CExportLogDlg*>(dialog);
    return static_cast<DWORD>(self ? self->RunExport() : -1);
}

// Logs in, exports and logs out. The returned code reaches OnExport through Execute, and m_retries
// carries the remaining tries alongside it for the message.
int CExportLogDlg::RunExport()
{
    if (!m_tse) return tseresult::NoEngine;
    Step(10);
    const std::string user = ControlTextUtf8(IDC_USER);
    std::string pin = ControlTextUtf8(IDC_PIN);
    std::string key = ControlTextUtf8(IDC_KEY);
    Step(20);
    int result = m_tse->AuthenticateUserForAdmin(user, pin, key, m_retries);
    // The PIN and the key are needed for the login alone, so these copies do not stay in memory
    // during the export.
    wipe(pin);
    wipe(key);
    Step(30);
    if (result == tseresult::Ok) {
        Step(20);
        result =
            ExportToFile(*m_tse, user, ReadExportRequest(), plat::toUtf8(m_path), [this](int p) { Step(p); });
        Step(80);
    }
    // Reached after a failed login or a failed export too.
    m_tse->LogOutForAdmin();
    Step(90);
    Step(100);
    return result;
}

// Cancelling the file dialog returns before anything is changed. m_path has to be set before
// Execute, because RunExport reads it on the runner's thread.
void CExportLogDlg::OnExport()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::u16string proposed = ExportFileName(local);
    CFileDialog files(FALSE, u"*.tar", proposed.c_str(),
                      OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | kNoReadOnlyReturn,
                      u"Export File(*.tar)|*.tar||", this);
    // The file dialog opens in the folder of the last chosen file. This string must live until
    // DoModal returns, as lpstrInitialDir just points into it.
    const std::u16string folder =
        m_path.empty() ? u"" : plat::toUtf16(plat::parentPath(plat::toUtf8(m_path)));
    if (!folder.empty()) files.m_ofn.lpstrInitialDir = folder.c_str();
    if (files.DoModal() != IDOK) return;
    m_path = std::u16string(files.GetPathName().GetString());

    int result = runner::NotAvailable;
    if (m_view) {
        m_view->Runner().m_pThreadProc = &CExportLogDlg::ExportProc;
        // The dialog goes in twice: as a CWnd, converted before the cast to an integer, and as the
        // CExportLogDlg that ExportProc casts back to.
        CommRequest request{m_view,
                            reinterpret_cast<WPARAM>(static_cast<CWnd*>(this)),
                            reinterpret_cast<LPARAM>(this),
                            2,
                            {0, 0}};
        result = m_view->Runner().Execute(request);
    }
    const ExportOutcome o = ExportMessage(result, m_retries, m_texts.m_mapStr);
    if (m_box) m_box->Show(m_hWnd, o.kind, o.text, nullptr);
    if (o.emptyPin) emptyEdit(m_hWnd, IDC_PIN);
    if (o.emptyKey) emptyEdit(m_hWnd, IDC_KEY);
    // A blocked PIN leaves unblocking as the way forward: the button appears, and the entries stay
    // disabled until OnUnblock succeeds.
    if (o.blocked) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_OPEN_UNBLOCK), SW_SHOW);
        EnableInputs(false);
    }
}

// The unblock dialog's result, not the way it was closed, decides what follows: success frees the
// entries, a used-up PUK closes this dialog too, and anything else keeps the entries locked.
void CExportLogDlg::OnUnblock()
{
    const std::string user = ControlTextUtf8(IDC_USER);
    std::string key = ControlTextUtf8(IDC_KEY);
    SharedAppInfo* block = m_view ? m_view->SharedInfo() : nullptr;
    int result;
    {
        // The dialog takes its own copy of the key in its constructor, so this one can be wiped
        // before the modal loop starts.
        CUnblockDlg dlg(this, m_texts, m_tse, m_box, block ? block->pCommLock : nullptr, user, key);
        wipe(key);
        dlg.DoModal();
        result = dlg.Result();
    }
    if (result == tseresult::Ok) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_OPEN_UNBLOCK), SW_HIDE);
        EnableInputs(true);
    } else if (result == tseresult::PukUsedUp) {
        m_unblockUsedUp = true;
        EndDialog(IDCANCEL);
    } else {
        EnableInputs(false);
    }
}
