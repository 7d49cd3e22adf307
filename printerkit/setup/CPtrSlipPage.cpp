#include "printerkit/setup/CPtrSlipPage.h"

#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

using namespace setup;

namespace {

constexpr LONG kOptionRemoveLen = 8, kOptionReverseRemove = 9, kOptionLedControl = 10;
constexpr LONG kOptionEndorseMultiFont = 1044, kOptionEndorseFont = 1045, kOptionSlipPaperType = 1051;
constexpr LONG kSlip = 1;
// Bits of the slip's stid::FunctionFlags.
constexpr LONG kReverseRemoval = LONG{1} << 16, kInsertionLed = LONG{1} << 17;
constexpr LONG kPaperNormal = 1, kPaperCopy = 2;

}   // namespace

CPtrSlipPage::CPtrSlipPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options)
    : OptionsPage(IDD_SLIP, propertyHolder, options)
{
    m_removeLimit = m_device.number(stid::Else, kSlip);
    for (int id : {IDC_REVERSE_REMOVE, IDC_LED_CONTROL}) onCommand(id, [this] { SetModified(); });
    onCommand(IDC_ENDORSE_FONT, [this] { OnClickEndorseFont(); });
    onCommand(IDC_REMOVE_LEN, EN_CHANGE, [this] { SetModified(); });
    onCommand(IDC_SLIP_PAPER_TYPE, CBN_SELCHANGE, [this] { SetModified(); });
}

BOOL CPtrSlipPage::OnInitDialog()
{
    LONG v = -1;
    m_options->GetOption(kOptionRemoveLen, &v);
    m_removeLength = v < 0 ? 0 : v;
    CPropertyPage::OnInitDialog();
    if (!m_device.object()) return TRUE;
    if (m_removeLimit < 1) enableItem(*this, IDC_REMOVE_LEN, false);
    const LONG flags = m_device.number(stid::FunctionFlags, kSlip);
    m_options->GetOption(kOptionReverseRemove, &v);
    checkItem(*this, IDC_REVERSE_REMOVE, v == 1);
    enableItem(*this, IDC_REVERSE_REMOVE, (flags & kReverseRemoval) != 0);
    m_options->GetOption(kOptionLedControl, &v);
    checkItem(*this, IDC_LED_CONTROL, v == 1);
    enableItem(*this, IDC_LED_CONTROL, (flags & kInsertionLed) != 0);
    LONG multiFont = 0, font = 0;
    m_options->GetOption(kOptionEndorseMultiFont, &multiFont);
    m_options->GetOption(kOptionEndorseFont, &font);
    if (multiFont != 0)
        checkItem(*this, IDC_ENDORSE_FONT, font != 0);
    else
        hideItem(*this, IDC_ENDORSE_FONT);
    LONG paperType = 0;
    m_options->GetOption(kOptionSlipPaperType, &paperType);
    if (paperType != 0) {
        addListEntry(*this, IDC_SLIP_PAPER_TYPE, loadText(IDS_SLIP_PAPER_NORMAL), kPaperNormal);
        addListEntry(*this, IDC_SLIP_PAPER_TYPE, loadText(IDS_SLIP_PAPER_COPY), kPaperCopy);
        if (!selectValue(*this, IDC_SLIP_PAPER_TYPE, paperType))
            selectValue(*this, IDC_SLIP_PAPER_TYPE, kPaperCopy);
    } else {
        hideItem(*this, IDC_SLIP_PAPER_LABEL);
        hideItem(*this, IDC_SLIP_PAPER_TYPE);
    }
    SetModified(FALSE);
    return TRUE;
}

void CPtrSlipPage::OnClickEndorseFont()
{
    // The open device's slip takes the chosen font set at once; a family without two sets refuses,
    // and the option is still what OK writes.
    if (auto* store = dynamic_cast<CPtrCommonProperty*>(m_device.object())) {
        const bool on = !itemEnabled(*this, IDC_ENDORSE_FONT) || itemChecked(*this, IDC_ENDORSE_FONT);
        LONG extended = 0;
        store->SelectEndorseFont(on ? 1 : 0, &extended);
    }
    SetModified();
}

void CPtrSlipPage::DoDataExchange(CDataExchange* dx)
{
    if (!itemEnabled(*this, IDC_REMOVE_LEN) && dx->m_bSaveAndValidate) return;
    DDX_Text(dx, IDC_REMOVE_LEN, m_removeLength);
    DDV_MinMaxInt(dx, m_removeLength, 0, m_removeLimit < 0 ? 0 : m_removeLimit);
}

void CPtrSlipPage::OnOK()
{
    if (!m_options) return;
    if (itemEnabled(*this, IDC_REMOVE_LEN)) m_writes.number(kOptionRemoveLen, m_removeLength);
    auto box = [this](int id, LONG option) {
        if (itemEnabled(*this, id)) m_writes.number(option, itemChecked(*this, id) ? 1 : 0);
    };
    box(IDC_REVERSE_REMOVE, kOptionReverseRemove);
    box(IDC_LED_CONTROL, kOptionLedControl);
    box(IDC_ENDORSE_FONT, kOptionEndorseFont);
    if (itemEnabled(*this, IDC_SLIP_PAPER_TYPE)) {
        LONG code = selectedValue(*this, IDC_SLIP_PAPER_TYPE);
        if (code < 0) code = kPaperNormal;
        m_writes.number(kOptionSlipPaperType, code);
    }
}

}   // namespace printerkit
