/*
 * Cuts the incoming bytes into replies one byte at a time, with m_piece carrying an unfinished
 * reply from one call to the next.
 */
#include "posshared/statistics/CStatisticsReplies.h"

namespace posshared {

void CStatisticsReplies::ClassifyData(const BYTE* data, LONG length, std::vector<CStringEx>& replies)
{
    for (LONG i = 0; data && i < length; ++i) {
        const BYTE b = data[i];
        if (m_piece.empty()) {
            if (b == kHeader) {
                m_piece.push_back(kReplyKind);
                m_piece.push_back(b);
            }
            continue;
        }
        m_piece.push_back(b);
        if (b == 0) {
            replies.push_back(std::move(m_piece));
            // A moved-from vector has no promised content, and the next byte relies on it being
            // empty.
            m_piece.clear();
        } else if (m_piece.size() > kLongestReply) {
            m_piece.clear();
        }
    }
}

}   // namespace posshared
