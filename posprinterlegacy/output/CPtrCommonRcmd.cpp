#include "posprinterlegacy/output/CPtrCommonRcmd.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace posprinterlegacy {

namespace {

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

using Build = void (*)(CPtrCommonRcmd&, CStringEx&, LONG, const LONG*);

}   // namespace

struct CPtrCommonRcmd::Row {
    LONG id;
    const char* name;   // what the bytes do
    Build build;
};

namespace {

// The rows, in id order (looked up by halving).
constexpr CPtrCommonRcmd::Row kRows[] = {
    {0, "initialise (ESC @)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { add(o, {0x1B, 0x40}); }},
    {28, "print and feed lines (ESC d)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG* p) {
         if (p[0] < 0) return;
         LONG n = p[0];
         while (n > 255) {
             add(o, {0x1B, 0x64, 0xFF});
             n -= 255;
         }
         add(o, {0x1B, 0x64, static_cast<BYTE>(n)});
     }},
    {29, "line feed (LF)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { add(o, {0x0A}); }},
    {30, "carriage return (CR)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { add(o, {0x0D}); }},
    {50, "select the printer (ESC =)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { add(o, {0x1B, 0x3D, 0x01}); }},
    {51, "select print station", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSelectPrintStation(o, s, p[0], p[1]); }},
    {93, "cut", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeCut(o, p[0], p[1]); }},
    {100, "process ID response", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeProcessIdResponse(o, p[0], p[1]); }},
    {110, "clear buffers", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeClearBuffers(o, p[0]); }},
};

}   // namespace

CPtrCommonRcmd::CPtrCommonRcmd(printerkit::CPtrBaseProperty** propertyHolder)
    : printerkit::CPtrCommonRcmd(propertyHolder)
{}
CPtrCommonRcmd::~CPtrCommonRcmd() = default;

const CPtrCommonRcmd::Row* CPtrCommonRcmd::findRow(LONG id)
{
    static_assert(std::is_sorted(std::begin(kRows), std::end(kRows),
                                 [](const Row& a, const Row& b) { return a.id < b.id; }),
                  "command ids must be in order for the lookup");
    const auto end = std::end(kRows);
    const auto it = std::lower_bound(std::begin(kRows), end, id, [](const Row& r, LONG v) { return r.id < v; });
    return it == end || it->id != id ? nullptr : it;
}

const char* CPtrCommonRcmd::CommandName(LONG id)
{
    const Row* row = findRow(id);
    return row ? row->name : nullptr;
}

CStringEx CPtrCommonRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_lock);
    CStringEx out;
    if (station < 0 || station > 2 || id < 0 || id > kLastId) return out;
    const Row* row = findRow(id);
    if (!row) return out;
    const LONG p[5] = {p1, p2, p3, p4, p5};
    row->build(*this, out, station, p);
    return out;
}

}   // namespace posprinterlegacy
