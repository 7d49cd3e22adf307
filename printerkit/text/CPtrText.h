// The text part of the printer control: it cuts print data into text runs, controls and escape
// sequences, and composes the command bytes of one station's print job, its journal copy and its
// validation. It never talks to the port: every command comes from the command builder by id and
// every capability from the property store. Model families replace single operations.
//
// Files by subject: CPtrTextTokens.cpp (tokenizer and dispatch), CPtrTextCompose.cpp (the
// composition entries and the text runs), CPtrTextHandlers.cpp (the control handlers),
// CPtrTextImages.cpp (registered bitmaps and escape barcodes), CPtrTextJustified.cpp (multi-byte
// characters and the justified composition), CPtrTextThai.cpp (the Thai compositions).
//
// The composition entries and GetColumn take the part's lock; the other operations run under it
// when called from them and take no lock when other parts call them.
#pragma once

#include "platform/base/RecursiveMutex.h"
#include "platform/base/ThreadMark.h"
#include "printerkit/parts/CPtrBaseText.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrRuledLine.h"
#include "printerkit/parts/PartHolders.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/parts/PtrTextRecords.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace printerkit {

class CPtrThaiAdjustmentStandard;

// The fields of an escape barcode's parameter text.
struct PTR_BARCODE_ESCAPE_INFO {
    LONG Symbology = 0;
    LONG Height = 0;
    LONG Width = 0;
    LONG Alignment = 0;
    LONG TextPosition = 0;
    CStringEx Data;
};

// What an escape barcode's builder does; the barcode builders derive from it.
class CPtrEscapeBarcode {
public:
    virtual ~CPtrEscapeBarcode() = default;
    // Checks the data for the station and symbology; may rewrite it.
    virtual LONG CheckData(LONG station, LONG symbology, CStringEx& data, LONG* ext) = 0;
    // Builds the bytes; width comes back as the printed width.
    virtual LONG Build(LONG station, const PTR_BARCODE_ESCAPE_INFO& info, LONG& width, LONG rotation,
                       CStringEx& out, LONG pageMode) = 0;
};

class CPtrBaseBarcode;

// A barcode builder as the escape drives it (PrepareData, then BuildBarcode); null stays null.
std::unique_ptr<CPtrEscapeBarcode> MakeEscapeBarcode(std::unique_ptr<CPtrBaseBarcode> builder);

class CPtrText : public CPtrBaseText {
public:
    CPtrText(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrRegisteredBmpList* bitmaps,
             CPtrOptions** optionsHolder, const TextIds& ids = kServiceATextIds);
    ~CPtrText() override;
    CPtrText(const CPtrText&) = delete;
    CPtrText& operator=(const CPtrText&) = delete;

    // What other parts call.
    CStringEx MakePrintData(const CStringEx& data, PTR_DATA_INFO& info) override;
    CStringEx MakeJournalData(const CStringEx& data, PTR_DATA_INFO& info) override;
    LONG ValidatePrintData(LONG station, const CStringEx& data, LONG sideways) override;
    LONG SetLogoData(LONG location, const CStringEx& data, LONG* ext) override;
    CStringEx GetLogoData(LONG location) override;
    // The column of the one-line mode, in the dots of the character widths.
    LONG GetColumn() override;
    // Cuts the next token from data at pos (pos moves past it); the result is 0 or 106.
    LONG NextToken(const CStringEx& data, size_t& pos, PtrToken& token, LONG sideways) override;
    LONG DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                         LONG& aux, ByteSpan attached, LONG pageMode) override;
    LONG ComposeLine(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr) override;
    LONG IsLeadByte(BYTE b) override;
    LONG IsTrailByte(BYTE b) override;
    PTR_STATS_INFO GetStatistics() override;
    void ResetStatistics() override;
    LONG GetGb18030TrailLength(ByteSpan run, size_t position) override;
    CPtrRuledLine* GetRuledLine() override { return m_ruled.get(); }

    // Tokenizer.
    virtual LONG ParseEscape(ByteSpan data, size_t index, LONG& code, LONG& number, LONG& length,
                             LONG sideways);
    virtual LONG IsJournalControl(LONG code);
    virtual LONG IsLineBreakingControl(LONG code);

    // Handlers.
    virtual LONG DoCarriageReturn(CStringEx& out, PTR_DATA_INFO& info);
    virtual LONG FeedLines(CStringEx& out, PTR_DATA_INFO& info, LONG n);
    virtual LONG DoLineFeed(CStringEx& out, PTR_DATA_INFO& info);
    virtual LONG DoTab(CStringEx& out, PTR_DATA_INFO& info);
    virtual LONG SetNormal(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr);
    virtual LONG FireStamp(CStringEx& out, PTR_DATA_INFO& info);
    virtual LONG SetBold(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on);
    virtual LONG SetItalic(PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on);
    virtual LONG SetColor(CStringEx& out, PTR_DATA_INFO& info, LONG colour);
    virtual LONG SetFullColor(CStringEx& out, PTR_DATA_INFO& info, LONG value);
    virtual LONG SetCharacterScale(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG width,
                                   LONG height);
    virtual LONG SetAlignment(CStringEx& out, PTR_DATA_INFO& info, LONG alignment);
    virtual LONG SetReverseVideo(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on);
    virtual LONG CutPaper(CStringEx& out, PTR_DATA_INFO& info, LONG percentage, bool fromStamp = false);
    virtual LONG PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& aux);
    virtual LONG FeedAndCut(CStringEx& out, PTR_DATA_INFO& info);
    virtual LONG FeedCutAndStamp(CStringEx& out, PTR_DATA_INFO& info, LONG percentage);
    virtual LONG FeedUnits(CStringEx& out, PTR_DATA_INFO& info, LONG n);
    // After FeedUnits appended its feed: the dots fed (a family may count them as lines).
    virtual void CountFedDots(LONG, LONG) {}
    virtual LONG FeedReverse(CStringEx& out, PTR_DATA_INFO& info, LONG n);
    virtual LONG SetTypeface(LONG n);
    // The typeface escape of the print data: SetTypeface here; families that switch the font on the
    // printer produce its bytes.
    virtual LONG SelectTypeface(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG n);
    virtual LONG SetUnderline(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG thickness);
    virtual LONG SetShading(LONG n);
    virtual LONG SetSubscript(LONG on);
    virtual LONG SetSuperscript(LONG on);
    virtual LONG PrintRegisteredBitmapPage(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& aux);
    virtual LONG SetNormalPage(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr);
    virtual LONG PutEmbeddedData(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached);
    virtual LONG PutPassThroughData(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached);
    virtual LONG SetStrikeThrough(PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on, LONG thickness);
    virtual LONG MirrorNormal(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr);

    // Escape barcodes.
    virtual LONG PrintEscapeBarcode(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached);
    virtual LONG CheckBarcodeStation(const PTR_DATA_INFO& info);
    virtual LONG PrintEscapeBarcodePage(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached);
    virtual LONG CheckBarcodeStationPage(const PTR_DATA_INFO& info);
    virtual LONG ParseBarcodeParameters(ByteSpan text, PTR_BARCODE_ESCAPE_INFO& info);
    virtual LONG IsBarcodeNumber(ByteSpan field);
    // Null when no builder serves the symbology.
    virtual std::unique_ptr<CPtrEscapeBarcode> CreateBarcode(LONG station, LONG symbology);
    virtual void CountBarcode(LONG width, LONG height, LONG station);

    // Multi-byte characters and the justified composition.
    virtual LONG HandleControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info,
                               PtrTextAttributes& attr, LONG& aux, ByteSpan attached, LONG pageMode,
                               PtrLineState& line);
    virtual LONG ComposeLineEx(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                               PtrLineState& line);
    virtual void InitLineState(PtrLineState& line, const PTR_DATA_INFO& info);
    virtual LONG GetSingleByteWidth(const PTR_DATA_INFO& info, const PtrTextAttributes& attr);
    virtual LONG GetDoubleByteWidth(const PTR_DATA_INFO& info, const PtrTextAttributes& attr);
    virtual LONG SetJustification(CStringEx& out, LONG alignment, PTR_DATA_INFO& info, PtrLineState& line);
    virtual void FlushJustifiedLine(CStringEx& out, PTR_DATA_INFO& info, PtrLineState& line);
    virtual LONG IsDoubleByteChar(ByteSpan pair);
    virtual LONG GetAlignmentOffset(const PtrLineState& line);
    virtual LONG UseJustifiedComposition(const CStringEx& data, const PTR_DATA_INFO& info);
    virtual LONG ComposeLineGb18030(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info,
                                    PtrTextAttributes& attr);

    // Thai.
    virtual CStringEx MakeThaiPrintData(const CStringEx& data, PTR_DATA_INFO& info);
    virtual CStringEx MakeThaiOnePassData(const CStringEx& data, PTR_DATA_INFO& info);
    virtual CStringEx MakeFontCommand(LONG rotation, LONG station, LONG font);

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrRegisteredBmpList* Bitmaps() const { return m_bitmaps; }
    CPtrOptions** OptionsHolder() const { return m_optionsHolder; }
    // The command and capability ids of the service the part runs in.
    const TextIds& Ids() const { return m_ids; }
    CPtrThaiAdjustmentStandard* ThaiAdjustment() const { return m_thai.get(); }
    LONG Alignment() const { return m_alignment; }

protected:
    // A value of the store with the internal flag; 0 without a store. While a job runs, the values
    // it reads again and again that nothing changes during a job (KeptForJob) come from the store
    // at their first read and are kept till the job ends.
    LONG P(LONG id, LONG station) const;
    // The slot of a value kept for a job, or -1 for a value read at every read.
    static int KeptSlot(LONG id);
    // The job's kept values, for its thread, from a composition entry's start to its end; a job
    // inside a job shares the outer one's.
    class JobScope {
    public:
        explicit JobScope(CPtrText& text);
        ~JobScope();
        JobScope(const JobScope&) = delete;
        JobScope& operator=(const JobScope&) = delete;

    private:
        CPtrText& m_text;
        bool m_nested;
    };
    std::u16string PS(LONG id, LONG station) const;
    // Appends the bytes of a command.
    void Emit(CStringEx& out, LONG id, LONG station, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
              LONG p5 = -1) const;
    // The station whose fonts the job prints with.
    static LONG FontStation(const PTR_DATA_INFO& info);
    // The merger's line appended and a new line begun, when it strikes through.
    void FlushMerger(CStringEx& out, const PTR_DATA_INFO& info);
    static void MarkLineFed(PTR_DATA_INFO& info);
    static void SetLineFresh(PTR_DATA_INFO& info);
    static bool OneLine(const PTR_DATA_INFO& info) { return (info.Control & txf::OneLine) != 0; }
    // The job's start and end shared by the composition entries.
    void BeginJob(const CStringEx& data, PTR_DATA_INFO& info, bool logos);
    void EndJob(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, bool justified,
                PtrLineState& line);
    // The token loop shared by MakePrintData, the journal copy and the Thai entries (and a
    // service's own builds over it): runs composes one text run, handlers says whose controls'
    // handlers run (every one, or those the journal copy keeps, IsJournalControl); a logo
    // control puts its logo in front either way. A line the service places itself is composed by
    // ComposeLineEx and its controls go through HandleControl.
    enum class RunKind { Ordinary, ThaiAdjusted, ThaiOnePass };
    enum class Handlers { All, JournalKept };
    CStringEx Compose(const CStringEx& data, PTR_DATA_INFO& info, RunKind runs,
                      Handlers handlers = Handlers::All);
    // The multi-byte code page of the device's CharacterSet for the pair test, or 0.
    LONG DoubleByteCodePage();
    static bool IsLeadByteOf(LONG codePage, BYTE b);
    static bool IsTrailByteOf(LONG codePage, BYTE b);
    static LONG Gb18030Length(ByteSpan run, size_t position);
    bool Gb18030Mode();
    // Where the composition reads: the job's data, or a logo put in front of what remains of it.
    // A logo is read in place (it holds no logo control), so logos never copy the data.
    struct DataCursor {
        const CStringEx* source;
        size_t pos = 0;
        const CStringEx* resume = nullptr;
        size_t resumePos = 0;

        explicit DataCursor(const CStringEx& data) : source(&data) {}
        bool More()
        {
            while (pos >= source->size()) {
                if (!resume) return false;
                source = resume;
                pos = resumePos;
                resume = nullptr;
            }
            return true;
        }
        void PutInFront(const CStringEx& logo)
        {
            if (resume || logo.empty()) return;
            resume = source;
            resumePos = pos;
            source = &logo;
            pos = 0;
        }
    };
    // The image's and barcode's shared tail: flags, line feed in front, the bytes, statistics.
    void PlaceImage(CStringEx& out, PTR_DATA_INFO& info, const CStringEx& bytes, LONG width);
    LONG Divide(LONG value, LONG id, LONG station) const;

    const TextIds& m_ids;
    PTR_STATS_INFO m_stats;
    LONG m_lineCounted = 0;
    plat::RecursiveMutex m_lock;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrOptions** m_optionsHolder;
    CPtrRegisteredBmpList* m_bitmaps;
    LONG m_alignment = -1;
    CStringEx m_topLogo;
    CStringEx m_bottomLogo;
    LONG m_column = 0;
    std::unique_ptr<CPtrRuledLine> m_ruled;
    std::unique_ptr<CPtrThaiAdjustmentStandard> m_thai;
    LONG m_lineWidth = 0;
    LONG m_linePosition = 0;
    CStringEx m_mirror;   // scratch output of the mirrored handler calls

private:
    // One station's value for each kept id; a read for another station reads the store.
    struct KeptValue {
        bool read = false;
        LONG station = 0;
        LONG value = 0;
    };
    static constexpr size_t kKeptSlots = 5;
    std::atomic<plat::ThreadMark> m_jobThread{nullptr};   // the thread of the job that runs, if any
    mutable std::array<KeptValue, kKeptSlots> m_kept{};
};

}   // namespace printerkit
