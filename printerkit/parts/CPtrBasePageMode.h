// The page-mode interface of one station: a page is collected and printed or dropped as a whole.
#pragma once

#include "printerkit/parts/PtrRecords.h"
#include "posshared/CStringEx.h"

namespace printerkit {

using posshared::CStringEx;

class CPtrBasePageMode {
public:
    virtual ~CPtrBasePageMode();
    virtual LONG IsPageMode() = 0;
    virtual LONG AddPrintData(const CStringEx& data) = 0;
    virtual LONG AddBitmap(const CStringEx& image, LONG width, LONG height, LONG alignment) = 0;
    virtual LONG AddBarcode(const CStringEx& symbol, LONG width, LONG height, LONG alignment,
                            LONG textBelow) = 0;
    // The PageModePrint control: 1 enters page mode and starts the page, 3 and 4 leave it and
    // empty the page, other values change nothing. The control prints the page first.
    virtual LONG PageModePrint(LONG control) = 0;
    virtual LONG PrintPage(CStringEx& out) = 0;
    virtual LONG ClearPrintArea() = 0;
    virtual LONG GetPageBottom() = 0;
    virtual LONG GetBarcodeCount() = 0;
    virtual LONG AddStatistics(const PTR_STATS_INFO& stats) = 0;
    virtual void GetStatistics(PTR_STATS_INFO& stats) = 0;
    virtual void RaiseJobDummySize(LONG value) = 0;
    virtual LONG GetJobDummySize() = 0;
    virtual LONG GetDataDummySize() = 0;
};

}   // namespace printerkit
