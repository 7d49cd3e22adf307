#include "posprinterlegacy/graphics/CPtrBmpOverKit.h"

#include <algorithm>
#include <array>

namespace posprinterlegacy {

namespace {

// The bitmap commands: the kit's id and this builder's.
struct IdPair {
    LONG kit;
    LONG legacy;
    const char* name;
};
constexpr IdPair kBitmapCommands[] = {
    {24, 25, "justification"},
    {25, 26, "left margin"},
    {30, 31, "feed by dots"},
    {45, 46, "absolute horizontal position"},
    {51, 52, "select the station for settings"},
    {52, 53, "bit image"},
    {53, 54, "define downloaded bit image"},
    {54, 55, "print downloaded bit image"},
    {55, 56, "raster bit image"},
    {56, 57, "variable bit image"},
    {58, 59, "graphics into the print buffer"},
    {59, 60, "print buffered graphics"},
    {60, 61, "define download graphics"},
    {61, 62, "print download graphics"},
    {62, 63, "delete download graphics"},
    {114, 115, "print speed"},
};
static_assert(std::is_sorted(std::begin(kBitmapCommands), std::end(kBitmapCommands),
                             [](const IdPair& a, const IdPair& b) { return a.kit < b.kit; }));

}   // namespace

KitCommandView::~KitCommandView() = default;

LONG KitCommandView::LegacyId(LONG kitId)
{
    const auto* end = std::end(kBitmapCommands);
    const auto* it = std::lower_bound(std::begin(kBitmapCommands), end, kitId,
                                      [](const IdPair& p, LONG id) { return p.kit < id; });
    return it != end && it->kit == kitId ? it->legacy : -1;
}

CStringEx KitCommandView::GetCommand(LONG kitId, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    printerkit::CPtrCommonRcmd* builder = m_builder ? *m_builder : nullptr;
    const LONG id = LegacyId(kitId);
    if (!builder || id < 0) return CStringEx();
    return builder->GetCommand(id, station, p1, p2, p3, p4, p5);
}

}   // namespace posprinterlegacy
