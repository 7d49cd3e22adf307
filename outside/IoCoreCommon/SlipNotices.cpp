/*
 * Turns changes between successive slip sensor statuses into queued notices, which take() hands
 * out oldest first.
 */
#include "outside/IoCoreCommon/SlipNotices.h"

#include <vector>

namespace iocore {

namespace {

constexpr int kStatusKind = 1;
constexpr size_t kSlipByte = 4;   // the kind byte, then the status's fourth byte
constexpr int kHeld = 0x04, kMoving = 0x08, kSensors = 0x3F;
constexpr size_t kPendingLimit = 64;

}   // namespace

void SlipNotices::feed(const BYTE* data, size_t n)
{
    std::vector<std::string> pieces;
    m_classifier.classify(data, static_cast<LONG>(n), pieces);
    for (const std::string& piece : pieces) {
        if (piece.size() <= kSlipByte || static_cast<unsigned char>(piece[0]) != kStatusKind) continue;
        // Going from 0x00 to 0x0C queues a new form; from there to 0x04 queues a finished
        // movement, as the form is still held.
        const int bits = static_cast<unsigned char>(piece[kSlipByte]) & kSensors;
        const int last = m_last;
        m_last = bits;
        // The state was stored above even when no notice is queued, so later changes are measured
        // against the latest status.
        if (last < 0 || m_pending.size() >= kPendingLimit) continue;
        if ((bits & kHeld) && !(last & kHeld)) m_pending.push_back(kNewForm);
        if ((last & kMoving) && !(bits & kMoving)) m_pending.push_back(kMovementDone);
    }
}

bool SlipNotices::take(LONG* code, std::string* bytes)
{
    if (m_pending.empty()) return false;
    *code = m_pending.front();
    m_pending.pop_front();
    bytes->clear();
    return true;
}

void SlipNotices::reset()
{
    m_classifier = Classifier();
    m_last = -1;
    m_pending.clear();
}

}   // namespace iocore
