#include "posprinter/models/slip/common/CPtrY8kSideParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/SlipIds.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrText.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kSlip = 1;
constexpr LONG kStartDirection = 2;
constexpr BYTE kBlank = 0x20;

LONG normalSide(LONG side) { return side == 0 ? 1 : side; }

CPtrBaseProperty* storeOf(CPtrBaseProperty** holder) { return holder ? *holder : nullptr; }

}   // namespace

LONG SlipPrintSide(CPtrBaseProperty** propertyHolder)
{
    CPtrBaseProperty* store = storeOf(propertyHolder);
    return normalSide(store ? store->GetPropertyNumber(stid::SlpPrintSide, kSlip, 1) : 0);
}

CStringEx SlipEmphasisCommand(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder)
{
    CPtrBaseProperty* store = storeOf(propertyHolder);
    CPtrCommonRcmd* rcmd = rcmdHolder ? *rcmdHolder : nullptr;
    if (!store || !rcmd) return {};
    return rcmd->GetCommand(cmd::Bold, kSlip, store->GetPropertyNumber(stid::FontIndex, kSlip, 1),
                            store->GetPropertyNumber(slipid::SlipEmphasis, kSlip, 1), 0, 1, 1);
}

// ---- the transaction

CPtrY8kTransaction::~CPtrY8kTransaction() = default;

bool CPtrY8kTransaction::IsCurrentSide(LONG side) const { return normalSide(side) == m_side; }

LONG CPtrY8kTransaction::AddSideOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG side)
{
    if (!IsInTransaction()) return OPOS_E_ILLEGAL;
    const bool first = IsEmpty() != 0;
    if (!first && !IsCurrentSide(side)) return OPOS_E_ILLEGAL;
    const LONG r = CPtrTransaction::AddData(data, info);
    if (r == OPOS_SUCCESS && first) m_side = normalSide(side);
    return r;
}

LONG CPtrY8kTransaction::TakeSideOutput(CStringEx& out, LONG side)
{
    out.clear();
    CStringEx collected;
    const LONG r = CPtrTransaction::GetData(collected);
    if (r != OPOS_SUCCESS) return r;
    // Nothing printable went in: no bytes, whatever the side.
    if (collected.empty()) return OPOS_SUCCESS;
    if (!IsCurrentSide(side)) return OPOS_E_ILLEGAL;
    out.swap(collected);
    return OPOS_SUCCESS;
}

LONG CPtrY8kTransaction::AddData(const CStringEx& data, const PTR_DATA_INFO& info)
{
    return AddSideOutput(data, info, SlipPrintSide(PropertyHolder()));
}

// ---- the rotation

CPtrY8kRotate::CPtrY8kRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                             CPtrText** textHolder, SlipRotateForm form)
    : CPtrRotate(station, propertyHolder, rcmdHolder, textHolder), m_form(form)
{}

CPtrY8kRotate::~CPtrY8kRotate() = default;
CPtrY8k5Rotate::~CPtrY8k5Rotate() = default;

LONG CPtrY8kRotate::AddPrintData(const CStringEx& data)
{
    if (m_rotation != PtrRotation::Right90 && m_rotation != PtrRotation::Left90) return OPOS_E_ILLEGAL;
    CPtrText* text = Text();
    if (!text) return OPOS_E_ILLEGAL;
    const LONG side = SlipPrintSide(m_propertyHolder);
    if (m_block.empty()) {
        if (P(m_rotation == PtrRotation::Right90 ? stid::CapRight90 : stid::CapLeft90) == 0)
            return OPOS_E_ILLEGAL;
        m_side = side;
    } else if (side != m_side) {
        return OPOS_E_ILLEGAL;
    }
    m_dataDummySize = 0;
    BringSettings(false);
    text->ResetStatistics();
    PtrTextAttributes attr;
    const CStringEx top = text->GetLogoData(1), bottom = text->GetLogoData(2);
    // A logo escape puts the stored logo in front of the rest of the data.
    const CStringEx* source = &data;
    size_t pos = 0, resume = 0;
    for (;;) {
        if (pos >= source->size()) {
            if (source == &data) break;
            source = &data;
            pos = resume;
            continue;
        }
        PtrToken t;
        text->NextToken(*source, pos, t, 0);
        LayoutText(ByteSpan(source->data() + t.TextBegin, t.TextLength), attr);
        if (t.Code == 0) continue;
        AddLine(t.Code, t.Number, attr, ByteSpan(source->data() + t.AttachedBegin, t.AttachedLength));
        const CStringEx& logo = t.Code == ctl::TopLogo ? top : bottom;
        if ((t.Code == ctl::TopLogo || t.Code == ctl::BottomLogo) && source == &data && !logo.empty()) {
            resume = pos;
            source = &logo;
            pos = 0;
        }
    }
    AddLine(ctl::Normal, -1, attr, {});
    GetSetting()->SetSentFromProperties({m_station, -2, m_rotation, m_lineHasContent ? 0 : 2, 0, 0, 1, 0});
    return OPOS_SUCCESS;
}

LONG CPtrY8kRotate::Flush(CStringEx& out)
{
    out.clear();
    if (!IsSideways() || m_block.empty()) return OPOS_E_ILLEGAL;
    if (m_longest == 0) return OPOS_SUCCESS;
    if (m_station == kSlip && SlipPrintSide(m_propertyHolder) != m_side) return OPOS_E_ILLEGAL;
    out = HasForm(m_form, SlipRotateForm::HalvesDoubleSizeFrame) && FsLVariant()
        ? Command(cmd::RotatedPageBegin, m_rotation, (m_longest + 1) / 2, 1)
        : Command(cmd::RotatedPageBegin, m_rotation, m_longest);
    Append(out, m_prefix);
    Append(out, m_block);
    if (HasForm(m_form, SlipRotateForm::RestoresEmphasis))
        Append(out, SlipEmphasisCommand(m_propertyHolder, m_rcmdHolder));
    Append(out, Command(cmd::PrintPage));
    return OPOS_SUCCESS;
}

// ---- the page mode

CPtrY8k2PageMode::~CPtrY8k2PageMode() = default;

LONG CPtrY8k2PageMode::PrintPage(CStringEx& out)
{
    out.clear();
    CStringEx tail;
    if (P(stid::PrintAreaWidth) != 0 && P(stid::PrintAreaHeight) != 0) {
        tail = BuildPrintAreaCommand();
        if (!tail.empty()) {
            Append(tail, Command(cmd::PageDirection, kStartDirection));
            tail.push_back(kBlank);
        }
    } else if (m_page.empty()) {
        return OPOS_SUCCESS;
    }
    out = Command(cmd::SelectPageMode, P(stid::PageAreaIndex));
    Append(out, m_page);
    Append(out, SlipEmphasisCommand(PropertyHolder(), RcmdHolder()));
    Append(out, tail);
    Append(out, Command(cmd::PrintPage));
    return OPOS_SUCCESS;
}

}   // namespace posprinter
