#include "posprinterlegacy/models/impact/n124/CPtrN124Rcmd.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace posprinterlegacy {

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

namespace {

constexpr LONG kMostStep = 254;
constexpr std::u16string_view kDoublingNames[] = {u"QV-N124M", u"QV-N124PM", u"QV-N124MU", u"QV-N124ME"};

bool sameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return up(x) == up(y); });
}

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

}   // namespace

bool CPtrN124Rcmd::DoublesFeed() const
{
    printerkit::CPtrBaseProperty** holder = PropertyHolder();
    if (!holder || !*holder) return false;
    const std::u16string name = (*holder)->GetPropertyString(plat::opos::PIDX_DeviceName, -1, 1);
    return std::any_of(std::begin(kDoublingNames), std::end(kDoublingNames),
                       [&](std::u16string_view n) { return sameIgnoringCase(name, n); });
}

CStringEx CPtrN124Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    if (station < 0 || station > 2) return {};
    switch (id) {
    case CmdPageVertical: return {};
    case CmdPrintMode: return BuildPrintModeCommand(*this, station, p1, p2, p3, p4, p5);
    case CmdFeedAmount: {
        CStringEx out;
        if (p1 < 0) return out;
        int64_t amount = p1;
        if (p2 == 0 || p2 == 1) {
            const LONG dpi = Value(p2 == 0 ? stid::DpiX : stid::DpiY, station);
            if (dpi == 0) return out;
            amount = amount * Value(p2 == 0 ? stid::BasePitchX : stid::BasePitchY, station) / dpi;
            if (p2 == 0 && DoublesFeed()) amount *= 2;
        }
        if (amount < 0) return out;
        for (; amount > kMostStep; amount -= kMostStep) add(out, {0x1B, 0x4A, 0xFE});
        add(out, {0x1B, 0x4A, static_cast<BYTE>(amount)});
        return out;
    }
    default: return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
}

}   // namespace posprinterlegacy
