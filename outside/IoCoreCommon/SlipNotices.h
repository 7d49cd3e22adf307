// The port notices of a printer's slip station, read from the automatic status a real link carries:
// the fourth byte holds the station's sensors (0x04 a form held, 0x08 the form moving; the inkjet
// printers' and devsim's slip reports). Notice 1 (a new form) when the station takes hold of a
// form, notice 3 (a slip movement done) when a moving form stops. The first status after a
// connection only sets the start: a form held then is no new one.
#pragma once

#include "outside/IoCoreCommon/Classifier.h"
#include "platform/base/Types.h"

#include <deque>
#include <string>

namespace iocore {

class SlipNotices {
public:
    static constexpr LONG kNewForm = 1, kMovementDone = 3;

    // The bytes as the link read them (any cut).
    void feed(const BYTE* data, size_t n);
    // The oldest notice not taken yet; false when none waits.
    bool take(LONG* code, std::string* bytes);
    // A new connection: the next status starts afresh.
    void reset();

private:
    Classifier m_classifier;
    int m_last = -1;
    std::deque<LONG> m_pending;
};

}   // namespace iocore
