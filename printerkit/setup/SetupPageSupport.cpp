#include "printerkit/setup/SetupPageSupport.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/setup/SetupResources.h"

#include <cstdlib>

namespace printerkit::setup {

void enableItem(CWnd& page, int id, bool enabled)
{
    if (CWnd* w = page.GetDlgItem(id)) w->EnableWindow(enabled ? TRUE : FALSE);
}

void hideItem(CWnd& page, int id)
{
    if (CWnd* w = page.GetDlgItem(id)) {
        w->EnableWindow(FALSE);
        w->ShowWindow(SW_HIDE);
    }
}

bool itemEnabled(const CWnd& page, int id)
{
    CWnd* w = page.GetDlgItem(id);
    return w && w->IsWindowEnabled();
}

void checkItem(CWnd& page, int id, bool checked)
{
    page.CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool itemChecked(const CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

void clearList(CWnd& page, int id)
{
    ControlView<CComboBox> view(page, id);
    if (CComboBox* c = view.get()) c->ResetContent();
}

int addListEntry(CWnd& page, int id, const std::u16string& text, LONG value)
{
    ControlView<CComboBox> view(page, id);
    CComboBox* c = view.get();
    if (!c) return -1;
    const int index = c->AddString(text.c_str());
    if (index >= 0) c->SetItemData(index, static_cast<DWORD_PTR>(static_cast<ULONG>(value)));
    return index;
}

int listCount(const CWnd& page, int id)
{
    ControlView<CComboBox> view(page, id);
    CComboBox* c = view.get();
    return c ? c->GetCount() : 0;
}

int selectedIndex(const CWnd& page, int id)
{
    ControlView<CComboBox> view(page, id);
    CComboBox* c = view.get();
    return c ? c->GetCurSel() : -1;
}

void selectIndex(CWnd& page, int id, int index)
{
    ControlView<CComboBox> view(page, id);
    if (CComboBox* c = view.get()) c->SetCurSel(index);
}

LONG selectedValue(const CWnd& page, int id)
{
    ControlView<CComboBox> view(page, id);
    CComboBox* c = view.get();
    const int index = c ? c->GetCurSel() : -1;
    if (index < 0) return -1;
    return static_cast<LONG>(static_cast<ULONG>(c->GetItemData(index)));
}

bool selectValue(CWnd& page, int id, LONG value)
{
    ControlView<CComboBox> view(page, id);
    CComboBox* c = view.get();
    if (!c) return false;
    for (int i = 0; i < c->GetCount(); ++i)
        if (static_cast<LONG>(static_cast<ULONG>(c->GetItemData(i))) == value) {
            c->SetCurSel(i);
            return true;
        }
    c->SetCurSel(-1);
    return false;
}

std::u16string itemText(const CWnd& page, int id)
{
    CString text;
    page.GetDlgItemText(id, text);
    return std::u16string(text.GetString());
}

void setItemText(CWnd& page, int id, const std::u16string& text) { page.SetDlgItemText(id, text.c_str()); }

std::vector<std::u16string> splitList(const std::u16string& text)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(u',', start);
        parts.push_back(
            text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start));
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }
    return parts;
}

std::vector<LONG> numberList(const std::u16string& text)
{
    std::vector<LONG> numbers;
    if (text.empty()) return numbers;
    for (const std::u16string& part : splitList(text)) {
        const std::string narrow = plat::toUtf8(part);
        char* end = nullptr;
        const long v = std::strtol(narrow.c_str(), &end, 10);
        if (end != narrow.c_str()) numbers.push_back(static_cast<LONG>(v));
    }
    return numbers;
}

LONG DeviceValues::number(LONG id, LONG station) const
{
    CPtrBaseProperty* p = object();
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

std::u16string DeviceValues::text(LONG id, LONG station) const
{
    CPtrBaseProperty* p = object();
    return p ? p->GetPropertyString(id, station, 1) : std::u16string();
}

void DeviceValues::setNumber(LONG id, LONG value, LONG station) const
{
    if (CPtrBaseProperty* p = object()) p->SetPropertyNumber(id, value, station, 1);
}

std::u16string DeviceValues::deviceName() const { return text(plat::opos::PIDX_DeviceName, -1); }

void OptionWrites::number(LONG id, LONG value)
{
    if (m_options && m_options->SetOption(id, value, 1) != 0) m_refused = true;
}

void OptionWrites::text(LONG id, const std::u16string& value)
{
    if (m_options && m_options->SetOptionString(id, value, 1) != 0) m_refused = true;
}

BOOL applyPage(CPropertyPage& page, OptionWrites& writes, const DeviceValues& device)
{
    writes.begin();
    page.OnOK();
    if (!writes.refused()) return TRUE;
    showMessage(page, device, IDS_SETTINGS_NOT_SAVED);
    return FALSE;
}

void showMessage(CWnd& page, const DeviceValues& device, UINT textId)
{
    const std::u16string text = loadText(textId);
    const std::u16string caption = device.deviceName();
    page.MessageBox(text.c_str(), caption.c_str(), MB_OK);
}

}   // namespace printerkit::setup
