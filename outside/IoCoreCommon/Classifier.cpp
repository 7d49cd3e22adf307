#include "outside/IoCoreCommon/Classifier.h"

#include "platform/base/Clock.h"

namespace iocore {

namespace {

constexpr std::uint64_t kStaleMs = 5000;
constexpr BYTE kNul = 0;

bool isStatusByte(BYTE b) { return (b & 0x90) == 0; }
bool inPrintable(BYTE b) { return b >= 0x40 && b <= 0x7F; }

}   // namespace

int Classifier::kindOf(BYTE b)
{
    if ((b & 0x93) == 0x10) return 1;
    switch (b) {
    case 0x35: return 2;
    case 0x39: return 3;
    case 0x5F: return 4;
    case 0x3B: return 5;
    case 0x37: return 6;
    case 0x53: return 7;
    case 0x3D: return 8;
    case 0x7B: return 9;
    case 0x26: return 10;
    default: return 255;
    }
}

void Classifier::emit(std::vector<std::string>& pieces)
{
    std::string piece(1, static_cast<char>(m_kind));
    piece += m_carry;
    pieces.push_back(std::move(piece));
    m_carry.clear();
    m_kind = 255;
    m_blockLength = 0;
}

void Classifier::abandon(std::vector<std::string>& pieces)
{
    m_kind = 255;
    emit(pieces);
}

void Classifier::classify(const BYTE* data, LONG length, std::vector<std::string>& pieces)
{
    std::uint64_t now = plat::clock().nowMs();
    if (m_kind != 255 && now - m_startMs > kStaleMs) {
        // A reply that never finished: its bytes say nothing any more.
        m_carry.clear();
        m_kind = 255;
        m_blockLength = 0;
    }
    for (LONG i = 0; data && i < length;) {
        BYTE b = data[i];
        if (m_kind == 255) {
            int kind = kindOf(b);
            m_carry.assign(1, static_cast<char>(b));
            ++i;
            m_kind = kind;
            m_startMs = now;
            if (kind == 255) emit(pieces);
            continue;
        }
        size_t count = m_carry.size();
        bool take = true, done = false;
        switch (m_kind) {
        case 1:
            take = isStatusByte(b);
            done = take && count + 1 == 4;
            break;
        case 2:
            take = count < 3 ? inPrintable(b) : b == kNul;
            done = take && count == 3;
            break;
        case 3:
            // Both status bytes carry bits (byte 2: the receipt offline).
            take = count < 3 ? inPrintable(b) : b == kNul;
            done = take && count == 3;
            break;
        case 7:
            if (count == 3) m_blockLength = b;
            if (count == 4) m_blockLength |= static_cast<size_t>(b) << 8;
            done = count + 1 >= 5 && count + 1 == m_blockLength + 5;
            break;
        default:   // up to and including NUL
            done = b == kNul;
            break;
        }
        if (!take) {
            // The byte does not belong here: what came so far is given up, the byte starts afresh.
            abandon(pieces);
            continue;
        }
        m_carry.push_back(static_cast<char>(b));
        ++i;
        if (done) emit(pieces);
    }
}

}   // namespace iocore
