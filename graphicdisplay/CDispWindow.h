// One LineDisplay window: its text as a grid of character cells, its cursor, its viewport (where on
// the display's text grid it is shown) and the viewport's scroll position. The text operations
// place text in the cells and build the command bytes that bring the viewport up to date; every
// block goes to the display through the output path in the window's own slot.
//
// The service owns a table of five windows (0 is the whole text area, made at open; 1..4 by
// CreateWindow) and calls them with its lock held.
#pragma once

#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CDispFont.h"
#include "graphicdisplay/CDispLayout.h"
#include "graphicdisplay/COutputDisp.h"
#include "outside/IoCoreB/include/SoBase.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace graphicdisplay {

class CMarqueeInfo;
class CTeletypeInfo;

// One character cell: up to four bytes of one character (a single byte, a lead and trail byte of
// code pages 932 and 936, or a UTF-8 sequence) and a closing zero, the character set in force when
// it was written (low 12 bits), and the character colour. The blank holds 0x7F. A double-width
// character covers the cell on its right too, which keeps what it held.
class CDispData {
public:
    static constexpr BYTE kBlank = 0x7F;
    static constexpr LONG kCharsetMask = 0xFFF;

    CDispData() = default;
    CDispData(const CDispData&) = default;
    CDispData& operator=(const CDispData&) = default;
    virtual ~CDispData() = default;

    // 1..4 bytes; a longer string leaves the cell without bytes (word and colour are still set).
    void Set(const BYTE* bytes, LONG count, LONG word, DWORD colour);
    static CDispData Blank(LONG word, DWORD colour);

    bool HasCharacter() const { return m_bytes[0] != 0; }
    bool IsBlank() const { return m_bytes[0] == kBlank && m_bytes[1] == 0; }
    bool IsUnicode() const { return (m_word & kCharsetMask) == 997; }
    bool IsDoubleByteSet() const;
    bool IsWide(const CDispFont& fonts) const;
    LONG Length() const;
    const BYTE* Bytes() const { return m_bytes; }
    LONG Word() const { return m_word; }
    DWORD Colour() const { return m_colour; }

private:
    BYTE m_bytes[5]{};
    LONG m_word = 0;
    DWORD m_colour = 0;
};

struct DispRect {
    LONG left = 0, top = 0, right = 0, bottom = 0;
};

class CDispWindow {
public:
    using Row = std::vector<CDispData>;

    // What the window's effect thread does.
    enum : LONG { EffectNone = 0, EffectTeletype = 1, EffectMarquee = 2, EffectMarqueeInit = 3 };

    CDispWindow();
    CDispWindow(const CDispWindow&) = delete;
    CDispWindow& operator=(const CDispWindow&) = delete;
    virtual ~CDispWindow();

    // The viewport on the device's text grid and the window's size; the service's stores and parts.
    virtual LONG Create(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth,
                        LONG rows, LONG columns, CCommonProperty* properties, COutputDisp* output,
                        CDispFont* fonts, CDispLayout* layout);
    virtual void SetDoubleByte(bool on) { m_doubleByte = on; }
    // Defines the window on the display (standard mode, windows 1..4); draws nothing.
    virtual LONG Open(LONG window);
    virtual LONG Close();

    virtual LONG DisplayText(const BYTE* text, LONG length, LONG attribute);
    virtual LONG DisplayTextAt(LONG row, LONG column, const BYTE* text, LONG length, LONG attribute);
    virtual LONG ClearText();
    virtual LONG RefreshWindow();
    virtual LONG FlushOutput();
    // direction 1 up, 2 down, 3 left, 4 right.
    virtual LONG ScrollText(LONG direction, LONG units);
    virtual LONG ReadCharacterAtCursor();
    virtual LONG ResendScreen();

    virtual LONG GetPropertyNumber(LONG index);
    virtual LONG SetPropertyNumber(LONG index, LONG value);

    virtual LONG SetRowPatternColor(DWORD colour, LONG pattern);
    virtual LONG SetRowColor(DWORD colour, LONG row);
    virtual void SetCharacterColor(DWORD colour) { m_colour = colour; }
    virtual DispRect GetViewport() const;

    // The first one to four bytes of text, the first in bits 0..7.
    static LONG PackCharacter(const BYTE* bytes, LONG count);
    // ESC | digits and lower-case letters, one upper-case letter: removed.
    static CStringEx StripEscapeSequences(const BYTE* text, LONG length);

    // For tests and the service: the cells and where the viewport stands.
    const std::vector<Row>& Cells() const { return m_cells; }
    LONG ViewportRowOffset() const { return m_rowOffset; }
    LONG ViewportColumnOffset() const { return m_columnOffset; }
    bool IsOpen() const { return m_open; }
    LONG EffectMode() const { return m_effectMode; }
    CMarqueeInfo* Marquee() const { return m_marquee.get(); }
    CTeletypeInfo* Teletype() const { return m_teletype.get(); }
    // The picture of the viewport from the cells, as the window sends it after a scroll: into out
    // (no output; the window bench measures it on its own).
    LONG RenderViewport(CStringEx& out);

    // The effect thread stands still once PauseEffects returns, until ResumeEffects (which lets it go
    // on only while the property store reports DeviceEnabled).
    virtual void PauseEffects();
    virtual void ResumeEffects();
    static constexpr LONG GetMinimumUnitWait() { return 300; }

private:
    bool standardMode() const { return m_layout->IsStandardMode() != 0; }
    LONG outputCharset() const { return m_output->GetCharacterSet(); }
    void setExtended(LONG ext) { m_properties->SetNumber(7, ext); }
    LONG fail(LONG rc, LONG ext)
    {
        setExtended(ext);
        return rc;
    }

    void EffectThreadProc();
    // One pass of each effect; false when the frame was not delivered.
    bool teletypePass();
    bool marqueePass(LONG& cycleEnd);
    bool sendEffectFrame(const CStringEx& frame);
    // Waits ms on the wake event: true when woken, false when the time ran out.
    bool waitWake(LONG ms);
    void rest();
    void stopEffectThread();
    void CreateEffects();
    // Marquee initialisation: the text goes into the cells only.
    LONG StoreText(LONG& row, LONG& column, const BYTE* text, LONG length);
    LONG WriteTeletype(LONG& row, LONG& column, const CStringEx& text, LONG attribute);
    LONG SetEffectProperty(LONG index, LONG value);
    LONG SetMarqueeType(LONG value);
    LONG SetInterCharacterWait(LONG value);
    bool showsWholeWindow() const;
    LONG OpenDeviceWindow();
    LONG CloseDeviceWindow();
    LONG SendToDevice(const CStringEx& block, LONG& ext);
    LONG WriteText(LONG& row, LONG& column, const BYTE* text, LONG length, LONG attribute);
    LONG DoScroll(LONG direction, LONG units);
    LONG ClearScreen();
    void ClearBuffer();
    void MakeCursorCommand(CStringEx& out, LONG row, LONG column) const;
    LONG Redraw();
    bool IsLeadByte(BYTE b) const;
    bool IsTrailByte(BYTE b) const;
    // One text's placing: the viewport's bounds in window cells, the output in segments (a new one
    // at each scroll) and the scrolls so far.
    struct Placement {
        LONG left = 0, top = 0, right = 0, bottom = 0;
        bool perCharacter = false;
        std::vector<CStringEx> segments;
        LONG scrolls = 0;
        bool replacedOnce = false;
        bool pendingScroll = false;
        bool inView(LONG r, LONG c) const;
    };
    enum class CharacterFit { Take, DropLead, Refuse };
    LONG PlaceText(LONG& row, LONG& column, LONG& word, const CStringEx& text, CStringEx& out,
                   bool perCharacter);
    Placement BeginPlacement(LONG& word, bool perCharacter);
    void ReplacePlacedSegment(Placement& p);
    void ScrollPlacement(Placement& p);
    void NextPlacedRow(Placement& p, LONG& row);
    void PlaceLineFeed(Placement& p, LONG& row, LONG& column);
    CharacterFit MeasureCharacter(const CStringEx& text, LONG i, LONG word, LONG& count, LONG& width) const;
    void StorePlacedCell(Placement& p, LONG& row, LONG& column, LONG word, const CDispData& cell, LONG width);
    void EmitPlacedCell(Placement& p, LONG row, LONG column, LONG word, const CDispData& cell, LONG width);
    static LONG ComposeAttribute(LONG mode, LONG word, LONG set);
    void MakeCharsetCommand(CStringEx& out, LONG word, LONG previous) const;
    bool IsDoubleByteCharset(LONG word) const;
    LONG RenderRow(CStringEx& out, LONG windowRow, LONG word, LONG viewportRow, bool perCharacter);
    void SaveState();
    void RestoreState();
    void ScrollCells(LONG direction, BYTE fill, LONG units);
    void MakeColorCommand(CStringEx& out, DWORD colour) const;

    bool m_redrawOnScroll = false;
    bool m_enabled = false;
    LONG m_cursorRow = 0, m_cursorColumn = 0;
    LONG m_cursorUpdate = 1;
    LONG m_rows = 0, m_columns = 0;
    LONG m_window = 0;
    std::vector<Row> m_cells, m_backup;
    LONG m_backupRow = 0, m_backupColumn = 0;
    DispRect m_viewport;
    LONG m_word = 0;
    std::atomic<bool> m_open{false};
    bool m_effectShown = false;
    bool m_wideAllowed = false;
    LONG m_columnOffset = 0, m_rowOffset = 0;
    LONG m_emittedWord = 0, m_rowStartWord = 0;
    LONG m_cursorType = 0;
    CCommonProperty* m_properties = nullptr;
    COutputDisp* m_output = nullptr;
    CDispFont* m_fonts = nullptr;
    CDispLayout* m_layout = nullptr;
    bool m_positioning = false;
    bool m_doubleByte = false;
    DWORD m_colour = 0xFFFFFF;

    // OPOS marquee and teletype values; the effect thread reads them while it runs.
    std::atomic<LONG> m_marqueeType{0}, m_marqueeFormat{0}, m_marqueeUnitWait{0}, m_marqueeRepeatWait{0};
    std::atomic<LONG> m_interCharacterWait{0};
    std::atomic<LONG> m_effectMode{EffectNone};
    // What a disabled window reports, and the sets made meanwhile, replayed at enable.
    LONG m_shadowType = 0, m_shadowFormat = 0, m_shadowUnitWait = 0, m_shadowRepeatWait = 0;
    LONG m_shadowInterCharacterWait = 0;
    std::vector<LONG> m_queuedIndexes, m_queuedValues;
    std::unique_ptr<CTeletypeInfo> m_teletype;
    std::unique_ptr<CMarqueeInfo> m_marquee;

    // The resume, wake and paused events of the effect thread, under one lock.
    std::mutex m_effectLock;
    std::condition_variable_any m_effectSignal;
    bool m_resume = false, m_wake = false, m_paused = false;
    std::thread m_effectThread;
    // The effect thread's own: the last frame and whether it was delivered.
    CStringEx m_lastFrame;
    bool m_lastFailed = false;
};

}   // namespace graphicdisplay
