// Graphics kept under two key codes, in two memories: NV graphics (GS 8 L / GS ( L functions 0x43
// raster and 0x44 column, kept across restarts) and the download area (0x53 / 0x54, emptied by a
// restart and ESC @, which also holds the GS * image). A definition carries one to three colour
// planes, each printed black on the one-ink page, or four bit planes of a level 0 to 15 (black from
// level 8). Each memory holds the model's bytes of definition data; a definition beyond its free
// room is refused and the graphic it would replace stays. Graphics are listed, deleted and printed
// by key, and the free room is answered in decimal. The settings exchange reads a graphic back
// (nvGraphicJson). The older NV bit images (FS q, printed by number with FS p) are a list of their
// own, replaced whole by each definition.
#include "outside/devsim/BufferedGraphics.h"
#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/PrinterImpl.h"

#include <cstdio>

namespace devsim {

namespace {

using Impl = Printer::Impl;
using Key = std::pair<std::uint8_t, std::uint8_t>;
using Graphics = std::map<Key, detail::EngineDevices::NvGraphic>;

constexpr std::uint8_t kList = 0x40, kNvFree = 0x33, kDownloadFree = 0x34;
constexpr std::uint8_t kNvDeleteAll = 0x41, kNvDelete = 0x42, kNvRaster = 0x43, kNvColumn = 0x44,
                       kNvPrint = 0x45;
constexpr std::uint8_t kDlDeleteAll = 0x51, kDlDelete = 0x52, kDlRaster = 0x53, kDlColumn = 0x54,
                       kDlPrint = 0x55;
constexpr std::uint8_t kFirstPlane = 0x31;
constexpr std::uint8_t kMoreBlocks = 0x41, kLastBlock = 0x40;
constexpr size_t kPairsPerBlock = 32;
constexpr int kMaxLevel = 15, kBlackFrom = 8;
constexpr int kMaxSide = 8192;
// GS * x y: x bytes across (8 dots each), y bytes down; at most 1536 bytes in all, 48 down.
constexpr int kImageMaxBytes = 1536, kImageMaxDown = 48;
// FS q: x bytes across 1 to 1023, y bytes down 1 to 288.
constexpr size_t kNvBitImageMaxAcross = 1023, kNvBitImageMaxDown = 288;

size_t le16(const std::uint8_t* p) { return p[0] + (size_t{p[1]} << 8); }
bool isKeyCode(std::uint8_t k) { return k >= 0x20 && k <= 0x7E; }
int scaleOf(std::uint8_t v) { return v == 2 || v == '2' ? 2 : 1; }

struct Memory {
    Graphics& graphics;
    size_t capacity;
    const char* name;
};

Memory nvMemory(Impl& s) { return {s.devices.nvGraphics, s.model.nvGraphicsBytes, "NV graphics"}; }
Memory downloadMemory(Impl& s)
{
    return {s.devices.downloadGraphics, s.model.downloadGraphicsBytes, "download graphics"};
}

size_t usedBytes(const Graphics& g, const Key* except = nullptr)
{
    size_t n = 0;
    for (const auto& [key, graphic] : g)
        if (!except || key != *except) n += graphic.bytes;
    return n;
}

size_t freeBytes(const Memory& m)
{
    const size_t used = usedBytes(m.graphics);
    return used >= m.capacity ? 0 : m.capacity - used;
}

std::string keyText(Key k)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X %02X", k.first, k.second);
    return buf;
}

// a kc1 kc2 b xL xH yL yH, then b planes: c and the plane's bytes ((x + 7) / 8 * y raster, or
// (y + 7) / 8 * x column). The length must be exactly what the header declares.
bool define(Impl& s, const Memory& m, bool column, const std::uint8_t* d, size_t n)
{
    const std::string head = std::string("-- ") + m.name + ": ";
    if (n < 8 || !isKeyCode(d[1]) || !isKeyCode(d[2])) {
        ++s.unknown;
        s.addLog(head + "bad key or definition header");
        return false;
    }
    const int planes = d[3], x = static_cast<int>(le16(d + 4)), y = static_cast<int>(le16(d + 6));
    const size_t rowBytes = static_cast<size_t>((x + 7) / 8);
    const size_t planeBytes = column ? static_cast<size_t>((y + 7) / 8) * static_cast<size_t>(x)
                                     : rowBytes * static_cast<size_t>(y);
    const size_t need = static_cast<size_t>(planes) * (planeBytes + 1);
    if (planes < 1 || planes > 4 || x == 0 || y == 0 || x > kMaxSide || y > kMaxSide || n - 8 != need) {
        ++s.unknown;
        s.addLog(head + "length not as declared, or not 1 to 4 planes");
        return false;
    }
    for (int plane = 0; plane < planes; ++plane) {
        const std::uint8_t c = d[8 + static_cast<size_t>(plane) * (planeBytes + 1)];
        if (c < kFirstPlane || c > kFirstPlane + (planes == 4 ? 3 : 2)) {
            ++s.unknown;
            s.addLog(head + "no such colour or bit plane");
            return false;
        }
    }
    const Key key{d[1], d[2]};
    const size_t used = usedBytes(m.graphics, &key);
    if (used + need > m.capacity) {
        s.addLog(head + "no room for " + keyText(key) + " (" + std::to_string(need) + " bytes, " +
                 std::to_string(m.capacity > used ? m.capacity - used : 0) + " free), refused");
        return false;
    }
    detail::EngineDevices::NvGraphic g;
    g.width = x;
    g.height = y;
    g.tones = planes == 4 ? 16 : 2;
    g.bytes = need;
    g.clear();
    std::vector<std::uint8_t> rows;
    const std::uint8_t* p = d + 8;
    for (int plane = 0; plane < planes; ++plane, p += planeBytes + 1) {
        const int bit = planes == 4 ? p[0] - kFirstPlane : -1;
        const std::uint8_t* bits = p + 1;
        if (column) {
            rows.assign(rowBytes * static_cast<size_t>(y), 0);
            columnsIntoRows(p + 1, x, y, rows);
            bits = rows.data();
        }
        for (int row = 0; row < y; ++row)
            for (int col = 0; col < x; ++col) {
                if (!(bits[static_cast<size_t>(row) * rowBytes + static_cast<size_t>(col / 8)] &
                      (0x80 >> (col % 8))))
                    continue;
                const size_t dot = static_cast<size_t>(row) * static_cast<size_t>(x) + static_cast<size_t>(col);
                g.setLevel(dot, bit < 0 ? kMaxLevel : static_cast<std::uint8_t>(g.level(dot) | (1 << bit)));
            }
    }
    m.graphics[key] = std::move(g);
    s.addLog(head + "defined " + keyText(key) + " (" + std::to_string(x) + "x" + std::to_string(y) + ", " +
             std::to_string(need) + " bytes, " + std::to_string(freeBytes(m)) + " free)");
    return true;
}

// kc1 kc2 x y: the graphic at x, y times its size, as GS v 0 prints a raster.
void print(Impl& s, const Memory& m, const std::uint8_t* d, size_t n)
{
    if (n < 4) {
        ++s.unknown;
        s.addLog(std::string("-- ") + m.name + ": print without key and scale");
        return;
    }
    auto it = m.graphics.find({d[0], d[1]});
    if (it == m.graphics.end()) {
        ++s.unknown;
        s.addLog(std::string("-- ") + m.name + ": no graphic " + keyText({d[0], d[1]}) + ", nothing printed");
        return;
    }
    const auto& g = it->second;
    const int rowBytes = (g.width + 7) / 8;
    std::vector<std::uint8_t> bits(static_cast<size_t>(rowBytes) * static_cast<size_t>(g.height), 0);
    for (int row = 0; row < g.height; ++row)
        for (int col = 0; col < g.width; ++col)
            if (g.level(static_cast<size_t>(row) * static_cast<size_t>(g.width) + static_cast<size_t>(col)) >=
                kBlackFrom)
                bits[static_cast<size_t>(row) * static_cast<size_t>(rowBytes) +
                     static_cast<size_t>(col / 8)] |= static_cast<std::uint8_t>(0x80 >> (col % 8));
    s.page.raster(bits.data(), rowBytes, g.height, scaleOf(d[2]), scaleOf(d[3]));
}

void erase(Impl& s, const Memory& m, const std::uint8_t* d, size_t n, bool all)
{
    if (all) {
        if (n < 3 || d[0] != 'C' || d[1] != 'L' || d[2] != 'R') {
            ++s.unknown;
            s.addLog(std::string("-- ") + m.name + ": delete all without \"CLR\"");
            return;
        }
        m.graphics.clear();
        s.addLog(std::string("-- ") + m.name + ": all deleted");
        return;
    }
    if (n < 2) {
        ++s.unknown;
        return;
    }
    m.graphics.erase({d[0], d[1]});
    s.addLog(std::string("-- ") + m.name + ": deleted " + keyText({d[0], d[1]}));
}

void sendFree(Impl& s, std::uint8_t which, const Memory& m)
{
    const std::string digits = std::to_string(freeBytes(m));
    std::vector<std::uint8_t> reply{0x37, which};
    reply.insert(reply.end(), digits.begin(), digits.end());
    reply.push_back(0);
    s.send(reply.data(), reply.size());
}

void sendKeyList(Impl& s)
{
    const auto& graphics = s.devices.nvGraphics;
    if (!s.model.nvKeyListBlocks) {
        // One reply: "7r", the key code pairs, NUL.
        std::vector<std::uint8_t> reply{0x37, 'r'};
        for (const auto& [key, g] : graphics) reply.insert(reply.end(), {key.first, key.second});
        reply.push_back(0);
        s.send(reply.data(), reply.size());
        return;
    }
    // Blocks of at most 32 pairs: "7p", 0x41 while more follow or 0x40 for the last, the pairs,
    // NUL. The first goes now, each next after an ACK.
    std::vector<std::vector<std::uint8_t>> blocks;
    auto it = graphics.begin();
    do {
        std::vector<std::uint8_t> block{0x37, 0x70, kLastBlock};
        for (size_t i = 0; i < kPairsPerBlock && it != graphics.end(); ++i, ++it)
            block.insert(block.end(), {it->first.first, it->first.second});
        block.push_back(0);
        blocks.push_back(std::move(block));
    } while (it != graphics.end());
    for (size_t i = 0; i + 1 < blocks.size(); ++i) blocks[i][2] = kMoreBlocks;
    auto& waiting = s.devices.keyListBlocks;
    waiting.assign(blocks.begin() + 1, blocks.end());
    s.send(blocks.front().data(), blocks.front().size());
}

}   // namespace

bool nvGraphicsFunction(Impl& s, std::uint8_t fn, const std::uint8_t* d, size_t n)
{
    switch (fn) {
    case kNvRaster: define(s, nvMemory(s), false, d, n); return true;
    case kNvColumn: define(s, nvMemory(s), true, d, n); return true;
    case kDlRaster: define(s, downloadMemory(s), false, d, n); return true;
    case kDlColumn: define(s, downloadMemory(s), true, d, n); return true;
    case kNvPrint: print(s, nvMemory(s), d, n); return true;
    case kDlPrint: print(s, downloadMemory(s), d, n); return true;
    case kNvDelete: erase(s, nvMemory(s), d, n, false); return true;
    case kNvDeleteAll: erase(s, nvMemory(s), d, n, true); return true;
    case kDlDelete: erase(s, downloadMemory(s), d, n, false); return true;
    case kDlDeleteAll: erase(s, downloadMemory(s), d, n, true); return true;
    case kNvFree: sendFree(s, 0x30, nvMemory(s)); return true;
    case kDownloadFree: sendFree(s, 0x31, downloadMemory(s)); return true;
    case kList:
        if (n < 2 || d[0] != 'K' || d[1] != 'C') return false;
        sendKeyList(s);
        return true;
    }
    return false;
}

void defineDownloadImage(Impl& s, const std::uint8_t* c, size_t len)
{
    // GS * x y, then x * 8 columns of y bytes.
    const int x = c[2], y = c[3];
    if (x == 0 || y == 0 || y > kImageMaxDown || x * y > kImageMaxBytes ||
        len != 4 + static_cast<size_t>(x) * static_cast<size_t>(y) * 8) {
        ++s.unknown;
        s.addLog("-- GS *: image of " + std::to_string(x) + "x" + std::to_string(y) + " bytes refused");
        return;
    }
    auto& image = s.devices.downloadImage;
    image.width = x * 8;
    image.height = y * 8;
    image.rows.assign(static_cast<size_t>(x) * static_cast<size_t>(image.height), 0);
    columnsIntoRows(c + 4, image.width, image.height, image.rows);
}

void printDownloadImage(Impl& s, const std::uint8_t* c, size_t)
{
    // GS / m: bit 0 doubles across, bit 1 along.
    const int m = c[2] >= '0' ? c[2] - '0' : c[2];
    const auto& image = s.devices.downloadImage;
    if (m < 0 || m > 3 || image.width == 0) {
        ++s.unknown;
        s.addLog(image.width == 0 ? "-- GS /: no image defined, nothing printed" : "-- GS /: no such mode");
        return;
    }
    s.page.raster(image.rows.data(), (image.width + 7) / 8, image.height, (m & 1) ? 2 : 1, (m & 2) ? 2 : 1);
}

size_t lenNvBitImages(const std::uint8_t* p, size_t n)
{
    // FS q n, then per image xL xH yL yH and x * 8 columns of y bytes. An image outside the limits
    // ends the command after its header, so that a bad count never waits for bytes.
    if (n < 3) return 0;
    size_t pos = 3;
    for (int image = 0; image < p[2]; ++image) {
        if (pos + 4 > n) return 0;
        const size_t x = le16(p + pos), y = le16(p + pos + 2);
        pos += 4;
        if (x == 0 || y == 0 || x > kNvBitImageMaxAcross || y > kNvBitImageMaxDown) return pos;
        pos += x * y * 8;
    }
    return pos <= n ? pos : 0;
}

void defineNvBitImages(Impl& s, const std::uint8_t* c, size_t len)
{
    std::vector<detail::EngineDevices::DownloadImage> images;
    size_t pos = 3;
    for (int image = 0; image < c[2]; ++image) {
        const size_t x = pos + 4 <= len ? le16(c + pos) : 0, y = pos + 4 <= len ? le16(c + pos + 2) : 0;
        pos += 4;
        if (x == 0 || y == 0 || x > kNvBitImageMaxAcross || y > kNvBitImageMaxDown || pos + x * y * 8 > len) {
            ++s.unknown;
            s.addLog("-- FS q: image " + std::to_string(image + 1) +
                     " outside 1..1023 x 1..288 bytes, nothing kept");
            return;
        }
        detail::EngineDevices::DownloadImage i;
        i.width = static_cast<int>(x * 8);
        i.height = static_cast<int>(y * 8);
        i.rows.assign(x * static_cast<size_t>(i.height), 0);
        columnsIntoRows(c + pos, i.width, i.height, i.rows);
        pos += x * y * 8;
        images.push_back(std::move(i));
    }
    s.devices.nvBitImages = std::move(images);
    s.addLog("-- FS q: " + std::to_string(s.devices.nvBitImages.size()) + " NV bit images kept");
}

void printNvBitImage(Impl& s, const std::uint8_t* c, size_t)
{
    // FS p n m: m (0 to 3 or '0' to '3') bit 0 doubles across, bit 1 along.
    const int m = c[3] >= '0' ? c[3] - '0' : c[3];
    const auto& images = s.devices.nvBitImages;
    if (c[2] < 1 || c[2] > images.size() || m < 0 || m > 3) {
        ++s.unknown;
        s.addLog("-- FS p: no NV bit image " + std::to_string(c[2]) + " or no such mode, nothing printed");
        return;
    }
    const auto& image = images[c[2] - 1u];
    s.page.raster(image.rows.data(), (image.width + 7) / 8, image.height, (m & 1) ? 2 : 1, (m & 2) ? 2 : 1);
}

void cancelKeyList(Impl& s) { s.devices.keyListBlocks.clear(); }

void clearDownloadArea(Impl& s)
{
    s.devices.downloadGraphics.clear();
    s.devices.downloadImage = {};
    s.devices.keyListBlocks.clear();
}

std::string nvGraphicJson(const Impl& s, std::uint8_t keyCode1, std::uint8_t keyCode2)
{
    auto it = s.devices.nvGraphics.find({keyCode1, keyCode2});
    if (it == s.devices.nvGraphics.end()) return {};
    const auto& g = it->second;
    static const char* digits = "0123456789ABCDEF";
    std::string levels;
    const size_t dots = static_cast<size_t>(g.width) * static_cast<size_t>(g.height);
    levels.reserve(dots);
    for (size_t dot = 0; dot < dots; ++dot) levels += digits[g.level(dot) & 0x0F];
    char head[96];
    std::snprintf(head, sizeof head, "{\"tones\":%d,\"width\":%d,\"height\":%d,\"levels\":\"", g.tones,
                  g.width, g.height);
    return head + levels + "\"}";
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> Printer::nvGraphicsKeys() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    std::vector<std::pair<std::uint8_t, std::uint8_t>> keys;
    for (const auto& [key, g] : m_impl->devices.nvGraphics) keys.push_back(key);
    return keys;
}

bool Printer::defineNvGraphic(std::uint8_t keyCode1, std::uint8_t keyCode2, const Bitmap& picture)
{
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxSide || picture.height > kMaxSide)
        return false;
    const size_t rowBytes = static_cast<size_t>((picture.width + 7) / 8);
    std::vector<std::uint8_t> d{0x30,
                                keyCode1,
                                keyCode2,
                                1,
                                static_cast<std::uint8_t>(picture.width),
                                static_cast<std::uint8_t>(picture.width >> 8),
                                static_cast<std::uint8_t>(picture.height),
                                static_cast<std::uint8_t>(picture.height >> 8),
                                kFirstPlane};
    d.resize(d.size() + rowBytes * static_cast<size_t>(picture.height), 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y))
                d[9 + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    bool ok = false;
    withState([&](Impl& s) {
        ok = isKeyCode(keyCode1) && isKeyCode(keyCode2) && define(s, nvMemory(s), false, d.data(), d.size());
    });
    return ok;
}

size_t Printer::nvGraphicsFree() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return freeBytes(nvMemory(*m_impl));
}

size_t Printer::downloadGraphicsFree() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return freeBytes(downloadMemory(*m_impl));
}

}   // namespace devsim
