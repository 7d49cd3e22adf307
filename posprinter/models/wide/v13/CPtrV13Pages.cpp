#include "posprinter/models/wide/v13/CPtrV13Pages.h"

#include "platform/base/Strings.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <charconv>

namespace posprinter {

using namespace setup;

namespace {

constexpr LONG kOptionPaperIndex = 5, kOptionPaperWidth = 35, kOptionColumnMode = 38;
constexpr LONG kReceipt = 0;
constexpr LONG kFreeWidth = 0x4;

const CPtrPaperWidthPage::PaperType kV13PaperTypes[] = {
    {0x10, IDS_V13_PAPER_NORMAL, 0},
    {0x200, IDS_V13_PAPER_TWO_COLOR, 1},
    {0x102, IDS_V13_PAPER_LABEL, 2},
    {0x400, IDS_V13_PAPER_THICK, 3},
};

const CPtrPaperWidthPage::PaperType kLinerFreePaperTypes[] = {
    {0x10, IDS_LINER_FREE_PAPER_NORMAL, 0},
    {0x200, IDS_LINER_FREE_PAPER_TWO_COLOR, 1},
    {0x102, IDS_LINER_FREE_PAPER_LABEL, 2},
    {0x400, IDS_LINER_FREE_PAPER_THICK, 3},
};

// The liner-free receipt's three paper records.
const char16_t* const kLinerFreeWidths[] = {
    u"80.0[mm] : 552[dot] or 576[dot]",
    u"58.0[mm] : 400[dot] or 420[dot]",
    u"40.0[mm] : 280[dot]",
};

}   // namespace

// ---- the wide label family's Paper page

CPtrV13PaperPage::CPtrV13PaperPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options)
    : CPtrPaperWidthPage(IDD_V13_PAPER, kV13PaperTypes, propertyHolder, options)
{
    m_width = m_device.number(v13id::PaperWidthDefaultMm, kReceipt);
    onCommand(IDC_V13_PAPER_WIDTH, EN_CHANGE, [this] { OnChangePaperWidth(); });
}

BOOL CPtrV13PaperPage::OnInitDialog()
{
    const LONG paper = m_device.number(stid::Paper, kReceipt);
    if (paper & kFreeWidth) {
        LONG width = -1;
        m_options->GetOption(kOptionPaperWidth, &width);
        if (width == -1) width = m_device.number(v13id::PaperWidthDefaultMm, kReceipt);
        const LONG lowest = m_device.number(v13id::PaperWidthMinMm, kReceipt);
        const LONG highest = m_device.number(v13id::PaperWidthMaxMm, kReceipt);
        // Above the maximum shows as the maximum, then below the minimum as the minimum.
        m_width = std::max(std::min(width, highest), lowest);
    }
    m_filling = true;
    CPropertyPage::OnInitDialog();
    m_filling = false;
    if (!(paper & kFreeWidth)) enableItem(*this, IDC_V13_PAPER_WIDTH, false);
    FillPaperTypeList(paper, false);
    SetModified(FALSE);
    return TRUE;
}

// The width is typed, not a list of paper records to refill.
BOOL CPtrV13PaperPage::OnSetActive() { return CPropertyPage::OnSetActive(); }

void CPtrV13PaperPage::DoDataExchange(CDataExchange* dx)
{
    if (dx->m_bSaveAndValidate && !itemEnabled(*this, IDC_V13_PAPER_WIDTH)) return;
    DDX_Text(dx, IDC_V13_PAPER_WIDTH, m_width);
    DDV_MinMaxInt(dx, m_width, m_device.number(v13id::PaperWidthMinMm, kReceipt),
                  m_device.number(v13id::PaperWidthMaxMm, kReceipt));
}

void CPtrV13PaperPage::OnChangePaperWidth()
{
    if (m_filling) return;
    // The open device takes the typed width at once; the station turns it into a line width.
    const std::string typed = plat::toUtf8(itemText(*this, IDC_V13_PAPER_WIDTH));
    LONG mm = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), mm);
    if (error == std::errc() && end == typed.data() + typed.size())
        m_device.setNumber(v13id::PaperWidthMm, mm, kReceipt);
    SetModified();
}

void CPtrV13PaperPage::OnOK()
{
    if (itemEnabled(*this, IDC_V13_PAPER_WIDTH)) m_writes.number(kOptionPaperWidth, m_width);
    WritePaperType();
}

// ---- the liner-free family's Options page

CPtrV13LinerFreeOptionPage::CPtrV13LinerFreeOptionPage(CPtrBaseOptions* options)
    : OptionsPage(IDD_V13_LINER_FREE_OPTIONS, nullptr, options)
{
    for (int id : {IDC_COLUMN_DEFAULT, IDC_COLUMN_AUTOSCALING, IDC_COLUMN_30, IDC_COLUMN_42, IDC_COLUMN_44})
        onCommand(id, [this] { SetModified(); });
}

BOOL CPtrV13LinerFreeOptionPage::OnInitDialog()
{
    LONG mode = 0;
    m_options->GetOption(kOptionColumnMode, &mode);
    m_columnMode = mode;
    CPropertyPage::OnInitDialog();
    SetModified(FALSE);
    return TRUE;
}

void CPtrV13LinerFreeOptionPage::DoDataExchange(CDataExchange* dx)
{
    DDX_Radio(dx, IDC_COLUMN_DEFAULT, m_columnMode);
}

void CPtrV13LinerFreeOptionPage::OnOK()
{
    // A group with no button chosen leaves the option as it is.
    if (m_columnMode >= 0) m_writes.number(kOptionColumnMode, m_columnMode);
}

// ---- the liner-free family's Paper page

CPtrV13LinerFreePaperWidthPage::CPtrV13LinerFreePaperWidthPage(CPtrBaseProperty** propertyHolder,
                                                               CPtrBaseOptions* options)
    : CPtrPaperWidthPage(IDD_V13_LINER_FREE_PAPER, kLinerFreePaperTypes, propertyHolder, options)
{}

void CPtrV13LinerFreePaperWidthPage::FillPaperWidthList()
{
    clearList(*this, IDC_PAPER_WIDTH);
    LONG record = 0;
    for (const char16_t* text : kLinerFreeWidths) addListEntry(*this, IDC_PAPER_WIDTH, text, record++);
    LONG index = -1;
    m_options->GetOption(kOptionPaperIndex, &index);
    // An index beyond the three records selects none; OK then stores the first.
    selectIndex(*this, IDC_PAPER_WIDTH, std::max<LONG>(index, 0));
}

}   // namespace posprinter
