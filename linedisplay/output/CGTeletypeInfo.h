// The graphic window's teletype: positions and measures in dots, and the graphic window's commands
// recognised in front of each character.
#pragma once

#include "linedisplay/output/CTeletypeInfo.h"

namespace linedisplay {

class CGTeletypeInfo : public CTeletypeInfo {
public:
    LONG SkipCommands(const CStringEx& bytes, LONG start) override;
    LONG CharacterWidth(const CDispData& cell) const override;
    LONG CharacterHeight(const CDispData& cell) const override;

protected:
    LONG AdvanceColumn(LONG column, LONG count) override { return column + 8 * count; }
    LONG AdvanceRow(LONG row, LONG count) override { return row + 16 * count; }
    void ClearCell(CDispData& cell) const override { cell = CDispData(CDispData::kEmpty, 0); }
    LONG BuildCursor(CStringEx& out, LONG row, LONG column) const override;
};

}   // namespace linedisplay
