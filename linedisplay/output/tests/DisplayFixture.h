// A character window on a recording sink, and byte helpers, for the window, marquee, teletype
// and worker tests.
#pragma once

#include "linedisplay/output/CLineWindow.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <utility>
#include <mutex>
#include <string>
#include <vector>

namespace linedisplay::testkit {

using namespace plat::opos;

using Bytes = std::vector<BYTE>;

// Records every block with the clock's time; failWith makes the next failCount blocks (all, when
// negative) fail. The window's worker writes here from its own thread.
class RecordingSink : public DisplaySink {
public:
    LONG Output(const CStringEx& bytes, LONG windowNumber, LONG& extended) override
    {
        std::lock_guard guard(lock);
        windows.push_back(windowNumber);
        attempts.emplace_back(bytes.begin(), bytes.end());
        attemptTimes.push_back(plat::clock().nowMs());
        if (failWith && failCount != 0) {
            if (failCount > 0) --failCount;
            extended = 4711;
            return failWith;
        }
        blocks.emplace_back(bytes.begin(), bytes.end());
        times.push_back(plat::clock().nowMs());
        extended = 0;
        return OPOS_SUCCESS;
    }
    LONG SetBlinkState(LONG attribute, LONG) override
    {
        std::lock_guard guard(lock);
        blinkStates.push_back(attribute);
        return attribute < 0 || attribute > 3 ? -1 : 0;
    }
    LONG CharacterSet() const override { return characterSet; }
    // The areas as windows register them ({window, cells}); the wait the test gives the windows.
    void RegisterMarqueeArea(LONG windowNumber, LONG cells) override
    {
        std::lock_guard guard(lock);
        marqueeAreas.emplace_back(windowNumber, cells);
    }
    LONG MinimumMarqueeWait() const override { return minimumMarqueeWait; }

    std::mutex lock;
    std::vector<Bytes> blocks;
    std::vector<std::uint64_t> times;
    std::vector<Bytes> attempts;
    std::vector<std::uint64_t> attemptTimes;
    std::vector<LONG> windows;
    std::vector<LONG> blinkStates;
    LONG characterSet = 437;
    LONG failWith = 0;
    LONG failCount = -1;
    std::vector<std::pair<LONG, LONG>> marqueeAreas;
    std::atomic<LONG> minimumMarqueeWait{0};
};

struct Geometry {
    LONG top, left, height, width, rows, columns;
};

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Hex text, so that a failing row shows where the bytes part.
inline std::string hex(const Bytes& b)
{
    std::string s;
    char two[4];
    for (BYTE x : b) {
        std::snprintf(two, sizeof two, "%02X ", x);
        s += two;
    }
    return s;
}

inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

const Bytes kBlinkOff = {0x1F, 0x28, 0x47, 2, 0, 0x21, 0x30};
const Bytes kBlinkOn = {0x1F, 0x28, 0x47, 2, 0, 0x21, 0x31};
const Bytes kReverseOff = {0x1F, 0x28, 0x47, 2, 0, 0x22, 0x30};
const Bytes kReverseOn = {0x1F, 0x28, 0x47, 2, 0, 0x22, 0x31};
const Bytes kSet437 = {0x1B, 0x74, 0, 0x1B, 0x52, 0, 0x1F, 0x28, 0x47, 2, 0, 0x61, 0, 0x1F, 0x28, 0x47, 2, 0, 0x60, 0};
const Bytes kStart437 = kBlinkOff + kReverseOff + kSet437;
const Bytes kReset = kBlinkOff + kReverseOff;
inline Bytes at(BYTE column1, BYTE row1) { return {0x1F, 0x24, column1, row1}; }

struct Window {
    explicit Window(Geometry g, LONG doubleByte = 0, LONG characterSet = 437)
    {
        sink.characterSet = characterSet;
        w.SetSharedObjects(0, 0, doubleByte);
        EXPECT_EQ(w.Create(g.top, g.left, g.height, g.width, g.rows, g.columns, sink, 1), OPOS_SUCCESS);
        EXPECT_EQ(w.Initialize(0), OPOS_SUCCESS);
    }
    LONG show(const Bytes& data, LONG attribute = 0)
    {
        return w.DisplayText(data.data(), static_cast<LONG>(data.size()), attribute);
    }
    // A row's first bytes, '.' for an empty cell; a double-byte cell as its two bytes.
    std::string row(LONG r) const
    {
        std::string s;
        for (const CDispData& c : w.cells()[static_cast<size_t>(r)]) {
            s.push_back(c.first() == CDispData::kEmpty ? '.' : static_cast<char>(c.first()));
            if (c.isDoubleByte())
                s.push_back(static_cast<char>(c.second()));
        }
        return s;
    }
    // The last block without its window framing, which it checks.
    Bytes body() const
    {
        const Bytes& b = sink.blocks.back();
        EXPECT_GE(b.size(), 20u);
        EXPECT_EQ(Bytes(b.end() - 4, b.end()), (Bytes{0x1B, 0x57, 0x01, 0x00}));
        return Bytes(b.begin() + 16, b.end() - 4);
    }
    RecordingSink sink;
    CLineWindow w;
};

const Geometry k2x20 = {0, 0, 2, 20, 2, 20};

// A block without the character window's framing (16 bytes in front, 4 behind).
inline Bytes unframed(const Bytes& b)
{
    if (b.size() < 20) return {};
    return Bytes(b.begin() + 16, b.end() - 4);
}
inline Bytes empties(size_t n) { return Bytes(n, CDispData::kEmpty); }

}   // namespace linedisplay::testkit
