#include "outside/PortCommLib/ReplySplitter.h"

#include <algorithm>

namespace portcomm {

namespace {

// Replies of the command language that run up to a NUL: "_" identity texts, "=" and "7" header
// replies, "?" replies of attached devices.
bool isTextHead(std::uint8_t b) { return b == 0x5F || b == 0x3D || b == 0x37 || b == 0x3F; }

// "S" 0x27 status dev nL nH: a counted binary block.
constexpr size_t kCountedHeadSize = 6;
constexpr std::uint8_t kCountedHead = 0x53;
constexpr std::uint8_t kCountedSecond = 0x27;

// A prefixed block without its NUL is let go at this size.
constexpr size_t kMaxBlock = 65536;

}   // namespace

bool isStatusHead(std::uint8_t b) { return (b & 0x93) == 0x10; }
bool isStatusBody(std::uint8_t b) { return (b & 0x90) == 0x00; }

void ReplySplitter::emitData(std::uint8_t b, std::vector<Unit>& out)
{
    if (out.empty() || out.back().kind != Unit::Kind::Data) out.push_back(Unit{});
    out.back().bytes.push_back(b);
}

void ReplySplitter::feed(const std::uint8_t* data, size_t n, std::uint64_t nowMs, std::vector<Unit>& out)
{
    if (!data || n == 0) return;
    m_pending.insert(m_pending.end(), data, data + n);
    m_lastByteMs = nowMs;
    run(false, out);
}

void ReplySplitter::flush(std::uint64_t nowMs, std::vector<Unit>& out)
{
    if (nowMs - m_lastByteMs < kGapMs) return;
    if (holding()) run(true, out);
    // A block whose end never came does not keep the stream from being read as new replies.
    if (m_mode == Mode::Text || m_mode == Mode::Counted) m_mode = Mode::Boundary;
}

void ReplySplitter::reset()
{
    m_pending.clear();
    m_block.clear();
    m_mode = Mode::Boundary;
    m_counted = 0;
}

void ReplySplitter::run(bool force, std::vector<Unit>& out)
{
    for (;;) {
        switch (m_mode) {
        case Mode::Text:
            while (!m_pending.empty()) {
                std::uint8_t b = m_pending.front();
                m_pending.pop_front();
                emitData(b, out);
                if (b == 0) {
                    m_mode = Mode::Boundary;
                    break;
                }
            }
            if (m_mode == Mode::Text) return;
            continue;
        case Mode::Counted:
            while (!m_pending.empty() && m_counted > 0) {
                emitData(m_pending.front(), out);
                m_pending.pop_front();
                --m_counted;
            }
            if (m_counted > 0) return;
            m_mode = Mode::Boundary;
            continue;
        case Mode::Prefixed: {
            bool ended = false;
            while (!m_pending.empty() && !ended) {
                std::uint8_t b = m_pending.front();
                m_pending.pop_front();
                m_block.push_back(b);
                ended = b == 0 || m_block.size() >= kMaxBlock;
            }
            if (!ended && !force) return;
            Unit u;
            u.kind = Unit::Kind::Prefixed;
            u.bytes = std::move(m_block);
            u.registration = m_blockId;
            out.push_back(std::move(u));
            m_block.clear();
            m_mode = Mode::Boundary;
            if (m_pending.empty()) return;
            continue;
        }
        case Mode::Boundary: break;
        }

        if (m_pending.empty()) return;
        const size_t have = m_pending.size();

        // The longest registered prefix that the pending bytes begin with; or one they could
        // still grow into.
        const Prefix* full = nullptr;
        bool couldGrow = false;
        for (const Prefix& p : m_prefixes) {
            if (p.bytes.empty()) continue;
            size_t k = std::min(have, p.bytes.size());
            if (!std::equal(p.bytes.begin(), p.bytes.begin() + static_cast<long>(k), m_pending.begin()))
                continue;
            if (k == p.bytes.size()) {
                if (!full || p.bytes.size() > full->bytes.size()) full = &p;
            } else {
                couldGrow = true;
            }
        }
        if (full) {
            m_block.assign(m_pending.begin(), m_pending.begin() + static_cast<long>(full->bytes.size()));
            m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(full->bytes.size()));
            m_blockId = full->id;
            m_mode = Mode::Prefixed;
            continue;
        }
        if (couldGrow && !force) return;

        std::uint8_t b = m_pending.front();
        if (isStatusHead(b)) {
            if (have < 4) {
                if (!force) return;
            } else if (isStatusBody(m_pending[1]) && isStatusBody(m_pending[2]) &&
                       isStatusBody(m_pending[3])) {
                Unit u;
                u.kind = Unit::Kind::Status;
                u.bytes.assign(m_pending.begin(), m_pending.begin() + 4);
                m_pending.erase(m_pending.begin(), m_pending.begin() + 4);
                out.push_back(std::move(u));
                continue;
            }
        } else if (b == kCountedHead) {
            if (have < 2 || (m_pending[1] == kCountedSecond && have < kCountedHeadSize)) {
                if (!force) return;
            } else if (m_pending[1] == kCountedSecond) {
                m_counted = m_pending[4] + 256u * m_pending[5];
                for (size_t i = 0; i < kCountedHeadSize; ++i) {
                    emitData(m_pending.front(), out);
                    m_pending.pop_front();
                }
                m_mode = m_counted > 0 ? Mode::Counted : Mode::Boundary;
                continue;
            }
        } else if (isTextHead(b)) {
            emitData(b, out);
            m_pending.pop_front();
            m_mode = Mode::Text;
            continue;
        }
        emitData(b, out);
        m_pending.pop_front();
    }
}

}   // namespace portcomm
