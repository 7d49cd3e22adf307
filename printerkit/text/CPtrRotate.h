// The rotated-print part of one station (receipt or slip). For the sideways rotations (right and
// left 90) it collects the station's text, bitmaps and barcodes into one block whose lines run
// along the paper, and wraps it in a page-mode frame that the printer prints turned: the frame,
// the character settings, the block, print page. Normal and upside-down printing pass through it
// only as the stored rotation. Every command comes from the command builder by id.
//
// Files: CPtrRotate.cpp (rotation, objects, output) and CPtrRotateText.cpp (the text layout).
// Not thread-safe: the control calls it under the service object's lock.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/CPtrBaseRotate.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/CPtrCharacterCode.h"
#include "printerkit/parts/PartHolders.h"
#include "printerkit/parts/PtrRotateIds.h"
#include "printerkit/parts/PtrTextRecords.h"

#include <memory>

namespace printerkit {

class CPtrRuledLine;
class CPtrThaiPrintAdjustment;

class CPtrRotate : public CPtrBaseRotate {
public:
    CPtrRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
               CPtrText** textHolder, const RotateIds& ids = kServiceARotateIds);
    ~CPtrRotate() override;
    CPtrRotate(const CPtrRotate&) = delete;
    CPtrRotate& operator=(const CPtrRotate&) = delete;

    LONG Flush(CStringEx& out) override;
    LONG AddPrintData(const CStringEx& data) override;
    LONG IsEmpty() override { return m_block.empty() ? 1 : 0; }
    void SetRotation(LONG rotation) override;
    LONG GetRotation() override { return m_rotation; }
    LONG IsSideways() override { return PtrRotation::isSideways(m_rotation) ? 1 : 0; }
    LONG IsBitmapRotation() override { return m_bitmap; }
    LONG IsBarcodeRotation() override { return m_barcode; }
    // A bitmap or barcode converted for the rotation; width is its extent along the line (dots).
    LONG AddBitmap(const CStringEx& bytes, LONG width) override;
    LONG AddBarcode(const CStringEx& bytes, LONG width) override;
    LONG AddStatistics(const PTR_STATS_INFO& stats) override { return m_stats.Add(stats); }
    void GetStatistics(PTR_STATS_INFO& stats) override { stats = m_stats; }
    void RaiseJobDummySize(LONG value) override
    {
        m_jobDummySize = value > m_jobDummySize ? value : m_jobDummySize;
    }
    LONG GetJobDummySize() override { return m_jobDummySize; }
    LONG GetDataDummySize() override { return m_dataDummySize; }

    // The text path and the output variants, which the model families replace one by one.
    virtual void AddLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData);
    virtual void LayoutText(ByteSpan run, PtrTextAttributes& attr);
    virtual void PlaceEmbeddedBitmap(const CStringEx& bytes, LONG length, LONG spacing);
    virtual void AddTab(const CStringEx& bytes, LONG spacing);
    virtual void PlaceEmbeddedBarcode(const CStringEx& bytes, LONG length, LONG spacing);
    virtual void AddThaiLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData);
    virtual void LayoutThaiText(ByteSpan run, PtrTextAttributes& attr);
    virtual void LayoutMultilingualText(ByteSpan run, PtrTextAttributes& attr);
    virtual LONG FlushThai(CStringEx& out);

    // The setting part of the rotated sequences; families return their own class.
    virtual CPtrBaseSetting* CreateSetting();
    CPtrBaseSetting* GetSetting();
    LONG Station() const { return m_station; }
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrText** TextHolder() const { return m_textHolder; }
    const CStringEx& Block() const { return m_block; }
    const CStringEx& Prefix() const { return m_prefix; }
    LONG LongestLine() const { return m_longest; }
    const RotateIds& Ids() const { return m_ids; }

protected:
    // The output of the 42-column variants: the frame at the full longest line, then the first
    // line's start placed one dot above the ascent, then prefix, block and print page.
    LONG Flush42Column(CStringEx& out);
    LONG P(LONG id) const;
    LONG DeviceValue(LONG id) const;
    CStringEx Command(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1, LONG p5 = -1) const;
    static void Append(CStringEx& out, const CStringEx& bytes)
    {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    CPtrText* Text() const;
    CPtrRuledLine* Ruled() const;
    LONG SidewaysLength() const;
    bool FsLVariant() const;
    // The character settings the object starts from; with content on the line a bitmap or
    // barcode starts on a new line.
    void BringSettings(bool objectLine);
    // ESC J with the feed, then a placeholder for the next line's pre-feed.
    void EndLine(LONG feed);
    // The pre-feed at the recorded place replaced by a feed of the dots (as many ESC J as needed).
    void WritePreFeed(LONG dots);
    // The Thai line gap put in at the pre-feed place.
    void InsertThaiGap();
    // A pending strike-through line merged into the block and begun again; nothing while
    // m_mergesRuledLines is off (models whose rotated lines keep ruled lines out).
    void MergeRuledLine();
    void ClearLineValues();
    // The scale term of a line's closing feed.
    LONG DescentTerm() const;
    void PlaceCharacters(ByteSpan run, PtrTextAttributes& attr, bool thai);
    // Called as a character starts a line, before it is placed (vscale: its vertical
    // magnification); families that put something in front of a line do it here.
    virtual void OnLineStart(LONG vscale);
    // Frame, optional start position, prefix, block, print page, print speed around it all.
    void Assemble(CStringEx& out, const CStringEx& frame, const CStringEx& start) const;
    void Discard();

    const RotateIds& m_ids;
    std::unique_ptr<CPtrBaseSetting> m_setting;
    bool m_mergesRuledLines = true;
    // Whether GB18030 runs are measured as four-byte characters (models without them: off).
    bool m_fourByteCharacters = true;
    LONG m_station;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrText** m_textHolder;
    LONG m_rotation = PtrRotation::Normal;
    LONG m_bitmap = 0;
    LONG m_barcode = 0;
    CStringEx m_block;
    CStringEx m_prefix;
    LONG m_preFeedPlace = -1;
    LONG m_preFeedLength = 0;   // bytes of the feed command at the place
    LONG m_longest = 0;
    LONG m_lineExtent = 0;
    LONG m_lineHeight = 0;
    LONG m_lineDescent = 0;
    LONG m_lineVScale = 0;
    LONG m_lineHasContent = 0;
    LONG m_lineHasChars = 0;
    LONG m_printSpeed = 0;
    PTR_STATS_INFO m_stats;
    LONG m_jobDummySize = 0;
    LONG m_dataDummySize = 0;
    std::unique_ptr<CPtrThaiPrintAdjustment> m_thai;
    CPtrCharacterCode m_converter;
    CPtr874To121CodeTable m_table;
    LONG m_blockCharacterSet = -1;
    LONG m_thaiAscentMax = 0;
    LONG m_thaiGap = 0;
};

}   // namespace printerkit
