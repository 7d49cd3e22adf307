/*
 * Keeps a font's two cell records and copies them in and out together under one lock, so a reader
 * does not get one record from before an update and the other from after it.
 */
#include "printerkit/station/CPtrFont.h"

namespace printerkit {

namespace {

constexpr FontCell kDefaultCell = {1, 1, 1, 0, 1, 1, -1, 0, 0};

}   // namespace

CPtrFont::CPtrFont() : m_single(kDefaultCell), m_dual(kDefaultCell) {}

CPtrFont::CPtrFont(const FontCell& single, const FontCell& dual) { SetMetrics(single, dual); }

void CPtrFont::SetMetrics(const FontCell& single, const FontCell& dual)
{
    std::lock_guard guard(m_lock);
    m_single = single;
    m_dual = dual;
}

void CPtrFont::GetMetrics(FontCell* single, FontCell* dual) const
{
    std::lock_guard guard(m_lock);
    // Either pointer may be null when the caller wants one record.
    if (single) *single = m_single;
    if (dual) *dual = m_dual;
}

FontCell CPtrFont::Cell(LONG width, LONG height, LONG kind)
{
    return {width, height, 1, kind, 8, 8, -1, 0, 0};
}

FontCell CPtrFont::EmptyCell() { return {0, 0, 1, 0, 0, 0, -1, 0, 0}; }

}   // namespace printerkit
