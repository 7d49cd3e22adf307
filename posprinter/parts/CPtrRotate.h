// The rotated-print part of one station, as far as this service prints rotated: it keeps the
// rotation (normal or upside down; a sideways rotation is not taken) and the two flags, and takes
// no sideways data, so every add answers 106.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "posprinter/PtrBaseInterfaces.h"
#include "posprinter/parts/CPtrBaseRotate.h"
#include "posprinter/parts/CPtrBaseSetting.h"
#include "posprinter/parts/PartHolders.h"

#include <memory>

namespace posprinter {

class CPtrRotate : public CPtrBaseRotate {
public:
    CPtrRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
               CPtrText** textHolder);
    ~CPtrRotate() override;
    CPtrRotate(const CPtrRotate&) = delete;
    CPtrRotate& operator=(const CPtrRotate&) = delete;

    LONG Flush(CStringEx& out) override;
    LONG AddPrintData(const CStringEx& data) override;
    LONG IsEmpty() override { return 1; }
    void SetRotation(LONG rotation) override;
    LONG GetRotation() override { return m_rotation; }
    LONG IsSideways() override { return PtrRotation::isSideways(m_rotation) ? 1 : 0; }
    LONG IsBitmapRotation() override { return m_bitmap; }
    LONG IsBarcodeRotation() override { return m_barcode; }
    LONG AddBitmap(const CStringEx& line, LONG value) override;
    LONG AddBarcode(const CStringEx& image, LONG length) override;
    LONG AddStatistics(const PTR_STATS_INFO& stats) override { return m_stats.Add(stats); }
    void GetStatistics(PTR_STATS_INFO& stats) override { stats = m_stats; }
    void RaiseJobDummySize(LONG value) override
    {
        m_jobDummySize = value > m_jobDummySize ? value : m_jobDummySize;
    }
    LONG GetJobDummySize() override { return m_jobDummySize; }
    LONG GetDataDummySize() override { return 0; }

    // The setting part of the rotated sequences; families return their own class.
    virtual CPtrBaseSetting* CreateSetting();
    CPtrBaseSetting* GetSetting();

    LONG Station() const { return m_station; }
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrText** TextHolder() const { return m_textHolder; }

private:
    std::unique_ptr<CPtrBaseSetting> m_setting;
    LONG m_station;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrText** m_textHolder;
    LONG m_rotation = PtrRotation::Normal;
    LONG m_bitmap = 0;
    LONG m_barcode = 0;
    PTR_STATS_INFO m_stats;
    LONG m_jobDummySize = 0;
};

}   // namespace posprinter
