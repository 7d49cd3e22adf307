// The teletype of one window: the texts DisplayText queued while InterCharacterWait is above 0,
// which the window's worker sends one character a unit. For each queued text it keeps a snapshot
// of the viewport's rows as they were before the text and brings the first one up to date unit by
// unit, so that a refresh while text is still being typed shows what the display shows. The lock
// is re-entrant and held by every operation but the byte tests and the cursor steps.
#pragma once

#include "linedisplay/output/CDispData.h"
#include "platform/base/Sync.h"
#include "posshared/display/WindowGeometry.h"

#include <deque>
#include <vector>

namespace linedisplay {

class CTeletypeInfo : protected posshared::display::WindowGeometry {
public:
    using Row = std::vector<CDispData>;

    CTeletypeInfo() = default;
    virtual ~CTeletypeInfo() = default;
    CTeletypeInfo(const CTeletypeInfo&) = delete;
    CTeletypeInfo& operator=(const CTeletypeInfo&) = delete;

    LONG HasPending();
    // The current snapshot with the characters sent so far, every row positioned.
    LONG BuildPending(CStringEx& out);
    // The viewport's rows before the next queued text (window rows from rowOffset on).
    LONG PushSnapshot(const std::vector<Row>& cells, LONG columnOffset, LONG rowOffset);
    // text: the device bytes of the text as parsed with a position for every character.
    LONG Enqueue(const CStringEx& text, LONG attribute, LONG characterSet);
    // all: every queued text's remaining bytes at once; else the next unit. 0, or -1 with
    // nothing to send.
    LONG GetOutput(CStringEx& out, LONG all);
    // The next unit, or the next text when the first is done: 0, or -1 when nothing is left.
    LONG Advance();
    LONG SetGeometry(LONG left, LONG top, LONG right, LONG bottom, LONG rows, LONG columns);
    LONG SetGeometryByRow(LONG top, LONG left, LONG bottom, LONG right, LONG rows, LONG columns);
    void Reset();
    // Whether the next unit is the first of a text, and that text's OPOS attribute.
    LONG IsNewText(LONG& newText, LONG& attribute);
    // The attribute of the last queued text (0 with none).
    LONG LastAttribute();

    LONG IsLeadByte(BYTE byte) const;
    LONG IsTrailByte(BYTE byte) const;
    // 0 when offset falls on the second byte of a double-byte character or just after a lead
    // byte that ends the bytes; else 1.
    LONG IsCharacterStart(const CStringEx& bytes, LONG offset) const;

protected:
    virtual LONG AdvanceColumn(LONG column, LONG count) { return column + count; }
    virtual LONG AdvanceRow(LONG row, LONG count) { return row + count; }
    LONG BuildStep(CStringEx& out);
    // The command bytes in front of the next character, followed on the snapshot: cursor
    // positions, line feeds (scrolling the snapshot), blink and reverse.
    virtual LONG SkipCommands(const CStringEx& bytes, LONG start);
    LONG BuildSnapshot(CStringEx& out);
    LONG BuildSnapshotRow(CStringEx& out, LONG viewportRow, LONG attribute);
    virtual void ClearCell(CDispData& cell) const { cell = CDispData(CDispData::kEmpty, 0); }
    virtual LONG CharacterWidth(const CDispData& cell) const { return cell.isDoubleByte() ? 2 : 1; }
    virtual LONG CharacterHeight(const CDispData&) const { return 1; }

    // The cursor command to a display row and column.
    virtual LONG BuildCursor(CStringEx& out, LONG row, LONG column) const;
    // Stores byte at the cursor of the current snapshot.
    void storeAtCursor(BYTE byte);

    struct Queued {
        CStringEx text;
        LONG attribute = 0;
        LONG characterSet = 0;
        std::vector<Row> snapshot;
    };

    bool m_geometrySet = false;
    // The first entry's snapshot is the current one.
    std::deque<Queued> m_queue;
    // Taken before the text is parsed; the text's Enqueue takes it along.
    std::vector<Row> m_nextSnapshot;
    LONG m_columnOffset = 0, m_rowOffset = 0;
    LONG m_unitIndex = -1;
    LONG m_currentAttribute = 0;
    LONG m_characterSet = 437;
    LONG m_doubleByte = 0;
    LONG m_cursorColumn = 0, m_cursorRow = 0;
    LONG m_snapshotAttribute = 0;
    bool m_scrolled = false;
    mutable plat::CriticalSection m_lock;
};

}   // namespace linedisplay
