// The strike-through line merger. The printer has no strike-through: while a text line is
// composed, the merger builds a glyph line of the same geometry (a line glyph under each struck
// character, a blank under the others, the same attribute, tab and code-page commands), and before
// the line is fed it returns the commands that take the print position back to the line's start
// followed by the glyph line, so each glyph falls on its character.
//
// The owner that started the merger in a job (2 text part, 3 rotated printing, 4 page mode) holds
// it until Reset; an operation with owner 1 means whichever owner holds it, any other owner is
// ignored. Not thread-safe: the owning part's lock covers it.
#pragma once

#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/parts/PtrTextRecords.h"

#include <initializer_list>

namespace printerkit {

class CPtrRuledLine {
public:
    CPtrRuledLine(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                  const TextIds& ids = kServiceATextIds);
    CPtrRuledLine(const CPtrRuledLine&) = delete;
    CPtrRuledLine& operator=(const CPtrRuledLine&) = delete;

    // A job begins: active when its data (its spans taken together) strikes through or is empty.
    void Start(LONG owner, std::initializer_list<ByteSpan> data, LONG station);
    // A new line of the same job: as Start, but whether the job strikes through stays as it is.
    void Restart(LONG owner, LONG station);
    void Reset(LONG owner);
    LONG IsActive(LONG owner) const { return Targets(owner) ? m_active : 0; }
    LONG KeepsHeight(LONG owner) const { return Targets(owner) ? m_keepsHeight : 0; }
    LONG Owner() const { return m_owner; }

    void SetCodePage(LONG owner, LONG codePage);
    void SetStartPosition(LONG owner, LONG dots);
    void SetParameters(LONG owner, const PtrTextAttributes& attributes);
    void MarkPosition(LONG owner);
    void AppendLineCharacters(LONG owner, LONG strike, LONG twoByte, LONG byteCount);
    void AppendText(LONG owner, ByteSpan bytes);
    void InsertAt(LONG owner, LONG offset, ByteSpan bytes);
    // Notes a code-table selection (ESC t n) in data sent unchanged.
    void PassThrough(ByteSpan bytes);
    // The bytes that overprint the glyph line, appended to out; nothing when nothing is struck.
    void MergeLine(LONG owner, const PTR_DATA_INFO& info, CStringEx& out);

    static LONG ContainsStrike(std::initializer_list<ByteSpan> data);
    // ESC $ to the dots, in motion units (multiplied before dividing); nothing for a density of 0.
    CStringEx BuildPositionCommand(LONG station, LONG rotation, LONG dots) const;
    // The character size as the text part sets it; the attributes take the new multiples.
    LONG SetScale(CStringEx& out, LONG width, LONG height, LONG station, PtrTextAttributes& attributes) const;

    const CStringEx& GlyphLine() const { return m_glyphs; }
    LONG CodePage() const { return m_codePage; }

private:
    bool Targets(LONG owner) const { return m_owner != 0 && (owner == 1 || owner == m_owner); }
    LONG P(LONG id, LONG station) const;
    void command(CStringEx& out, LONG id, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                 LONG p5 = -1) const;
    void begin(LONG station);

    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    const TextIds& m_ids;
    LONG m_active = 0;
    LONG m_codePage = 0;
    LONG m_owner = 0;
    CStringEx m_glyphs;
    PtrTextAttributes m_startAttributes;
    PtrTextAttributes m_attributes;
    LONG m_startPosition = 0;
    LONG m_strikeSeen = 0;
    LONG m_keepsHeight = 1;
    LONG m_lastGlyphCodePage = 0;
    LONG m_station = 0;
    size_t m_insertionPoint = 0;
};

}   // namespace printerkit
