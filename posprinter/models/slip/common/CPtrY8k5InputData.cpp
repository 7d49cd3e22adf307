/*
 * Cuts a received byte stream into reply pieces with a small state machine that keeps its state
 * between calls. m_kind names the open piece, with 255 for none; ClassifyData first settles a
 * piece that has waited too long and then takes the new bytes one at a time, or in bulk inside a
 * block. Begin opens a piece on a header byte, Emit hands a finished one over behind its kind
 * byte, and Abort gives back the bytes of a garbled one. Both closing methods reset the state, so
 * the next byte is read as a header.
 */
#include "posprinter/models/slip/common/CPtrY8k5InputData.h"

#include "platform/base/Clock.h"

namespace posprinter {

namespace {

constexpr int kNone = 255;
constexpr int kStatus = 1;
constexpr int kInk = 2;
constexpr int kExtended = 3;
constexpr int kBlock = 7;

struct Header {
    BYTE byte;
    int kind;
};
// The header byte of each reply and the kind it starts.
constexpr Header kHeaders[] = {
    {0x35, 2}, {0x37, 6}, {0x39, 3}, {0x3B, 5}, {0x3D, 8}, {0x3F, 10}, {0x53, 7}, {0x5F, 4}, {0x7B, 9},
};

bool inPrintable(BYTE b) { return b >= 0x40 && b <= 0x7F; }

}   // namespace

void CPtrY8k5InputData::Emit(std::vector<CoreBytes>& pieces)
{
    CoreBytes piece(1, static_cast<char>(m_kind));
    piece += m_piece;
    pieces.push_back(std::move(piece));
    m_piece.clear();
    m_kind = kNone;
    m_count = 0;
}

void CPtrY8k5InputData::Abort(std::vector<CoreBytes>& pieces)
{
    for (char c : m_piece) pieces.push_back(CoreBytes{static_cast<char>(kNone), c});
    m_piece.clear();
    m_kind = kNone;
    m_count = 0;
}

void CPtrY8k5InputData::Begin(BYTE b, std::vector<CoreBytes>& pieces)
{
    // Bit 4 set with bits 7, 1 and 0 clear makes a status byte: 0x14 passes, 0x35 does not. The
    // bytes in kHeaders have bit 0 set, so the two tests cannot both match.
    if ((b & 0x93) == 0x10) {
        m_kind = kStatus;
    } else {
        m_kind = kNone;
        for (const Header& h : kHeaders)
            if (h.byte == b) m_kind = h.kind;
        if (m_kind == kNone) {
            pieces.push_back(CoreBytes{static_cast<char>(kNone), static_cast<char>(b)});
            return;
        }
    }
    m_piece.assign(1, static_cast<char>(b));
    m_count = 1;
    m_startMs = GetTickCount();
    m_blockLength = 0;
}

void CPtrY8k5InputData::ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces)
{
    pieces.clear();
    const DWORD now = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
    if (m_kind == kBlock && now - m_startMs > kBlockHandOverMs) {
        Emit(pieces);
        if (m_holdAfterHandOver && data && length > 0) {
            m_unclassified = true;
            return;
        }
    } else if (m_kind != kNone && now - m_startMs > kDropMs) {
        m_piece.clear();
        m_kind = kNone;
        m_count = 0;
    }
    for (LONG i = 0; data && i < length; ++i) {
        const BYTE b = data[i];
        switch (m_kind) {
        case kNone: Begin(b, pieces); break;
        case kStatus:
            // A follow-up status byte must have bits 7 and 4 clear.
            if (b & 0x90) {
                Abort(pieces);
                --i;   // read again with no piece open
                break;
            }
            m_piece.push_back(static_cast<char>(b));
            if (++m_count == 4) Emit(pieces);
            break;
        case kInk:
            if (m_count < 3 ? inPrintable(b) : b == 0x00) {
                m_piece.push_back(static_cast<char>(b));
                if (++m_count == 4) Emit(pieces);
            } else {
                Abort(pieces);
                --i;
            }
            break;
        case kExtended:
            if (m_count == 1 ? inPrintable(b) : m_count == 2 ? b == 0x40 : b == 0x00) {
                m_piece.push_back(static_cast<char>(b));
                if (++m_count == 4) Emit(pieces);
            } else {
                Abort(pieces);
                --i;
            }
            break;
        case kBlock: {
            if (m_count < 5) {
                m_piece.push_back(static_cast<char>(b));
                ++m_count;
                // Low byte first: 0x10 then 0x01 gives 0x0110 = 272, and the piece closes at 277
                // bytes.
                if (m_count == 5)
                    m_blockLength = static_cast<BYTE>(m_piece[3]) |
                        (static_cast<size_t>(static_cast<BYTE>(m_piece[4])) << 8);
            } else {
                // As many of the block's bytes as this call holds, at once.
                const size_t want = 5 + m_blockLength - m_count;
                const size_t have = static_cast<size_t>(length - i);
                const size_t take = want < have ? want : have;
                m_piece.append(reinterpret_cast<const char*>(data + i), take);
                m_count += take;
                // One less than was taken, because the loop's ++i steps over the last byte.
                i += static_cast<LONG>(take) - 1;
            }
            if (m_count >= 5 && m_count == 5 + m_blockLength) Emit(pieces);
            break;
        }
        default:
            // Replies that end with their first NUL.
            m_piece.push_back(static_cast<char>(b));
            ++m_count;
            if (b == 0x00) Emit(pieces);
            break;
        }
    }
    // A block's time counts from the last call that left it open; the other kinds count from their
    // header byte.
    if (m_kind == kBlock) m_startMs = GetTickCount();
}

}   // namespace posprinter
