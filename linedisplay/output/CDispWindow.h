// One display window: its cell rows, viewport, cursor and scroll offsets, and the text operations
// that change the cells and send the bytes that bring the visible part of the display in line.
// Abstract: the character window (CLineWindow) gives the positions and the framing of each block.
// Not thread-safe; the service calls it under its lock.
#pragma once

#include "linedisplay/output/CDispData.h"
#include "linedisplay/output/CMarqueeInfo.h"
#include "linedisplay/output/CTeletypeInfo.h"
#include "linedisplay/output/DisplaySink.h"
#include "platform/base/Sync.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace linedisplay {

// Window property indexes the service forwards.
namespace winprop {
constexpr LONG kDeviceEnabled = 3;
constexpr LONG kColumns = 5002;
constexpr LONG kCursorColumn = 5004;
constexpr LONG kCursorRow = 5005;
constexpr LONG kCursorUpdate = 5006;
constexpr LONG kInterCharacterWait = 5012;
constexpr LONG kMarqueeRepeatWait = 5013;
constexpr LONG kMarqueeType = 5014;
constexpr LONG kMarqueeUnitWait = 5015;
constexpr LONG kRows = 5016;
constexpr LONG kMarqueeFormat = 5017;
constexpr LONG kCursorType = 5019;
}   // namespace winprop

// Extended result codes of the window operations.
namespace winerr {
constexpr LONG kIllegalValue = 10005;
constexpr LONG kBusy = 10010;
constexpr LONG kRowOutside = 300001;
constexpr LONG kColumnOutside = 300002;
constexpr LONG kPlacedRowOutside = 300003;
constexpr LONG kPlacedColumnOutside = 300004;
}   // namespace winerr

enum class ScrollDirection : LONG { Up = 1, Down = 2, Left = 3, Right = 4 };

// What the window's worker paces: nothing, teletype characters, marquee frames, or nothing while
// the marquee's text is put into the cells (MarqueeType 5).
enum class OutputMode : LONG { Idle = 0, Teletype = 1, MarqueeRunning = 2, MarqueeFilling = 3 };

class CDispWindow {
public:
    using Row = std::vector<CDispData>;

    CDispWindow();
    virtual ~CDispWindow();
    CDispWindow(const CDispWindow&) = delete;
    CDispWindow& operator=(const CDispWindow&) = delete;

    virtual LONG Create(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth, LONG rows,
                        LONG columns, DisplaySink& sink, LONG enabled);
    virtual LONG Initialize(LONG windowNumber);
    void SetSharedObjects(LONG windowNumber, LONG windowMode, LONG doubleByte);

    virtual LONG DisplayText(const BYTE* data, LONG length, LONG attribute);
    virtual LONG DisplayTextAt(LONG row, LONG column, const BYTE* data, LONG length, LONG attribute);
    virtual LONG ClearText();
    virtual LONG ScrollText(LONG direction, LONG units);
    virtual LONG RefreshWindow();
    // The window became current or the display is restored: it shows what it shows now (the
    // teletype's snapshot, the marquee's frame or the viewport), the output's character set first.
    virtual LONG Activate();
    // The window stops being current or the device is released: the worker pauses.
    virtual LONG Deactivate();
    virtual BYTE ReadCharacterAtCursor() const;
    virtual LONG GetProperty(LONG index) const;
    virtual LONG SetProperty(LONG index, LONG value);
    virtual LONG IsGraphic() const { return 0; }
    // The indexes GetProperty answers: Columns, Rows, the cursor, CursorType and the timed-output
    // values.
    static bool timedOrCursorProperty(LONG index) { return index == winprop::kColumns || index == winprop::kRows ||
        index == winprop::kCursorColumn || index == winprop::kCursorRow || index == winprop::kCursorUpdate ||
        index == winprop::kCursorType || timedSlot(index) >= 0; }
    LONG viewportRows() const { return viewportHeight(); }
    LONG viewportColumns() const { return viewportWidth(); }
    // The window goes away: its worker ends.
    LONG Destroy() { return StopThread(); }
    // 0 to 4 for InterCharacterWait, MarqueeRepeatWait, MarqueeType, MarqueeUnitWait and
    // MarqueeFormat; -1 for any other index.
    static int timedSlot(LONG index);

    // The worker that paces the window's timed output; while the window has none (output mode
    // idle) it waits for its run event. PauseThread returns once the worker has acknowledged.
    virtual LONG StopThread();
    void PauseThread();
    void ResumeThread();
    bool workerRunning() const { return m_worker.get() != nullptr; }
    bool workerPaused() const { return m_paused; }
    OutputMode outputMode() const { return m_outputMode; }

    // Puts data into the cells at row, column and appends to out the bytes that show the visible
    // part; row, column and attribute end where the text ended. The result counts the scrolls, -1
    // when placing failed (a double-byte character the window cannot show).
    LONG ParseText(LONG& row, LONG& column, LONG& attribute, const BYTE* data, LONG length, CStringEx& out,
                   LONG positionEach);

    LONG ChangeAttribute(LONG kind, LONG word, LONG value) const;
    LONG BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const;
    LONG BuildAttributeReset(CStringEx& out) const;
    void AppendAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const
    {
        CDispCmd().AppendAttributeChange(out, newWord, oldWord);
    }
    LONG IsLeadByte(BYTE byte) const;
    LONG IsTrailByte(BYTE byte) const;
    virtual LONG IsDoubleByteCharacterSet(LONG word) const;
    LONG BuildContents(CStringEx& out);
    LONG BuildRow(CStringEx& out, LONG windowRow, LONG attribute, LONG viewportRow, LONG positionEach) const;
    void ScrollCells(ScrollDirection direction, BYTE fill, LONG count);

    LONG rows() const { return m_rows; }
    LONG columns() const { return m_columns; }
    LONG cursorRow() const { return m_cursorRow; }
    LONG cursorColumn() const { return m_cursorColumn; }
    LONG rowOffset() const { return m_rowOffset; }
    LONG columnOffset() const { return m_columnOffset; }
    LONG ResultCodeExtended() const { return m_extended; }
    LONG lastAttribute() const { return m_lastAttribute; }
    const std::vector<Row>& cells() const { return m_cells; }

protected:
    virtual LONG Send(const CStringEx& bytes, LONG& extended);
    // bytes between a window's head and tail commands, as one block.
    LONG SendFramed(std::initializer_list<BYTE> head, const CStringEx& bytes, std::initializer_list<BYTE> tail,
                    LONG& extended);
    // Called by Initialize before the cells are made; its failure fails Initialize. Starts the
    // worker.
    virtual LONG StartThread();
    void setExtended(LONG extended) { m_extended = extended; }
    // Viewport-relative row and column.
    virtual LONG BuildPosition(CStringEx& out, LONG row, LONG column) const = 0;
    // Makes the window's marquee and teletype when it has none (base: the plain ones).
    virtual LONG CreateMarqueeTeletype();
    // The lower bound of the marquee's unit wait, in milliseconds (the worker also keeps 100).
    virtual LONG MinimumMarqueeWait() const { return m_minimumMarqueeWait; }
    // 1 when text may be typed out; a window that cannot answers 0 and its teletype text is
    // refused with 10010.
    virtual LONG CanTeletype() const { return 1; }
    // Initialize's first step (StartThread runs it when a replaced Initialize did not):
    // CreateMarqueeTeletype and the viewport and window size given to both.
    LONG InitializeTimedOutput();
    // A marquee of type 1 to 4 starts: it reads the window's cells in place.
    virtual void GiveCellsToMarquee() { m_marquee->SetCells(&m_cells); }

    // What the output mode makes of a text operation: refused while a marquee runs (extended
    // 10010 set), into the cells only while a marquee is being filled, queued for the teletype
    // while InterCharacterWait is above 0, else shown now.
    enum class TextRoute { Refused, Fill, Queue, Show };
    TextRoute routeText();
    // Before text is queued or shown: a viewport a marquee drew is brought back from the cells
    // (offsets 0) first.
    LONG redrawAfterMarquee();
    // Text parsed with every character positioned goes to the teletype and the worker resumes;
    // refused (106, extended 10010) when CanTeletype says no. attribute is the OPOS attribute.
    LONG enqueueTeletype(const CStringEx& bytes, LONG attribute);
    // ClearText while text is queued: the worker pauses and the queue empties.
    void dropQueuedText();
    // Both scroll offsets back to 0.
    virtual void HomeViewport() { m_rowOffset = m_columnOffset = 0; }
    // Refused with 10010 while MarqueeType or InterCharacterWait is not 0.
    bool scrollRefused();

    LONG PutText(LONG row, LONG column, const BYTE* data, LONG length, LONG attribute);
    LONG queueText(LONG& row, LONG& column, const BYTE* data, LONG length, LONG attribute);
    LONG Scroll(LONG direction, LONG units);
    LONG Clear();
    void ClearCells();
    // The viewport from the cells; the graphic window draws its dots.
    virtual LONG Redraw();
    void SaveBackup();
    void RestoreBackup();
    LONG viewportHeight() const { return m_bottom - m_top; }
    LONG viewportWidth() const { return m_right - m_left; }
    CDispData emptyCell() const;
    LONG timedValue(LONG index) const { return m_live[static_cast<size_t>(timedSlot(index))]; }

    std::unique_ptr<CMarqueeInfo> m_marquee;
    std::unique_ptr<CTeletypeInfo> m_teletype;
    std::atomic<OutputMode> m_outputMode{OutputMode::Idle};
    // A marquee was shown: the next text output redraws the viewport first.
    bool m_marqueeShown = false;
    LONG m_minimumMarqueeWait = 0;

    // Viewport on the display: right and bottom exclusive.
    LONG m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    LONG m_rows = 0, m_columns = 0;
    LONG m_windowNumber = 0;
    LONG m_windowMode = 0;
    LONG m_doubleByte = 0;
    // A window whose viewport is one column wide cannot show a double-byte character.
    bool m_doubleByteAllowed = true;
    DisplaySink* m_sink = nullptr;

private:
    struct Parse;
    friend struct Parse;

    // The timed-output values (InterCharacterWait, MarqueeRepeatWait, MarqueeType,
    // MarqueeUnitWait, MarqueeFormat): live while enabled, saved while disabled; what was set while
    // disabled is applied again, in order, at each enabling.
    static constexpr size_t kTimedValues = 5;
    LONG setTimedValue(LONG index, LONG value);
    LONG setInterCharacterWait(LONG value);
    LONG setMarqueeType(LONG value);
    bool viewportIsWholeWindow() const { return viewportHeight() == m_rows && viewportWidth() == m_columns; }
    DWORD RunThread();
    // One pass of the worker in teletype or marquee mode.
    struct WorkerState;
    void teletypePass(WorkerState& state);
    // BuildContents and BuildRow appending to out (BuildRow's out starts empty).
    LONG appendContents(CStringEx& out);
    LONG appendRow(CStringEx& out, LONG windowRow, LONG attribute, LONG viewportRow, LONG positionEach) const;
    void marqueePass(WorkerState& state);
    // Text not yet typed is dropped (the cells hold it all).
    void dropTeletypeText();

    // Read by the worker while the caller sets them.
    std::array<std::atomic<LONG>, kTimedValues> m_live{};
    LONG m_saved[kTimedValues] = {};
    std::vector<std::pair<LONG, LONG>> m_pending;
    plat::UniqueHandle m_worker;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_paused{false};
    plat::UniqueHandle m_acknowledge, m_run, m_pause;
    // Makes the paused flag and the run and pause events change together.
    std::mutex m_eventLock;
    // The window's blocks leave one at a time, whether the caller or the worker sends them.
    plat::CriticalSection m_sendLock;
    // The block a framed send builds, under the send lock.
    CStringEx m_frame;
    // The caller's buffers, kept between calls so that a line allocates nothing: the text's
    // bytes, the row the parse is writing, and one cursor position.
    CStringEx m_textBytes;
    CStringEx m_segment;
    mutable CStringEx m_position;

    LONG m_rowOffset = 0, m_columnOffset = 0;
    LONG m_cursorRow = 0, m_cursorColumn = 0;
    LONG m_cursorUpdate = 1;
    LONG m_cursorType = 0;
    LONG m_enabled = 0;
    bool m_reverse = false;
    bool m_redrawOnScroll = false;
    bool m_positionLost = false;
    LONG m_lastAttribute = 0;
    LONG m_sentAttribute = 0;
    LONG m_rowStartAttribute = 0;
    LONG m_extended = 0;
    std::vector<Row> m_cells;
    std::vector<Row> m_backup;
    LONG m_backupRow = 0, m_backupColumn = 0;
};

}   // namespace linedisplay
