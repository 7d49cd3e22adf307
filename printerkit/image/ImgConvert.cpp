#include "printerkit/image/ImgConvert.h"
#include "printerkit/image/LittleEndian.h"

#include "platform/base/Memory.h"

#include <sched.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>

namespace printerkit {

namespace {

using namespace le;

// Levels of the cube per channel: blue and green 0/1 (0, 255), red 0..3 (0, 85, 170, 255).
constexpr std::array<ImgCubeColour, 16> kCube = {{
    {0, 0, 0},
    {255, 0, 0},
    {0, 0, 85},
    {255, 0, 85},
    {0, 255, 0},
    {0, 0, 170},
    {255, 255, 0},
    {255, 0, 170},
    {0, 255, 85},
    {0, 0, 255},
    {255, 255, 85},
    {255, 0, 255},
    {0, 255, 170},
    {255, 255, 170},
    {0, 255, 255},
    {255, 255, 255},
}};

// The cube index of blue level b, green level g, red level r.
constexpr std::array<BYTE, 16> cubeIndexTable()
{
    std::array<BYTE, 16> t{};
    for (BYTE i = 0; i < 16; ++i) {
        const unsigned b = kCube[i].blue ? 1 : 0, g = kCube[i].green ? 1 : 0, r = kCube[i].red / 85u;
        t[(b << 3) | (g << 2) | r] = i;
    }
    return t;
}
constexpr std::array<BYTE, 16> kCubeIndex = cubeIndexTable();
BYTE cubeIndex(unsigned b, unsigned g, unsigned r) { return kCubeIndex[(b << 3) | (g << 2) | r]; }

// With one ink the reduction prints the cube's colours 0..7 and leaves 8..15 white: white are
// the colours with green and some red, and those with full red, whatever their blue.
constexpr bool whiteForOneInk(unsigned green, unsigned red) { return (green && red >= 1) || red == 3; }
constexpr bool whiteRuleHolds()
{
    for (unsigned b = 0; b < 2; ++b)
        for (unsigned g = 0; g < 2; ++g)
            for (unsigned r = 0; r < 4; ++r)
                if ((kCubeIndex[(b << 3) | (g << 2) | r] >= 8) != whiteForOneInk(g, r)) return false;
    return true;
}
static_assert(whiteRuleHolds());

// The rows of a working image, wherever its bytes lie (its own block, a file mapped as it is).
struct Geometry {
    std::size_t width = 0, height = 0, stride = 0;
    const BYTE* rows = nullptr;
};

Geometry geometryOf(const BYTE* image)
{
    Geometry g;
    g.width = u32(image + 18);
    g.height = u32(image + 22);
    g.stride = ImgRowBytes(g.width, 24);
    g.rows = image + kImgHeaderBytes;
    return g;
}

Geometry geometryOf(const ImgBlock& img) { return geometryOf(img.data()); }

// The rows of a working image the step changes.
BYTE* rowsOf(ImgBlock& img) { return img.data() + kImgHeaderBytes; }

const ImgToneTables& identityTables()
{
    static const ImgToneTables t = [] {
        ImgToneTables i{};
        for (auto& c : i)
            for (int v = 0; v < 256; ++v) c[static_cast<std::size_t>(v)] = static_cast<BYTE>(v);
        return i;
    }();
    return t;
}

// The least and greatest value of each channel (an empty picture: 255 and 0).
struct ChannelRange {
    BYTE lo[3] = {255, 255, 255};
    BYTE hi[3] = {0, 0, 0};
    void take(const ChannelRange& other)
    {
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], other.lo[c]);
            hi[c] = std::max(hi[c], other.hi[c]);
        }
    }
    bool full() const
    {
        return (lo[0] | lo[1] | lo[2]) == 0 && (hi[0] & hi[1] & hi[2]) == 255;
    }
};

// The range of each channel in rows [first, end); the look stops once every channel has met both
// 0 and 255, as nothing after can widen it.
ChannelRange rangeSeen(const Geometry& g, std::size_t first, std::size_t end)
{
    ChannelRange r;
    for (std::size_t y = first; y < end && !r.full(); ++y) {
        const BYTE* row = g.rows + g.stride * y;
        std::size_t x = 0;
#if defined(__SSE2__)
        // 16 pixels (48 bytes) at a time in three byte vectors, lane j of the chunk holding channel
        // j % 3; the lanes are folded into the channels at the end of the row.
        const std::size_t chunks = g.width / 16;
        if (chunks) {
            alignas(16) BYTE lanes[48];
            for (std::size_t j = 0; j < 48; ++j) lanes[j] = r.lo[j % 3];
            __m128i lo0 = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
            __m128i lo1 = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 16));
            __m128i lo2 = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 32));
            for (std::size_t j = 0; j < 48; ++j) lanes[j] = r.hi[j % 3];
            __m128i hi0 = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
            __m128i hi1 = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 16));
            __m128i hi2 = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 32));
            for (std::size_t c = 0; c < chunks; ++c) {
                const auto* p = reinterpret_cast<const __m128i*>(row + 48 * c);
                const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1), d = _mm_loadu_si128(p + 2);
                lo0 = _mm_min_epu8(lo0, a);
                hi0 = _mm_max_epu8(hi0, a);
                lo1 = _mm_min_epu8(lo1, b);
                hi1 = _mm_max_epu8(hi1, b);
                lo2 = _mm_min_epu8(lo2, d);
                hi2 = _mm_max_epu8(hi2, d);
            }
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), lo0);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 16), lo1);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 32), lo2);
            for (std::size_t j = 0; j < 48; ++j) r.lo[j % 3] = std::min(r.lo[j % 3], lanes[j]);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), hi0);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 16), hi1);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 32), hi2);
            for (std::size_t j = 0; j < 48; ++j) r.hi[j % 3] = std::max(r.hi[j % 3], lanes[j]);
            x = 16 * chunks;
        }
#endif
        for (; x < g.width; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                r.lo[c] = std::min(r.lo[c], row[3 * x + c]);
                r.hi[c] = std::max(r.hi[c], row[3 * x + c]);
            }
    }
    return r;
}

// The level stretch of one channel from its least and greatest value: 0 and 255 stay, a channel
// of one value becomes 0.
std::array<BYTE, 256> stretchTable(int lo, int hi)
{
    std::array<BYTE, 256> table{};
    const float scale = hi > lo ? 255.0f / static_cast<float>(hi - lo) : 0.0f;
    for (int v = 0; v < 256; ++v) {
        BYTE& out = table[static_cast<std::size_t>(v)];
        if (v == 0 || v == 255) {
            out = static_cast<BYTE>(v);
        } else if (hi <= lo) {
            out = 0;
        } else {
            const float t = static_cast<float>(v - lo) * scale;
            out = t > 255.0f ? 255 : t < 0.0f ? 0 : static_cast<BYTE>(t);
        }
    }
    return table;
}

bool validWorking(const BYTE* image, std::size_t size)
{
    if (!image || size < kImgHeaderBytes) return false;
    const LONG w = static_cast<LONG>(u32(image + 18)), h = static_cast<LONG>(u32(image + 22));
    return w > 0 && h > 0 &&
        size >= kImgHeaderBytes + ImgRowBytes(static_cast<std::size_t>(w), 24) * static_cast<std::size_t>(h);
}

// 5000 ln q, rounded, for the primes up to 509.
struct PrimeLog {
    unsigned prime;
    long log;
};

const std::vector<PrimeLog>& primeLogs()
{
    static const std::vector<PrimeLog> table = [] {
        std::vector<PrimeLog> t;
        for (unsigned n = 2; n <= 509; ++n) {
            bool prime = true;
            for (unsigned d = 2; d * d <= n; ++d)
                if (n % d == 0) prime = false;
            if (prime) t.push_back({n, std::lround(5000.0 * std::log(static_cast<double>(n)))});
        }
        return t;
    }();
    return table;
}

BYTE inkBlue(LONG ink) { return ink == 16711680 ? 255 : 0; }
BYTE inkGreen(LONG ink) { return ink == 65280 ? 255 : 0; }
BYTE inkRed(LONG ink) { return ink == 255 ? 255 : 0; }
int inkDarkness(LONG ink) { return (38 * inkRed(ink) + 75 * inkGreen(ink) + 14 * inkBlue(ink)) >> 7; }

// The nearest of the levels 0, 255 (two) or 0, 85, 170, 255 (four) to a value: for whole numbers
// the midpoints never tie.
template <int Levels> inline int nearestLevel(int value)
{
    if constexpr (Levels == 2) {
        return value >= 128 ? 1 : 0;
    } else {
        return (value >= 43) + (value >= 128) + (value >= 213);
    }
}

// The value of that level (0, 255 or 0, 85, 170, 255), summed from masks side by side.
template <int Levels> inline int quantised(int value)
{
    if constexpr (Levels == 2) {
        return -static_cast<int>(value >= 128) & 255;
    } else {
        return (-static_cast<int>(value >= 43) & 85) + (-static_cast<int>(value >= 128) & 85) +
            (-static_cast<int>(value >= 213) & 85);
    }
}

// The CPUs this process may run on.
unsigned usableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// How many threads share a pass over a picture: one for each 256 Ki pixels (so one for small
// pictures, where starting a thread costs more than it saves), no more than the CPUs, at most four.
unsigned threadsFor(const Geometry& g)
{
    constexpr std::size_t kPixelsPerThread = std::size_t{1} << 18;
    const std::size_t wanted = g.width * g.height / kPixelsPerThread;
    return static_cast<unsigned>(std::clamp<std::size_t>(std::min<std::size_t>(wanted, usableCpus()), 1, 4));
}

// fn(i) for i in [0, n), each on a thread of its own, the first on the caller's.
template <class Fn> void onThreads(unsigned n, Fn&& fn)
{
    std::vector<std::jthread> others;
    others.reserve(n > 0 ? n - 1 : 0);
    for (unsigned i = 1; i < n; ++i) others.emplace_back([&fn, i] { fn(i); });
    fn(0u);
}

// fn(band, first, end) over n bands of rows of about one height, side by side.
template <class Fn> void onRowBands(const Geometry& g, unsigned n, Fn&& fn)
{
    onThreads(n, [&](unsigned i) { fn(i, g.height * i / n, g.height * (i + 1) / n); });
}

// The levels of one channel's error diffusion, packed as 1-bit rows are (the first pixel in the
// top bit, zeros after the last): one plane for two levels, a high and a low plane for four.
struct LevelPlanes {
    std::size_t rowBytes = 0;
    std::vector<BYTE> high, low;

    BYTE* highRow(std::size_t y) { return high.data() + rowBytes * y; }
    BYTE* lowRow(std::size_t y) { return low.data() + rowBytes * y; }
};

// A value's nearest level and its error, as one entry: the error times four plus the level. The
// errors of a channel never exceed half the gap between levels inside 0..255 (128 with two
// levels), so the gathered share a pixel gets is within the same bound and values stay within
// -128 .. 383; the table spans more.
template <int Levels> struct LevelTable {
    static constexpr int kLow = -512, kHigh = 767;
    std::array<int, kHigh - kLow + 1> entries{};
    LevelTable()
    {
        for (int v = kLow; v <= kHigh; ++v)
            entries[static_cast<std::size_t>(v - kLow)] =
                (v - quantised<Levels>(v)) * 4 + nearestLevel<Levels>(v);
    }
    int operator()(int value) const { return entries[static_cast<std::size_t>(value - kLow)]; }
};

// One channel of the error diffusion over the whole picture. Each row keeps its pixels' errors,
// and a pixel gathers its share from the two rows above out of theirs, a chunk of pixels at a
// time; only this row's own share, 7 e(x-1) + 5 e(x-2), lies on the chain from one pixel to the
// next, and the levels are packed into bits after the chunk.
//
// That chain is long against the rest of a pixel's work, so four rows go side by side, each two
// chunks behind the one above it: in a step each row diffuses one chunk, from errors the rows
// above finished in earlier steps, so their chains are independent and the processor overlaps
// them. The result is the same as going row by row.
template <int Levels>
void diffuseChannel(const Geometry& g, std::size_t channel, const std::array<BYTE, 256>& tone,
                    LevelPlanes& out)
{
    constexpr std::ptrdiff_t kRows = 4, kChunk = 32, kLagChunks = 2;
    static const LevelTable<Levels> levels;
    const std::ptrdiff_t w = static_cast<std::ptrdiff_t>(g.width);
    const std::ptrdiff_t h = static_cast<std::ptrdiff_t>(g.height);
    const std::ptrdiff_t chunks = (w + kChunk - 1) / kChunk;
    out.rowBytes = (g.width + 7) / 8;
    plat::resizeLarge(out.high, out.rowBytes * g.height);
    if (Levels == 4) plat::resizeLarge(out.low, out.rowBytes * g.height);
    // The errors of the rows under way and the two above them, each with two zeros either side
    // (never written); the rows above the picture are zeros.
    constexpr std::ptrdiff_t kRing = 8;
    const std::size_t span = g.width + 4;
    std::vector<int> errors(span * (kRing + 1), 0);
    auto errorRow = [&](std::ptrdiff_t y) {
        return errors.data() + 2 + span * static_cast<std::size_t>(y < 0 ? kRing : y % kRing);
    };
    struct Row {
        const BYTE* src;
        BYTE* high;
        BYTE* low;
        int* mine;
        const int* up;
        const int* up2;
    };
    Row rows[kRows];
    // Per row and chunk: the shares from above, the errors (after those of the two pixels before
    // the chunk) and the levels.
    alignas(64) int above[kRows][kChunk];
    alignas(64) int err[kRows][kChunk + 2];
    alignas(64) BYTE level[kRows][kChunk];

    auto gather = [&](std::ptrdiff_t i, std::ptrdiff_t x0, std::ptrdiff_t n) {
        const int* up = rows[i].up + x0;
        const int* up2 = rows[i].up2 + x0;
        int* to = above[i];
        for (std::ptrdiff_t j = 0; j < n; ++j)
            to[j] = 3 * up[j - 2] + 5 * up[j - 1] + 7 * up[j] + 5 * up[j + 1] + 3 * up[j + 2] + up2[j - 2] +
                3 * up2[j - 1] + 5 * up2[j] + 3 * up2[j + 1] + up2[j + 2];
    };
    // Pixel j of row i's chunk, its source at src; e1 holds the error of the pixel before.
    auto pixel = [&](std::ptrdiff_t i, const BYTE* src, std::ptrdiff_t j, int& e1) {
        // The part that does not wait for e(x-1) is summed first, so the chain stays short.
        const int early = above[i][j] + 5 * err[i][j];
        const int entry = levels(tone[src[3 * j]] + (early + 7 * e1) / 48);
        e1 = entry >> 2;
        err[i][j + 2] = e1;
        level[i][j] = static_cast<BYTE>(entry & 3);
    };
    // After row i's chunk at x0 of n pixels: its errors to the row's, the last two kept for the
    // next chunk, its levels packed (zeros after the row's last pixel).
    auto finish = [&](std::ptrdiff_t i, std::ptrdiff_t x0, std::ptrdiff_t n) {
        std::copy_n(err[i] + 2, n, rows[i].mine + x0);
        if (n >= 2) {
            err[i][0] = err[i][n];
            err[i][1] = err[i][n + 1];
        }
        const BYTE* lv = level[i];
        for (std::ptrdiff_t b = 0; b < (n + 7) / 8; ++b) {
            unsigned high = 0, low = 0;
            for (std::ptrdiff_t k = 0; k < 8; ++k) {
                const unsigned v = b * 8 + k < n ? lv[b * 8 + k] : 0u;
                high = (high << 1) | (Levels == 4 ? v >> 1 : v);
                low = (low << 1) | (v & 1);
            }
            rows[i].high[(x0 >> 3) + b] = static_cast<BYTE>(high);
            if (Levels == 4) rows[i].low[(x0 >> 3) + b] = static_cast<BYTE>(low);
        }
    };
    for (std::ptrdiff_t first = 0; first < h; first += kRows) {
        const std::ptrdiff_t count = std::min(kRows, h - first);
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            const std::size_t y = static_cast<std::size_t>(first + i);
            rows[i] = Row{g.rows + g.stride * y + channel,
                          out.highRow(y),
                          Levels == 4 ? out.lowRow(y) : nullptr,
                          errorRow(first + i),
                          errorRow(first + i - 1),
                          errorRow(first + i - 2)};
            err[i][0] = err[i][1] = 0;
        }
        // In step c row i diffuses its chunk c - 2i, which needs the row above up to two pixels
        // into the next chunk: that row did it in step c - 1.
        for (std::ptrdiff_t c = 0; c < chunks + kLagChunks * (count - 1); ++c) {
            if (count == kRows && c >= kLagChunks * (kRows - 1) && c < chunks - 1) {
                std::ptrdiff_t x0[kRows];
                for (std::ptrdiff_t i = 0; i < kRows; ++i) {
                    x0[i] = (c - kLagChunks * i) * kChunk;
                    gather(i, x0[i], kChunk);
                }
                const BYTE* s0 = rows[0].src + 3 * x0[0];
                const BYTE* s1 = rows[1].src + 3 * x0[1];
                const BYTE* s2 = rows[2].src + 3 * x0[2];
                const BYTE* s3 = rows[3].src + 3 * x0[3];
                int e0 = err[0][1], e1 = err[1][1], e2 = err[2][1], e3 = err[3][1];
                for (std::ptrdiff_t j = 0; j < kChunk; ++j) {
                    pixel(0, s0, j, e0);
                    pixel(1, s1, j, e1);
                    pixel(2, s2, j, e2);
                    pixel(3, s3, j, e3);
                }
                for (std::ptrdiff_t i = 0; i < kRows; ++i) finish(i, x0[i], kChunk);
                continue;
            }
            for (std::ptrdiff_t i = 0; i < count; ++i) {
                const std::ptrdiff_t chunk = c - kLagChunks * i;
                if (chunk < 0 || chunk >= chunks) continue;
                const std::ptrdiff_t x0 = chunk * kChunk, n = std::min(kChunk, w - x0);
                gather(i, x0, n);
                const BYTE* src = rows[i].src + 3 * x0;
                int e1 = err[i][1];
                for (std::ptrdiff_t j = 0; j < n; ++j) pixel(i, src, j, e1);
                finish(i, x0, n);
            }
        }
    }
}

// Pictures smaller than this diffuse their channels one after another: starting threads would
// cost more than it saves.
constexpr std::size_t kPixelsForThreads = std::size_t{1} << 18;

// The error diffusion onto the cube. The cube is the product of its channels' levels and the
// squared distance is a sum over the channels, so the nearest colour is the nearest level of each
// channel, and the channels diffuse independently, side by side, each on a thread of its own
// that never waits for another. `withBlue` false leaves the blue plane out, for a reduction that
// does not look at it.
struct CubePlanes {
    LevelPlanes blue, green, red;
};

CubePlanes diffuseToPlanes(const Geometry& g, const ImgToneTables& t, bool withBlue)
{
    CubePlanes planes;
    std::function<void()> channels[3] = {[&] { diffuseChannel<4>(g, 2, t[2], planes.red); },
                                         [&] { diffuseChannel<2>(g, 1, t[1], planes.green); },
                                         [&] { diffuseChannel<2>(g, 0, t[0], planes.blue); }};
    const unsigned count = withBlue ? 3 : 2;
    if (g.width * g.height < kPixelsForThreads || usableCpus() == 1) {
        for (unsigned i = 0; i < count; ++i) channels[i]();
    } else {
        onThreads(count, [&](unsigned i) { channels[i](); });
    }
    return planes;
}

// The cube indices of all the picture, a row at a time in storage order to `sink` (row pointer,
// row number).
template <class Sink> void diffuseToCube(const Geometry& g, const ImgToneTables& t, Sink&& sink)
{
    CubePlanes planes = diffuseToPlanes(g, t, true);
    std::vector<BYTE> cube(g.width);
    for (std::size_t y = 0; y < g.height; ++y) {
        const BYTE* b = planes.blue.highRow(y);
        const BYTE* gr = planes.green.highRow(y);
        const BYTE* rh = planes.red.highRow(y);
        const BYTE* rl = planes.red.lowRow(y);
        for (std::size_t x = 0; x < g.width; ++x) {
            const unsigned shift = 7 - static_cast<unsigned>(x & 7), at = x >> 3;
            cube[x] = cubeIndex((b[at] >> shift) & 1u, (gr[at] >> shift) & 1u,
                                (((rh[at] >> shift) & 1u) << 1) | ((rl[at] >> shift) & 1u));
        }
        sink(cube.data(), y);
    }
}

// A picture of reduced colours (one ink: 1 bit, two: 8 bits and three entries) written a row at a
// time.
class ColourReducer {
public:
    static constexpr int kThreshold = 8;

    ColourReducer(LONG width, LONG height, const ImgConvertParams& p)
        : m_width(static_cast<std::size_t>(width)), m_oneInk(p.inkCount == 1)
    {
        const std::size_t h = static_cast<std::size_t>(height);
        const std::size_t entries = m_oneInk ? 2 : static_cast<std::size_t>(p.inkCount) + 1;
        m_offset = 54 + 4 * (m_oneInk ? 2 : entries);
        m_stride = ImgRowBytes(m_width, m_oneInk ? 1 : 8);
        plat::resizeLarge(m_out, m_offset + m_stride * h);
        BYTE* out = m_out.data();
        out[0] = 'B';
        out[1] = 'M';
        put32(out + 2, static_cast<std::uint32_t>(m_out.size()));
        put32(out + 10, static_cast<std::uint32_t>(m_offset));
        put32(out + 14, 40);
        put32(out + 18, static_cast<std::uint32_t>(width));
        put32(out + 22, static_cast<std::uint32_t>(height));
        put16(out + 26, 1);
        put16(out + 28, m_oneInk ? 1 : 8);
        put32(out + 34, static_cast<std::uint32_t>(m_stride * h));
        put32(out + 46, static_cast<std::uint32_t>(entries));
        put32(out + 50, static_cast<std::uint32_t>(entries));
        if (m_oneInk) {
            const LONG ink = p.inks[0];
            out[54] = inkBlue(ink);
            out[55] = inkGreen(ink);
            out[56] = inkRed(ink);
            out[58] = out[59] = out[60] = 255;
            return;
        }
        LONG darker = p.inks[0], other = p.inks[1];
        if (inkDarkness(other) < inkDarkness(darker)) std::swap(darker, other);
        const LONG palette[2] = {darker, other};
        for (int i = 0; i < 2; ++i) {
            out[54 + 4 * i] = inkBlue(palette[i]);
            out[55 + 4 * i] = inkGreen(palette[i]);
            out[56 + 4 * i] = inkRed(palette[i]);
        }
        out[62] = out[63] = out[64] = 255;
    }

    void row(const BYTE* v, std::size_t y)
    {
        BYTE* dst = m_out.data() + m_offset + m_stride * y;
        const std::size_t w = m_width;
        if (m_oneInk) {
            // Eight pixels to a byte without a branch per pixel: dithered pictures are noise.
            for (std::size_t x = 0; x < w; x += 8) {
                const std::size_t n = std::min<std::size_t>(8, w - x);
                unsigned bits = 0;
                for (std::size_t k = 0; k < 8; ++k)
                    bits = (bits << 1) | static_cast<unsigned>(k < n && v[x + k] >= kThreshold);
                dst[x / 8] = static_cast<BYTE>(bits);
            }
            return;
        }
        constexpr int lowBound = 2 * (kThreshold / 3), highBound = kThreshold + (15 - kThreshold) / 3;
        for (std::size_t x = 0; x < w; ++x)
            dst[x] = static_cast<BYTE>((v[x] >= lowBound) + (v[x] >= highBound));
    }

    bool oneInk() const { return m_oneInk; }
    // The row of one ink's bits, to be written whole (the first pixel in the top bit; the bits
    // after the last pixel stay 0).
    BYTE* bitRow(std::size_t y) { return m_out.data() + m_offset + m_stride * y; }

    ImgBlock take() { return std::move(m_out); }

private:
    const std::size_t m_width;
    const bool m_oneInk;
    std::size_t m_offset = 0, m_stride = 0;
    ImgBlock m_out;
};

ImgBlock resizeWorking(const BYTE* image, LONG width, LONG height)
{
    const Geometry s = geometryOf(image);
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    ImgBlock out(kImgHeaderBytes + ImgRowBytes(w, 24) * h, 0);
    std::memcpy(out.data(), image, kImgHeaderBytes);
    put32(out.data() + 18, static_cast<std::uint32_t>(width));
    put32(out.data() + 22, static_cast<std::uint32_t>(height));
    put32(out.data() + 2, static_cast<std::uint32_t>(out.size()));
    put32(out.data() + 34, static_cast<std::uint32_t>(out.size() - kImgHeaderBytes));
    const std::uint64_t xs = static_cast<std::uint64_t>(double(s.width) / double(w) * 65536.0);
    const std::uint64_t ys = static_cast<std::uint64_t>(double(s.height) / double(h) * 65536.0);
    const std::size_t dstStride = ImgRowBytes(w, 24);
    for (std::size_t j = 0; j < h; ++j) {
        std::size_t sy = std::min<std::size_t>((j * ys) >> 16, s.height - 1);
        BYTE* dst = out.data() + kImgHeaderBytes + dstStride * j;
        for (std::size_t i = 0; i < w; ++i) {
            std::size_t sx = std::min<std::size_t>((i * xs) >> 16, s.width - 1);
            std::size_t px = sx, py = sy;
            if (sx < s.width - 1 && sy < s.height - 1) {
                if (sx <= s.width / 2) px = sx + 1;
                if (sy <= s.height / 2) py = sy + 1;
            }
            std::memcpy(dst + 3 * i, s.rows + s.stride * py + 3 * px, 3);
        }
    }
    return out;
}

ImgToneTables toneTables(const Geometry& g, LONG brightness)
{
    // The gamma table is monotone, so the least and greatest values after it are the gamma of
    // those before: one look at the picture gives both steps as one table per channel. Bands of
    // rows are looked at side by side.
    const auto gamma = ImgBuildGammaTable(brightness);
    const unsigned bands = threadsFor(g);
    std::vector<ChannelRange> rangePerBand(bands);
    onRowBands(g, bands, [&](unsigned band, std::size_t first, std::size_t end) {
        rangePerBand[band] = rangeSeen(g, first, end);
    });
    ChannelRange range;
    for (const ChannelRange& band : rangePerBand) range.take(band);
    ImgToneTables tables{};
    for (std::size_t c = 0; c < 3; ++c) {
        // An empty picture keeps its empty range (least above greatest) through the gamma.
        const bool empty = range.lo[c] > range.hi[c];
        const auto stretch = empty ? stretchTable(255, 0) : stretchTable(gamma[range.lo[c]], gamma[range.hi[c]]);
        for (std::size_t v = 0; v < 256; ++v) tables[c][v] = stretch[gamma[v]];
    }
    return tables;
}

// Method 0's rows: 16 grey levels from the weighted channels.
struct GreyRows {
    GreyRows(const Geometry& geometry, const ImgToneTables& tones) : g(geometry), t(tones) {}
    void operator()(std::size_t y, BYTE* dst) const
    {
        const BYTE* row = g.rows + g.stride * y;
        for (std::size_t x = 0; x < g.width; ++x)
            dst[x] = static_cast<BYTE>(
                (14 * t[0][row[3 * x]] + 75 * t[1][row[3 * x + 1]] + 38 * t[2][row[3 * x + 2]]) >> 11);
    }
    const Geometry g;
    const ImgToneTables& t;
};

// Method 1's rows: the 4 x 4 ordered dither of each channel onto its levels. For each place in the
// matrix, a table per channel gives a value's level already in its place in the cube index's key.
struct DitherRows {
    DitherRows(const Geometry& geometry, const ImgToneTables& t) : g(geometry)
    {
        static constexpr int kMatrix[4][4] = {
            {0, 128, 32, 160}, {192, 64, 224, 96}, {48, 176, 16, 144}, {240, 112, 208, 80}};
        auto two = [](int v) -> unsigned { return v < 0 ? 0 : v > 255 ? 1 : (v >> 7) & 1; };
        auto four = [](int v) -> unsigned { return v < 0 ? 0 : v > 255 ? 3 : (v >> 6) & 3; };
        for (std::size_t i = 0; i < 16; ++i) {
            const int d = kMatrix[i / 4][i % 4] - 128;
            for (std::size_t v = 0; v < 256; ++v) {
                keys[i][0][v] = static_cast<BYTE>(two(t[0][v] + (d >> 1)) << 3);
                keys[i][1][v] = static_cast<BYTE>(two(t[1][v] + (d >> 1)) << 2);
                keys[i][2][v] = static_cast<BYTE>(four(t[2][v] + (d >> 2)));
            }
        }
    }
    void operator()(std::size_t y, BYTE* dst) const
    {
        const BYTE* row = g.rows + g.stride * y;
        const auto* phase = &keys[4 * (y % 4)];
        for (std::size_t x = 0; x < g.width; ++x) {
            const auto& k = phase[x % 4];
            dst[x] = kCubeIndex[k[0][row[3 * x]] | k[1][row[3 * x + 1]] | k[2][row[3 * x + 2]]];
        }
    }
    // One ink's row straight to bits: the blue level does not count (whiteForOneInk).
    void bits(std::size_t y, BYTE* dst) const
    {
        static constexpr std::array<BYTE, 16> kWhite = [] {
            std::array<BYTE, 16> w{};
            for (unsigned k = 0; k < 16; ++k) w[k] = whiteForOneInk((k >> 2) & 1, k & 3) ? 1 : 0;
            return w;
        }();
        const BYTE* row = g.rows + g.stride * y;
        const auto* phase = &keys[4 * (y % 4)];
        for (std::size_t x = 0; x < g.width; x += 8) {
            const std::size_t n = std::min<std::size_t>(8, g.width - x);
            unsigned out = 0;
            for (std::size_t i = 0; i < 8; ++i) {
                const auto& k = phase[i % 4];
                const std::size_t at = 3 * (x + i);
                out = (out << 1) | (i < n ? kWhite[k[1][row[at + 1]] | k[2][row[at + 2]]] : 0u);
            }
            dst[x / 8] = static_cast<BYTE>(out);
        }
    }

    const Geometry g;
    std::array<std::array<std::array<BYTE, 256>, 3>, 16> keys{};
};

// Each row a maker gives goes to `sink` (row pointer, row number), bands of rows side by side.
template <class Rows, class Sink> void eachRow(const Geometry& g, const Rows& rows, Sink&& sink)
{
    onRowBands(g, threadsFor(g), [&](unsigned, std::size_t first, std::size_t end) {
        std::vector<BYTE> row(g.width);
        for (std::size_t y = first; y < end; ++y) {
            rows(y, row.data());
            sink(row.data(), y);
        }
    });
}

template <class Rows> std::vector<BYTE> allRows(const Geometry& g, const Rows& rows)
{
    std::vector<BYTE> out(g.width * g.height);
    onRowBands(g, threadsFor(g), [&](unsigned, std::size_t first, std::size_t end) {
        for (std::size_t y = first; y < end; ++y) rows(y, out.data() + g.width * y);
    });
    return out;
}

}   // namespace

const std::array<ImgCubeColour, 16>& ImgCube() { return kCube; }

bool ImgCheckParams(const ImgConvertParams& p)
{
    return p.width > 0 && p.height > 0 && p.width <= kImgMaxSide && p.height <= kImgMaxSide &&
        ImgRowBytes(static_cast<std::size_t>(p.width), 24) * static_cast<std::uint64_t>(p.height) <=
        kImgMaxFileBytes &&
        p.inkCount > 0 && p.inks && p.method >= 0 && p.method <= 2 && p.brightness >= 1 &&
        p.brightness <= 5 && (p.levelCount == 2 || p.levelCount == 256);
}

long ImgIntLog(unsigned n)
{
    if (n <= 1) return 0;
    const auto& logs = primeLogs();
    long sum = 0;
    // The small primes 2..23 first, then what is left is one prime (or nothing).
    for (const PrimeLog& p : logs) {
        if (p.prime > 23) break;
        while (n % p.prime == 0) {
            n /= p.prime;
            sum += p.log;
        }
    }
    if (n > 1)
        for (const PrimeLog& p : logs)
            if (p.prime == n) sum += p.log;
    return sum;
}

std::array<BYTE, 256> ImgBuildGammaTable(LONG level)
{
    static constexpr int kPercent[] = {40, 70, 100, 130, 160};
    const std::int64_t g = std::int64_t{kPercent[std::clamp<LONG>(level, 1, 5) - 1]} * 2048 / 100;
    const std::int64_t k = g * 27706 - 63855256;
    std::array<BYTE, 256> out{};
    out[0] = 0;
    out[255] = 255;
    unsigned c = 1;
    std::int64_t bound = std::int64_t{ImgIntLog(c)} * 2048 + k;
    for (unsigned i = 1; i <= 254; ++i) {
        const std::int64_t v = std::int64_t{ImgIntLog(i)} * g;
        while (bound <= v && c < 511) {
            c += 2;
            bound = std::int64_t{ImgIntLog(c)} * 2048 + k;
        }
        out[i] = static_cast<BYTE>(std::min(c / 2, 255u));
    }
    return out;
}

ImgBlock ImgResize(const ImgBlock& working, LONG width, LONG height)
{
    return resizeWorking(working.data(), width, height);
}

ImgToneTables ImgBuildToneTables(const ImgBlock& working, LONG brightness)
{
    return toneTables(geometryOf(working), brightness);
}

void ImgBrightness(ImgBlock& working, LONG level)
{
    const auto table = ImgBuildGammaTable(level);
    const Geometry g = geometryOf(working);
    BYTE* rows = rowsOf(working);
    for (std::size_t y = 0; y < g.height; ++y) {
        BYTE* row = rows + g.stride * y;
        for (std::size_t i = 0; i < 3 * g.width; ++i) row[i] = table[row[i]];
    }
}

void ImgStretchLevels(ImgBlock& working)
{
    const Geometry g = geometryOf(working);
    const ChannelRange range = rangeSeen(g, 0, g.height);
    const std::array<BYTE, 256> table[3] = {stretchTable(range.lo[0], range.hi[0]),
                                            stretchTable(range.lo[1], range.hi[1]),
                                            stretchTable(range.lo[2], range.hi[2])};
    BYTE* rows = rowsOf(working);
    for (std::size_t y = 0; y < g.height; ++y) {
        BYTE* row = rows + g.stride * y;
        for (std::size_t x = 0; x < g.width; ++x) {
            row[3 * x] = table[0][row[3 * x]];
            row[3 * x + 1] = table[1][row[3 * x + 1]];
            row[3 * x + 2] = table[2][row[3 * x + 2]];
        }
    }
}

std::vector<BYTE> ImgToGray16(const ImgBlock& working, const ImgToneTables* tones)
{
    const GreyRows grey(geometryOf(working), tones ? *tones : identityTables());
    return allRows(grey.g, grey);
}

std::vector<BYTE> ImgOrderedDither(const ImgBlock& working, const ImgToneTables* tones)
{
    const DitherRows dither(geometryOf(working), tones ? *tones : identityTables());
    return allRows(dither.g, dither);
}

std::vector<BYTE> ImgMapNearestColor(const ImgBlock& working, const ImgToneTables* tones)
{
    const Geometry g = geometryOf(working);
    std::vector<BYTE> out(g.width * g.height);
    diffuseToCube(g, tones ? *tones : identityTables(), [&](const BYTE* row, std::size_t y) {
        std::copy_n(row, g.width, out.data() + g.width * y);
    });
    return out;
}

ImgBlock ImgReduceColors(const std::vector<BYTE>& values, LONG width, LONG height, const ImgConvertParams& p)
{
    ColourReducer reducer(width, height, p);
    const std::size_t w = static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) reducer.row(values.data() + w * y, y);
    return reducer.take();
}

std::optional<ImgBlock> ImgConvertWorking(const BYTE* image, std::size_t size, const ImgConvertParams& p)
{
    if (!ImgCheckParams(p) || !validWorking(image, size)) return std::nullopt;
    ImgBlock resized;
    if (static_cast<LONG>(u32(image + 18)) != p.width || static_cast<LONG>(u32(image + 22)) != p.height)
        resized = resizeWorking(image, p.width, p.height);
    const Geometry g = geometryOf(resized.empty() ? image : resized.data());
    // Brightness and the level stretch as tables the method reads the pixels through.
    const ImgToneTables tones = toneTables(g, p.brightness);
    // The reduction takes the rows as they come, on the threads that make them.
    ColourReducer reducer(p.width, p.height, p);
    if (p.method == 2 && reducer.oneInk()) {
        // White or ink from the green and red levels alone, eight pixels at a time.
        CubePlanes planes = diffuseToPlanes(g, tones, false);
        for (std::size_t y = 0; y < g.height; ++y) {
            const BYTE* gr = planes.green.highRow(y);
            const BYTE* rh = planes.red.highRow(y);
            const BYTE* rl = planes.red.lowRow(y);
            BYTE* dst = reducer.bitRow(y);
            for (std::size_t i = 0; i < planes.green.rowBytes; ++i)
                dst[i] = static_cast<BYTE>((gr[i] & (rh[i] | rl[i])) | (rh[i] & rl[i]));
        }
    } else if (p.method == 1 && reducer.oneInk()) {
        const DitherRows dither(g, tones);
        onRowBands(g, threadsFor(g), [&](unsigned, std::size_t first, std::size_t end) {
            for (std::size_t y = first; y < end; ++y) dither.bits(y, reducer.bitRow(y));
        });
    } else if (p.method == 2) {
        diffuseToCube(g, tones, [&](const BYTE* row, std::size_t y) { reducer.row(row, y); });
    } else if (p.method == 0) {
        eachRow(g, GreyRows(g, tones), [&](const BYTE* row, std::size_t y) { reducer.row(row, y); });
    } else {
        eachRow(g, DitherRows(g, tones), [&](const BYTE* row, std::size_t y) { reducer.row(row, y); });
    }
    return reducer.take();
}

std::optional<ImgBlock> ImgConvertWorking(const ImgBlock& loaded, const ImgConvertParams& p)
{
    return ImgConvertWorking(loaded.data(), loaded.size(), p);
}

std::optional<ImgBlock> ImgConvertFileToDib(std::string fileName, const ImgConvertParams& p)
{
    if (fileName.empty() || !ImgCheckParams(p)) return std::nullopt;
    auto working = ImgLoadFile(fileName);
    if (!working) return std::nullopt;
    return ImgConvertWorking(*working, p);
}

std::optional<ImgBlock> ImgConvertMemory(const BYTE* data, std::size_t size, const ImgConvertParams& p)
{
    if (!ImgCheckParams(p)) return std::nullopt;
    auto working = ImgLoadMemory(data, size);
    if (!working) return std::nullopt;
    return ImgConvertWorking(*working, p);
}

}   // namespace printerkit
