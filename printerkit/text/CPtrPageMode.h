// The page-mode part of one station (receipt or slip). While the station is in page mode it
// collects everything printed (text, bitmaps, barcodes, area clears) as command bytes in a page
// buffer, placed at the page-mode positions inside the print area, and hands the finished page
// (select page mode, the page, print page) to the control. All geometry is in dots; the store
// converts the application's MapMode values. Every command comes from the command builder by id.
//
// Files: CPtrPageMode.cpp (the page: state, positions, bitmaps, printing, clears) and
// CPtrPageModeText.cpp (the text layout of PrintNormal). Not thread-safe: the control calls it
// under the service object's lock.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/CPtrBasePageMode.h"
#include "printerkit/parts/CPtrCharacterCode.h"
#include "printerkit/parts/PartHolders.h"
#include "printerkit/parts/PtrPageModeIds.h"
#include "printerkit/parts/PtrTextRecords.h"
#include "printerkit/station/StationIds.h"

#include <memory>

namespace printerkit {

class CPtrRuledLine;
class CPtrThaiPrintAdjustment;

class CPtrPageMode : public CPtrBasePageMode {
public:
    // The commands and values by the service's table; the text commands by the text part's.
    CPtrPageMode(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                 CPtrText** textHolder, const PageModeIds& ids = kServiceAPageModeIds);
    ~CPtrPageMode() override;
    CPtrPageMode(const CPtrPageMode&) = delete;
    CPtrPageMode& operator=(const CPtrPageMode&) = delete;

    LONG IsPageMode() override { return m_inPageMode; }
    LONG AddPrintData(const CStringEx& data) override;
    LONG AddBitmap(const CStringEx& image, LONG width, LONG height, LONG alignment) override;
    LONG AddBarcode(const CStringEx& symbol, LONG width, LONG height, LONG alignment,
                    LONG textBelow) override;
    LONG PageModePrint(LONG control) override;
    LONG PrintPage(CStringEx& out) override;
    LONG ClearPrintArea() override;
    LONG GetPageBottom() override { return m_pageBottom; }
    LONG GetBarcodeCount() override { return m_barcodeCount; }
    LONG AddStatistics(const PTR_STATS_INFO& stats) override { return m_stats.Add(stats); }
    void GetStatistics(PTR_STATS_INFO& stats) override { stats = m_stats; }
    void RaiseJobDummySize(LONG value) override
    {
        m_jobDummySize = value > m_jobDummySize ? value : m_jobDummySize;
    }
    LONG GetJobDummySize() override { return m_jobDummySize; }
    LONG GetDataDummySize() override { return m_dataDummySize; }

    // The page's own operations, which the model families replace one by one.
    virtual CStringEx BuildPrintAreaCommand();
    virtual void AddText(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData);
    virtual void LayoutThaiText(ByteSpan run, PtrTextAttributes& attr);
    virtual void LayoutMultilingualText(ByteSpan run, PtrTextAttributes& attr);
    virtual void PrintThaiPageData(LONG feed);
    virtual void LayoutText(ByteSpan run, PtrTextAttributes& attr);
    virtual CStringEx BuildHorizontalPosition(LONG width, LONG alignment);
    virtual CStringEx BuildStateCommands();
    // Variations of BuildStateCommands: whether the half-height setting (GS M) is restored, and
    // whether the font command goes into every page rather than only when the font changed.
    virtual bool RestoresHalfHeight() const { return true; }
    virtual bool FontInEveryPage() const { return false; }
    virtual void PlaceEmbeddedBitmap(const CStringEx& bytes, LONG width, LONG lineSpacing);
    virtual void AddTab(const CStringEx& bytes, const PtrTextAttributes& attr);
    virtual void InitState();
    // Puts the line into the page and feeds the dots after it; -1 feeds the line spacing.
    virtual void PrintPageData(LONG feed);
    virtual void ClearLine();
    virtual CStringEx BuildVerticalPosition();
    virtual void ResetLineState();
    virtual CStringEx BuildAttributeCommands(const PtrTextAttributes& attr);
    virtual void PlaceEmbeddedBarcode(const CStringEx& bytes, LONG width, LONG lineSpacing);
    virtual void BuildAreaCommands();

    LONG Station() const { return m_station; }
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrText** TextHolder() const { return m_textHolder; }
    const CStringEx& PageBuffer() const { return m_page; }
    const PageModeIds& Ids() const { return m_ids; }

protected:
    struct Area {
        LONG X = 0, Y = 0, Width = 0, Height = 0;
        bool operator==(const Area&) const = default;
    };
    // A station value in dots (raw); 0 without a store.
    LONG P(LONG id) const;
    LONG DeviceValue(LONG id) const;
    CStringEx Command(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1, LONG p5 = -1) const;
    void Append(CStringEx& out, const CStringEx& bytes) const
    {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    Area PrintArea() const;
    LONG Direction() const { return P(plat::opos::PIDXPtr_PageModePrintDirection); }
    // The print area's extents along the print direction; both 0 for a direction outside 1 to 4.
    LONG WidthExtent() const;
    LONG HeightExtent() const;
    // 1 when the page's horizontal axis is the paper's (directions 1 and 3), else 0.
    LONG FeedAxis() const;
    bool FsLVariant() const { return P(stid::PageAreaIndex) == 1; }
    CPtrText* Text() const;
    // The text part's command table (the first service's without a text part).
    const TextIds& TextCommandIds() const;
    CPtrRuledLine* Ruled() const;
    // 0 when an object of the given width and height fits the print area where it goes, else 206.
    LONG FitTest(LONG width, LONG height, LONG alignment) const;
    // Whether the page data draws strike-through lines through its text (the text part's ruled
    // line); a family whose page text is laid out character by character draws none.
    virtual bool DrawsRuledLines() const { return true; }
    // A line whose baseline falls below the print area leaves the page unchanged; the baseline
    // still moves, and the trace tells of the dropped line.
    void DropLineBelowArea(LONG depth);
    // The pending strike-through line merged into the line and begun again.
    void MergeRuledLine();
    // Characters of the line: shared by the ordinary, multilingual and Thai layouts.
    void PlaceCharacter(ByteSpan bytes, LONG width, LONG height, LONG ascent, const PtrTextAttributes& attr);

    const PageModeIds& m_ids;
    CStringEx m_page;
    CStringEx m_line;
    // Off: a bitmap or barcode in the page's text does not merge the pending strike-through line.
    bool m_mergesRuledLinesBeforeObjects = true;
    LONG m_inPageMode = 0;
    LONG m_station;
    LONG m_lineAlignment = -1;
    LONG m_lineExtent = 0;
    LONG m_lineHeight = 0;
    LONG m_lineVScale = 0;
    LONG m_lineDescent = 0;
    LONG m_linePreFeed = 0;
    LONG m_emittedQuality = 0;
    LONG m_emittedHalfHeight = 0;
    LONG m_emittedFont = -1;
    LONG m_emittedCharacterSet = 0;
    Area m_emittedArea;
    LONG m_emittedDirection = -1;
    LONG m_lineStarted = 0;
    LONG m_baseline = 0;
    LONG m_barcodeCount = 0;
    LONG m_pageBottom = 0;
    LONG m_stateNotEmitted = 1;
    LONG m_lineHasContent = 0;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrText** m_textHolder;
    PTR_STATS_INFO m_stats;
    LONG m_jobDummySize = 0;
    LONG m_dataDummySize = 0;
    std::unique_ptr<CPtrThaiPrintAdjustment> m_thai;
    CPtrCharacterCode m_converter;
    CPtr874To121CodeTable m_table;
    LONG m_thaiUpperExtra = 0;
    PTR_DATA_INFO m_mergeRecord;
};

}   // namespace printerkit
