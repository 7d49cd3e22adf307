#include "pages/PaperSavePage/PaperReduceSampleCtrl.h"

#include <cstdint>
#include <vector>

namespace papersave {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x202020;
constexpr std::uint32_t kEdge = 0x606060;
constexpr std::uint32_t kLight = 0xC0C0C0;

struct Pixels {
    int cx, cy;
    std::vector<std::uint32_t> bits;   // 0x00RRGGBB, top row first
    Pixels(SampleSize s, std::uint32_t fill) : cx(s.cx), cy(s.cy), bits(std::size_t(s.cx * s.cy), fill) {}
    void set(int x, int y, std::uint32_t c)
    {
        if (x >= 0 && x < cx && y >= 0 && y < cy) bits[std::size_t(y * cx + x)] = c;
    }
    void box(int x, int y, int w, int h, std::uint32_t c)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, c);
    }
    HBITMAP make() const { return ::CreateBitmap(cx, cy, 1, 32, bits.data()); }
};

// Letters of five by seven cells, one row of bits each (bit 4 the left cell).
constexpr std::uint8_t kGlyphs[6][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},   // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},   // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},   // C
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},   // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},   // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},   // F
};

HBITMAP paper()
{
    Pixels p(kPaperSize, kWhite);
    p.box(0, 0, 2, p.cy, kEdge);
    p.box(p.cx - 2, 0, 2, p.cy, kEdge);
    return p.make();
}

HBITMAP cutLine()
{
    Pixels p(kCutLineSize, kLight);
    for (int x = 0; x < p.cx; x += 4) p.box(x, 0, 2, 1, kInk);
    return p.make();
}

HBITMAP textLine()
{
    Pixels p(kTextLineSize, kWhite);
    // Six letters of 5 x 7 cells of 3 x 3 pixels each: 15 pixels wide, 2 apart, 21 high.
    for (int letter = 0; letter < 6; ++letter)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (kGlyphs[letter][row] & (0x10 >> col))
                    p.box(2 + letter * 17 + col * 3, row * 3, 3, 3, kInk);
    return p.make();
}

HBITMAP barcode()
{
    Pixels p(kBarcodeSize, kWhite);
    constexpr int kWidths[] = {2, 1, 1, 3, 2, 1, 1, 2, 3, 1, 2, 2, 1, 1, 3, 1, 2, 1, 1, 2, 1, 3, 2, 1, 1, 2};
    int x = 4;
    bool bar = true;
    for (int w : kWidths) {
        const int width = w * 2;
        if (bar) p.box(x, 2, width, p.cy - 12, kInk);
        x += width;
        bar = !bar;
        if (x >= p.cx - 4) break;
    }
    // The human-readable digits beneath, as short strokes.
    for (int d = 0; d < 12; ++d) p.box(8 + d * 8, p.cy - 8, 5, 6, kEdge);
    return p.make();
}

}   // namespace

HBITMAP LoadSampleImage(int resourceId)
{
    switch (resourceId) {
    case IDB_SAMPLE_PAPER: return paper();
    case IDB_SAMPLE_BARCODE: return barcode();
    case IDB_SAMPLE_CUTLINE: return cutLine();
    case IDB_SAMPLE_TEXTLINE: return textLine();
    default: return nullptr;
    }
}

}   // namespace papersave

using namespace papersave;

CPaperReduceSampleCtrl::CPaperReduceSampleCtrl()
{
    const int ids[4] = {IDB_SAMPLE_PAPER, IDB_SAMPLE_CUTLINE, IDB_SAMPLE_TEXTLINE, IDB_SAMPLE_BARCODE};
    for (std::size_t i = 0; i < m_images.size(); ++i) m_images[i] = LoadSampleImage(ids[i]);
    for (HBITMAP image : m_images)
        if (!image) {
            FreeImages();
            break;
        }
}

CPaperReduceSampleCtrl::~CPaperReduceSampleCtrl() { FreeImages(); }

void CPaperReduceSampleCtrl::FreeImages()
{
    for (HBITMAP& image : m_images) {
        if (image) ::DeleteObject(image);
        image = nullptr;
    }
}

SampleImageSizes CPaperReduceSampleCtrl::ImageSizes() const
{
    SampleImageSizes s;
    if (!HasImages()) return s;
    SampleSize* out[4] = {&s.paper, &s.cutLine, &s.textLine, &s.barcode};
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        BITMAP info{};
        if (::GetObjectW(m_images[i], sizeof info, &info) == 0) continue;
        *out[i] = {info.bmWidth, info.bmHeight};
    }
    return s;
}

void CPaperReduceSampleCtrl::Draw(CDC& dc, Image image, int x, int y, int cx, int cy) const
{
    const SampleImageSizes sizes = ImageSizes();
    const SampleSize own[4] = {sizes.paper, sizes.cutLine, sizes.textLine, sizes.barcode};
    HDC memory = ::CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ old = ::SelectObject(memory, m_images[image]);
    ::StretchBlt(dc.m_hDC, x, y, cx, cy, memory, 0, 0, own[image].cx, own[image].cy, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CPaperReduceSampleCtrl::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    ::FillRect(dc.m_hDC, &client, ::GetSysColorBrush(COLOR_3DFACE));
    if (!HasImages()) return;
    const SampleImageSizes s = ImageSizes();
    const SampleLayout l = LayOutSample(m_params, s);
    Draw(dc, Paper, 0, 0, s.paper.cx, l.paperHeight);
    Draw(dc, CutLine, kSampleLeft, l.firstCut, s.cutLine.cx, s.cutLine.cy);
    Draw(dc, TextLine, kSampleLeft, l.firstText, s.textLine.cx, l.textHeight);
    Draw(dc, TextLine, kSampleLeft, l.secondText, s.textLine.cx, l.textHeight);
    Draw(dc, Barcode, kSampleLeft, l.barcodeTop, s.barcode.cx, l.barcodeHeight);
    Draw(dc, CutLine, kSampleLeft, l.lastCut, s.cutLine.cx, s.cutLine.cy);
}
