/*
 * Reads the printer's ids and texts and keeps them under this service's own numbering, over the
 * arrays of the kit's class. ReadInformation asks for the ids and then the texts, and marks the
 * data as read when both succeed; the getters refuse until that mark is set. The setters fill the
 * same arrays without setting it. Text 12 has a separate read and a separate mark.
 */
#include "posprinter2/output/CPtrCommonInfo.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrIO.h"

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;

namespace {

// This service's numbers in the kit's list of numbers (model, type bits 0 and 1, firmware).
LONG numberIndex(LONG id)
{
    // The kit's list is not contiguous for this service: id 4 lands at index 6, and an id outside
    // 1 to 4 gives -1.
    switch (id) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 6;
    default: return -1;
    }
}

constexpr LONG kFirstText = 6, kLastText = 10, kKeyedText = 12, kTypeId = 13;

}   // namespace

CPtrCommonInfo::CPtrCommonInfo(printerkit::CPtrBaseProperty** propertyHolder,
                               printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrIO* io)
    : printerkit::CPtrCommonInfo(propertyHolder, rcmdHolder, io, printerkit::kServiceBPortCommandIds)
{}

LONG CPtrCommonInfo::ReadInformation(LONG* ext)
{
    *ext = 0;
    LONG rc = QueryPrinterIds(ext);
    if (rc == OPOS_SUCCESS) rc = QueryPrinterTexts(ext);
    if (rc == OPOS_SUCCESS) m_infoRead = 1;
    return rc;
}

LONG CPtrCommonInfo::ReadText12(LONG* ext)
{
    const LONG rc = ReadExtendedInfo(ext);
    // The exchange ends here, so later replies take their ordinary ways.
    m_io->PrepareReply(0, 1);
    // The reply state is reset on failure as well, and the result of the read is returned
    // unchanged.
    return rc;
}

LONG CPtrCommonInfo::GetInfoNumber(LONG id, LONG* value)
{
    if (RequestLevel() == 0 || !m_infoRead) return OPOS_E_ILLEGAL;
    if (id == kTypeId)
        *value = m_typeId;
    else if (const LONG i = numberIndex(id); i >= 0)
        *value = m_numbers[static_cast<size_t>(i)];
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::GetInfoString(LONG id, std::string& text)
{
    // Checked ahead of the request level, so the keyed text stays available while that level is 0.
    if (id == kKeyedText) {
        if (!m_extendedRead) return OPOS_E_ILLEGAL;
        text = m_extendedText;
        return OPOS_SUCCESS;
    }
    if (RequestLevel() == 0 || !m_infoRead) return OPOS_E_ILLEGAL;
    if (id >= kFirstText && id <= kLastText) {
        const CStringEx& t = m_texts[static_cast<size_t>(id - kFirstText)];
        text.assign(t.begin(), t.end());
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::SetInfoString(LONG id, const std::string& text)
{
    if (RequestLevel() == 0) return OPOS_E_ILLEGAL;
    if (id >= kFirstText && id <= kLastText)
        m_texts[static_cast<size_t>(id - kFirstText)] = CStringEx(text.data(), static_cast<int>(text.size()));
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::SetInfoNumber(LONG id, LONG value)
{
    if (RequestLevel() == 0) return OPOS_E_ILLEGAL;
    if (id == 1) m_numbers[0] = value;
    if (id == 4) m_numbers[6] = value;
    // The type id is also split into numbers 2 and 3 to keep them in step: a value of 2 stores 0
    // and 1.
    if (id == kTypeId) {
        m_typeId = value;
        m_numbers[1] = value & 1;
        m_numbers[2] = (value >> 1) & 1;
    }
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
