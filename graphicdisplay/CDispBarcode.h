// The QR Code symbols the display draws itself: per barcode type (40 model 1, 41 model 2) the
// symbol's data, position in dots and module size, and the display's two-dimensional symbol
// commands (US ( k) that store and draw it.
#pragma once

#include "graphicdisplay/CDispLayout.h"
#include "posshared/CStringEx.h"

#include <map>

namespace graphicdisplay {

using posshared::CStringEx;

class CBarcodeData {
public:
    // The store command carries the data's length + 3 in two bytes.
    static constexpr size_t kMaxData = 65532;

    explicit CBarcodeData(LONG type = 41) : m_type(type) {}
    virtual ~CBarcodeData() = default;

    // false (nothing changes) for more than kMaxData bytes.
    bool SetData(const CStringEx& data);
    // 1 when 0 <= x < the text area's width and 0 <= y < its height, else 0 (nothing changes).
    LONG SetPosition(LONG x, LONG y, const CDispLayout* layout);
    // 1 for 1..16, else 0.
    LONG SetModuleSize(LONG size);
    LONG DataLength() const { return static_cast<LONG>(m_data.size()); }
    // The model, module size, error correction, store and draw commands; out's length.
    LONG BuildCommands(CStringEx& out) const;
    static LONG BuildClear(CStringEx& out);

private:
    LONG m_type;
    CStringEx m_data;
    LONG m_x = 0, m_y = 0, m_moduleSize = 3;
};

class CDispBarcode {
public:
    CDispBarcode();
    virtual ~CDispBarcode() = default;
    // The entry of the type, or null.
    CBarcodeData* FindBarcode(LONG type);

private:
    std::map<LONG, CBarcodeData> m_codes;
};

}   // namespace graphicdisplay
