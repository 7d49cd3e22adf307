#include "printerkit/setup/CPtrModelPages.h"

#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/SetupResources.h"

namespace printerkit {

using namespace setup;

namespace {

constexpr LONG kOptionGBMode = 35, kOptionDontSetMultiCharPrint = 36, kOptionMultiCharPrintSetting = 37,
               kOptionUserFont = 35;
constexpr LONG kKanji = 11;
constexpr LONG kGB18030 = 1, kGB2312 = 2;

}   // namespace

// ---- GB Mode

CPtrN613GBModePage::CPtrN613GBModePage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options)
    : OptionsPage(IDD_GB_MODE, propertyHolder, options)
{
    onCommand(IDC_GB_MODE, CBN_SELCHANGE, [this] { SetModified(); });
}

BOOL CPtrN613GBModePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    clearList(*this, IDC_GB_MODE);
    m_codes.clear();
    if (m_device.number(pid::CapCharacterSet) != kKanji) {
        enableItem(*this, IDC_GB_MODE, false);
        return TRUE;
    }
    LONG mode = -1;
    m_options->GetOption(kOptionGBMode, &mode);
    if (mode == -1) mode = kGB18030;
    addListEntry(*this, IDC_GB_MODE, loadText(IDS_GB18030_MODE), kGB18030);
    addListEntry(*this, IDC_GB_MODE, loadText(IDS_GB2312_MODE), kGB2312);
    m_codes = {kGB18030, kGB2312};
    selectValue(*this, IDC_GB_MODE, mode);
    return TRUE;
}

void CPtrN613GBModePage::OnOK()
{
    if (!itemEnabled(*this, IDC_GB_MODE) || m_codes.empty()) return;
    const int index = selectedIndex(*this, IDC_GB_MODE);
    m_writes.number(kOptionGBMode, m_codes[index < 0 ? 0 : static_cast<size_t>(index)]);
}

// ---- Multi-byte Character Print

CPtrN613MultiByteCharacterPrintPage::CPtrN613MultiByteCharacterPrintPage(CPtrBaseProperty** propertyHolder,
                                                                         CPtrBaseOptions* options)
    : OptionsPage(IDD_MULTI_BYTE_PRINT, propertyHolder, options)
{
    onCommand(IDC_AVOID_MULTI_BYTE, [this] { OnClickAvoid(); });
    for (int id : {IDC_UNIDIRECTIONAL, IDC_BIDIRECTIONAL}) onCommand(id, [this] { SetModified(); });
}

BOOL CPtrN613MultiByteCharacterPrintPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_device.number(pid::CapCharacterSet) != kKanji) {
        enableItem(*this, IDC_UNIDIRECTIONAL, false);
        enableItem(*this, IDC_BIDIRECTIONAL, false);
        checkItem(*this, IDC_AVOID_MULTI_BYTE, true);
        enableItem(*this, IDC_AVOID_MULTI_BYTE, false);
        return TRUE;
    }
    LONG avoid = -1, direction = -1;
    m_options->GetOption(kOptionDontSetMultiCharPrint, &avoid);
    m_options->GetOption(kOptionMultiCharPrintSetting, &direction);
    if (avoid == -1) avoid = 1;
    if (direction == -1) direction = 0;
    CheckRadioButton(IDC_UNIDIRECTIONAL, IDC_BIDIRECTIONAL,
                     direction == 0 ? IDC_UNIDIRECTIONAL : IDC_BIDIRECTIONAL);
    checkItem(*this, IDC_AVOID_MULTI_BYTE, avoid == 1);
    enableItem(*this, IDC_UNIDIRECTIONAL, avoid != 1);
    enableItem(*this, IDC_BIDIRECTIONAL, avoid != 1);
    return TRUE;
}

void CPtrN613MultiByteCharacterPrintPage::OnClickAvoid()
{
    const bool avoid = itemChecked(*this, IDC_AVOID_MULTI_BYTE);
    enableItem(*this, IDC_UNIDIRECTIONAL, !avoid);
    enableItem(*this, IDC_BIDIRECTIONAL, !avoid);
    SetModified();
}

void CPtrN613MultiByteCharacterPrintPage::OnOK()
{
    m_writes.number(kOptionDontSetMultiCharPrint, itemChecked(*this, IDC_AVOID_MULTI_BYTE) ? 1 : 0);
    if (itemChecked(*this, IDC_UNIDIRECTIONAL))
        m_writes.number(kOptionMultiCharPrintSetting, 0);
    else if (itemChecked(*this, IDC_BIDIRECTIONAL))
        m_writes.number(kOptionMultiCharPrintSetting, 1);
}

// ---- Special Font

CPtrF17LabelUserFontPage::CPtrF17LabelUserFontPage(CPtrBaseProperty** propertyHolder,
                                                   CPtrBaseOptions* options)
    : OptionsPage(IDD_SPECIAL_FONT, propertyHolder, options)
{
    onCommand(IDC_SPECIAL_FONT, [this] { SetModified(); });
}

BOOL CPtrF17LabelUserFontPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    LONG v = -1;
    m_options->GetOption(kOptionUserFont, &v);
    checkItem(*this, IDC_SPECIAL_FONT, v == 1);
    return TRUE;
}

void CPtrF17LabelUserFontPage::OnOK()
{
    const LONG on = itemChecked(*this, IDC_SPECIAL_FONT) ? 1 : 0;
    m_writes.number(kOptionUserFont, on);
    // The open device's special font follows at once.
    m_device.setNumber(pid::UserFont, on);
}

}   // namespace printerkit
