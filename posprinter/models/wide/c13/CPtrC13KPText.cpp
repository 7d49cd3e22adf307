#include "posprinter/models/wide/c13/CPtrC13KPText.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/c13/CPtrC13Parts.h"
#include "printerkit/parts/PtrTextRecords.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kCapPapercut = 8526;
constexpr LONG kCutFlags = 0x40026;

}   // namespace

CPtrC13KPText::~CPtrC13KPText() = default;
CPtrC13KPRotate::CPtrC13KPRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                 CPtrText** textHolder)
    : CPtrRotate(station, propertyHolder, rcmdHolder, textHolder)
{
    m_mergesRuledLines = false;
}

CPtrC13KPRotate::~CPtrC13KPRotate() = default;

CPtrC13KPPageMode::CPtrC13KPPageMode(LONG station, CPtrBaseProperty** propertyHolder,
                                     CPtrCommonRcmd** rcmdHolder, CPtrText** textHolder)
    : CPtrPageMode(station, propertyHolder, rcmdHolder, textHolder)
{
    m_mergesRuledLinesBeforeObjects = false;
}

CPtrC13KPPageMode::~CPtrC13KPPageMode() = default;

LONG CPtrC13KPText::PrintCutEscape(CStringEx& out, LONG percentage, LONG station)
{
    if (P(kCapPapercut, station) == 0) return OPOS_E_FAILURE;
    if (percentage == 0) return OPOS_SUCCESS;
    const LONG flags = P(kCutFlags, station) & 0xFF;
    const bool offered = (percentage == 70 && (flags & 0x40)) || (percentage == 90 && (flags & 0x20)) ||
        (percentage == 100 && (flags & 0x10));
    if (!offered) return OPOS_E_ILLEGAL;
    CStringEx cut;
    Emit(cut, CPtrC13KPRcmd::kFeedFullCut, station, percentage);
    // The percentage is offered but the printer has no cut of this kind.
    if (cut.empty()) return OPOS_E_ILLEGAL;
    out.insert(out.end(), cut.begin(), cut.end());
    m_stats.Cuts += 1;
    return OPOS_SUCCESS;
}

LONG CPtrC13KPText::DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info,
                                    PtrTextAttributes& attr, LONG& aux, ByteSpan attached, LONG pageMode)
{
    if (code != kCutEscape) return CPtrText::DispatchControl(code, number, out, info, attr, aux, attached, pageMode);
    const size_t before = out.size();
    const LONG r = PrintCutEscape(out, number, info.Station);
    if (r == OPOS_SUCCESS && pageMode == 1) {
        out.resize(before);
        return OPOS_E_ILLEGAL;
    }
    return r;
}

LONG CPtrC13KPText::ParseEscape(ByteSpan data, size_t index, LONG& code, LONG& number, LONG& length, LONG sideways)
{
    const LONG r = CPtrText::ParseEscape(data, index, code, number, length, sideways);
    if (code != ctl::PassThrough) return r;
    // ESC | [*] digits e o U: the escape ends after its letters.
    size_t p = index + 2;
    if (p < data.size() && data[p] == '*') ++p;
    while (p < data.size() && data[p] >= '0' && data[p] <= '9') ++p;
    length = static_cast<LONG>(p + 3 - index);
    return OPOS_SUCCESS;
}

void CPtrC13KPRotate::AddLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData)
{
    if (code == CPtrC13KPText::kCutEscape) return;
    CPtrRotate::AddLine(code, number, attr, codeData);
}

void CPtrC13KPPageMode::AddText(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData)
{
    if (code == CPtrC13KPText::kCutEscape) return;
    CPtrPageMode::AddText(code, number, attr, codeData);
}

}   // namespace posprinter
