#include "printerkit/setup/CPtrDefaultProperty.h"

#include "platform/base/Strings.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

using namespace plat::opos;

using namespace setup;

namespace {

constexpr LONG kReceipt = 0, kSlip = 1, kFace = 1, kBack = 2;
constexpr LONG kOptionCharacterSet = 1039;

// What each side reads and writes.
struct SideIds {
    int list, edit;
    LONG station, lineChars, lineHeight, lineSpacing, charsList;
    LONG optionChars, optionSpacing, optionIndex;
};
const SideIds kSides[3] = {
    {IDC_REC_LINE_CHARS, IDC_REC_SPACING, kReceipt, stid::LineChars, stid::LineHeight, stid::LineSpacing,
     stid::RecLineCharsList, 1034, 1035, 1038},
    {IDC_SLP_LINE_CHARS, IDC_SLP_SPACING, kSlip, PIDXPtr_SlpLineChars, PIDXPtr_SlpLineHeight,
     PIDXPtr_SlpLineSpacing, stid::SlpLineCharsList, 1036, 1037, 1048},
    {IDC_SLP2_LINE_CHARS, IDC_SLP2_SPACING, kSlip, PIDXPtr_SlpLineChars, PIDXPtr_SlpLineHeight,
     PIDXPtr_SlpLineSpacing, stid::SlpLineCharsList, 1046, 1047, 1049},
};

size_t at(CPtrDefaultProperty::Side side) { return static_cast<size_t>(side); }

}   // namespace

CPtrDefaultProperty::CPtrDefaultProperty(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options,
                                         SetupStations stations)
    : CPropertyPage(IDD_PRINTING_PROPERTIES), m_device(propertyHolder), m_options(options), m_writes(options),
      m_stations(stations)
{
    for (Side side : {Side::Receipt, Side::Face, Side::Back}) {
        // The receipt-only form's slip controls answer nothing.
        if (side != Side::Receipt && stations == SetupStations::ReceiptOnly) continue;
        const SideIds& ids = kSides[at(side)];
        onCommand(ids.list, CBN_SELCHANGE, [this, side] { OnSelchangeLineChars(side); });
        onCommand(ids.edit, EN_CHANGE, [this] { SetModified(); });
        onCommand(ids.edit, EN_KILLFOCUS, [this, side] { ClampSpacing(side); });
    }
    onCommand(IDC_CHARACTER_SET, CBN_SELCHANGE, [this] {
        m_options->SetOption(kOptionCharacterSet, selectedValue(*this, IDC_CHARACTER_SET), 0);
        SetModified();
    });
}

void CPtrDefaultProperty::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_REC_SPACING, m_spacing[0]);
    DDX_Text(dx, IDC_SLP_SPACING, m_spacing[1]);
    DDX_Text(dx, IDC_SLP2_SPACING, m_spacing[2]);
}

int CPtrDefaultProperty::FillComboFromList(int listId, const std::u16string& list)
{
    clearList(*this, listId);
    for (LONG n : numberList(list))
        addListEntry(*this, listId, std::u16string(plat::toUtf16(std::to_string(n))), n);
    const int count = listCount(*this, listId);
    if (count > 0) selectIndex(*this, listId, 0);
    return count;
}

void CPtrDefaultProperty::SelectSlipSide(LONG side)
{
    if (m_bothSides) m_device.setNumber(stid::SlpPrintSide, side, kSlip);
}

void CPtrDefaultProperty::ClampSpacing(Side side)
{
    const SideIds& ids = kSides[at(side)];
    // An edit that holds no number leaves the spacing as it was.
    auto read = [this](int id, int& value) {
        BOOL ok = FALSE;
        const UINT typed = GetDlgItemInt(id, &ok, FALSE);
        if (ok) value = static_cast<int>(typed);
    };
    read(IDC_REC_SPACING, m_spacing[0]);
    read(IDC_SLP_SPACING, m_spacing[1]);
    read(IDC_SLP2_SPACING, m_spacing[2]);
    if (side == Side::Back) SelectSlipSide(kBack);
    const LONG current = m_device.number(ids.lineChars, ids.station);
    m_device.setNumber(ids.lineChars, selectedValue(*this, ids.list), ids.station);
    LONG low = m_device.number(stid::LfMin, ids.station);
    if (low == -1) low = m_device.number(ids.lineHeight, ids.station);
    const LONG high = m_device.number(stid::LfMax, ids.station);
    int& spacing = m_spacing[at(side)];
    if (spacing < low)
        spacing = low;
    else if (spacing > high)
        spacing = high;
    m_device.setNumber(ids.lineChars, current, ids.station);
    m_options->SetOption(ids.optionSpacing, spacing, 0);
    SetDlgItemInt(ids.edit, static_cast<UINT>(spacing), FALSE);
    if (side == Side::Back) SelectSlipSide(kFace);
}

void CPtrDefaultProperty::SelectCurrentLineChars(Side side)
{
    const SideIds& ids = kSides[at(side)];
    if (side == Side::Back) SelectSlipSide(kBack);
    const int count = FillComboFromList(ids.list, m_device.text(ids.charsList, ids.station));
    int& index = m_index[at(side)];
    if (index >= count) index = 0;
    selectValue(*this, ids.list, m_device.number(ids.lineChars, ids.station));
    if (const int found = selectedIndex(*this, ids.list); found >= 0) index = found;
    selectIndex(*this, ids.list, index);
    if (side == Side::Back) SelectSlipSide(kFace);
}

void CPtrDefaultProperty::InitCharacterSetList()
{
    if (FillComboFromList(IDC_CHARACTER_SET, m_device.text(pid::CharacterSetList)) == 0) return;
    LONG wanted = -1;
    m_options->GetOption(kOptionCharacterSet, &wanted);
    const LONG current = m_device.number(pid::CharacterSet);
    if (wanted == -1) wanted = current;
    if (selectValue(*this, IDC_CHARACTER_SET, wanted)) return;
    selectValue(*this, IDC_CHARACTER_SET, current);
    m_options->SetOption(kOptionCharacterSet, current, 0);
}

void CPtrDefaultProperty::HideStationControls(std::initializer_list<int> ids)
{
    for (int id : ids) {
        hideItem(*this, id);
        if (m_stations == SetupStations::ReceiptOnly) enableItem(*this, id, false);
    }
}

BOOL CPtrDefaultProperty::OnInitDialog()
{
    m_receipt = m_device.number(stid::CapPresent, kReceipt) != 0;
    m_slip = m_stations == SetupStations::All && m_device.number(pid::CapSlpPresent, kSlip) != 0;
    m_bothSides = m_slip && m_device.number(stid::CapSlpBothSidesPrint, kSlip) != 0;
    auto open = [this](Side side) {
        const SideIds& ids = kSides[at(side)];
        if (side == Side::Back) SelectSlipSide(kBack);
        if (FillComboFromList(ids.list, m_device.text(ids.charsList, ids.station)) > 0) {
            LONG index = -1;
            m_options->GetOption(ids.optionIndex, &index);
            m_index[at(side)] = index < 0 ? 0 : index;
            selectIndex(*this, ids.list, m_index[at(side)]);
        }
        LONG spacing = -1;
        m_options->GetOption(ids.optionSpacing, &spacing);
        m_spacing[at(side)] = spacing == -1 ? m_device.number(ids.lineSpacing, ids.station) : spacing;
        if (side == Side::Back) SelectSlipSide(kFace);
    };
    if (m_receipt) open(Side::Receipt);
    if (m_slip) {
        open(Side::Face);
        if (m_bothSides) open(Side::Back);
    }
    CPropertyPage::OnInitDialog();
    if (!m_receipt)
        HideStationControls(
            {IDC_REC_LINE_CHARS, IDC_REC_SPACING, IDC_REC_CHARS_LABEL, IDC_REC_SPACING_LABEL});
    if (!m_slip)
        HideStationControls({IDC_SLP_LINE_CHARS, IDC_SLP2_LINE_CHARS, IDC_SLP_SPACING, IDC_SLP2_SPACING,
                             IDC_SLP_CHARS_LABEL, IDC_SLP_SPACING_LABEL, IDC_FACE_GROUP, IDC_BACK_GROUP});
    else if (!m_bothSides)
        HideStationControls({IDC_SLP2_LINE_CHARS, IDC_SLP2_SPACING, IDC_FACE_GROUP, IDC_BACK_GROUP});
    InitCharacterSetList();
    SetModified(FALSE);
    return TRUE;
}

BOOL CPtrDefaultProperty::OnSetActive()
{
    CPropertyPage::OnSetActive();
    if (m_receipt) SelectCurrentLineChars(Side::Receipt);
    if (m_slip) {
        SelectCurrentLineChars(Side::Face);
        ClampSpacing(Side::Face);
        if (m_bothSides) {
            SelectCurrentLineChars(Side::Back);
            ClampSpacing(Side::Back);
        }
    }
    InitCharacterSetList();
    SetModified(FALSE);
    return TRUE;
}

void CPtrDefaultProperty::OnSelchangeLineChars(Side side)
{
    const SideIds& ids = kSides[at(side)];
    const LONG value = selectedValue(*this, ids.list);
    m_options->SetOption(ids.optionChars, value, 0);
    if (side == Side::Back) SelectSlipSide(kBack);
    if (side == Side::Face) SelectSlipSide(kFace);
    m_index[at(side)] = selectedIndex(*this, ids.list);
    m_device.setNumber(ids.lineChars, value, ids.station);
    if (side == Side::Back) SelectSlipSide(kFace);
    ClampSpacing(side);
    SetModified();
}

void CPtrDefaultProperty::OnOK()
{
    // A list without a selection leaves its option as it is.
    auto store = [this](Side side) {
        const SideIds& ids = kSides[at(side)];
        const bool own = side != Side::Back || m_bothSides;
        // Without two-sided printing the back options describe the one slip side.
        const SideIds& shown = own ? ids : kSides[at(Side::Face)];
        ClampSpacing(own ? side : Side::Face);
        if (const LONG chars = selectedValue(*this, shown.list); chars >= 0)
            m_writes.number(ids.optionChars, chars);
        m_writes.number(ids.optionSpacing, m_spacing[at(own ? side : Side::Face)]);
        if (selectedIndex(*this, shown.list) >= 0)
            m_writes.number(ids.optionIndex, m_index[at(own ? side : Side::Face)]);
    };
    if (m_receipt) {
        SelectCurrentLineChars(Side::Receipt);
        store(Side::Receipt);
    }
    if (m_slip) {
        SelectCurrentLineChars(Side::Face);
        if (m_bothSides) SelectCurrentLineChars(Side::Back);
        store(Side::Face);
        store(Side::Back);
    }
    if (const LONG set = selectedValue(*this, IDC_CHARACTER_SET); set >= 0)
        m_writes.number(kOptionCharacterSet, set);
}

}   // namespace printerkit
