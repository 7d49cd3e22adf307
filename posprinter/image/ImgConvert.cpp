#include "posprinter/image/ImgConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

namespace posprinter {

namespace {

void put32(BYTE* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
void put16(BYTE* p, std::uint16_t v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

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

Geometry geometryOf(const ImgBlock& img) { return geometryOf(const_cast<ImgBlock&>(img)); }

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

// One channel of the error diffusion onto levels 0, step, 2 step, ... 255 (step 255 or 85): the
// chosen level of every pixel, one byte each, rows in storage order.
void diffuseChannel(const Geometry& g, std::size_t channel, int levels, std::vector<BYTE>& out)
{
    const int step = 255 / (levels - 1);
    const std::size_t w = g.width;
    std::vector<int> rows[3] = {std::vector<int>(w + 4), std::vector<int>(w + 4), std::vector<int>(w + 4)};
    int* cur = rows[0].data() + 2;
    int* next = rows[1].data() + 2;
    int* after = rows[2].data() + 2;
    for (std::size_t y = 0; y < g.height; ++y) {
        const BYTE* src = g.rows + g.stride * y + channel;
        BYTE* dst = out.data() + w * y;
        for (std::size_t x = 0; x < w; ++x) {
            const int value = src[3 * x] + cur[x] / 48;
            // The nearest level: for integer values the midpoints never tie.
            int level = (2 * value + step) / (2 * step);
            level = std::clamp(level, 0, levels - 1);
            dst[x] = static_cast<BYTE>(level);
            const int e = value - level * step;
            cur[x + 1] += 7 * e;
            cur[x + 2] += 5 * e;
            next[x - 2] += 3 * e;
            next[x - 1] += 5 * e;
            next[x] += 7 * e;
            next[x + 1] += 5 * e;
            next[x + 2] += 3 * e;
            after[x - 2] += e;
            after[x - 1] += 3 * e;
            after[x] += 5 * e;
            after[x + 1] += 3 * e;
            after[x + 2] += e;
        }
        // The rows move up; the new last row starts clear.
        std::fill(cur - 2, cur + w + 2, 0);
        std::swap(cur, next);
        std::swap(next, after);
    }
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

void ImgBrightness(ImgBlock& working, LONG level)
{
    const auto table = ImgBuildGammaTable(level);
    bool identity = true;
    for (int i = 0; i < 256; ++i) identity = identity && table[i] == i;
    if (identity) return;
    const Geometry g = geometryOf(working);
    for (std::size_t y = 0; y < g.height; ++y) {
        BYTE* row = g.rows + g.stride * y;
        for (std::size_t i = 0; i < 3 * g.width; ++i) row[i] = table[row[i]];
    }
}

void ImgStretchLevels(ImgBlock& working)
{
    const Geometry g = geometryOf(working);
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (std::size_t y = 0; y < g.height; ++y) {
        const BYTE* row = g.rows + g.stride * y;
        for (std::size_t x = 0; x < g.width; ++x)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min<int>(lo[c], row[3 * x + c]);
                hi[c] = std::max<int>(hi[c], row[3 * x + c]);
            }
    }
    // Per channel a table; 0 and 255 stay, a channel of one value becomes 0.
    BYTE table[3][256];
    for (int c = 0; c < 3; ++c) {
        const float scale = hi[c] > lo[c] ? 255.0f / static_cast<float>(hi[c] - lo[c]) : 0.0f;
        for (int v = 0; v < 256; ++v) {
            if (v == 0 || v == 255) {
                table[c][v] = static_cast<BYTE>(v);
                continue;
            }
            if (hi[c] == lo[c]) {
                table[c][v] = 0;
                continue;
            }
            const float t = static_cast<float>(v - lo[c]) * scale;
            table[c][v] = t > 255.0f ? 255 : t < 0.0f ? 0 : static_cast<BYTE>(t);
        }
    }
    for (std::size_t y = 0; y < g.height; ++y) {
        BYTE* row = g.rows + g.stride * y;
        for (std::size_t x = 0; x < g.width; ++x)
            for (int c = 0; c < 3; ++c) row[3 * x + c] = table[c][row[3 * x + c]];
    }
}

std::vector<BYTE> ImgToGray16(const ImgBlock& working)
{
    const Geometry g = geometryOf(working);
    std::vector<BYTE> out(g.width * g.height);
    for (std::size_t y = 0; y < g.height; ++y) {
        const BYTE* row = g.rows + g.stride * y;
        BYTE* dst = out.data() + g.width * y;
        for (std::size_t x = 0; x < g.width; ++x)
            dst[x] = static_cast<BYTE>((14 * row[3 * x] + 75 * row[3 * x + 1] + 38 * row[3 * x + 2]) >> 11);
    }
    return out;
}

std::vector<BYTE> ImgOrderedDither(const ImgBlock& working)
{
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
            const int red = row[3 * x + 2] + (d >> 2);
            const unsigned r = red < 0 ? 0 : red > 255 ? 3 : (red >> 6) & 3;
            dst[x] = cubeIndex(two(row[3 * x] + (d >> 1)), two(row[3 * x + 1] + (d >> 1)), r);
        }
    }
    return out;
}

std::vector<BYTE> ImgMapNearestColor(const ImgBlock& working)
{
    const Geometry g = geometryOf(working);
    const std::size_t n = g.width * g.height;
    // The cube is the product of its channels' levels and the squared distance is a sum over the
    // channels, so the nearest colour is the nearest level of each channel: the three channels
    // diffuse independently, side by side.
    std::vector<BYTE> blue(n), green(n), red(n);
    {
        std::jthread b([&] { diffuseChannel(g, 0, 2, blue); });
        std::jthread gr([&] { diffuseChannel(g, 1, 2, green); });
        diffuseChannel(g, 2, 4, red);
    }
    for (std::size_t i = 0; i < n; ++i) blue[i] = cubeIndex(blue[i], green[i], red[i]);
    return blue;
}

ImgBlock ImgReduceColors(const std::vector<BYTE>& values, LONG width, LONG height, const ImgConvertParams& p)
{
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    constexpr int kThreshold = 8;
    if (p.inkCount == 1) {
        const std::size_t stride = ImgRowBytes(w, 1);
        ImgBlock out(62 + stride * h, 0);
        out[0] = 'B';
        out[1] = 'M';
        put32(out.data() + 2, static_cast<std::uint32_t>(out.size()));
        put32(out.data() + 10, 62);
        put32(out.data() + 14, 40);
        put32(out.data() + 18, static_cast<std::uint32_t>(width));
        put32(out.data() + 22, static_cast<std::uint32_t>(height));
        put16(out.data() + 26, 1);
        put16(out.data() + 28, 1);
        put32(out.data() + 34, static_cast<std::uint32_t>(stride * h));
        put32(out.data() + 46, 2);
        put32(out.data() + 50, 2);
        const LONG ink = p.inks[0];
        out[54] = inkBlue(ink);
        out[55] = inkGreen(ink);
        out[56] = inkRed(ink);
        out[58] = out[59] = out[60] = 255;
        for (std::size_t y = 0; y < h; ++y) {
            const BYTE* v = values.data() + w * y;
            BYTE* dst = out.data() + 62 + stride * y;
            for (std::size_t x = 0; x < w; ++x)
                if (v[x] >= kThreshold) dst[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
        return out;
    }
    const std::size_t entries = static_cast<std::size_t>(p.inkCount) + 1;
    const std::size_t offset = 54 + 4 * entries;
    const std::size_t stride = ImgRowBytes(w, 8);
    ImgBlock out(offset + stride * h, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out.data() + 2, static_cast<std::uint32_t>(out.size()));
    put32(out.data() + 10, static_cast<std::uint32_t>(offset));
    put32(out.data() + 14, 40);
    put32(out.data() + 18, static_cast<std::uint32_t>(width));
    put32(out.data() + 22, static_cast<std::uint32_t>(height));
    put16(out.data() + 26, 1);
    put16(out.data() + 28, 8);
    put32(out.data() + 34, static_cast<std::uint32_t>(stride * h));
    put32(out.data() + 46, static_cast<std::uint32_t>(entries));
    put32(out.data() + 50, static_cast<std::uint32_t>(entries));
    LONG darker = p.inks[0], other = p.inks[1];
    if (inkDarkness(other) < inkDarkness(darker)) std::swap(darker, other);
    const LONG palette[2] = {darker, other};
    for (int i = 0; i < 2; ++i) {
        out[54 + 4 * i] = inkBlue(palette[i]);
        out[55 + 4 * i] = inkGreen(palette[i]);
        out[56 + 4 * i] = inkRed(palette[i]);
    }
    out[62] = out[63] = out[64] = 255;
    const int lowBound = 2 * (kThreshold / 3), highBound = kThreshold + (15 - kThreshold) / 3;
    for (std::size_t y = 0; y < h; ++y) {
        const BYTE* v = values.data() + w * y;
        BYTE* dst = out.data() + offset + stride * y;
        for (std::size_t x = 0; x < w; ++x) dst[x] = v[x] < lowBound ? 0 : v[x] < highBound ? 1 : 2;
    }
    return out;
}

std::optional<ImgBlock> ImgConvertWorking(ImgBlock working, const ImgConvertParams& p)
{
    if (!ImgCheckParams(p) || !validWorking(working)) return std::nullopt;
    if (ImgWidth(working) != p.width || ImgHeight(working) != p.height)
        working = ImgResize(working, p.width, p.height);
    ImgBrightness(working, p.brightness);
    ImgStretchLevels(working);
    const std::vector<BYTE> values = p.method == 0 ? ImgToGray16(working)
        : p.method == 1                            ? ImgOrderedDither(working)
                                                   : ImgMapNearestColor(working);
    return ImgReduceColors(values, p.width, p.height, p);
}

std::optional<ImgBlock> ImgConvertFileToDib(std::string fileName, const ImgConvertParams& p)
{
    if (fileName.empty() || !ImgCheckParams(p)) return std::nullopt;
    auto working = ImgLoadFile(fileName);
    if (!working) return std::nullopt;
    return ImgConvertWorking(std::move(*working), p);
}

std::optional<ImgBlock> ImgConvertMemory(const BYTE* data, std::size_t size, const ImgConvertParams& p)
{
    if (!ImgCheckParams(p)) return std::nullopt;
    auto working = ImgLoadMemory(data, size);
    if (!working) return std::nullopt;
    return ImgConvertWorking(std::move(*working), p);
}

}   // namespace posprinter
