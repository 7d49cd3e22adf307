#include "graphicdisplay/CDispLayout.h"

#include <algorithm>
#include <iterator>

namespace graphicdisplay {

namespace {

struct LayoutRow {
    LONG number;
    const char* text;
    LONG rows, columns;
    LONG maxRows, maxColumns;     // standard mode only
    LONG textWidth, textHeight;   // dots, standard mode only
    LONG otherWidth, otherHeight;
};

constexpr LayoutRow kLayouts[] = {
    {1, "No.1, 2rows, 20columns, Text area:Upper", 2, 20, 0, 0, 0, 0, 0, 0},
    {2, "No.2, 2rows, 20columns, Text area:Lower", 2, 20, 0, 0, 0, 0, 0, 0},
    {3, "No.3, 2rows, 20columns, Text area:Center", 2, 20, 0, 0, 0, 0, 0, 0},
    {4, "No.4, 4rows, 32columns, Text area:Upper", 4, 32, 0, 0, 0, 0, 0, 0},
    {5, "No.5, 4rows, 32columns, Text area:Lower", 4, 32, 0, 0, 0, 0, 0, 0},
    {6, "No.6, 4rows, 32columns, Text area:Center", 4, 32, 0, 0, 0, 0, 0, 0},
    {7, "No.7, 8rows, 42columns, Text area:Upper", 8, 42, 0, 0, 0, 0, 0, 0},
    {8, "No.8, 8rows, 42columns, Text area:Lower", 8, 42, 0, 0, 0, 0, 0, 0},
    {9, "No.9, 8rows, 42columns, Text area:Center", 8, 42, 0, 0, 0, 0, 0, 0},
    {10, "No.10, 3rows, 32columns, Text area:Upper", 3, 32, 0, 0, 0, 0, 0, 0},
    {11, "No.11, 3rows, 32columns, Text area:Lower", 3, 32, 0, 0, 0, 0, 0, 0},
    {12, "No.12, 3rows, 32columns, Text area:Center", 3, 32, 0, 0, 0, 0, 0, 0},
    {13, "No.13, 2rows, 32columns, Text area:Upper", 2, 32, 0, 0, 0, 0, 0, 0},
    {14, "No.14, 2rows, 32columns, Text area:Lower", 2, 32, 0, 0, 0, 0, 0, 0},
    {15, "No.15, 2rows, 32columns, Text area:Center", 2, 32, 0, 0, 0, 0, 0, 0},
    {20, "No.20, 10rows, 33columns, Landscape", 10, 33, 13, 44, 800, 480, 800, 480},
    {21, "No.21, 16rows, 20columns, Portrait", 16, 20, 19, 22, 480, 800, 480, 800},
    {22, "No.22, 9rows, 16columns, Text area:Right, Landscape", 9, 16, 13, 22, 400, 480, 400, 480},
    {23, "No.23, 9rows, 16columns, Text area:Left, Landscape", 9, 16, 13, 22, 400, 480, 400, 480},
    {24, "No.24, 5rows, 33columns, Text area:Upper, Landscape", 5, 33, 6, 44, 800, 240, 800, 240},
    {25, "No.25, 5rows, 33columns, Text area:Lower, Landscape", 5, 33, 6, 44, 800, 240, 800, 240},
    {26, "No.26, 8rows, 20columns, Text area:Upper, Portrait", 8, 20, 9, 22, 480, 400, 480, 400},
    {27, "No.27, 8rows, 20columns, Text area:Lower, Portrait", 8, 20, 9, 22, 480, 400, 480, 400},
    {28, "No.28, 5rows, 20columns, Text area:Upper, 1 to 2, Portrait", 5, 20, 6, 22, 480, 267, 480, 533},
    {29, "No.29, 5rows, 20columns, Text area:Lower, 1 to 2, Portrait", 5, 20, 6, 22, 480, 267, 480, 533},
    {30, "No.30, 11rows, 20columns, Text area:Upper, 2 to 1, Portrait", 11, 20, 12, 22, 480, 533, 480, 267},
    {31, "No.31, 11rows, 20columns, Text area:Lower, 2 to 1, Portrait", 11, 20, 12, 22, 480, 533, 480, 267},
};
static_assert(std::is_sorted(std::begin(kLayouts), std::end(kLayouts),
                             [](const LayoutRow& a, const LayoutRow& b) { return a.number < b.number; }));

constexpr LONG kNumbers[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                             15, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
static_assert(std::size(kNumbers) == std::size(kLayouts));

const LayoutRow* find(LONG number)
{
    auto it = std::lower_bound(std::begin(kLayouts), std::end(kLayouts), number,
                               [](const LayoutRow& row, LONG value) { return row.number < value; });
    return it != std::end(kLayouts) && it->number == number ? it : nullptr;
}

// A number without a row (0, 16 to 19, or outside the table; the registry may hold one) is a
// standard-mode screen: it answers as the default layout, so the service still has a text area.
const LayoutRow& rowOf(LONG number)
{
    const LayoutRow* row = find(number);
    return row ? *row : *find(CDispLayout::kDefaultLayout);
}

}   // namespace

LONG CDispLayout::GetRows() const { return rowOf(m_layout).rows; }
LONG CDispLayout::GetColumns() const { return rowOf(m_layout).columns; }
LONG CDispLayout::GetMaxRows() const { return rowOf(m_layout).maxRows; }
LONG CDispLayout::GetMaxColumns() const { return rowOf(m_layout).maxColumns; }
LONG CDispLayout::GetTextAreaWidth() const { return rowOf(m_layout).textWidth; }
LONG CDispLayout::GetTextAreaHeight() const { return rowOf(m_layout).textHeight; }
LONG CDispLayout::GetOtherAreaWidth() const { return rowOf(m_layout).otherWidth; }
LONG CDispLayout::GetOtherAreaHeight() const { return rowOf(m_layout).otherHeight; }

LONG CDispLayout::MakeSelectCommand(CStringEx& out) const
{
    out.assign({0x1F, 0x28, 0x4B, 0x02, 0x00, 0x01, static_cast<BYTE>(m_layout & 0xFF)});
    return static_cast<LONG>(out.size());
}

std::string CDispLayout::ListText(LONG number)
{
    const LayoutRow* row = find(number);
    return row ? row->text : "";
}

const LONG* CDispLayout::Numbers(size_t& count)
{
    count = std::size(kNumbers);
    return kNumbers;
}

}   // namespace graphicdisplay
