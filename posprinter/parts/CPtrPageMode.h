// The page-mode part of one station, as far as this service prints in page mode: never in page
// mode, so every add answers 106 and a page prints as nothing.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/CPtrBasePageMode.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

// Besides the fixed page-mode answers, the object keeps two things that do change: the station's
// statistics and the largest job dummy size.
class CPtrPageMode : public CPtrBasePageMode {
public:
    // The holders are borrowed and are not read during construction, so the parts behind them may
    // be set later.
    CPtrPageMode(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                 CPtrText** textHolder);
    ~CPtrPageMode() override;
    CPtrPageMode(const CPtrPageMode&) = delete;
    CPtrPageMode& operator=(const CPtrPageMode&) = delete;

    LONG IsPageMode() override { return 0; }
    LONG AddPrintData(const CStringEx& data) override;
    LONG AddBitmap(const CStringEx& image, LONG width, LONG height, LONG alignment) override;
    LONG AddBarcode(const CStringEx& symbol, LONG width, LONG height, LONG alignment,
                    LONG textBelow) override;
    LONG PageModePrint(LONG control) override;
    LONG PrintPage(CStringEx& out) override;
    LONG ClearPrintArea() override;
    LONG GetPageBottom() override { return 0; }
    LONG GetBarcodeCount() override { return 0; }
    // Adds to the running totals and passes on the result of that addition.
    LONG AddStatistics(const PTR_STATS_INFO& stats) override { return m_stats.Add(stats); }
    // Overwrites the caller's record with the totals and does not reset them, so a second call
    // without an addition between gives the same figures.
    void GetStatistics(PTR_STATS_INFO& stats) override { stats = m_stats; }
    // Keeps the highest value given: 10, 30 and then 20 leave 30. As it starts at 0, negative
    // values have no effect, and no method here lowers it again.
    void RaiseJobDummySize(LONG value) override
    {
        m_jobDummySize = value > m_jobDummySize ? value : m_jobDummySize;
    }
    LONG GetJobDummySize() override { return m_jobDummySize; }
    // Stays 0 whatever the job size is, since no data is held in a page.
    LONG GetDataDummySize() override { return 0; }

    LONG Station() const { return m_station; }
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrText** TextHolder() const { return m_textHolder; }

private:
    LONG m_station;
    // Pointers to pointers: a part replaced behind its holder is found at the next access, so
    // users should fetch it through the holder instead of keeping the inner pointer.
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrText** m_textHolder;
    // Neither ClearPrintArea nor PageModePrint touches these totals or the job size below.
    PTR_STATS_INFO m_stats;
    LONG m_jobDummySize = 0;
};

}   // namespace posprinter
