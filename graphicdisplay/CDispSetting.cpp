#include "graphicdisplay/CDispSetting.h"

#include "graphicdisplay/DispWidth.h"
#include "platform/base/Strings.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/window/Messages.h"
#include "posshared/COposRegistry.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace graphicdisplay {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using posshared::COposRegistry;
using posshared::kRegOk;

namespace {

constexpr char kServiceKey[] = "\\ServiceOPOS";
constexpr LONG kFallbackLayout = 20;

plat::ui::DialogTemplate settingTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_DISP_SETTING;
    t.caption = u"Device Specific Settings";
    t.fontName = u"MS Sans Serif";
    t.pointSize = 8;
    t.cx = 314;
    t.cy = 137;
    t.items = {
        DialogItem{IDC_STATIC, ControlKind::GroupBox, u"Select default layout", 7, 7, 240, 78},
        DialogItem{IDC_DISP_MODE_LABEL, ControlKind::Static, u"Display mode", 15, 20, 60, 10},
        DialogItem{IDC_DISP_STANDARD, ControlKind::RadioButton, u"Standard mode", 80, 19, 70, 10, WS_GROUP},
        DialogItem{IDC_DISP_FIXED, ControlKind::RadioButton, u"Fixed row and column mode", 80, 33, 120, 10},
        DialogItem{IDC_DISP_LAYOUT_LABEL, ControlKind::Static, u"Layout", 15, 52, 60, 10},
        DialogItem{IDC_DISP_LAYOUT, ControlKind::ComboBox, u"", 15, 64, 225, 100},
        DialogItem{IDC_DISP_CHARSET_LABEL, ControlKind::Static, u"CharacterSet [CodePage Number]", 7, 95, 120, 10},
        DialogItem{IDC_DISP_CHARSET, ControlKind::ComboBox, u"", 7, 107, 100, 80},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 257, 7, 50, 14, BS_DEFPUSHBUTTON},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 257, 24, 50, 14},
    };
    return t;
}

const plat::ui::ResourceRegistration kResources(plat::ui::thisModule(), {settingTemplate()});

LONG decimal(const std::u16string& text)
{
    const std::string s = plat::toUtf8(text);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return end == s.c_str() ? 0 : static_cast<LONG>(v);
}

}   // namespace

CDispSetting::CDispSetting(std::string deviceKey) : CDialog(IDD_DISP_SETTING), m_deviceKey(std::move(deviceKey))
{
    onCommand(IDC_DISP_STANDARD, [this] { OnModeChanged(); });
    onCommand(IDC_DISP_FIXED, [this] { OnModeChanged(); });
    onCommand(IDC_DISP_LAYOUT, CBN_SELCHANGE, [this] { OnLayoutChanged(); });
}

std::string CDispSetting::GetLayoutText(LONG number)
{
    std::string text = CDispLayout::ListText(number);
    return text.empty() ? CDispLayout::ListText(kFallbackLayout) : text;
}

int CDispSetting::GetModeButton(LONG number) { return number >= 1 && number <= 15 ? IDC_DISP_FIXED : IDC_DISP_STANDARD; }

BOOL CDispSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadLayout();
    LoadCharacterSets();
    return TRUE;
}

std::u16string CDispSetting::comboText(int id) const
{
    HWND box = ::GetDlgItem(m_hWnd, id);
    const int at = static_cast<int>(::SendMessageW(box, CB_GETCURSEL, 0, 0));
    if (at < 0) return {};
    const int length = static_cast<int>(::SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0));
    if (length <= 0) return {};
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void CDispSetting::FillLayoutList(int mode)
{
    HWND box = ::GetDlgItem(m_hWnd, IDC_DISP_LAYOUT);
    ::SendMessageW(box, CB_RESETCONTENT, 0, 0);
    const LONG first = mode == IDC_DISP_STANDARD ? 20 : 1, last = mode == IDC_DISP_STANDARD ? 31 : 15;
    for (LONG n = first; n <= last; ++n) {
        const std::u16string text = plat::toUtf16(CDispLayout::ListText(n));
        ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageW(box, CB_SETCURSEL, 0, 0);
}

void CDispSetting::ReadLayoutSelection()
{
    const std::string shown = plat::toUtf8(comboText(IDC_DISP_LAYOUT));
    LONG chosen = kFallbackLayout;
    size_t count = 0;
    const LONG* numbers = CDispLayout::Numbers(count);
    for (size_t i = 0; i < count; ++i)
        if (CDispLayout::ListText(numbers[i]) == shown) chosen = numbers[i];
    m_layout.SetLayout(chosen);
}

void CDispSetting::OnModeChanged()
{
    const int mode = IsDlgButtonChecked(IDC_DISP_FIXED) == BST_CHECKED ? IDC_DISP_FIXED : IDC_DISP_STANDARD;
    if (mode != m_mode) {
        FillLayoutList(mode);
        m_mode = mode;
    }
    ReadLayoutSelection();
}

void CDispSetting::OnLayoutChanged() { ReadLayoutSelection(); }

void CDispSetting::LoadLayout()
{
    COposRegistry reg;
    if (reg.OpenKey(kServiceKey, m_deviceKey.c_str(), 0) != kRegOk) return;
    DWORD stored = 0;
    if (reg.QueryDword("OptionDefaultDeviceLayout", &stored) != kRegOk) stored = 0;
    const LONG number = static_cast<LONG>(stored);
    m_layout.SetLayout(number);
    const int button = GetModeButton(number);
    CheckDlgButton(IDC_DISP_STANDARD, button == IDC_DISP_STANDARD ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DISP_FIXED, button == IDC_DISP_FIXED ? BST_CHECKED : BST_UNCHECKED);
    OnModeChanged();
    const std::u16string text = plat::toUtf16(GetLayoutText(number));
    ::SendMessageW(::GetDlgItem(m_hWnd, IDC_DISP_LAYOUT), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(text.c_str()));
    ReadLayoutSelection();
    reg.Close();
}

void CDispSetting::LoadCharacterSets()
{
    COposRegistry reg;
    if (reg.OpenKey(kServiceKey, m_deviceKey.c_str(), 0) != kRegOk) return;
    HWND box = ::GetDlgItem(m_hWnd, IDC_DISP_CHARSET);
    std::string list;
    // Without a list of its own the dialog offers the device's character sets, those the service
    // takes: an empty list would leave nothing to choose, and OK would store 0.
    if (reg.QueryString("OptionDefaultCharacterSetList", list) != kRegOk || list.empty())
        if (reg.QueryString("CharacterSetList", list) != kRegOk) list.clear();
    if (!list.empty()) {
        LONG* numbers = nullptr;
        const LONG slots = AllocNumberList(list.c_str(), numbers);
        const std::unique_ptr<LONG[]> owned(numbers);
        // slots: the numbers and the closing 0.
        for (LONG i = 0; numbers && i + 1 < slots; ++i) {
            const std::u16string text = plat::toUtf16(std::to_string(numbers[i]));
            ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    DWORD current = 0;
    if (reg.QueryDword("OptionDefaultCharacterSet", &current) != kRegOk) current = 0;
    const std::u16string text = plat::toUtf16(std::to_string(current));
    ::SendMessageW(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    reg.Close();
}

void CDispSetting::OnOK()
{
    COposRegistry reg;
    if (reg.OpenKey(kServiceKey, m_deviceKey.c_str(), 1) != kRegOk) {
        AfxMessageBox(u"Failed to save. Please run it with administrative privileges.", MB_OK);
        EndDialog(IDOK);
        return;
    }
    reg.SetDword("DeviceRows", static_cast<DWORD>(m_layout.GetRows()));
    reg.SetDword("DeviceColumns", static_cast<DWORD>(m_layout.GetColumns()));
    reg.SetDword("OptionDefaultDeviceLayout", static_cast<DWORD>(m_layout.GetLayout()));
    reg.SetDword("OptionDefaultCharacterSet", static_cast<DWORD>(decimal(comboText(IDC_DISP_CHARSET))));
    reg.Close();
    EndDialog(IDOK);
}

}   // namespace graphicdisplay
