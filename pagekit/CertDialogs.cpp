/*
 * Builds and runs two dialogs, one that imports a certificate with its key and CA files and one
 * that shows a certificate's details. The import dialog edits m_choice, which starts from the
 * given slots; its handlers change that object first and then redraw from it, with ShowPaths for
 * the file names and ApplyRules for the enabled controls. Only OnOK commits m_choice to m_slots,
 * so Cancel drops the edits. The details dialog merely copies prepared texts into its controls.
 */
#include "pagekit/CertDialogs.h"

#include "pagekit/CertFragment.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "platform/crypto/Crypto.h"

using namespace certui;
using pagekit::CertField;
using plat::crypto::CertError;

namespace certui {

// The OK button has its own id, not IDOK, so it closes the dialog only through the command the
// constructor registers. Cancel keeps IDCANCEL and needs no such entry.
plat::ui::DialogTemplate ImportTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    // Path fields are read-only: a path gets in only through Browse, and so through
    // m_choice.Choose. The password is the one field to type in.
    constexpr DWORD kPath = WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
    constexpr DWORD kButton = WS_TABSTOP;
    plat::ui::DialogTemplate t;
    t.id = IDD_IMPORT;
    t.caption = u"_Server Certificate_";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 300;
    t.cy = 196;
    t.items = {
        DialogItem{IDC_IMPORT_GROUP, ControlKind::GroupBox, u"_CA Signed Certificate_", 7, 7, 286, 80},
        DialogItem{IDC_IMPORT_KIND, ControlKind::ComboBox, u"", 14, 20, 120, 60,
                   CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
        DialogItem{IDC_IMPORT_CERT, ControlKind::Edit, u"", 14, 37, 170, 12, kPath},
        DialogItem{IDC_IMPORT_CERT_BROWSE, ControlKind::PushButton, u"_Browse_", 188, 36, 48, 14, kButton},
        DialogItem{IDC_IMPORT_CERT_CLEAR, ControlKind::PushButton, u"_Clear_", 239, 36, 48, 14, kButton},
        DialogItem{IDC_IMPORT_KEY_LABEL, ControlKind::Static, u"_Private Key_", 14, 55, 60, 8},
        DialogItem{IDC_IMPORT_KEY, ControlKind::Edit, u"", 76, 53, 108, 12, kPath},
        DialogItem{IDC_IMPORT_KEY_BROWSE, ControlKind::PushButton, u"_Browse_", 188, 52, 48, 14, kButton},
        DialogItem{IDC_IMPORT_KEY_CLEAR, ControlKind::PushButton, u"_Clear_", 239, 52, 48, 14, kButton},
        DialogItem{IDC_IMPORT_PASSWORD_LABEL, ControlKind::Static, u"_Password_", 14, 71, 60, 8},
        DialogItem{IDC_IMPORT_PASSWORD, ControlKind::Edit, u"", 76, 69, 108, 12,
                   WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
        DialogItem{IDC_IMPORT_CA1_GROUP, ControlKind::GroupBox, u"_CA Certificate 1_", 7, 91, 286, 30},
        DialogItem{IDC_IMPORT_CA1, ControlKind::Edit, u"", 14, 104, 170, 12, kPath},
        DialogItem{IDC_IMPORT_CA1_BROWSE, ControlKind::PushButton, u"_Browse_", 188, 103, 48, 14, kButton},
        DialogItem{IDC_IMPORT_CA1_CLEAR, ControlKind::PushButton, u"_Clear_", 239, 103, 48, 14, kButton},
        DialogItem{IDC_IMPORT_CA2_GROUP, ControlKind::GroupBox, u"_CA Certificate 2_", 7, 125, 286, 30},
        DialogItem{IDC_IMPORT_CA2, ControlKind::Edit, u"", 14, 138, 170, 12, kPath},
        DialogItem{IDC_IMPORT_CA2_BROWSE, ControlKind::PushButton, u"_Browse_", 188, 137, 48, 14, kButton},
        DialogItem{IDC_IMPORT_CA2_CLEAR, ControlKind::PushButton, u"_Clear_", 239, 137, 48, 14, kButton},
        DialogItem{IDC_IMPORT_OK, ControlKind::PushButton, u"OK", 180, 172, 54, 16,
                   BS_DEFPUSHBUTTON | kButton},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"_Cancel_", 239, 172, 54, 16, kButton},
    };
    return t;
}

plat::ui::DialogTemplate InfoTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    constexpr DWORD kValue = WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
    plat::ui::DialogTemplate t;
    t.id = IDD_CERT_INFO;
    t.caption = u"Dialog";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 300;
    t.cy = 112;
    // The label ids must stay consecutive from IDC_INFO_LABEL1, because OnInitDialog reaches them
    // as IDC_INFO_LABEL1 + i. The captions here are placeholders that it replaces.
    t.items = {
        DialogItem{IDC_INFO_GROUP, ControlKind::GroupBox, u"cert_info", 7, 7, 286, 76},
        DialogItem{IDC_INFO_LABEL1, ControlKind::Static, u"cert1", 14, 22, 60, 8},
        DialogItem{IDC_INFO_SUBJECT, ControlKind::Edit, u"", 76, 20, 210, 12, kValue},
        DialogItem{IDC_INFO_LABEL1 + 1, ControlKind::Static, u"cert2", 14, 37, 60, 8},
        DialogItem{IDC_INFO_ISSUER, ControlKind::Edit, u"", 76, 35, 210, 12, kValue},
        DialogItem{IDC_INFO_LABEL1 + 2, ControlKind::Static, u"cert3", 14, 52, 60, 8},
        DialogItem{IDC_INFO_NOT_BEFORE, ControlKind::Edit, u"", 76, 50, 210, 12, kValue},
        DialogItem{IDC_INFO_LABEL1 + 3, ControlKind::Static, u"cert4", 14, 67, 60, 8},
        DialogItem{IDC_INFO_NOT_AFTER, ControlKind::Edit, u"", 76, 65, 210, 12, kValue},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 123, 90, 54, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

}   // namespace certui

namespace {

// Indexed by the numeric value of CertField, so the order here must follow that enumeration:
// ShowPaths puts the path of CertField(2) into kPathEdit[2].
constexpr int kPathEdit[4] = {IDC_IMPORT_CERT, IDC_IMPORT_KEY, IDC_IMPORT_CA1, IDC_IMPORT_CA2};
// Filters are pairs of a shown text and its patterns, split by "|" and closed by "||"; several
// patterns in one pair are split by ";".
constexpr std::u16string_view kCertFilterPkcs12 =
    u"CA Signed Certificate Files PKCS#12(*.p12,*.pfx)|*.p12;*.pfx|all(*.*)|*.*||";
constexpr std::u16string_view kCertFilterPem =
    u"CA Signed Certificate Files PEM/DER(*.pem,*.der,*.crt,*.cer)|*.pem;*.der;*.crt;*.cer|all(*.*)|*.*||";
constexpr std::u16string_view kKeyFilter =
    u"Key Files PEM/DER(*.pem,*.der,*.key)|*.pem;*.der;*.key|all(*.*)|*.*||";
constexpr std::u16string_view kCaFilter =
    u"CA Certificate Files PEM/DER(*.pem,*.der,*.crt,*.cer)|*.pem;*.der;*.crt;*.cer|all(*.*)|*.*||";

// The characters are overwritten before Empty(), since afterwards the length is 0 and the old text
// can no longer be reached.
void wipeWide(CString& text)
{
    if (text.GetLength() > 0)
        plat::crypto::wipe(text.GetBuffer(), std::size_t(text.GetLength()) * sizeof(char16_t));
    text.Empty();
}

}   // namespace

CImportCASignedCertDlg::CImportCASignedCertDlg(std::vector<pagekit::CertEntry>& slots,
                                               const std::u16string& title, const std::u16string& langFolder,
                                               int langId, const CLangResMgr& fragmentTexts, CWnd* parent)
    : CDialog(ImportTemplate(), parent), m_slots(slots), m_choice(slots), m_title(title),
      m_fragmentTexts(fragmentTexts)
{
    // When Open answers -1 the section is not loaded, yet the dialog still works: OnInitDialog
    // then supplies its own names for the two kinds.
    if (m_texts.Open(langFolder, langId, kEnglishLangId) != -1) m_texts.LoadSection(kImportSection);
    onCommand(IDC_IMPORT_KIND, CBN_SELCHANGE, [this] { OnSelchangeKind(); });
    onCommand(IDC_IMPORT_CERT_BROWSE, [this] { OnBrowse(CertField::Certificate); });
    onCommand(IDC_IMPORT_KEY_BROWSE, [this] { OnBrowse(CertField::Key); });
    onCommand(IDC_IMPORT_CA1_BROWSE, [this] { OnBrowse(CertField::Ca1); });
    onCommand(IDC_IMPORT_CA2_BROWSE, [this] { OnBrowse(CertField::Ca2); });
    onCommand(IDC_IMPORT_CERT_CLEAR, [this] { OnClear(CertField::Certificate); });
    onCommand(IDC_IMPORT_KEY_CLEAR, [this] { OnClear(CertField::Key); });
    onCommand(IDC_IMPORT_CA1_CLEAR, [this] { OnClear(CertField::Ca1); });
    onCommand(IDC_IMPORT_CA2_CLEAR, [this] { OnClear(CertField::Ca2); });
    onCommand(IDC_IMPORT_PASSWORD, EN_CHANGE, [this] { OnChangePassword(); });
    onCommand(IDC_IMPORT_OK, [this] { OnOK(); });
}

CImportCASignedCertDlg::~CImportCASignedCertDlg() = default;

BOOL CImportCASignedCertDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The controls exist only once the base class has run, and m_kind and m_password must be
    // attached before the calls below use them.
    m_kind.SubclassDlgItem(IDC_IMPORT_KIND, this);
    m_password.SubclassDlgItem(IDC_IMPORT_PASSWORD, this);
    m_password.SetLengthLimit(1, int(pagekit::certslot::kMaxPasswordBytes));
    ApplyCaptions(m_texts, m_hWnd);
    FillComboBoxes(m_texts, m_hWnd);
    if (m_kind.GetCount() == 0) {
        // Without the language file's entries the two kinds keep their own names.
        m_kind.SetItemData(m_kind.AddString(u"PEM/DER"), pagekit::certslot::KindPem);
        // AddString returns the row where the sorted list put the text, so the data lands on the
        // right entry whatever the order.
        m_kind.SetItemData(m_kind.AddString(u"PKCS#12"), pagekit::certslot::KindPkcs12);
    }
    SetWindowText(m_title.c_str());
    // Selected by item data, not by row: the list is sorted by its shown text, so a kind's row
    // depends on the language.
    m_kind.SelectByItemData(DWORD(m_choice.Kind()));
    // A stored password is shown again only for PKCS#12, the kind whose certificate file carries
    // its own key.
    if (m_choice.Kind() == pagekit::certslot::KindPkcs12 && !m_choice.Password().empty()) {
        const std::u16string shown = pagekit::Utf8ToWide(std::string(m_choice.Password().view()));
        m_password.SetWindowText(shown.c_str());
    }
    ShowPaths();
    ApplyRules();
    return TRUE;
}

void CImportCASignedCertDlg::ShowPaths()
{
    for (int f = 0; f < 4; ++f)
        SetDlgItemText(kPathEdit[f], pagekit::Utf8ToWide(m_choice.Path(CertField(f))).c_str());
}

void CImportCASignedCertDlg::ApplyRules()
{
    // One snapshot from m_choice drives all the switches, so call this after each change to it.
    // The certificate's path field and Browse button are not listed and stay as the template made
    // them, so a certificate can be picked in either kind.
    const pagekit::CertImportControls c = m_choice.Controls();
    auto enable = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IDC_IMPORT_CERT_CLEAR, c.certClear);
    enable(IDC_IMPORT_PASSWORD_LABEL, c.password);
    enable(IDC_IMPORT_PASSWORD, c.password);
    for (int id : {IDC_IMPORT_KEY_LABEL, IDC_IMPORT_KEY, IDC_IMPORT_KEY_BROWSE}) enable(id, c.key);
    enable(IDC_IMPORT_KEY_CLEAR, c.keyClear);
    enable(IDC_IMPORT_CA1, c.ca1);
    enable(IDC_IMPORT_CA1_BROWSE, c.ca1);
    enable(IDC_IMPORT_CA1_CLEAR, c.ca1Clear);
    enable(IDC_IMPORT_CA2, c.ca2);
    enable(IDC_IMPORT_CA2_BROWSE, c.ca2);
    enable(IDC_IMPORT_CA2_CLEAR, c.ca2Clear);
    enable(IDC_IMPORT_OK, c.ok);
}

void CImportCASignedCertDlg::OnSelchangeKind()
{
    // The item data holds the kind itself. Once set, it also decides which filter the next
    // certificate Browse offers.
    m_choice.SetKind(int(m_kind.GetComboSelectedItemData()));
    ApplyRules();
}

void CImportCASignedCertDlg::OnChangePassword()
{
    CString typed;
    m_password.GetWindowText(typed);
    std::string utf8 = pagekit::WideToUtf8(std::u16string(typed.GetString()));
    // Each copy is wiped as soon as the next one exists: the wide text after the conversion, the
    // UTF-8 text after SetPassword. So m_choice must not keep a pointer into utf8. ApplyRules
    // comes last, because the password can affect whether OK is allowed.
    wipeWide(typed);
    m_choice.SetPassword(utf8);
    pagekit::WipeText(utf8);
    ApplyRules();
}

void CImportCASignedCertDlg::Warn(CertError why)
{
    std::u16string format;
    // A nonzero answer means that the text was not found. The built-in sentence has the same %s,
    // which FormatLangText fills with the reason.
    if (LookupLangText(m_fragmentTexts.m_mapStr, kRefusedFileText, &format) != 0)
        format = u"The file was not taken: %s.";
    const std::u16string reason = pagekit::Utf8ToWide(plat::crypto::certErrorText(why));
    ::MessageBoxW(m_hWnd, FormatLangText(format, reason).c_str(), m_title.c_str(), MB_OK | MB_ICONWARNING);
}

void CImportCASignedCertDlg::OnBrowse(CertField field)
{
    // The CA filter is the default and serves both CA fields; the certificate and key cases
    // replace it.
    std::u16string_view filter = kCaFilter;
    if (field == CertField::Certificate)
        filter = m_choice.Kind() == pagekit::certslot::KindPkcs12 ? kCertFilterPkcs12 : kCertFilterPem;
    else if (field == CertField::Key)
        filter = kKeyFilter;
    // The file dialog needs a terminated string, and a string_view offers no c_str(), hence the
    // copy.
    const std::u16string filterText(filter);
    CFileDialog files(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filterText.c_str(), this);
    if (files.DoModal() != IDOK) return;
    const std::string path = pagekit::WideToUtf8(std::u16string(files.GetPathName().GetString()));
    // A refused file ends in a warning, and the path fields and buttons are not redrawn.
    // Cancelling the file dialog returns earlier and leaves m_choice untouched.
    const CertError why = m_choice.Choose(field, path);
    if (why != CertError::None) {
        Warn(why);
        return;
    }
    ShowPaths();
    ApplyRules();
}

void CImportCASignedCertDlg::OnClear(CertField field)
{
    // Both redraws follow, since removing one file can change which other controls, OK included,
    // are allowed.
    m_choice.Clear(field);
    ShowPaths();
    ApplyRules();
}

void CImportCASignedCertDlg::EmptyPassword()
{
    // The edit has a window only while the dialog is open, so the handle is tested before the
    // call.
    if (m_password.m_hWnd) m_password.SetWindowText(u"");
}

void CImportCASignedCertDlg::OnOK()
{
    // Tested again here, so that a call that does not come from the enabled button cannot commit
    // an incomplete choice.
    if (!m_choice.Controls().ok) return;
    // Commit must come before EmptyPassword: emptying the edit raises its change notice, and
    // OnChangePassword would then hand m_choice an empty password. When Commit refuses, the dialog
    // stays open with its entries, so the user can correct them.
    const CertError why = m_choice.Commit(m_slots);
    if (why != CertError::None) {
        Warn(why);
        return;
    }
    EmptyPassword();
    EndDialog(IDOK);
}

void CImportCASignedCertDlg::OnCancel()
{
    // No Commit here, so m_slots keeps what it held when the dialog opened.
    EmptyPassword();
    EndDialog(IDCANCEL);
}

CCertInfoDlg::CCertInfoDlg(CertInfoTexts texts, CWnd* parent)
    : CDialog(InfoTemplate(), parent), m_info(std::move(texts))
{}

BOOL CCertInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_info.title.c_str());
    SetDlgItemText(IDC_INFO_GROUP, m_info.group.c_str());
    // The order must match m_info.labels and m_info.values: index 0 is the subject, 1 the issuer,
    // 2 the start and 3 the end of validity.
    constexpr int kValues[4] = {IDC_INFO_SUBJECT, IDC_INFO_ISSUER, IDC_INFO_NOT_BEFORE, IDC_INFO_NOT_AFTER};
    for (int i = 0; i < 4; ++i) {
        SetDlgItemText(IDC_INFO_LABEL1 + i, m_info.labels[i].c_str());
        // The values are UTF-8 and are widened for the control, while the labels are already wide.
        SetDlgItemText(kValues[i], pagekit::Utf8ToWide(m_info.values[i]).c_str());
    }
    return TRUE;
}
