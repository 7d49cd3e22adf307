/*
 * Cuts a byte stream into typed reply records with a small state machine whose pending record
 * survives between calls. The first byte picks the kind, and the kind decides how the record ends:
 * a fixed four bytes, a length carried in the record, or a NUL. ClassifyData first settles a
 * pending record that has waited too long, then consumes the new bytes. A byte that breaks a
 * record's form is not lost but examined again as a possible start.
 */
#include "printerkit/legacystate/CPtrInputData.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <cstring>

namespace printerkit::legacystate {

namespace {

bool isTextByte(BYTE b) { return b >= 0x40 && b <= 0x7F; }

}   // namespace

LONG CPtrInputData::KindOf(BYTE b)
{
    // Bit 4 must be set and bits 7, 1 and 0 clear: 0x14 passes, while 0x35 leaves 0x11 and goes on
    // to the switch.
    if ((b & 0x93) == 0x10) return KindStatus;
    switch (b) {
    case 0x35: return KindInk;
    case 0x39: return KindExtended;
    case 0x5F: return KindInfo;
    case 0x3B: return KindPower;
    case 0x37: return KindHeader;
    case 0x53: return KindBlock;
    case 0x3D: return KindEqual;
    case 0x7B: return KindBrace;
    default: return KindNone;
    }
}

void CPtrInputData::emit(std::vector<CoreBytes>& records, LONG kind)
{
    CoreBytes record;
    record.reserve(m_carry.size() + 1);
    record.push_back(static_cast<char>(kind));
    record.append(m_carry);
    records.push_back(std::move(record));
    m_carry.clear();
    m_kind = KindNone;
    m_count = 0;
}

void CPtrInputData::abandon(std::vector<CoreBytes>& records)
{
    // The collected bytes leave together in one KindNone record. Callers do not advance past the
    // breaking byte: 0x14 0x00 0x10 gives a record of 255 0x14 0x00, and 0x10 starts a new status.
    emit(records, KindNone);
    m_length = 0;
}

void CPtrInputData::ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& records)
{
    // The unsigned difference stays right when the tick count wraps: a start of 0xFFFFFF00 and a
    // now of 0x100 give 512 ms.
    const DWORD now = GetTickCount();
    if (m_kind == KindBlock && now - m_start > kBlockLimitMs) {
        // A counted block the printer stopped sending goes on as it is; this call's bytes then
        // start new records.
        emit(records, KindBlock);
        m_length = 0;
    } else if (m_kind != KindNone && now - m_start > kRecordLimitMs) {
        m_carry.clear();
        m_kind = KindNone;
        m_count = 0;
    }
    // Placed after the time checks, so a call without data can still release a stalled block or
    // drop a stale record.
    if (!data || length <= 0) return;

    LONG i = 0;
    while (i < length) {
        const BYTE b = data[i];
        switch (m_kind) {
        case KindNone:
            m_kind = KindOf(b);
            m_carry.push_back(static_cast<char>(b));
            m_count = 1;
            m_start = now;
            if (m_kind == KindNone) emit(records, KindNone);
            ++i;
            continue;
        case KindStatus:
            if (b & 0x90) {
                abandon(records);
                continue;
            }
            m_carry.push_back(static_cast<char>(b));
            if (++m_count == 4) emit(records, KindStatus);
            ++i;
            continue;
        case KindInk:
        case KindExtended: {
            // Ink is 0x35, two text bytes, 0x00; extended is 0x39, one text byte, 0x40, 0x00.
            // m_count is the position of the byte being tested.
            const bool fits = m_count == 3                     ? b == 0x00
                              : m_count == 1 || m_kind == KindInk ? isTextByte(b)
                                                                  : b == 0x40;
            if (!fits) {
                abandon(records);
                continue;
            }
            m_carry.push_back(static_cast<char>(b));
            if (++m_count == 4) emit(records, m_kind);
            ++i;
            continue;
        }
        case KindBlock: {
            ++m_count;
            if (m_count <= 5) {
                m_carry.push_back(static_cast<char>(b));
                // The fourth and fifth bytes hold the length, low byte first: 0x02 0x01 is 258, so
                // the record ends at 263 bytes. A length of 0 ends it at the fifth byte.
                if (m_count == 4) m_length = b;
                if (m_count == 5) m_length |= static_cast<LONG>(b) << 8;
                ++i;
            } else {
                const LONG lacking = m_length + 5 - static_cast<LONG>(m_carry.size());
                const LONG take = std::min(lacking, length - i);
                m_carry.append(reinterpret_cast<const char*>(data + i), static_cast<size_t>(take));
                i += take;
                // Replaces the increment above with the true size, as many bytes may have been
                // taken at once.
                m_count = static_cast<LONG>(m_carry.size());
            }
            if (m_count >= 5 && static_cast<LONG>(m_carry.size()) == m_length + 5) {
                emit(records, KindBlock);
                m_length = 0;
            }
            continue;
        }
        default: {
            // Up to and with the NUL that ends the record, at once.
            const BYTE* from = data + i;
            const void* nul = std::memchr(from, 0x00, static_cast<size_t>(length - i));
            // Without a NUL the rest of the input is carried over to the next call.
            const LONG n = nul ? static_cast<LONG>(static_cast<const BYTE*>(nul) - from) + 1 : length - i;
            m_carry.append(reinterpret_cast<const char*>(from), static_cast<size_t>(n));
            m_count += n;
            i += n;
            if (nul) emit(records, m_kind);
            continue;
        }
        }
    }
    // A block's limit thus runs from the last call that brought data, whereas other records are
    // timed from their first byte.
    if (m_kind == KindBlock) m_start = now;
}

}   // namespace printerkit::legacystate
