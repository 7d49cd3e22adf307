#include "printerkit/setup/CPtrPaperWidthPage.h"

#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace setup;

namespace {

constexpr LONG kOptionPaperIndex = 5, kOptionPaperType = 6, kOptionPaperInvariable = 24;
constexpr int kPaperRecords = 10;
constexpr LONG kReceipt = 0;
constexpr LONG kTwoColorBitmap = 0x100, kTwoColorHead = 3;
constexpr LONG kFixedWidth = 0x1, kFixedType = 0x2;

// The paper types a receipt's Paper bits offer, in the order shown.
const CPtrPaperWidthPage::PaperType kPaperTypes[] = {
    {0x800, IDS_PAPER_TACKPAD, 4}, {0x10, IDS_PAPER_NORMAL, 0}, {0x200, IDS_PAPER_TWO_COLOR, 1},
    {0x102, IDS_PAPER_LABEL, 2},   {0x400, IDS_PAPER_THICK, 3},
};

}   // namespace

CPtrPaperWidthPage::CPtrPaperWidthPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options)
    : CPtrPaperWidthPage(IDD_PAPER, kPaperTypes, propertyHolder, options)
{}

CPtrPaperWidthPage::CPtrPaperWidthPage(UINT templateId, std::span<const PaperType> types,
                                       CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options)
    : CPropertyPage(templateId), m_device(propertyHolder), m_options(options), m_writes(options),
      m_types(types)
{
    onCommand(IDC_PAPER_WIDTH, CBN_SELCHANGE, [this] { OnSelchangePaperWidth(); });
    onCommand(IDC_PAPER_TYPE, CBN_SELCHANGE, [this] { SetModified(); });
}

void CPtrPaperWidthPage::FillPaperWidthList()
{
    clearList(*this, IDC_PAPER_WIDTH);
    for (int k = 0; k < kPaperRecords; ++k) {
        const std::u16string text = m_device.text(stid::PaperText + k, kReceipt);
        if (text.empty()) break;
        addListEntry(*this, IDC_PAPER_WIDTH, text, k);
    }
    const int count = listCount(*this, IDC_PAPER_WIDTH);
    if (count > 1) {
        LONG index = -1;
        m_options->GetOption(kOptionPaperIndex, &index);
        selectIndex(*this, IDC_PAPER_WIDTH, std::clamp<int>(index, 0, count - 1));
    }
}

BOOL CPtrPaperWidthPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const LONG paper = m_device.number(stid::Paper, kReceipt);
    LONG fixed = -1;
    m_options->GetOption(kOptionPaperInvariable, &fixed);
    if (!(paper & 0x1) || (fixed != -1 && (fixed & kFixedWidth)))
        enableItem(*this, IDC_PAPER_WIDTH, false);
    else
        FillPaperWidthList();

    FillPaperTypeList(paper, fixed != -1 && (fixed & kFixedType));
    return TRUE;
}

void CPtrPaperWidthPage::FillPaperTypeList(LONG paper, bool fixed)
{
    clearList(*this, IDC_PAPER_TYPE);
    m_typeCodes.clear();
    for (const PaperType& t : m_types)
        if ((paper & t.mask) == t.mask) {
            addListEntry(*this, IDC_PAPER_TYPE, loadText(t.text), t.code);
            m_typeCodes.push_back(t.code);
        }
    if (m_typeCodes.empty() || fixed) {
        enableItem(*this, IDC_PAPER_TYPE, false);
        return;
    }
    LONG type = -1;
    m_options->GetOption(kOptionPaperType, &type);
    if (type == -1)
        selectIndex(*this, IDC_PAPER_TYPE, 0);
    else
        selectValue(*this, IDC_PAPER_TYPE, type);
}

BOOL CPtrPaperWidthPage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    FillPaperWidthList();
    return TRUE;
}

void CPtrPaperWidthPage::OnSelchangePaperWidth()
{
    const int index = std::max(0, selectedIndex(*this, IDC_PAPER_WIDTH));
    // Selects that paper record on the open device at once.
    m_device.setNumber(stid::LineWidthMax, index, kReceipt);
    m_options->SetOption(kOptionPaperIndex, index, 0);
    SetModified();
}

void CPtrPaperWidthPage::OnOK()
{
    if (itemEnabled(*this, IDC_PAPER_WIDTH))
        m_writes.number(kOptionPaperIndex, std::max(0, selectedIndex(*this, IDC_PAPER_WIDTH)));
    WritePaperType();
}

void CPtrPaperWidthPage::WritePaperType()
{
    if (!itemEnabled(*this, IDC_PAPER_TYPE)) return;
    const int index = std::max(0, selectedIndex(*this, IDC_PAPER_TYPE));
    if (index >= static_cast<int>(m_typeCodes.size())) return;
    const LONG code = m_typeCodes[static_cast<size_t>(index)];
    m_writes.number(kOptionPaperType, code);
    if (m_device.number(stid::Head, kReceipt) == kTwoColorHead && (code == 0 || code == 1)) {
        const LONG bitmap = m_device.number(stid::Bitmap, kReceipt);
        m_device.setNumber(stid::Bitmap, code == 1 ? (bitmap | kTwoColorBitmap) : (bitmap & ~kTwoColorBitmap),
                           kReceipt);
    }
}

}   // namespace printerkit
