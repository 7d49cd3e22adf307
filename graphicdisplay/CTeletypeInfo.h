// A window's teletype: the display bytes of each text written while InterCharacterWait is above 0
// are queued and handed out one character (with the commands in front of it) per tick of the
// window's effect thread. Each text keeps a copy of the viewport's rows from before it was written,
// in which the characters shown so far are entered, so that the viewport can be redrawn when a
// line feed scrolls it.
//
// Thread-safety: every public operation takes the object's lock.
#pragma once

#include "graphicdisplay/CDispFont.h"
#include "graphicdisplay/CDispLayout.h"
#include "graphicdisplay/CDispWindow.h"

#include <mutex>
#include <vector>

namespace graphicdisplay {

class CTeletypeInfo {
public:
    CTeletypeInfo(bool doubleByte, const CDispFont* fonts, const CDispLayout* layout);
    CTeletypeInfo(const CTeletypeInfo&) = delete;
    CTeletypeInfo& operator=(const CTeletypeInfo&) = delete;
    virtual ~CTeletypeInfo() = default;

    virtual LONG HasPending() const;
    // The viewport as the teletype has drawn it so far.
    virtual void BuildSnapshotFrame(CStringEx& out);
    // The viewport's rows (from window row rowOffset on) before the next text is written.
    virtual void AddSnapshot(const std::vector<CDispWindow::Row>& rows, LONG columnOffset, LONG rowOffset);
    virtual void AddText(const CStringEx& bytes, LONG attribute, LONG characterSet);
    // all: every pending byte at once; otherwise the next character. 0, or -1 when nothing is left.
    virtual LONG NextFrame(CStringEx& out, bool all);
    // The next character or entry; -1 when the teletype is finished.
    virtual LONG Advance();
    // The window's rows are not needed: a snapshot holds the viewport's rows.
    virtual void SetWindowArea(LONG left, LONG top, LONG right, LONG bottom, LONG windowRows);
    virtual void Clear();
    // Drops the entry at index with its text, attribute and snapshot; an index outside does nothing.
    virtual void RemoveEntry(LONG index);

    LONG CurrentAttribute() const;
    // Whether Advance has just begun an entry (then its attribute goes to the blink state); clears it.
    bool TakeEntryStarted();

private:
    struct Snapshot {
        std::vector<CDispWindow::Row> rows;
        LONG columnOffset = 0, rowOffset = 0;
    };

    LONG BuildCharacterFrame(CStringEx& out);
    bool IsLeadByte(BYTE c) const;
    bool IsTrailByte(BYTE c) const;
    size_t SkipCommands(const CStringEx& bytes, size_t start);
    void BuildRowsFrame(CStringEx& out);
    LONG BuildRowFrame(CStringEx& out, const CDispWindow::Row& row, LONG characterSet, LONG rowIndex);
    void Origin(LONG& left, LONG& top) const;
    void scrollSnapshot();
    LONG viewportRows() const { return m_bottom - m_top; }
    LONG viewportColumns() const { return m_right - m_left; }

    std::vector<CStringEx> m_texts;
    std::vector<LONG> m_attributes;
    std::vector<LONG> m_characterSets;
    std::vector<Snapshot> m_snapshots;
    LONG m_column = 0, m_row = 0;
    LONG m_index = -1;
    LONG m_attribute = 0;
    LONG m_characterSet = 0;
    LONG m_codePage = 437;
    bool m_hasDoubleByte = false;
    bool m_redraw = false;
    bool m_entryStarted = false;
    LONG m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    bool m_doubleByte = false;
    const CDispFont* m_fonts = nullptr;
    const CDispLayout* m_layout = nullptr;
    mutable std::mutex m_lock;
};

}   // namespace graphicdisplay
