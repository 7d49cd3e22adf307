// The receipt stations of the liner-free label printers: the printer's column mode chooses, at
// each paper selection, the line width, the font cells and the characters-per-line list.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinter {

class CPtrV13LinerFreeStReceiptProperty : public CPtrStCommonProperty {
public:
    // One layout: its width, list, cells, page length and pitches; a full line width of 0 keeps
    // the one in use; a one-cell layout takes pending spacings up to its own limit.
    struct Layout {
        LONG width;
        const char16_t* list;
        std::vector<CellRow> cells;
        LONG pageMax, basePitchX, basePitchY, lfMax, fullLineWidth, oneCellSpacingMax;
    };

    explicit CPtrV13LinerFreeStReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG InitValues() override;
    LONG SelectPaper(LONG index) override;
    virtual void ApplyLayout0();
    virtual void ApplyLayout1();
    virtual void ApplyLayout2();
    virtual void ApplyLayout3();
    virtual void ApplyLayout4();
    virtual void ApplyLayout5();
    virtual void ApplyLayout6();
    virtual void ApplyLayout7();
    virtual void ApplyLayout8();
    virtual void ApplyLayout9();
    virtual void ApplyLayout10();

    LONG AppliedColumnMode() const { return m_appliedMode; }

protected:
    void ApplyLayout(const Layout& layout);

private:
    LONG m_columnMode = 6;
    LONG m_pendingSpacing = -1;
    LONG m_pendingChars = -1;
    LONG m_columnModeWidth = 0;
    LONG m_fullLineWidth = 0;
    LONG m_appliedMode = 6;
};

class CPtrV13LinerFreeMltStReceiptProperty : public CPtrV13LinerFreeStReceiptProperty {
public:
    explicit CPtrV13LinerFreeMltStReceiptProperty(LONG station) : CPtrV13LinerFreeStReceiptProperty(station)
    {}
    void ApplyLayout4() override;
    void ApplyLayout5() override;
    void ApplyLayout8() override;
    void ApplyLayout9() override;
};

}   // namespace posprinter
