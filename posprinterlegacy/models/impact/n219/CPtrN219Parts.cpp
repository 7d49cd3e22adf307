/*
 * Brings a form lying at a new position to its print start before slip data goes out. NotifyEvent
 * leaves a mark in the slip's SlipSideToFeed, and both output preparations run FeedSlip, which
 * uses the mark up, before the base class prepares the data.
 */
#include "posprinterlegacy/models/impact/n219/CPtrN219Parts.h"

#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using printerkit::kIndexSlip;

namespace {

// Flags of a record that never feed the slip: setting bytes only.
constexpr LONG kNoFeed = printerkit::PtrControl::KeepLine | printerkit::PtrControl::SettingOnly;

}   // namespace

// ---- the port part

void CPtrN219IO::NotifyEvent(LONG code, const BYTE* data, LONG length)
{
    switch (code) {
    case kNotifyNewPosition: SetProperty(stid::SlipSideToFeed, 1, kIndexSlip); return;
    case kNotifyMoved: SetEvent(m_request101.get()); return;
    default: CPtrIO::NotifyEvent(code, data, length); return;
    }
}

void CPtrN219IO::PrepareReply(LONG kind, LONG count)
{
    // The state may be missing; the base class still gets the expectation then.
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
    if (info.Station != kIndexSlip || Property(stid::SlipSideToFeed, kIndexSlip) == 0 || (info.Control & kNoFeed))
        return;
    // Cleared before the feed, so a slip output made during the feed finds 0 and does not start
    // another one.
    SetProperty(stid::SlipSideToFeed, 0, kIndexSlip);
    // After a successful feed the expectation goes back to none, which also resets the special
    // event.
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
