#include "posprinter/models/wide/c13/CPtrC13KPText.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrTextRecords.h"

namespace posprinter {

using namespace plat::opos;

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
