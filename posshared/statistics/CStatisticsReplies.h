// The replies on the statistics port: each piece that begins with 0x5F and ends with its NUL (the
// answer to a printer information or maintenance counter request), with the kind byte 4 in front,
// as the printer's reply classifier gives them. Bytes outside such a piece are no reply of these
// requests and are passed over; a piece split across calls is joined. The port's callback thread
// alone uses it.
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

#include <vector>

namespace posshared {

class CStatisticsReplies {
public:
    static constexpr BYTE kReplyKind = 4;
    static constexpr BYTE kHeader = 0x5F;
    // A piece that grows past this without its NUL is no reply: it is dropped.
    static constexpr size_t kLongestReply = 4096;

    void ClassifyData(const BYTE* data, LONG length, std::vector<CStringEx>& replies);

private:
    CStringEx m_piece;   // the piece begun so far, kind byte first; empty between pieces
};

}   // namespace posshared
