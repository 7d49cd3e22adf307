// The legacy printer's reply classifier: cuts the bytes the printer sends into reply records, each
// a kind byte in front of the bytes as the printer sent them. Kinds: 1 automatic status (4 bytes),
// 2 ink status ('5'), 3 extended status ('9'), 4 information ('_'), 5 power notice (';'), 6 a '7'
// response, 7 a counted 'S' block, 8 a '=' response, 9 a '{' response, 255 a single byte or the
// bytes of a record its form broke. A record split across calls is joined; an incomplete one is
// dropped after 5000 ms on the platform clock (a counted block is passed on after 1000 ms).
// Used from the port's callback thread only; no lock of its own.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/devcore/DevicePort.h"

#include <vector>

namespace printerkit::legacystate {

class CPtrInputData : public printerkit::CPtrInputData {
public:
    enum : LONG {
        KindStatus = 1,
        KindInk = 2,
        KindExtended = 3,
        KindInfo = 4,
        KindPower = 5,
        KindHeader = 6,
        KindBlock = 7,
        KindEqual = 8,
        KindBrace = 9,
        KindNone = 255,
    };
    static constexpr DWORD kBlockLimitMs = 1000, kRecordLimitMs = 5000;

    void ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& records) override;

    // The kind a byte starts, KindNone for a byte that starts no record.
    static LONG KindOf(BYTE b);

private:
    void emit(std::vector<CoreBytes>& records, LONG kind);
    // The bytes collected so far go out as single bytes; the pending record ends.
    void abandon(std::vector<CoreBytes>& records);

    CoreBytes m_carry;
    LONG m_kind = KindNone;
    LONG m_count = 0;
    DWORD m_start = 0;
    LONG m_length = 0;
};

}   // namespace printerkit::legacystate
