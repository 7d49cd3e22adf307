// The legacy printer's page-mode part of one station (receipt or slip): the kit's page-mode part
// (printerkit::CPtrPageMode) with this builder's command ids (kLegacyPageModeIds) under the names
// this service's control calls. The page, its state commands, the layout of page text, the
// positions of graphics and barcodes, the area commands and the finished page are the kit's. Page
// text draws no strike-through lines here: this service's page has none.
//
// Not thread-safe: the control calls it under the service object's lock.
#pragma once

#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/text/CPtrPageMode.h"

namespace posprinterlegacy {

using posshared::CStringEx;

// This builder's page commands. The line advance is JrnLineSpacing of the station, the spacing in
// front of an image block RecLineSpacing, underline CapJrnUnderline and the full-slip rule
// CapSlpFullslip (each asked with the station index: the station store answers every station's form
// alike); a first tab starts the line while the line has no width.
constexpr printerkit::PageModeIds kLegacyPageModeIds = {
    cmd::PrintPage, cmd::SelectPageMode, cmd::PageArea, cmd::PageHorizontal, cmd::PageVertical,
    cmd::PageDirection, cmd::CancelPage, cmd::PrintQuality, cmd::CharacterSet, cmd::GsM,
    8010, 8018, 8514, 8540, printerkit::TabLineStart::NoWidthYet,
};

class CPtrPageMode : public printerkit::CPtrPageMode {
public:
    CPtrPageMode(LONG station, printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                 printerkit::CPtrText** textHolder)
        : printerkit::CPtrPageMode(station, propertyHolder, rcmdHolder, textHolder, kLegacyPageModeIds)
    {}

    // This service's names; each is the kit's operation beside it.
    // IsActive: IsPageMode.
    LONG IsActive() { return IsPageMode(); }
    // AddText: AddPrintData (beside the kit's AddText of one control inside page text).
    using printerkit::CPtrPageMode::AddText;
    LONG AddText(const CStringEx& data) { return AddPrintData(data); }
    // AddGraphic: AddBitmap (a position in MapMode units or -1 to -3 as the alignment).
    LONG AddGraphic(const CStringEx& bytes, LONG width, LONG height, LONG alignment)
    {
        return AddBitmap(bytes, width, height, alignment);
    }
    // SetPageModeControl: PageModePrint (1 enters, 3 and 4 leave and empty the page).
    LONG SetPageModeControl(LONG control) { return PageModePrint(control); }
    // ApplyPrintArea: ClearPrintArea.
    void ApplyPrintArea() { ClearPrintArea(); }
    // AddCounters, GetCounters, SetMaximumCount, GetMaximumCount: the statistics record and the
    // largest count of the collected outputs.
    LONG AddCounters(const printerkit::PTR_STATS_INFO& stats) { return AddStatistics(stats); }
    printerkit::PTR_STATS_INFO GetCounters()
    {
        printerkit::PTR_STATS_INFO stats;
        GetStatistics(stats);
        return stats;
    }
    void SetMaximumCount(LONG count) { RaiseJobDummySize(count); }
    LONG GetMaximumCount() { return GetJobDummySize(); }

protected:
    bool DrawsRuledLines() const override { return false; }
};

}   // namespace posprinterlegacy
