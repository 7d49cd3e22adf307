// The graphic display's pictures and descriptors: PNG and JPEG pictures downloaded under a key
// (US 8 L), shown in the other area (US ( L 30 5B), the model's stored pictures (30 4B), all
// downloaded ones deleted (30 7F); the descriptors (US # n m) as squares along the top edge.
#include "outside/devsim/GraphicDisplay.h"

#include "outside/devsim/PrinterImpl.h"

#include "platform/gdi/Picture.h"

#include <algorithm>
#include <cstdio>

namespace devsim::detail {

namespace {

using Impl = Printer::Impl;
using Rect = GraphicScreen::Rect;

// Each square is 12 dots wide and starts 16 after the one before, which leaves a gap of 4.
constexpr int kDescriptorSide = 12, kDescriptorStep = 16, kDescriptorMargin = 4;

void touch(GraphicScreen& g)
{
    g.changed = true;
    ++g.revision;
}

// The length is given explicitly, so a zero byte in a key is kept as part of it.
std::string keyText(const std::uint8_t* k) { return std::string(reinterpret_cast<const char*>(k), 2); }

// Low byte first: 0x2C 0x01 is 300. The result is 0 to 65535 and never negative.
int le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// The part of the glass the text area leaves (the whole glass for layouts 20 and 21 and the fixed ones).
Rect otherArea(int layout, int w, int h)
{
    // Thirds are rounded to the nearest dot: a height of 64 gives 21 and 43, so layout 28 leaves
    // 43 rows from row 21 and layout 31 leaves the top 21. Each remainder is found by subtraction,
    // so text area and other area always add up to the full glass, odd sizes included.
    const int half = w / 2, halfHigh = h / 2, third = (h + 1) / 3, twoThirds = (2 * h + 1) / 3;
    switch (layout) {
    case 22: return {0, 0, w - half, h};
    case 23: return {half, 0, w - half, h};
    case 24:
    case 26: return {0, halfHigh, w, h - halfHigh};
    case 25:
    case 27: return {0, 0, w, h - halfHigh};
    case 28: return {0, third, w, h - third};
    case 29: return {0, 0, w, h - third};
    case 30: return {0, twoThirds, w, h - twoThirds};
    case 31: return {0, 0, w, h - twoThirds};
    default: return {0, 0, w, h};
    }
}

}   // namespace

// Returns how many bytes of p were used, or 0 while the command is still incomplete. A refused
// command is used up whole as well, so that its picture bytes are not read as commands.
size_t graphicDownloadPicture(Impl& s, const std::uint8_t* p, size_t n)
{
    // US 8 L p1..p4 0x30 0x5A k1 k2 picture: p1..p4 count from 0x30.
    if (n < 7) return 0;
    // Gathered in 64 bits, so that adding 7 to the largest 32-bit count cannot wrap.
    const std::uint64_t count = p[3] | (std::uint64_t{p[4]} << 8) | (std::uint64_t{p[5]} << 16) |
                                (std::uint64_t{p[6]} << 24);
    const std::uint64_t len = 7 + count;
    if (count > plat::gdi::kMaxImageBytes + 4) {
        // Beyond the picture limit: discarded as it arrives.
        s.addLog("-- graphic display: US 8 L too large (" + std::to_string(len) + " bytes), discarded");
        ++s.unknown;
        if (n >= len) return static_cast<size_t>(len);
        // What has not arrived yet is left to s.skip: with a len of 5000000 and 1000 bytes here,
        // 1000 are used now and 4999000 remain. This comes before the wait for the full length, so
        // an oversized picture is never collected.
        s.skip = static_cast<size_t>(len - n);
        return n;
    }
    if (n < len) return 0;
    // count is tested first, because with a smaller one p[7] and p[8] may lie past the command.
    if (count < 4 || p[7] != 0x30 || p[8] != 0x5A) {
        ++s.unknown;
        s.addLog("-- graphic display: US 8 L function not simulated");
        return static_cast<size_t>(len);
    }
    const std::string key = keyText(p + 9);
    // count includes 0x30, 0x5A and the two key bytes, hence the 4 taken off. A count of exactly 4
    // gives an empty file, which matches neither signature and is refused.
    const std::span<const BYTE> file(p + 11, static_cast<size_t>(count - 4));
    const bool png = file.size() >= 4 && file[0] == 0x89 && file[1] == 'P' && file[2] == 'N';
    const bool jpeg = file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8;
    // Stays as set when neither signature matches and no decoder runs, which picks the "not a PNG
    // or JPEG" text below.
    plat::gdi::PictureError error = plat::gdi::PictureError::Unreadable;
    std::optional<plat::gdi::Dib> dib;
    if (png || jpeg)
        dib = plat::gdi::decodePicture(file, png ? plat::gdi::PictureFormat::Png : plat::gdi::PictureFormat::Jpeg,
                                       plat::gdi::kMaxImageSide, plat::gdi::kMaxImageSide, &error);
    if (!dib) {
        s.addLog("DISPLAY picture " + key + " refused" +
                 (error == plat::gdi::PictureError::TooLarge ? " (too large)" : " (not a PNG or JPEG picture)"));
        return static_cast<size_t>(len);
    }
    // Reached only with a decoded picture, so a refused download leaves an earlier one under the
    // same key as it was.
    GraphicScreen::Picture& picture = s.graphic.downloaded[key];
    picture.width = dib->width;
    picture.height = dib->height;
    picture.rgb.assign(static_cast<size_t>(dib->width) * dib->height, 0);
    for (int y = 0; y < dib->height; ++y)
        for (int x = 0; x < dib->width; ++x) {
            // A COLORREF holds red in its low byte, while rgb wants it on top: pure red comes in
            // as 0x0000FF and is stored as 0xFF0000.
            const COLORREF c = dib->pixel(x, y);
            picture.rgb[static_cast<size_t>(y) * dib->width + x] =
                std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
        }
    char line[96];
    std::snprintf(line, sizeof line, "DISPLAY picture %s %d x %d %s", key.c_str(), dib->width, dib->height,
                  png ? "PNG" : "JPEG");
    s.addLog(line);
    return static_cast<size_t>(len);
}

void graphicPictureCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    GraphicScreen& g = s.graphic;
    // c: US ( L pL pH 0x30 fn ...
    if (len < 7 || c[5] != 0x30) {
        ++s.unknown;
        return;
    }
    const std::uint8_t fn = c[6];
    // 18 bytes reach the end of the height at c[16] and c[17]. The byte at c[13] lies between
    // position and size and is not read.
    if ((fn == 0x5B || fn == 0x4B) && len >= 18) {
        GraphicScreen::Shown shown{keyText(c + 7), fn == 0x4B, le16(c + 9), le16(c + 11), le16(c + 14), le16(c + 16)};
        const bool known = shown.stored ? s.model.customerDisplay.storedPictures.count(shown.key) != 0
                                        : g.downloaded.count(shown.key) != 0;
        char line[96];
        std::snprintf(line, sizeof line, "DISPLAY picture %s%s at %d,%d size %d x %d%s", shown.stored ? "stored " : "",
                      shown.key.c_str(), shown.x, shown.y, shown.width, shown.height, known ? "" : " (none kept)");
        s.addLog(line);
        if (!known) return;
        // Only the key is kept, not the pixels: drawGraphicPictures looks it up at each drawing,
        // so a later download under that key is what appears. Pictures added later are drawn over
        // earlier ones.
        g.shown.push_back(std::move(shown));
        touch(g);
    } else if (fn == 0x7F && len >= 11 && std::equal(c + 7, c + 11, "\x40\x43\x4C\x52")) {
        g.downloaded.clear();
        // Without this, the entries would be skipped while their key is missing, but would come
        // back with the next download under it. Stored pictures stay on show.
        std::erase_if(g.shown, [](const GraphicScreen::Shown& p) { return !p.stored; });
        s.addLog("DISPLAY pictures deleted");
        touch(g);
    } else {
        ++s.unknown;
        s.addLog("-- graphic display: US ( L function not simulated");
    }
}

size_t graphicDescriptor(Impl& s, const std::uint8_t* p, size_t n)
{
    // US # n m: descriptor m (from 1) off (n 0) or on; m 0 with n 0 every one off.
    if (n < 4) return 0;
    GraphicScreen& g = s.graphic;
    const int m = p[3];
    if (m == 0) {
        // With m 0 and p[2] not 0 no descriptor changes, yet the command is still logged and used
        // up.
        if (p[2] == 0) g.descriptors.clear();
    } else if (p[2] == 0) {
        g.descriptors.erase(m);
    } else {
        g.descriptors.insert(m);
    }
    s.addLog("DISPLAY descriptor " + std::to_string(m) + (p[2] ? " on" : " off"));
    touch(g);
    return 4;
}

void drawGraphicPictures(const GraphicScreen& g, const Model::CustomerDisplay& glass, GraphicDisplayPicture& pic)
{
    const Rect area = otherArea(g.layout, pic.width, pic.height);
    for (const GraphicScreen::Shown& shown : g.shown) {
        const GraphicScreen::Picture* from = nullptr;
        GraphicScreen::Picture block;
        if (shown.stored) {
            const auto found = glass.storedPictures.find(shown.key);
            if (found == glass.storedPictures.end()) continue;
            block.width = found->second.width;
            block.height = found->second.height;
            // A stored picture is known only by size and colour, so it is drawn as a plain block.
            block.rgb.assign(static_cast<size_t>(block.width) * block.height, found->second.colour);
            from = &block;
        } else {
            const auto found = g.downloaded.find(shown.key);
            if (found == g.downloaded.end()) continue;
            from = &found->second;
        }
        // The picture's top-left width x height (0: its own size), clipped by the other area.
        const int w = shown.width ? std::min(shown.width, from->width) : from->width;
        // The size crops and never scales: for a picture 64 high, 100 gives 64, 20 gives the top
        // 20 rows and 0 gives all 64.
        const int h = shown.height ? std::min(shown.height, from->height) : from->height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int gx = area.left + shown.x + x, gy = area.top + shown.y + y;
                // Positions come from le16 and cannot be negative, so only the right and lower
                // edges need a test, first of the other area and then of the glass.
                if (shown.x + x >= area.width || shown.y + y >= area.height || gx >= pic.width || gy >= pic.height)
                    continue;
                pic.rgb[static_cast<size_t>(gy) * pic.width + gx] = from->rgb[static_cast<size_t>(y) * from->width + x];
            }
    }
}

void drawGraphicDescriptors(const GraphicScreen& g, GraphicDisplayPicture& pic)
{
    for (int m : g.descriptors) {
        // Descriptor 1 starts at 4, descriptor 2 at 20. graphicDescriptor never inserts 0, which
        // would put left at -12, before the row. A square past the right edge is cut off or not
        // drawn at all.
        const int left = kDescriptorMargin + (m - 1) * kDescriptorStep;
        for (int y = kDescriptorMargin; y < kDescriptorMargin + kDescriptorSide && y < pic.height; ++y)
            for (int x = left; x < left + kDescriptorSide && x < pic.width; ++x)
                pic.rgb[static_cast<size_t>(y) * pic.width + x] = 0xFFFFFF;
    }
}

}   // namespace devsim::detail
