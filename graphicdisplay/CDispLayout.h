// The screen layout the display divides its screen by: text rows and columns, the largest grid the
// character-grid function may set, and, in the standard mode, the text area and the area beside it
// in dots. Fixed row and column mode is layouts 1 to 15; every other number is the standard mode.
#pragma once

#include "posshared/CStringEx.h"

#include <string>

namespace graphicdisplay {

using posshared::CStringEx;

class CDispLayout {
public:
    static constexpr LONG kDefaultLayout = 20;

    CDispLayout() = default;
    virtual ~CDispLayout() = default;

    void SetLayout(LONG number) { m_layout = number; }
    LONG GetLayout() const { return m_layout; }
    LONG IsStandardMode() const { return m_layout <= 0 || m_layout >= 16 ? 1 : 0; }

    LONG GetRows() const;
    LONG GetColumns() const;
    LONG GetMaxRows() const;
    LONG GetMaxColumns() const;
    LONG GetTextAreaWidth() const;
    LONG GetTextAreaHeight() const;
    LONG GetOtherAreaWidth() const;
    LONG GetOtherAreaHeight() const;
    // US ( K 2 0 1 n.
    LONG MakeSelectCommand(CStringEx& out) const;

    // The setup dialog's list text of a layout; empty for a number without a row.
    static std::string ListText(LONG number);
    // The layout numbers that have a row, in the order the setup dialog lists them.
    static const LONG* Numbers(size_t& count);

private:
    LONG m_layout = kDefaultLayout;
};

}   // namespace graphicdisplay
