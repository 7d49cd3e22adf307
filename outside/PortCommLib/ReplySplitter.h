// Cuts the byte stream a printer sends into the pieces the library routes: automatic-status
// reports (four bytes), blocks that begin with a registered prefix, and everything else, which
// the caller reads. Pure logic on bytes and clock times, so it is tested and fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace portcomm {

struct Unit {
    enum class Kind { Data, Status, Prefixed };
    Kind kind = Kind::Data;
    std::vector<std::uint8_t> bytes;
    int registration = 0;   // Prefixed: the id the prefix was registered with
};

class ReplySplitter {
public:
    struct Prefix {
        int id = 0;
        std::vector<std::uint8_t> bytes;
    };
    // A held piece (an unfinished status report or prefixed block) is let go after this long
    // without another byte.
    static constexpr std::uint64_t kGapMs = 100;

    void setPrefixes(std::vector<Prefix> prefixes) { m_prefixes = std::move(prefixes); }
    // Bytes received at nowMs; finished units are appended to out (consecutive data bytes are
    // joined into one unit).
    void feed(const std::uint8_t* data, size_t n, std::uint64_t nowMs, std::vector<Unit>& out);
    // Lets go of what waits for more when the gap has passed since the last byte.
    void flush(std::uint64_t nowMs, std::vector<Unit>& out);
    // Forgets everything held (purge, reconnect).
    void reset();
    // Inside a reply block whose end has not arrived: the bytes given out so far are not all of it.
    bool midBlock() const { return m_mode == Mode::Text || m_mode == Mode::Counted; }
    bool holding() const { return !m_pending.empty() || m_mode == Mode::Prefixed; }

private:
    enum class Mode { Boundary, Text, Counted, Prefixed };
    void run(bool force, std::vector<Unit>& out);
    void emitData(std::uint8_t b, std::vector<Unit>& out);

    std::vector<Prefix> m_prefixes;
    std::deque<std::uint8_t> m_pending;   // received, not yet classified
    Mode m_mode = Mode::Boundary;
    std::vector<std::uint8_t> m_block;   // Prefixed: collected so far
    int m_blockId = 0;
    size_t m_counted = 0;   // Counted: bytes still to come
    std::uint64_t m_lastByteMs = 0;
};

// Automatic-status report: first byte 0xx1xx00, then three bytes 0xx0xxxx.
bool isStatusHead(std::uint8_t b);
bool isStatusBody(std::uint8_t b);

}   // namespace portcomm
