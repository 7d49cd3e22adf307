#include "printerkit/setup/CPtrF47PrintingPropertiesPage.h"

#include "platform/base/Strings.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

using namespace setup;

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kOptionLineChars = 1034, kOptionSpacing = 1035, kOptionFontIndex = 1038,
               kOptionCharacterSet = 1039;
constexpr LONG kLowLineHeight = 17;

struct Entry {
    const char16_t* text;
    LONG lineChars, fontIndex;
};
const Entry kEntries[] = {
    {u"32(12x24)", 32, 0}, {u"38(10x24)", 38, 1}, {u"42(9x24)", 42, 2},
    {u"42(9x17)", 42, 4},  {u"48(8x16)", 48, 3},
};
constexpr int kDefaultEntry = 2, kLowLineEntry = 3;

}   // namespace

CPtrF47PrintingPropertiesPage::CPtrF47PrintingPropertiesPage(CPtrBaseProperty** propertyHolder,
                                                             CPtrBaseOptions* options)
    : CPropertyPage(IDD_F47_PRINTING_PROPERTIES), m_device(propertyHolder), m_options(options),
      m_writes(options)
{
    onCommand(IDC_F47_LINE_CHARS, CBN_SELCHANGE, [this] { OnSelchangeLineChars(); });
    onCommand(IDC_F47_SPACING, EN_CHANGE, [this] { SetModified(); });
    onCommand(IDC_F47_SPACING, EN_KILLFOCUS, [this] { ClampSpacing(); });
    onCommand(IDC_F47_CHARACTER_SET, CBN_SELCHANGE, [this] {
        m_options->SetOption(kOptionCharacterSet, selectedValue(*this, IDC_F47_CHARACTER_SET), 0);
        SetModified();
    });
}

void CPtrF47PrintingPropertiesPage::FillLineCharsList()
{
    clearList(*this, IDC_F47_LINE_CHARS);
    for (const Entry& e : kEntries) addListEntry(*this, IDC_F47_LINE_CHARS, e.text, e.lineChars);
}

void CPtrF47PrintingPropertiesPage::InitCharacterSetList()
{
    clearList(*this, IDC_F47_CHARACTER_SET);
    for (LONG n : numberList(m_device.text(pid::CharacterSetList)))
        addListEntry(*this, IDC_F47_CHARACTER_SET, plat::toUtf16(std::to_string(n)), n);
    if (listCount(*this, IDC_F47_CHARACTER_SET) == 0) return;
    LONG wanted = -1;
    m_options->GetOption(kOptionCharacterSet, &wanted);
    const LONG current = m_device.number(pid::CharacterSet);
    if (wanted == -1) wanted = current;
    if (selectValue(*this, IDC_F47_CHARACTER_SET, wanted)) return;
    selectValue(*this, IDC_F47_CHARACTER_SET, current);
    m_options->SetOption(kOptionCharacterSet, current, 0);
}

void CPtrF47PrintingPropertiesPage::ClampSpacing()
{
    BOOL ok = FALSE;
    const UINT typed = GetDlgItemInt(IDC_F47_SPACING, &ok, FALSE);
    if (ok) m_spacing = static_cast<int>(typed);
    const LONG current = m_device.number(stid::LineChars, kReceipt);
    const int entry = selectedIndex(*this, IDC_F47_LINE_CHARS);
    if (entry >= 0) m_device.setNumber(stid::LineChars, kEntries[entry].lineChars, kReceipt);
    // The 17-dot cell is chosen by its line height, which stays set.
    if (entry == kLowLineEntry) m_device.setNumber(stid::LineHeight, kLowLineHeight, kReceipt);
    LONG low = m_device.number(stid::LfMin, kReceipt);
    if (low == -1) low = m_device.number(stid::LineHeight, kReceipt);
    const LONG high = m_device.number(stid::LfMax, kReceipt);
    if (m_spacing < low)
        m_spacing = low;
    else if (m_spacing > high)
        m_spacing = high;
    m_device.setNumber(stid::LineChars, current, kReceipt);
    m_options->SetOption(kOptionSpacing, m_spacing, 0);
    SetDlgItemInt(IDC_F47_SPACING, static_cast<UINT>(m_spacing), FALSE);
}

BOOL CPtrF47PrintingPropertiesPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_receipt = m_device.number(stid::CapPresent, kReceipt) != 0;
    FillLineCharsList();
    LONG fontIndex = -1;
    m_options->GetOption(kOptionFontIndex, &fontIndex);
    // An index no entry has starts on the default entry, as an absent one does.
    m_entry = kDefaultEntry;
    for (int i = 0; i < static_cast<int>(std::size(kEntries)); ++i)
        if (kEntries[i].fontIndex == fontIndex) m_entry = i;
    selectIndex(*this, IDC_F47_LINE_CHARS, m_entry);
    LONG spacing = -1;
    m_options->GetOption(kOptionSpacing, &spacing);
    m_spacing = spacing == -1 ? m_device.number(stid::LineSpacing, kReceipt) : spacing;
    SetDlgItemInt(IDC_F47_SPACING, static_cast<UINT>(m_spacing), FALSE);
    InitCharacterSetList();
    SetModified(FALSE);
    return TRUE;
}

BOOL CPtrF47PrintingPropertiesPage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    InitCharacterSetList();
    return TRUE;
}

void CPtrF47PrintingPropertiesPage::OnSelchangeLineChars()
{
    const int entry = selectedIndex(*this, IDC_F47_LINE_CHARS);
    if (entry < 0) return;
    m_options->SetOption(kOptionLineChars, kEntries[entry].lineChars, 0);
    m_entry = entry;
    m_device.setNumber(stid::LineChars, kEntries[entry].lineChars, kReceipt);
    ClampSpacing();
    SetModified();
}

void CPtrF47PrintingPropertiesPage::OnOK()
{
    if (m_receipt) {
        ClampSpacing();
        m_writes.number(kOptionLineChars, kEntries[m_entry].lineChars);
        m_writes.number(kOptionSpacing, m_spacing);
        m_writes.number(kOptionFontIndex, kEntries[m_entry].fontIndex);
    }
    if (const LONG set = selectedValue(*this, IDC_F47_CHARACTER_SET); set >= 0)
        m_writes.number(kOptionCharacterSet, set);
}

}   // namespace printerkit
