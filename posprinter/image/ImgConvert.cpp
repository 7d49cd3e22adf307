#include "posprinter/image/ImgConvert.h"
#include "posprinter/image/LittleEndian.h"

#include "platform/base/Memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <thread>

namespace posprinter {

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

struct Geometry {
    std::size_t width = 0, height = 0, stride = 0;
    BYTE* rows = nullptr;
};

Geometry geometryOf(ImgBlock& img)
{
    Geometry g;
    g.width = static_cast<std::size_t>(ImgWidth(img));
    g.height = static_cast<std::size_t>(ImgHeight(img));
    g.stride = ImgRowBytes(g.width, 24);
    g.rows = img.data() + kImgHeaderBytes;
    return g;
}

// The read-only steps look at the rows only.
Geometry geometryOf(const ImgBlock& img) { return geometryOf(const_cast<ImgBlock&>(img)); }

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

// Which values each channel holds (one store per byte).
void valuesSeen(const Geometry& g, bool seen[3][256])
{
    for (std::size_t y = 0; y < g.height; ++y) {
        const BYTE* row = g.rows + g.stride * y;
        for (std::size_t x = 0; x < g.width; ++x) {
            seen[0][row[3 * x]] = true;
            seen[1][row[3 * x + 1]] = true;
            seen[2][row[3 * x + 2]] = true;
        }
    }
}

// The level stretch of one channel from its least and greatest value: 0 and 255 stay, a channel
// of one value becomes 0.
std::array<BYTE, 256> stretchTable(const bool seen[256])
{
    int lo = 0, hi = 255;
    while (lo < 255 && !seen[lo]) ++lo;
    while (hi > 0 && !seen[hi]) --hi;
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

bool validWorking(const ImgBlock& img)
{
    if (img.size() < kImgHeaderBytes) return false;
    const LONG w = ImgWidth(img), h = ImgHeight(img);
    return w > 0 && h > 0 &&
        img.size() >=
        kImgHeaderBytes + ImgRowBytes(static_cast<std::size_t>(w), 24) * static_cast<std::size_t>(h);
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

// One channel of the error diffusion: the chosen level of every pixel, one byte each, rows in
// storage order. The kernel's weights are gathered rather than scattered: the errors of the last
// five pixels stay in registers, the current row's share rides in two accumulators, and each of
// the two rows below gets one completed sum per pixel.
// How many rows of a channel are finished, for a reader that takes rows as they come. The
// writer publishes every kRowsPerPublish rows and wakes the reader only when it sleeps.
class RowProgress {
public:
    static constexpr int kRowsPerPublish = 16;

    void publish(int rows)
    {
        // Sequentially consistent with the sleeper count: a reader going to sleep either sees
        // this store or is seen here.
        m_rows.store(rows);
        if (m_sleepers.load() > 0) m_rows.notify_all();
    }
    // Waits until at least `rows` rows are finished; returns how many are.
    int waitFor(int rows)
    {
        int done = m_rows.load(std::memory_order_acquire);
        for (unsigned spins = 0; done < rows && spins < 1000; ++spins)
            done = m_rows.load(std::memory_order_acquire);
        if (done < rows) {
            m_sleepers.fetch_add(1);
            for (done = m_rows.load(); done < rows; done = m_rows.load()) m_rows.wait(done);
            m_sleepers.fetch_sub(1);
        }
        return done;
    }

private:
    std::atomic<int> m_rows{0};
    std::atomic<int> m_sleepers{0};
};

template <int Levels>
void diffuseChannel(const Geometry& g, std::size_t channel, const std::array<BYTE, 256>& tone,
                    std::vector<BYTE>& out, RowProgress& progress)
{
    const std::ptrdiff_t w = static_cast<std::ptrdiff_t>(g.width);
    std::vector<int> rows[3] = {std::vector<int>(g.width + 4), std::vector<int>(g.width + 4),
                                std::vector<int>(g.width + 4)};
    int* cur = rows[0].data() + 2;
    int* next = rows[1].data() + 2;
    int* after = rows[2].data() + 2;
    for (std::size_t y = 0; y < g.height; ++y) {
        const BYTE* src = g.rows + g.stride * y + channel;
        BYTE* dst = out.data() + g.width * y;
        int e0 = 0, e1 = 0, e2 = 0, e3 = 0;   // errors of pixels x-4 .. x-1
        // Pixel x-2 of the rows below has all this row's shares once pixel x is done (or lies
        // beyond the row): pixels x-4 .. x.
        auto shareBelow = [&](std::ptrdiff_t x, int e) {
            next[x - 2] += 3 * e0 + 5 * e1 + 7 * e2 + 5 * e3 + 3 * e;
            after[x - 2] += e0 + 3 * e1 + 5 * e2 + 3 * e3 + e;
            e0 = e1;
            e1 = e2;
            e2 = e3;
            e3 = e;
        };
        for (std::ptrdiff_t x = 0; x < w; ++x) {
            // This row's share is 5 e(x-2) + 7 e(x-1); the part that does not wait for e(x-1)
            // is summed first, so the chain from one pixel to the next stays short.
            const int early = cur[x] + 5 * e2;
            const int value = tone[src[3 * x]] + (early + 7 * e3) / 48;
            dst[x] = static_cast<BYTE>(nearestLevel<Levels>(value));
            shareBelow(x, value - quantised<Levels>(value));
        }
        shareBelow(w, 0);
        shareBelow(w + 1, 0);
        // The rows move up; the new last row starts clear.
        std::fill(cur - 2, cur + w + 2, 0);
        std::swap(cur, next);
        std::swap(next, after);
        if ((y + 1) % RowProgress::kRowsPerPublish == 0) progress.publish(static_cast<int>(y + 1));
    }
    progress.publish(static_cast<int>(g.height));
}

// The error diffusion onto the cube: the cube is the product of its channels' levels and the
// squared distance is a sum over the channels, so the nearest colour is the nearest level of each
// channel, and the three channels diffuse independently, side by side. Each row's cube indices go
// to `sink` (row pointer, row number) in storage order as soon as all three channels have it, so
// whatever consumes the rows runs beside the diffusion.
template <class Sink> void diffuseToCube(const Geometry& g, const ImgToneTables& t, Sink&& sink)
{
    const std::size_t n = g.width * g.height;
    std::vector<BYTE> blue, green, red, cube(g.width);
    for (std::vector<BYTE>* plane : {&blue, &green, &red}) plat::resizeLarge(*plane, n);
    RowProgress pb, pg, pr;
    std::jthread tb([&] { diffuseChannel<2>(g, 0, t[0], blue, pb); });
    std::jthread tg([&] { diffuseChannel<2>(g, 1, t[1], green, pg); });
    std::jthread tr([&] { diffuseChannel<4>(g, 2, t[2], red, pr); });
    const int height = static_cast<int>(g.height);
    int ready = 0;
    for (int y = 0; y < height; ++y) {
        if (y >= ready) {
            const int wanted = std::min(y + RowProgress::kRowsPerPublish, height);
            ready = std::min({pr.waitFor(wanted), pb.waitFor(wanted), pg.waitFor(wanted)});
        }
        const std::size_t at = g.width * static_cast<std::size_t>(y);
        for (std::size_t x = 0; x < g.width; ++x)
            cube[x] = cubeIndex(blue[at + x], green[at + x], red[at + x]);
        sink(cube.data(), static_cast<std::size_t>(y));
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

    ImgBlock take() { return std::move(m_out); }

private:
    const std::size_t m_width;
    const bool m_oneInk;
    std::size_t m_offset = 0, m_stride = 0;
    ImgBlock m_out;
};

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
    const Geometry s = geometryOf(working);
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    ImgBlock out(kImgHeaderBytes + ImgRowBytes(w, 24) * h, 0);
    std::memcpy(out.data(), working.data(), kImgHeaderBytes);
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

ImgToneTables ImgBuildToneTables(const ImgBlock& working, LONG brightness)
{
    // The gamma table is monotone, so the least and greatest values after it are the gamma of
    // those before: one look at the picture gives both steps as one table per channel.
    const auto gamma = ImgBuildGammaTable(brightness);
    bool seen[3][256] = {};
    valuesSeen(geometryOf(working), seen);
    ImgToneTables tables{};
    for (std::size_t c = 0; c < 3; ++c) {
        bool after[256] = {};
        for (int v = 0; v < 256; ++v)
            if (seen[c][v]) after[gamma[static_cast<std::size_t>(v)]] = true;
        const auto stretch = stretchTable(after);
        for (std::size_t v = 0; v < 256; ++v) tables[c][v] = stretch[gamma[v]];
    }
    return tables;
}

void ImgBrightness(ImgBlock& working, LONG level)
{
    const auto table = ImgBuildGammaTable(level);
    const Geometry g = geometryOf(working);
    for (std::size_t y = 0; y < g.height; ++y) {
        BYTE* row = g.rows + g.stride * y;
        for (std::size_t i = 0; i < 3 * g.width; ++i) row[i] = table[row[i]];
    }
}

void ImgStretchLevels(ImgBlock& working)
{
    const Geometry g = geometryOf(working);
    bool seen[3][256] = {};
    valuesSeen(g, seen);
    const std::array<BYTE, 256> table[3] = {stretchTable(seen[0]), stretchTable(seen[1]),
                                            stretchTable(seen[2])};
    for (std::size_t y = 0; y < g.height; ++y) {
        BYTE* row = g.rows + g.stride * y;
        for (std::size_t x = 0; x < g.width; ++x) {
            row[3 * x] = table[0][row[3 * x]];
            row[3 * x + 1] = table[1][row[3 * x + 1]];
            row[3 * x + 2] = table[2][row[3 * x + 2]];
        }
    }
}

std::vector<BYTE> ImgToGray16(const ImgBlock& working, const ImgToneTables* tones)
{
    const ImgToneTables& t = tones ? *tones : identityTables();
    const Geometry g = geometryOf(working);
    std::vector<BYTE> out(g.width * g.height);
    for (std::size_t y = 0; y < g.height; ++y) {
        const BYTE* row = g.rows + g.stride * y;
        BYTE* dst = out.data() + g.width * y;
        for (std::size_t x = 0; x < g.width; ++x)
            dst[x] = static_cast<BYTE>(
                (14 * t[0][row[3 * x]] + 75 * t[1][row[3 * x + 1]] + 38 * t[2][row[3 * x + 2]]) >> 11);
    }
    return out;
}

std::vector<BYTE> ImgOrderedDither(const ImgBlock& working, const ImgToneTables* tones)
{
    const ImgToneTables& t = tones ? *tones : identityTables();
    static constexpr int kMatrix[4][4] = {
        {0, 128, 32, 160}, {192, 64, 224, 96}, {48, 176, 16, 144}, {240, 112, 208, 80}};
    const Geometry g = geometryOf(working);
    std::vector<BYTE> out(g.width * g.height);
    for (std::size_t y = 0; y < g.height; ++y) {
        const BYTE* row = g.rows + g.stride * y;
        BYTE* dst = out.data() + g.width * y;
        for (std::size_t x = 0; x < g.width; ++x) {
            const int d = kMatrix[y % 4][x % 4] - 128;
            auto two = [](int v) -> unsigned { return v < 0 ? 0 : v > 255 ? 1 : (v >> 7) & 1; };
            const int red = t[2][row[3 * x + 2]] + (d >> 2);
            const unsigned r = red < 0 ? 0 : red > 255 ? 3 : (red >> 6) & 3;
            dst[x] = cubeIndex(two(t[0][row[3 * x]] + (d >> 1)), two(t[1][row[3 * x + 1]] + (d >> 1)), r);
        }
    }
    return out;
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

std::optional<ImgBlock> ImgConvertWorking(const ImgBlock& loaded, const ImgConvertParams& p)
{
    if (!ImgCheckParams(p) || !validWorking(loaded)) return std::nullopt;
    ImgBlock resized;
    if (ImgWidth(loaded) != p.width || ImgHeight(loaded) != p.height)
        resized = ImgResize(loaded, p.width, p.height);
    const ImgBlock& working = resized.empty() ? loaded : resized;
    // Brightness and the level stretch as tables the method reads the pixels through.
    const ImgToneTables tones = ImgBuildToneTables(working, p.brightness);
    if (p.method == 2) {
        // The reduction takes the diffused rows as they come.
        ColourReducer reducer(p.width, p.height, p);
        diffuseToCube(geometryOf(working), tones,
                      [&](const BYTE* row, std::size_t y) { reducer.row(row, y); });
        return reducer.take();
    }
    const std::vector<BYTE> values =
        p.method == 0 ? ImgToGray16(working, &tones) : ImgOrderedDither(working, &tones);
    return ImgReduceColors(values, p.width, p.height, p);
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

}   // namespace posprinter
