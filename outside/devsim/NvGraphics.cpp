// Graphics kept under two key codes: defined with function 0x43 of GS 8 L or GS ( L (one plane
// for two tones, four bit planes for sixteen), listed, deleted and printed by key; a dot prints
// black from level 8. The settings exchange reads a graphic back (nvGraphicJson).
#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/PrinterImpl.h"

#include <cstdio>

namespace devsim {

namespace {

using Impl = Printer::Impl;
using Key = std::pair<std::uint8_t, std::uint8_t>;

constexpr std::uint8_t kDefine = 0x43, kList = 0x40, kDeleteAll = 0x41, kDelete = 0x42, kPrint = 0x45;
constexpr std::uint8_t kFirstPlane = 0x31;
constexpr int kMaxLevel = 15, kBlackFrom = 8;
// What the printer's graphics memory holds, in dots over all graphics.
constexpr size_t kCapacityDots = size_t{16} << 20;
constexpr int kMaxSide = 8192;

size_t le16(const std::uint8_t* p) { return p[0] + (size_t{p[1]} << 8); }
bool isKeyCode(std::uint8_t k) { return k >= 0x20 && k <= 0x7E; }

size_t storedDots(const Impl& s)
{
    size_t n = 0;
    for (const auto& [key, g] : s.devices.nvGraphics) n += g.levels.size();
    return n;
}

// a kc1 kc2 b xL xH yL yH, then b planes: c and (x + 7) / 8 * y bytes.
void define(Impl& s, const std::uint8_t* d, size_t n)
{
    if (n < 8 || !isKeyCode(d[1]) || !isKeyCode(d[2])) {
        ++s.unknown;
        s.addLog("-- graphics: bad key or definition header");
        return;
    }
    const int planes = d[3], x = static_cast<int>(le16(d + 4)), y = static_cast<int>(le16(d + 6));
    const size_t rowBytes = static_cast<size_t>((x + 7) / 8), planeBytes = rowBytes * static_cast<size_t>(y);
    if ((planes != 1 && planes != 4) || x == 0 || y == 0 || x > kMaxSide || y > kMaxSide ||
        n - 8 < static_cast<size_t>(planes) * (planeBytes + 1)) {
        ++s.unknown;
        s.addLog("-- graphics: definition shorter than declared or not 1 or 4 planes");
        return;
    }
    const Key key{d[1], d[2]};
    s.devices.nvGraphics.erase(key);
    if (storedDots(s) + static_cast<size_t>(x) * static_cast<size_t>(y) > kCapacityDots) {
        s.addLog("-- graphics: memory full, definition dropped");
        return;
    }
    detail::EngineDevices::NvGraphic g;
    g.width = x;
    g.height = y;
    g.tones = planes == 4 ? 16 : 2;
    g.levels.assign(static_cast<size_t>(x) * static_cast<size_t>(y), 0);
    const std::uint8_t* p = d + 8;
    for (int plane = 0; plane < planes; ++plane, p += planeBytes + 1) {
        const int bit = planes == 1 ? -1 : p[0] - kFirstPlane;
        if (planes == 4 && (bit < 0 || bit > 3)) continue;
        for (int row = 0; row < y; ++row)
            for (int col = 0; col < x; ++col) {
                if (!(p[1 + static_cast<size_t>(row) * rowBytes + col / 8] & (0x80 >> (col % 8)))) continue;
                auto& level = g.levels[static_cast<size_t>(row) * static_cast<size_t>(x) + col];
                level = bit < 0 ? kMaxLevel : static_cast<std::uint8_t>(level | (1 << bit));
            }
    }
    s.devices.nvGraphics[key] = std::move(g);
}

void print(Impl& s, const std::uint8_t* d, size_t n)
{
    if (n < 4) return;
    auto it = s.devices.nvGraphics.find({d[0], d[1]});
    if (it == s.devices.nvGraphics.end()) return;
    const auto& g = it->second;
    const int rowBytes = (g.width + 7) / 8;
    std::vector<std::uint8_t> bits(static_cast<size_t>(rowBytes) * static_cast<size_t>(g.height), 0);
    for (int row = 0; row < g.height; ++row)
        for (int col = 0; col < g.width; ++col)
            if (g.levels[static_cast<size_t>(row) * static_cast<size_t>(g.width) + col] >= kBlackFrom)
                bits[static_cast<size_t>(row) * rowBytes + col / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (col % 8));
    s.page.raster(bits.data(), rowBytes, g.height, d[2] == 2 ? 2 : 1, d[3] == 2 ? 2 : 1);
}

}   // namespace

bool nvGraphicsFunction(Impl& s, std::uint8_t fn, const std::uint8_t* d, size_t n)
{
    auto& graphics = s.devices.nvGraphics;
    switch (fn) {
    case kDefine: define(s, d, n); return true;
    case kPrint: print(s, d, n); return true;
    case kDelete:
        if (n >= 2) graphics.erase({d[0], d[1]});
        return true;
    case kDeleteAll:
        if (n >= 3 && d[0] == 'C' && d[1] == 'L' && d[2] == 'R') graphics.clear();
        return true;
    case kList: {
        // "KC": "7r", the key code pairs, NUL.
        if (n < 2 || d[0] != 'K' || d[1] != 'C') return false;
        std::vector<std::uint8_t> reply{0x37, 'r'};
        for (const auto& [key, g] : graphics) reply.insert(reply.end(), {key.first, key.second});
        reply.push_back(0);
        s.send(reply.data(), reply.size());
        return true;
    }
    }
    return false;
}

std::string nvGraphicJson(const Impl& s, std::uint8_t keyCode1, std::uint8_t keyCode2)
{
    auto it = s.devices.nvGraphics.find({keyCode1, keyCode2});
    if (it == s.devices.nvGraphics.end()) return {};
    const auto& g = it->second;
    static const char* digits = "0123456789ABCDEF";
    std::string levels;
    levels.reserve(g.levels.size());
    for (std::uint8_t l : g.levels) levels += digits[l & 0x0F];
    char head[96];
    std::snprintf(head, sizeof head, "{\"tones\":%d,\"width\":%d,\"height\":%d,\"levels\":\"", g.tones,
                  g.width, g.height);
    return head + levels + "\"}";
}

}   // namespace devsim
