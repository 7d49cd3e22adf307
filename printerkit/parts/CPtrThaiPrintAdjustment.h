// The Thai print adjustment: Thai text in code page 874 is converted to the printer's table 121,
// cut into character cells (a base character with the marks that follow it, one column each) and,
// in the adjusted mode, every printed line gets the feed and line-spacing commands that suit
// whether it holds Thai bytes. Not thread-safe: the text part's lock covers it.
#pragma once

#include "printerkit/parts/CPtrCharacterCode.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrRuledLine.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/parts/PtrTextRecords.h"

namespace printerkit {

class CPtrThaiPrintAdjustment {
public:
    CPtrThaiPrintAdjustment(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                            const TextIds& ids = kServiceATextIds);
    virtual ~CPtrThaiPrintAdjustment();
    CPtrThaiPrintAdjustment(const CPtrThaiPrintAdjustment&) = delete;
    CPtrThaiPrintAdjustment& operator=(const CPtrThaiPrintAdjustment&) = delete;

    // CharacterSet 874 without the one-pass or the ordinary composition chosen.
    LONG IsActive() const;
    void StartJob();
    void Reset();
    void SetFirstLine() { m_firstLine = 1; }
    // Inserts the spacing commands of the finished line in front of it.
    void FlushThaiLine(CStringEx& out, const PtrTextAttributes& attr, LONG axis);
    static size_t GetCellLength(ByteSpan bytes);
    static bool IsSpacing(BYTE b);
    LONG GetLineSpacing() const;

    const CStringEx& PendingLine() const { return m_pending; }
    LONG LinePosition() const { return m_linePosition; }

protected:
    LONG P(LONG id, LONG station) const;
    void Emit(CStringEx& out, LONG id, LONG station, LONG p1 = -1, LONG p2 = -1) const;

    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    const TextIds& m_ids;
    CStringEx m_pending;
    CPtrCharacterCode m_converter;
    CPtr874To121CodeTable m_table;
    LONG m_linePosition = 0;
    size_t m_lineStart = 0;
    LONG m_firstLine = 1;
    LONG m_height = 1;
    CStringEx m_converted;
};

class CPtrThaiAdjustmentStandard : public CPtrThaiPrintAdjustment {
public:
    using CPtrThaiPrintAdjustment::CPtrThaiPrintAdjustment;

    // One text run; column and statistics are the text part's.
    virtual LONG ComposeThaiRun(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                                LONG& column, PTR_STATS_INFO& stats);
    virtual LONG ComposeThaiRunOnePass(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info,
                                       PtrTextAttributes& attr, LONG& column, PTR_STATS_INFO& stats);
    virtual void SetRuledLine(CPtrRuledLine* ruled) { m_ruled = ruled; }
    virtual LONG GetCellWidth(const PTR_DATA_INFO& info, const PtrTextAttributes& attr);

private:
    static LONG FontStation(const PTR_DATA_INFO& info);
    // The merger's line taken out before a cell that overflows the line.
    void MergeBefore(CStringEx& out, size_t at, const PTR_DATA_INFO& info);

    CPtrRuledLine* m_ruled = nullptr;
    CStringEx m_merged;
};

}   // namespace printerkit
