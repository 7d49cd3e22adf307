// The Thai compositions of the text part: the adjusted one with spacing commands per line, and the
// one-pass one that only converts and counts cells.
#include "printerkit/text/CPtrText.h"

#include "printerkit/parts/CPtrThaiPrintAdjustment.h"

namespace printerkit {

CStringEx CPtrText::MakeThaiPrintData(const CStringEx& data, PTR_DATA_INFO& info)
{
    std::lock_guard guard(m_lock);
    m_thai->StartJob();
    return Compose(data, info, RunKind::ThaiAdjusted);
}

CStringEx CPtrText::MakeThaiOnePassData(const CStringEx& data, PTR_DATA_INFO& info)
{
    std::lock_guard guard(m_lock);
    m_thai->StartJob();
    return Compose(data, info, RunKind::ThaiOnePass);
}

}   // namespace printerkit
