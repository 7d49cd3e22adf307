// The transaction interface: collects a station's output between the begin and the end of a
// transaction and hands it back as one byte string.
#pragma once

#include "printerkit/parts/PtrRecords.h"
#include "posshared/CStringEx.h"

namespace printerkit {

using posshared::CStringEx;

class CPtrBaseTransaction {
public:
    // TransactionPrint controls.
    static constexpr LONG kTransaction = 11;
    static constexpr LONG kNormal = 12;

    virtual ~CPtrBaseTransaction();
    virtual void SetControl(LONG control) = 0;
    virtual LONG AddData(const CStringEx& data, const PTR_DATA_INFO& info) = 0;
    virtual LONG GetData(CStringEx& out) = 0;
    virtual LONG IsInTransaction() = 0;
    virtual LONG IsLinePending() = 0;
    virtual LONG IsEmpty() = 0;
    // Adds a record to the sums; returns its barcode count.
    virtual LONG AddStatistics(const PTR_STATS_INFO& stats) = 0;
    virtual void GetStatistics(PTR_STATS_INFO& stats) = 0;
    virtual void SetMax(LONG value) = 0;
    virtual LONG GetMax() = 0;
};

}   // namespace printerkit
