#include "utility/frame/MenuPictures.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cstdlib>

namespace {

using menupic::kBarWidth;
constexpr int kBarHeight = 28;
constexpr int kBackgroundHeight = 480;
constexpr int kMarkerSize = 9;
constexpr COLORREF kMarkerKey = RGB(255, 255, 255);
constexpr COLORREF kMarkerColor = RGB(0, 0, 0xA0);   // the headings' colour

COLORREF blend(COLORREF a, COLORREF b, int step, int steps)
{
    auto mix = [&](int ca, int cb) { return ca + (cb - ca) * step / std::max(steps, 1); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

plat::gdi::Dib background()
{
    auto dib = *plat::gdi::makeDib(kBarWidth, kBackgroundHeight, 24, true);
    for (int y = 0; y < kBackgroundHeight; ++y)
        for (int x = 0; x < kBarWidth; ++x)
            dib.setPixel(x, y,
                         x == kBarWidth - 1 ? RGB(200, 208, 220)
                                            : blend(RGB(250, 251, 253), RGB(226, 233, 243), y, kBackgroundHeight));
    return dib;
}

// A bar with a one-pixel edge and an accent along its left side.
plat::gdi::Dib bar(COLORREF fill, COLORREF edge, COLORREF accent)
{
    auto dib = *plat::gdi::makeDib(kBarWidth, kBarHeight, 24, true);
    for (int y = 0; y < kBarHeight; ++y)
        for (int x = 0; x < kBarWidth; ++x) {
            COLORREF c = fill;
            if (x == 0 || y == 0 || x == kBarWidth - 1 || y == kBarHeight - 1)
                c = edge;
            else if (x <= 4)
                c = accent;
            dib.setPixel(x, y, c);
        }
    return dib;
}

// A triangle on the transparent key colour: pointing right (closed) or down (open).
plat::gdi::Dib marker(bool open)
{
    auto dib = *plat::gdi::makeDib(kMarkerSize, kMarkerSize, 24, true);
    for (int y = 0; y < kMarkerSize; ++y)
        for (int x = 0; x < kMarkerSize; ++x) {
            const bool inside = open ? (y >= 2 && y <= 6 && x >= y - 2 && x <= 8 - (y - 2))
                                     : (x >= 2 && x <= 6 && y >= x - 2 && y <= 8 - (x - 2));
            dib.setPixel(x, y, inside ? kMarkerColor : kMarkerKey);
        }
    return dib;
}

}   // namespace

namespace menupic {

std::optional<plat::gdi::Dib> ResourcePicture(UINT id)
{
    switch (id) {
    case kBackground: return background();
    case kHot: return bar(RGB(229, 241, 251), RGB(190, 218, 243), RGB(229, 241, 251));
    case kSelected: return bar(RGB(204, 228, 247), RGB(122, 176, 228), RGB(0, 102, 204));
    case kSelecting: return bar(RGB(170, 204, 238), RGB(90, 150, 210), RGB(0, 84, 170));
    case kGroupClosed: return marker(false);
    case kGroupOpen: return marker(true);
    default: return std::nullopt;
    }
}

std::optional<plat::gdi::Dib> FilePicture(const std::u16string& name, const std::string& programFolder)
{
    if (name.empty()) return std::nullopt;
    const std::string text = plat::toUtf8(name);
    std::string path;
    if (plat::isAbsolutePath(text))
        path = text;
    else if (plat::isSafeName(name))
        path = plat::joinPath(programFolder, text);
    else
        return std::nullopt;   // a relative path would depend on the working folder
    auto dib = plat::gdi::loadBitmapFile(path);
    if (!dib || dib->width <= 0 || dib->height <= 0) return std::nullopt;
    return dib;
}

}   // namespace menupic

MenuPicture::MenuPicture(plat::gdi::Dib dib, bool fromFile)
    : m_dib(std::move(dib)), m_bitmap(plat::gdi::createBitmap(m_dib)), m_fromFile(fromFile)
{}

MenuPicture::~MenuPicture()
{
    if (m_bitmap) DeleteObject(m_bitmap);
}

MenuPicture::MenuPicture(MenuPicture&& other) noexcept
    : m_dib(std::move(other.m_dib)), m_bitmap(other.m_bitmap), m_fromFile(other.m_fromFile)
{
    other.m_bitmap = nullptr;
}

MenuPicture& MenuPicture::operator=(MenuPicture&& other) noexcept
{
    if (this != &other) {
        if (m_bitmap) DeleteObject(m_bitmap);
        m_dib = std::move(other.m_dib);
        m_bitmap = other.m_bitmap;
        m_fromFile = other.m_fromFile;
        other.m_bitmap = nullptr;
    }
    return *this;
}

void MenuPicture::Draw(HDC dc, int x, int y, int w, int h, bool transparent) const
{
    if (!m_bitmap || w <= 0 || h <= 0) return;
    if (transparent && m_dib.width > 1 && m_dib.height > 1) {
        const COLORREF key = m_dib.pixel(1, 1);
        for (int dy = 0; dy < h; ++dy) {
            const int sy = dy * m_dib.height / h;
            for (int dx = 0; dx < w; ++dx) {
                const COLORREF c = m_dib.pixel(dx * m_dib.width / w, sy);
                if (c != key) SetPixelV(dc, x + dx, y + dy, c);
            }
        }
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, m_bitmap);
    if (w == m_dib.width && h == m_dib.height)
        BitBlt(dc, x, y, w, h, source, 0, 0, SRCCOPY);
    else
        StretchBlt(dc, x, y, w, h, source, 0, 0, m_dib.width, m_dib.height, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

MenuPictures MenuPictures::Load(const MenuSettings& settings, const std::string& programFolder)
{
    auto fromFileOr = [&](const std::u16string& file, UINT id) {
        if (auto dib = menupic::FilePicture(file, programFolder)) return MenuPicture(std::move(*dib), true);
        return MenuPicture(*menupic::ResourcePicture(id));
    };
    MenuPictures p;
    p.background = fromFileOr(settings.backgroundBitmap, menupic::kBackground);
    p.selected = fromFileOr(settings.selectedBitmap, menupic::kSelected);
    p.selecting = fromFileOr(settings.selectingBitmap, menupic::kSelecting);
    p.hot = MenuPicture(*menupic::ResourcePicture(menupic::kHot));
    p.groupClosed = MenuPicture(*menupic::ResourcePicture(menupic::kGroupClosed));
    p.groupOpen = MenuPicture(*menupic::ResourcePicture(menupic::kGroupOpen));
    return p;
}
