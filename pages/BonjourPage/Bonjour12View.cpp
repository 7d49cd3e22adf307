#include "pages/BonjourPage/Bonjour12View.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/SharedAppInfo.h"

#include <string>

using namespace bonjourpage;

namespace bonjourpage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_BONJOUR, 170);
    using namespace netpages::style;
    t.items = {
        DialogItem{IDC_ENABLE, ControlKind::CheckBox, u"Enable Bonjour", 16, 12, 200, 10, WS_TABSTOP},
        DialogItem{IDC_NAME_LABEL, ControlKind::Static, u"Bonjour name", 28, 32, 90, 8},
        DialogItem{IDC_NAME, ControlKind::Edit, u"", 122, 30, 160, 12, kReadOnly},
        DialogItem{IDC_PRINTER_NAME_LABEL, ControlKind::Static, u"Bonjour printer name", 28, 50, 90, 8},
        DialogItem{IDC_PRINTER_NAME, ControlKind::Edit, u"", 122, 48, 160, 12,
                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        DialogItem{IDC_LOCATION_LABEL, ControlKind::Static, u"Location", 28, 68, 90, 8},
        DialogItem{IDC_LOCATION, ControlKind::Edit, u"", 122, 66, 160, 12, kReadOnly},
        DialogItem{IDC_WIDE_AREA_LABEL, ControlKind::Static, u"Wide-Area Bonjour", 28, 86, 90, 8},
        DialogItem{IDC_WIDE_AREA, ControlKind::ComboBox, u"", 122, 84, 100, 60,
                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    };
    return t;
}

}   // namespace bonjourpage

namespace {

bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isNameMark(char16_t c) { return c == u' ' || c == u'(' || c == u')' || c == u'-'; }
std::string key(const char* name) { return std::string(kPrefix) + name; }

}   // namespace

// ---- CEditBonjourPrinterName ----

CEditBonjourPrinterName::CEditBonjourPrinterName()
{
    m_dwInputMask = kExEditDigits | kExEditUpper | kExEditLower | kExEditCtrlA | kExEditCtrlC | kExEditCtrlX |
        kExEditCtrlV;
    m_nMaxLength = kDefaultMaxLength;
}

BOOL CEditBonjourPrinterName::IsCharRejected(UINT ch, UINT repeat, UINT flags)
{
    if (ch < 0x80 && isNameMark(static_cast<char16_t>(ch))) return FALSE;
    return CExEdit::IsCharRejected(ch, repeat, flags);
}

bool CEditBonjourPrinterName::IsNameText(std::u16string_view text)
{
    return !text.empty() && (isLetter(text.front()) || isNameMark(text.front()));
}

BOOL CEditBonjourPrinterName::IsInputValid()
{
    if (!m_hWnd || GetWindowTextLength() == 0) return FALSE;
    CString text;
    GetWindowText(text);
    return CExEdit::IsInputValid() && IsNameText(std::u16string(text));
}

// ---- CBonjour12View ----

CBonjour12View::CBonjour12View() : CNetworkPageView(Template(), u"QVN_BONJOUR")
{
    onCommand(IDC_ENABLE, [this] {
        m_bEnableTouched = true;
        OnClickEnableBonjour();
    });
}

void CBonjour12View::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    m_edtPrinterName.SubclassDlgItem(IDC_PRINTER_NAME, this);
    m_cmbWideArea.SubclassDlgItem(IDC_WIDE_AREA, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);
    LoadSettings();
    m_edtPrinterName.SetLengthLimit(m_nMinLength, m_nMaxLength);
}

int CBonjour12View::CheckPageData()
{
    if (RunMode() == runmode::Reserved4 || RunMode() == runmode::FileCert) return pageresult::Done;
    return m_bFound ? pageresult::Done : pageresult::NotListed;
}

bool CBonjour12View::LoadBonjourSettings(BonjourSettings& record)
{
    std::string text;
    if (!ReadHeld(key("Validity_Select"), text)) return false;
    record.enabled = pagekit::EnableTextToValue(text);
    auto read = [this](const char* name) {
        std::string value;
        ReadHeld(key(name), value);
        return value;
    };
    record.name = read("Name");
    record.printerName = read("PrinterName");
    record.location = read("Location");
    record.wideArea = ReadHeld(key("WideArea_Select"), text) ? pagekit::EnableTextToValue(text) : -1;
    // A specification of fewer than two numbers keeps the limits in force.
    if (ReadHeld(key("PrinterName_LenSpec"), text) && text.find(',') != std::string::npos) {
        int minimum = 0, maximum = 0;
        pagekit::ParseRangeText(text, &minimum, &maximum);
        if (maximum > 0 && minimum <= maximum) {
            m_nMinLength = minimum;
            m_nMaxLength = maximum;
        }
    }
    return true;
}

int CBonjour12View::LoadSettings()
{
    IDeviceJsonParser* parser = nullptr;
    if (m_pDeviceInfo && m_pDeviceInfo->GetJOSNParser(0, &parser) == pagekit::util::Ok && parser)
        m_bFound = LoadBonjourSettings(m_current);
    m_saved = m_current;
    return 1;
}

int CBonjour12View::BuildRequest(int kind)
{
    IDeviceJsonParser* parser = nullptr;
    const int got = m_pDeviceInfo ? m_pDeviceInfo->GetJOSNParser(kind, &parser) : pagekit::util::NoParser;
    if (got == pagekit::util::Ok && parser && m_bFound && m_current.enabled != -1) {
        const pagekit::JsonParserRef out(parser);
        out.SetText(key("Validity_Select"), pagekit::EnableValueToText(m_current.enabled));
        if (m_current.enabled == 1) {
            out.SetText(key("PrinterName"), m_current.printerName);
            if (m_current.wideArea != -1)
                out.SetText(key("WideArea_Select"), pagekit::EnableValueToText(m_current.wideArea));
        }
    }
    m_saved = m_current;
    return got;
}

void CBonjour12View::ShowSettings()
{
    if (!m_hWnd) return;
    SetChecked(IDC_ENABLE, m_current.enabled == 1);
    m_bEnableTouched = false;
    SetDlgItemText(IDC_NAME, pagekit::Utf8ToWide(m_current.name).c_str());
    SetDlgItemText(IDC_PRINTER_NAME, pagekit::Utf8ToWide(m_current.printerName).c_str());
    SetDlgItemText(IDC_LOCATION, pagekit::Utf8ToWide(m_current.location).c_str());
    if (m_current.wideArea == -1)
        m_cmbWideArea.SetCurSel(-1);
    else
        SelectComboItemByData(&m_cmbWideArea, static_cast<DWORD_PTR>(m_current.wideArea));
}

void CBonjour12View::CollectSettings()
{
    if (!m_hWnd) return;
    if (m_current.enabled != -1 || m_bEnableTouched) m_current.enabled = IsChecked(IDC_ENABLE) ? 1 : 0;
    CString text;
    m_edtPrinterName.GetWindowText(text);
    m_current.printerName = pagekit::WideToUtf8(std::u16string(text));
    const int sel = m_cmbWideArea.GetCurSel();
    if (sel >= 0) m_current.wideArea = static_cast<int>(m_cmbWideArea.GetItemData(sel));
}

int CBonjour12View::CommitSettings()
{
    m_saved = m_current;
    return 1;
}

int CBonjour12View::IsModified()
{
    if (m_current.enabled != m_saved.enabled) return 1;
    if (m_current.enabled != 1) return 0;
    return m_current.name != m_saved.name || m_current.printerName != m_saved.printerName ||
        m_current.location != m_saved.location || m_current.wideArea != m_saved.wideArea;
}

bool CBonjour12View::IsValid() { return !IsChecked(IDC_ENABLE) || m_edtPrinterName.IsInputValid(); }

void CBonjour12View::EnableSettingControls(bool enabled)
{
    EnableItems({IDC_NAME_LABEL, IDC_NAME, IDC_PRINTER_NAME_LABEL, IDC_PRINTER_NAME, IDC_LOCATION_LABEL,
                 IDC_LOCATION, IDC_WIDE_AREA_LABEL, IDC_WIDE_AREA},
                enabled);
}

void CBonjour12View::OnClickEnableBonjour() { EnableSettingControls(IsChecked(IDC_ENABLE)); }

void CBonjour12View::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    EnableSettingControls(IsChecked(IDC_ENABLE));
    m_saved = m_current;
}
