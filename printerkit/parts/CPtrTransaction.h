// The transaction part of one station: between TransactionPrint 11 and 12 the print methods hand
// their output here. The first piece brings the station's full setting sequence, later pieces only
// what changed; the part's own setting part tracks the settings inside the transaction apart from
// the port part's. Used under the control's serialisation (one caller at a time).
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/CPtrBaseTransaction.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PartHolders.h"

#include <memory>

namespace printerkit {

class CPtrTransaction : public CPtrBaseTransaction {
public:
    CPtrTransaction(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                    const PortCommandIds& ids = kServiceAPortCommandIds);
    ~CPtrTransaction() override;
    CPtrTransaction(const CPtrTransaction&) = delete;
    CPtrTransaction& operator=(const CPtrTransaction&) = delete;

    void SetControl(LONG control) override;
    LONG AddData(const CStringEx& data, const PTR_DATA_INFO& info) override;
    LONG GetData(CStringEx& out) override;
    LONG IsInTransaction() override { return m_control == kTransaction ? 1 : 0; }
    LONG IsLinePending() override { return m_linePending; }
    LONG IsEmpty() override { return m_collected.empty() ? 1 : 0; }
    LONG AddStatistics(const PTR_STATS_INFO& stats) override { return m_stats.Add(stats); }
    void GetStatistics(PTR_STATS_INFO& stats) override { stats = m_stats; }
    void SetMax(LONG value) override { m_max = value > m_max ? value : m_max; }
    LONG GetMax() override { return m_max; }

    // The setting part this transaction owns; families return their own class.
    virtual CPtrBaseSetting* CreateSetting();
    CPtrBaseSetting* GetSetting();

    LONG Station() const { return m_station; }
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }

private:
    LONG m_feedLines;
    std::unique_ptr<CPtrBaseSetting> m_setting;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    LONG m_station;
    LONG m_control = kNormal;
    CStringEx m_collected;
    CStringEx m_prefix;
    LONG m_linePending = 0;
    LONG m_nothingToPrint = 1;
    PTR_STATS_INFO m_stats;
    LONG m_max = 0;
};

// What a station sends when its rotated block is flushed: inside an open transaction the block
// joins the transaction, whose whole collection is sent (nothing when it cannot be read);
// otherwise the block alone.
CStringEx PendingStationOutput(const CStringEx& rotated, CPtrBaseTransaction* transaction,
                               const PTR_DATA_INFO& record);

}   // namespace printerkit
