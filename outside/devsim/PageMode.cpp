/*
 * Keeps one page of dots and draws pictures into it at a moving position, seen through a print
 * area and one of four directions. begin must come before any draw, as it gives the page its
 * width. Setting the area or the direction puts the position back to the start; draw turns each
 * black dot into a paper dot through toPaper and lets the page grow downwards as needed. take
 * hands the page over and leaves an empty one.
 */
#include "outside/devsim/PageMode.h"

#include <algorithm>

namespace devsim::detail {

int cellAscent(bool fontB) { return fontB ? 16 : 21; }

namespace {
// Before GS $ the baseline is where a Font A character at 1x stands with its top on the area's top.
int startBaseline() { return cellAscent(false) - 1; }
}   // namespace

void PageMode::begin()
{
    m_active = true;
    m_areaX = 0;
    m_areaY = 0;
    m_areaWidth = m_width;
    m_areaHeight = m_maxRows;
    m_direction = 0;
    m_x = 0;
    m_y = startBaseline();
    m_bottom = 0;
    m_page = Bitmap{};
    m_page.width = m_width;
}

void PageMode::setPrintArea(int x, int y, int width, int height)
{
    // An area reaching beyond the page is cut to it; an empty one keeps the old area.
    x = std::clamp(x, 0, m_width);
    y = std::clamp(y, 0, m_maxRows);
    // On a page 576 dots wide, x 500 with width 200 leaves a width of 76.
    width = std::min(width, m_width - x);
    height = std::min(height, m_maxRows - y);
    if (width <= 0 || height <= 0) return;
    m_areaX = x;
    m_areaY = y;
    m_areaWidth = width;
    m_areaHeight = height;
    m_x = 0;
    m_y = startBaseline();
    m_bottom = std::max(m_bottom, y + height);
}

void PageMode::setDirection(int direction)
{
    if (direction < 0 || direction > 3) return;
    m_direction = direction;
    m_x = 0;
    m_y = startBaseline();
}

void PageMode::feed(int dots)
{
    m_y += std::max(dots, 0);
    m_x = 0;
}

int PageMode::extentAlong() const
{
    return m_direction == 0 || m_direction == 2 ? m_areaWidth : m_areaHeight;
}

bool PageMode::toPaper(int u, int v, int& px, int& py) const
{
    // For an area at 0, 0 that is 100 wide and 50 high, direction 1 puts u 0, v 0 on paper dot 0,
    // 49, the lower left corner, and a growing u climbs from there.
    const int along = extentAlong();
    const int across = m_direction == 0 || m_direction == 2 ? m_areaHeight : m_areaWidth;
    if (u < 0 || v < 0 || u >= along || v >= across) return false;
    switch (m_direction) {
    case 0: px = m_areaX + u, py = m_areaY + v; break;
    case 1: px = m_areaX + v, py = m_areaY + m_areaHeight - 1 - u; break;
    case 2: px = m_areaX + m_areaWidth - 1 - u, py = m_areaY + m_areaHeight - 1 - v; break;
    default: px = m_areaX + m_areaWidth - 1 - v, py = m_areaY + u; break;
    }
    return true;
}

void PageMode::draw(const Bitmap& bits, int above, int lineSpacing)
{
    if (bits.width <= 0 || bits.height <= 0) return;
    // A picture at position 0 stays on its line however wide it is; toPaper then drops the dots
    // beyond the area.
    if (m_x > 0 && m_x + bits.width > extentAlong()) feed(lineSpacing);
    const int top = m_y - above + 1;
    for (int gy = 0; gy < bits.height; ++gy)
        for (int gx = 0; gx < bits.width; ++gx) {
            if (!bits.at(gx, gy)) continue;
            int px = 0, py = 0;
            if (!toPaper(m_x + gx, top + gy, px, py)) continue;
            if (py >= m_page.height) {
                // Room for the whole page at once, as a receipt page has (never copied as it grows).
                if (m_page.dots.capacity() == 0) m_page.dots.reserve(static_cast<size_t>(m_width) * m_maxRows);
                m_page.height = py + 1;
                m_page.dots.resize(static_cast<size_t>(m_page.width) * m_page.height, 0);
            }
            m_page.dots[static_cast<size_t>(py) * m_page.width + px] = 1;
            m_bottom = std::max(m_bottom, py + 1);
        }
    m_x += bits.width;
}

void PageMode::clearArea()
{
    for (int y = m_areaY; y < std::min(m_areaY + m_areaHeight, m_page.height); ++y)
        std::fill_n(m_page.dots.begin() + static_cast<long>(y) * m_page.width + m_areaX, m_areaWidth, 0);
}

Bitmap PageMode::take()
{
    m_active = false;
    Bitmap out = std::move(m_page);
    out.width = m_width;
    // The height follows the areas used, not the dots drawn, so the resize below may add white
    // rows or cut none.
    out.height = std::min(m_bottom, m_maxRows);
    out.dots.resize(static_cast<size_t>(out.width) * out.height, 0);
    m_page = Bitmap{};
    return out;
}

}   // namespace devsim::detail
