#include "posprinterlegacy/models/n219/CPtrN219Parts.h"

#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrRecords.h"

namespace posprinterlegacy {

using printerkit::kIndexSlip;

namespace {

constexpr LONG kCapSlpFullslip = 8540, kSideValid = 0x80007;
constexpr LONG kItemAtBothSensors = 18, kItemInPath = 20, kItemSecondTop = 36, kItemSecondBottom = 37,
               kItemEmptyForEvent = 38;
// Flags of a record that never feed the slip: setting bytes only.
constexpr LONG kNoFeed = printerkit::PtrControl::KeepLine | printerkit::PtrControl::SettingOnly;

bool clearBit(const CoreBytes& record, size_t byte, int bit)
{
    return record.size() > byte && !(static_cast<unsigned char>(record[byte]) & (1u << bit));
}

}   // namespace

constinit const SlipPredicateTable kN219SlipPredicates = [] {
    SlipPredicateTable t = kCommonSlipPredicates;
    t.waiting = slip::TopNotBottomNotBoth;
    t.feeding = slip::TopNotBottomNotBoth;
    t.atEntrance = slip::NotTopBothNotBottom;
    return t;
}();

// m_flagB and m_flagC are path flags A and B; m_bothSeen the latch of a form fully in.
LONG CPtrN219SlpState::IsState(LONG item)
{
    if (!m_instanceReady) return -1;
    switch (item) {
    case kItemAtBothSensors: return m_topPaper ? 1 : 0;
    case kItemInPath: return m_flagB || m_flagC || m_pathC ? 1 : 0;
    case kItemSecondTop: return m_secondTop;
    case kItemSecondBottom: return m_secondBottom;
    case kItemEmptyForEvent:
        if (m_bothSeen) return !m_bottomPaper && !m_flagB && !m_flagC && !m_pathC ? 1 : 0;
        return !m_flagB ? 1 : 0;
    default: return CPtrPredicateSlpState::IsState(item);
    }
}

void CPtrN219SlpState::SetAsb(const CoreBytes& record)
{
    CPtrPredicateSlpState::SetAsb(record);
    const bool fullSlip = Bound() && Number(kCapSlpFullslip, kIndexSlip) != 0;
    // The half-slip path has one path sensor for both flags.
    if (!fullSlip) m_flagC = m_flagB;
    m_secondBottom = clearBit(record, 3, 0) ? 1 : 0;
    m_secondTop = clearBit(record, 3, 2) ? 1 : 0;
    m_pathC = clearBit(record, 3, 6) ? 1 : 0;
}

LONG CPtrN219State::IsState(LONG item, LONG station)
{
    if (item >= 35 && item <= 37) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (!m_instanceReady || !StatusKnown()) return -1;
        printerkit::CPtrStBaseState* s = Station(station);
        return s ? s->IsState(item) : -1;
    }
    return CPtrFamilyState::IsState(item, station);
}

// ---- the port part

void CPtrN219IO::NotifyEvent(LONG code, const BYTE* data, LONG length)
{
    switch (code) {
    case kNotifyNewPosition: SetProperty(kSideValid, 1, kIndexSlip); return;
    case kNotifyMoved: SetEvent(m_request101.get()); return;
    default: CPtrIO::NotifyEvent(code, data, length); return;
    }
}

void CPtrN219IO::PrepareReply(LONG kind, LONG count)
{
    if (printerkit::CPtrBaseState* s = State()) {
        if (kind == kReplySideChange)
            s->SetEventSpecial();
        else if (kind == kReplyNone)
            s->ResetEventSpecial();
    }
    CPtrIO::PrepareReply(kind, count);
}

void CPtrN219IO::FeedSlip(const printerkit::PTR_DATA_INFO& info)
{
    if (info.Station != kIndexSlip || Property(kSideValid, kIndexSlip) == 0 || (info.Control & kNoFeed)) return;
    SetProperty(kSideValid, 0, kIndexSlip);
    if (FeedSlipToPrintStart({})) PrepareReply(kReplyNone, 1);
}

void CPtrN219IO::PrepareOutput(CStringEx& data, printerkit::PTR_DATA_INFO& info)
{
    FeedSlip(info);
    CPtrIO::PrepareOutput(data, info);
}

void CPtrN219IO::PrepareOutputEx(CStringEx& data, printerkit::PTR_DATA_INFO& info,
                                 const printerkit::PRINTER_SETTINS& first, const printerkit::PRINTER_SETTINS& second)
{
    FeedSlip(info);
    CPtrIO::PrepareOutputEx(data, info, first, second);
}

}   // namespace posprinterlegacy
