// The receipt stations of the compact families Pocket2, Pocket1 (with its 42-column mode), Pocket3
// and Pocket98. Pocket1 is the kit's Pocket1 receipt (the table and paper switch the first service
// builds too) with this service's values over it; the other tables are edits of the kit's 180 dpi
// (Pocket2) and 203 dpi (Pocket3, Pocket98) receipt tables. Pocket2 and Pocket3 share one body: the
// paper records 1 and 3 install the family's narrow font set once, the other records put the table's
// fonts back after it; Pocket98 installs the font set of each of its seven records.
#pragma once

#include "posprinter2/output/CPtrStCommonProperty.h"
#include "printerkit/station/Pocket1Receipt.h"

#include <string>
#include <vector>

namespace posprinter2 {

namespace pocket {

using Table = printerkit::CPtrStCommonProperty::Table;
using CellRow = printerkit::CPtrStCommonProperty::CellRow;

constexpr LONG SelectedPaperRecord = 0x2000;   // Pocket98: the paper record selected last

// The fonts a paper record installs (the first also in both extra fonts), with the line width and
// BasePitchY they set (0: left as they are).
struct FontSet {
    std::vector<CellRow> cells;
    LONG lineWidth = 0;
    LONG basePitchY = 0;
};

// The Pocket2 and Pocket3 receipt tables, which the multi-font stations edit.
const Table& Pocket2ReceiptTable();
// The kit's Pocket1 table with this service's font index 0 and the paper width asked at enabling
// (Pocket3's table is built on it).
Table Pocket1Table();
// A table that holds only these font cells.
Table CellsOnly(std::vector<CellRow> cells);
const Table& Pocket3ReceiptTable();
// A table's fonts with its BasePitchY, the width left as it is.
FontSet WideFontsOf(const Table& table);
// The DWORD "OptionPaperIndex" of the device key; current when it is missing or the key does not
// open.
LONG ReadPaperIndexOption(const std::u16string& deviceKey, LONG current);

}   // namespace pocket

// What Pocket2 and Pocket3 share: the device key name, the narrow-set flag (0x11000 answers it as
// the result and leaves the value alone), the head-to-cutter distance from any caller, and the paper
// switch by the record selected.
class CPtrPocketStReceiptProperty : public printerkit::CutterDistanceWrite<CPtrStCommonProperty> {
public:
    ~CPtrPocketStReceiptProperty() override;

    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    // Keeps the device key name when one is given, then the "Rec" overrides under "Custom".
    LONG LoadCustomValues(const std::u16string& deviceName) override;
    LONG InitValues() override;
    // 106 for an index outside 0..9 or an empty record. The font index becomes the record's default
    // unless "OptionDefaultRecLineChars" is non-zero; records 1 and 3 install the narrow set (once),
    // the others put the table's fonts back after it; the record is applied again at the width in use.
    LONG SelectPaper(LONG index) override;

    // The narrow set in place of every font, its width and BasePitchY; SetLineChars's result.
    virtual LONG UseNarrowFontSet();

    bool NarrowFontSetInstalled() const { return m_narrowSet != 0; }
    const std::u16string& DeviceKeyName() const { return m_deviceKey; }

protected:
    CPtrPocketStReceiptProperty() = default;

    // The class's table, its wide fonts (the table's, with its BasePitchY) and its narrow set.
    virtual const pocket::Table& ReceiptTable() const = 0;
    virtual const pocket::FontSet& WideFonts() const = 0;
    virtual const pocket::FontSet& NarrowFonts() const = 0;
    // The font index a record starts with when no default characters per line are configured.
    virtual LONG DefaultFontIndex(LONG record) const;
    // Replaces every font and both extra fonts by the set; the current font number is kept where the
    // set has it, LineChars is set again at that index of the list in use; SetLineChars's result.
    LONG InstallFontSet(const pocket::FontSet& set);

private:
    std::u16string m_deviceKey;
    LONG m_narrowSet = 0;
};

// 203 dpi, 420 dots, three fonts; four records, the narrow set with the 13-dot font on 546 dots. The
// 58 mm records 2 and 3 start on the 10 x 24 font.
class CPtrPocket3StReceiptProperty : public CPtrPocketStReceiptProperty {
public:
    CPtrPocket3StReceiptProperty() = default;
    ~CPtrPocket3StReceiptProperty() override;

protected:
    const pocket::Table& ReceiptTable() const override;
    const pocket::FontSet& WideFonts() const override;
    const pocket::FontSet& NarrowFonts() const override;
    LONG DefaultFontIndex(LONG record) const override;
};

// 576 dots and seven records, each with its font set; 0x2000 answers the record selected last, the
// narrow-set flag is never set. The font-set operations are the multi-font Pocket98 station's too.
class CPtrPocket98MltStReceiptProperty : public CPtrPocket3StReceiptProperty {
public:
    CPtrPocket98MltStReceiptProperty() = default;
    ~CPtrPocket98MltStReceiptProperty() override;

    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG InitValues() override;
    // 106 for an index outside 0..9 or an empty record; else the record's font set, then the record
    // (applied again at the width in use).
    LONG SelectPaper(LONG index) override;
    // As the base, after a font index past the list (a smaller set came in) has become 0.
    void UpdateLineHeight() override;
    void UpdateSidewaysMaxChars() override;

    // The record font sets: the standard set on 576, 420 and 432 dots (answering the width), the
    // small set on 576 and 416, the narrow set on 546 and 420 (answering SetLineChars's result).
    virtual LONG UseWidth576Fonts();
    virtual LONG UseWidth576SmallFonts();
    virtual LONG UseWidth546NarrowFonts();
    virtual LONG UseWidth420Fonts();
    virtual LONG UseWidth432Fonts();
    virtual LONG UseWidth416SmallFonts();
    virtual LONG UseWidth420NarrowFonts();
    // The standard fonts, the width left as it is.
    virtual LONG UseStandardFontSet();

    LONG SelectedRecord() const { return m_selectedRecord; }

protected:
    const pocket::Table& ReceiptTable() const override;

private:
    LONG useStandardFontsOn(LONG width);
    void keepFontIndexInList();

    LONG m_selectedRecord = 0;
};

}   // namespace posprinter2
