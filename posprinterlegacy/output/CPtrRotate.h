// The legacy printer's rotated-print part of one station (receipt or slip): the kit's rotation
// part (printerkit::CPtrRotate) with this builder's command ids (kLegacyRotateIds) and this
// service's setting part for the settings in front of the collected lines. The sideways lines,
// their wrapping and feeds across the paper, the objects as lines of their own, the tabs and the
// rotated page with its print speed are the kit's.
//
// Not thread-safe: the control calls it under the service object's lock.
#pragma once

#include "posprinterlegacy/output/CPtrSetting.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/PtrTextRecords.h"

namespace posprinterlegacy {

// This builder's commands. A tab with no stop beyond the line ends the line; the print speed of a
// registered bitmap in the data surrounds the whole page.
constexpr printerkit::RotateIds kLegacyRotateIds = {cmd::PrintFeed, cmd::FeedDots, cmd::RotatedPageBegin,
                                                    cmd::PrintPage, cmd::PrintSpeed, true, true};

class CPtrRotate : public printerkit::CPtrRotate {
public:
    CPtrRotate(LONG station, printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
               printerkit::CPtrText** textHolder)
        : printerkit::CPtrRotate(station, propertyHolder, rcmdHolder, textHolder, kLegacyRotateIds)
    {}
    printerkit::CPtrBaseSetting* CreateSetting() override { return new CPtrSetting(PropertyHolder(), RcmdHolder()); }
    // The sideways characters are placed as the kit places them; the text part then composes the
    // same run into a scratch output, so that its statistics count the characters (the station's
    // counters and the rotated block's record, the journal copy's print totals).
    void LayoutText(printerkit::ByteSpan run, printerkit::PtrTextAttributes& attr) override
    {
        printerkit::CPtrRotate::LayoutText(run, attr);
        printerkit::CPtrText* text = Text();
        if (!text || run.empty()) return;
        CStringEx scratch;
        printerkit::PTR_DATA_INFO record;
        record.Station = Station();
        record.SecondStation = -2;
        record.Rotation = GetRotation();
        record.Control = printerkit::txf::TextJob;
        record.OutputId = -1;
        printerkit::PtrTextAttributes counted = attr;
        text->ComposeLine(run, scratch, record, counted);
    }

    // This service's names; each is the kit's operation beside it.
    // AddText: AddPrintData.
    LONG AddText(const CStringEx& data) { return AddPrintData(data); }
    // GetBitmapFlag, GetBarcodeFlag: whether bitmaps and barcodes turn with the text.
    LONG GetBitmapFlag() { return IsBitmapRotation(); }
    LONG GetBarcodeFlag() { return IsBarcodeRotation(); }
    // AddCounters, GetCounters, SetMaximumCount, GetMaximumCount: as in page mode.
    LONG AddCounters(const printerkit::PTR_STATS_INFO& stats) { return AddStatistics(stats); }
    printerkit::PTR_STATS_INFO GetCounters()
    {
        printerkit::PTR_STATS_INFO stats;
        GetStatistics(stats);
        return stats;
    }
    void SetMaximumCount(LONG count) { RaiseJobDummySize(count); }
    LONG GetMaximumCount() { return GetJobDummySize(); }
};

}   // namespace posprinterlegacy
