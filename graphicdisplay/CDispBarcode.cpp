/*
 * Builds the display's two-dimensional barcode commands from settings kept per barcode type. A
 * caller finds the type's object, sets data, position and module size on it, then has the whole
 * sequence built. Refused settings leave the earlier ones in place.
 */
#include "graphicdisplay/CDispBarcode.h"

namespace graphicdisplay {

namespace {

void command(CStringEx& out, BYTE function, std::initializer_list<BYTE> parameters, const CStringEx* data = nullptr)
{
    // The length counts the 0x31 byte, the function, the parameters and the data, low byte first:
    // one parameter without data gives 03 00.
    const size_t length = 2 + parameters.size() + (data ? data->size() : 0);
    for (BYTE b : {BYTE{0x1F}, BYTE{0x28}, BYTE{0x6B}, static_cast<BYTE>(length & 0xFF), static_cast<BYTE>(length >> 8),
                   BYTE{0x31}, function})
        out.push_back(b);
    for (BYTE b : parameters) out.push_back(b);
    if (data) out.insert(out.end(), data->begin(), data->end());
}

BYTE low(LONG v) { return static_cast<BYTE>(v & 0xFF); }
BYTE high(LONG v) { return static_cast<BYTE>((v >> 8) & 0xFF); }

}   // namespace

bool CBarcodeData::SetData(const CStringEx& data)
{
    if (data.size() > kMaxData) return false;
    m_data = data;
    return true;
}

LONG CBarcodeData::SetPosition(LONG x, LONG y, const CDispLayout* layout)
{
    // The limits are exclusive: in an area 256 wide, x may be at most 255. Without a layout
    // nothing is accepted.
    if (!layout || x < 0 || y < 0 || x >= layout->GetTextAreaWidth() || y >= layout->GetTextAreaHeight()) return 0;
    m_x = x;
    m_y = y;
    return 1;
}

LONG CBarcodeData::SetModuleSize(LONG size)
{
    if (size < 1 || size > 16) return 0;
    m_moduleSize = size;
    return 1;
}

LONG CBarcodeData::BuildCommands(CStringEx& out) const
{
    // Replaces what out held. The settings and data go ahead of function 0x51, which carries the
    // position; x 300 is sent as 2C 01.
    out.clear();
    command(out, 0x41, {static_cast<BYTE>(m_type == 40 ? 0x31 : 0x32), 0x00});
    command(out, 0x43, {static_cast<BYTE>(m_moduleSize)});
    command(out, 0x45, {0x30});
    command(out, 0x50, {0x30}, &m_data);
    command(out, 0x51, {0x30, 0x01, low(m_x), high(m_x), low(m_y), high(m_y)});
    return static_cast<LONG>(out.size());
}

LONG CBarcodeData::BuildClear(CStringEx& out)
{
    out.clear();
    command(out, 0x60, {0x30});
    return static_cast<LONG>(out.size());
}

CDispBarcode::CDispBarcode()
{
    m_codes.emplace(40, CBarcodeData(40));
    m_codes.emplace(41, CBarcodeData(41));
}

CBarcodeData* CDispBarcode::FindBarcode(LONG type)
{
    // The pointer refers to the held object, so its settings last between calls; types other than
    // 40 and 41 give null.
    const auto at = m_codes.find(type);
    return at == m_codes.end() ? nullptr : &at->second;
}

}   // namespace graphicdisplay
