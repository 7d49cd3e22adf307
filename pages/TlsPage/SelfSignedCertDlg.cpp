/*
 * Shows the self-signed certificate record in a modal dialog and writes the user's choices back at
 * OK. OnInitDialog fills each control from the record, with defaults and limits worked out by the
 * functions of SelfSignedCertSettings. The renewal box governs the rest: it enables the other
 * controls and decides whether the common name has to be valid for OK. OnOK gathers the controls
 * into a DialogChoices and leaves it to ApplyDialogChoices to change the record.
 */
#include "pages/TlsPage/SelfSignedCertDlg.h"

#include "pages/common/ControlStyles.h"

#include "pagekit/LangBinding.h"

#include <ctime>

using namespace tlspage;
using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

namespace tlspage {

DialogTemplate SelfSignedCertTemplate()
{
    using namespace netpages::style;
    DialogTemplate t;
    t.id = IDD_SELF_SIGNED_CERT;
    t.caption = u"_Self-signed Certificate_";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    // Set before the items, because the buttons are placed from the right and bottom edges: OK at
    // 280 - 122 = 158 and Cancel at 280 - 62 = 218, both at 136 - 22 = 114.
    t.cx = 280;
    t.cy = 136;
    t.items = {
        DialogItem{IDC_SSC_UPDATE, ControlKind::CheckBox, u"_Update self-signed certificate_", 7, 7, 266, 10,
                   WS_TABSTOP},
        DialogItem{IDC_SSC_KEY_LABEL, ControlKind::Static, u"_Key Length_", 14, 26, 86, 8},
        DialogItem{IDC_SSC_KEY, ControlKind::ComboBox, u"", 104, 24, 168, 100, kCombo},
        DialogItem{IDC_SSC_NAME_LABEL, ControlKind::Static, u"_Common Name_", 14, 44, 86, 8},
        DialogItem{IDC_SSC_NAME, ControlKind::Edit, u"", 104, 42, 168, 12, kEdit},
        DialogItem{IDC_SSC_ORG_LABEL, ControlKind::Static, u"_Organization_", 14, 62, 86, 8},
        DialogItem{IDC_SSC_ORG, ControlKind::Edit, u"", 104, 60, 168, 12, kEdit | ES_READONLY},
        DialogItem{IDC_SSC_DATE_LABEL, ControlKind::Static, u"_Validity Not Before_", 14, 80, 86, 8},
        DialogItem{IDC_SSC_DATE, ControlKind::DatePicker, u"", 104, 78, 80, 12,
                   DTS_SHORTDATEFORMAT | WS_TABSTOP},
        DialogItem{IDC_SSC_VALIDITY_LABEL, ControlKind::Static, u"_Validity period_", 14, 98, 86, 8},
        DialogItem{IDC_SSC_VALIDITY, ControlKind::Edit, u"", 104, 96, 30, 12, kEdit | ES_NUMBER},
        DialogItem{IDC_SSC_VALIDITY_SPIN, ControlKind::UpDown, u"", 134, 96, 10, 12, kSpin},
        DialogItem{IDC_SSC_YEARS, ControlKind::Static, u"_Years_", 150, 98, 60, 8},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", t.cx - 122, t.cy - 22, 55, 15,
                   BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"_Cancel_", t.cx - 62, t.cy - 22, 55, 15, WS_TABSTOP},
    };
    return t;
}

CivilDate TodayUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so a tm_mon of 0 becomes month 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}   // namespace tlspage

namespace {

SYSTEMTIME systemTime(const CivilDate& d)
{
    // The time of day stays zero; only the date matters to the picker.
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(d.year);
    t.wMonth = static_cast<WORD>(d.month);
    t.wDay = static_cast<WORD>(d.day);
    return t;
}

std::u16string pageText(const CLangResMgr& texts, int id, std::u16string_view otherwise)
{
    // Looks in the string map, then in the message map, and falls back to the given text. An entry
    // that is present but empty counts as missing.
    std::u16string t;
    if (LookupLangText(texts.m_mapStr, id, &t) == 0 && !t.empty()) return t;
    if (LookupLangText(texts.m_mapMsg, id, &t) == 0 && !t.empty()) return t;
    return std::u16string(otherwise);
}

// The controls that follow the renewal box; the organisation's edit keeps its state.
constexpr int kFollowers[] = {
    IDC_SSC_KEY_LABEL, IDC_SSC_KEY,           IDC_SSC_NAME_LABEL, IDC_SSC_NAME,
    IDC_SSC_ORG_LABEL, IDC_SSC_DATE_LABEL,    IDC_SSC_DATE,       IDC_SSC_VALIDITY_LABEL,
    IDC_SSC_VALIDITY,  IDC_SSC_VALIDITY_SPIN, IDC_SSC_YEARS};

}   // namespace

CSelfSignedCertificateDlg::CSelfSignedCertificateDlg(SelfSignedCertSettings& record, const CLangResMgr& texts,
                                                     IDeviceJsonParser* settings, IMessageBox* box,
                                                     CWnd* parent)
    : CDialog(SelfSignedCertTemplate(), parent), m_record(record), m_texts(texts), m_settings(settings),
      m_box(box)
{
    onCommand(IDC_SSC_UPDATE, [this] { OnClickedUpdate(); });
    onCommand(IDC_SSC_NAME, EN_CHANGE, [this] { OnChangeCommonName(); });
}

BOOL CSelfSignedCertificateDlg::OnInitDialog()
{
    // The base class and the subclassing come first, since everything below works through the
    // attached controls.
    CDialog::OnInitDialog();
    m_update.SubclassDlgItem(IDC_SSC_UPDATE, this);
    m_keySize.SubclassDlgItem(IDC_SSC_KEY, this);
    m_commonName.SubclassDlgItem(IDC_SSC_NAME, this);
    m_organization.SubclassDlgItem(IDC_SSC_ORG, this);
    m_notBefore.SubclassDlgItem(IDC_SSC_DATE, this);
    m_validity.SubclassDlgItem(IDC_SSC_VALIDITY, this);
    m_validitySpin.SubclassDlgItem(IDC_SSC_VALIDITY_SPIN, this);
    ApplyCaptions(m_texts, m_hWnd);
    // The key sizes must be in the box before one can be selected by its data.
    FillComboBoxesOf(m_texts, m_hWnd, IDC_SSC_KEY);
    SetWindowText(pageText(m_texts, kSelfSignedTitleText, u"Self-signed Certificate").c_str());

    m_update.SetCheck(m_record.renewalRequested ? BST_CHECKED : BST_UNCHECKED);
    m_keySize.SelectByItemData(DWORD(KeySizeToSelect(m_record.keySize)));

    // The record's limits are the printer's own or the defaults that LoadSelfSignedSettings put
    // there.
    m_commonName.SetLengthLimit(m_record.commonNameMinLength, m_record.commonNameMaxLength);
    m_commonName.SetWindowText(
        pagekit::Utf8ToWide(InitialCommonNames(m_record, pagekit::JsonParserRef(m_settings))).c_str());
    m_organization.SetWindowText(pagekit::Utf8ToWide(m_record.organization).c_str());

    // The date is already moved into the allowed range, so the picker does not refuse it when
    // SetTime follows SetRange. A bound that is missing or unreadable is passed as null and leaves
    // that side open.
    const DateChoice dates = NotBeforeChoice(m_record, today);
    const SYSTEMTIME earliest = systemTime(dates.earliest), latest = systemTime(dates.latest);
    m_notBefore.SetRange(dates.hasEarliest ? &earliest : nullptr, dates.hasLatest ? &latest : nullptr);
    const SYSTEMTIME shown = systemTime(dates.date);
    m_notBefore.SetTime(&shown);

    m_validity.SetInputFlags(kExEditDigits);
    m_validity.SetRange(kMinValidityYears, kMaxValidityYears);
    // The spin control holds the number that OnOK reads. Its range is set before its position,
    // because a position is held to the range in force.
    m_validitySpin.SetBuddy(&m_validity);
    m_validitySpin.SetRange32(kMinValidityYears, kMaxValidityYears);
    m_validitySpin.SetPos32(ValidityToShow(m_record.validityPeriod));

    // Last, because the state of OK depends on both the box and the common name set above.
    applyCheckRule();
    return TRUE;
}

void CSelfSignedCertificateDlg::applyCheckRule()
{
    const BOOL on = m_update.GetCheck() == BST_CHECKED ? TRUE : FALSE;
    for (int id : kFollowers)
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    enableOk();
}

void CSelfSignedCertificateDlg::enableOk()
{
    // Without a renewal the common name is not used, so an invalid one must not keep the user from
    // closing with OK.
    const bool ok = m_update.GetCheck() != BST_CHECKED || m_commonName.IsInputValid();
    if (CWnd* w = GetDlgItem(IDOK)) w->EnableWindow(ok ? TRUE : FALSE);
}

void CSelfSignedCertificateDlg::OnClickedUpdate()
{
    // Checking the box asks the printer for a new certificate: say so first.
    if (m_update.GetCheck() == BST_CHECKED && m_box)
        m_box->Show(m_hWnd, msgbox::kInformation2, pageText(m_texts, kSelfSignedNoticeText, u""), nullptr);
    applyCheckRule();
}

void CSelfSignedCertificateDlg::OnChangeCommonName() { enableOk(); }

void CSelfSignedCertificateDlg::OnOK()
{
    DialogChoices choices;
    choices.renew = m_update.GetCheck() == BST_CHECKED;
    // Tested here again so that the record cannot take invalid names, however the OK command
    // arrives.
    if (choices.renew && !m_commonName.IsInputValid()) return;
    // With nothing selected, the key size falls back to the one the dialog proposed at the start.
    choices.keySize = m_keySize.GetCurSel() < 0 ? KeySizeToSelect(m_record.keySize)
                                                : int(m_keySize.GetComboSelectedItemData());
    CString name;
    m_commonName.GetWindowText(name);
    choices.commonName = pagekit::WideToUtf8(std::u16string(name.GetString()));
    SYSTEMTIME picked{};
    // When the picker gives no valid date, the date first proposed is worked out again from the
    // unchanged record.
    if (m_notBefore.GetTime(&picked) == GDT_VALID)
        choices.notBefore = {picked.wYear, picked.wMonth, picked.wDay};
    else
        choices.notBefore = NotBeforeChoice(m_record, today).date;
    choices.validityYears = m_validitySpin.GetPos32();
    // The record is complete before the dialog ends, so the caller can use it as soon as DoModal
    // returns.
    ApplyDialogChoices(choices, m_record);
    EndDialog(IDOK);
}
