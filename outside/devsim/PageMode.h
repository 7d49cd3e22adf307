// Inside devsim: the page of page mode (ESC L .. FF). Characters and raster images are drawn into
// a page-sized canvas inside the print area (ESC W), in one of four directions (ESC T), at the
// position that ESC $, GS $, ESC J and LF set; FF hands the page over upright, to be printed as
// one picture. Positions arrive in the model's motion units and are kept in dots.
#pragma once

#include "outside/devsim/Printer.h"
#include "outside/devsim/Render.h"

#include <cstdint>

namespace devsim::detail {

// Rows of a character cell at 1x from its top to the row that stands on a page-mode baseline:
// Font A 21, Font B 16 (the row below the glyphs' baseline).
int cellAscent(bool fontB);

class PageMode {
public:
    // The page area: the printable width, and at most maxRows rows.
    PageMode(int width, int maxRows) : m_width(width), m_maxRows(maxRows) {}

    bool active() const { return m_active; }
    // ESC L (and FS L): a fresh page with the print area the whole page, direction 0.
    void begin();
    // Leaves page mode without printing.
    void cancel() { m_active = false; }
    // ESC W, in dots.
    void setPrintArea(int x, int y, int width, int height);
    // ESC T: 0 left to right, 1 bottom to top, 2 right to left, 3 top to bottom.
    void setDirection(int direction);
    int direction() const { return m_direction; }
    // ESC $ and GS $: the position along the direction and the baseline across it, in dots.
    void setHorizontal(int dots) { m_x = dots; }
    void setVertical(int dots) { m_y = dots; }
    // ESC J and LF: the baseline moves on by the dots, the position back to the area's start.
    void feed(int dots);
    // CAN: the print area becomes blank.
    void clearArea();
    // A character or image whose row `above` - 1 lies on the baseline (rows 0 to above - 1 stand
    // above it and on it); the position moves past it, and to the next line (by lineSpacing) first
    // when it would leave the area.
    void draw(const Bitmap& bits, int above, int lineSpacing);
    // FF: the page from its top to the lowest print area used; page mode ends.
    Bitmap take();

private:
    // The paper dot of a dot of the area in the direction's coordinates; false outside the area.
    bool toPaper(int u, int v, int& px, int& py) const;
    int extentAlong() const;

    int m_width;
    int m_maxRows;
    bool m_active = false;
    int m_areaX = 0, m_areaY = 0, m_areaWidth = 0, m_areaHeight = 0;
    int m_direction = 0;
    int m_x = 0, m_y = 0;
    int m_bottom = 0;   // the lowest row any print area reached
    Bitmap m_page;
};

}   // namespace devsim::detail
