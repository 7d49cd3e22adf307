// The receipt stations of the mobile families F172 and F472 and their multi-font editions. Every
// table is the values all family stations of this service share (`mobile::CommonStationTable`)
// with the family's own written over them; the classes change the paper-width choice (F172: the
// narrow records 1 and 3 install the 13-dot font set, the wide records 0 and 2 put the class's own
// fonts back), the registry overrides (F172 reads them without "Custom"), the characters-per-line
// and line-height rules (F472: by the fonts' numbers) and the double-byte cells of a code page
// (the multi-font editions).
#pragma once

#include "posprinter2/models/shared/DefaultLineChars.h"
#include "posprinter2/output/CPtrStCommonProperty.h"
#include "printerkit/station/StationIds.h"

#include <string>
#include <vector>

namespace posprinter2 {

namespace mobile {

using Table = printerkit::CPtrStCommonProperty::Table;
using CellRow = printerkit::CPtrStCommonProperty::CellRow;

// The values every family station class of this service starts from (no fonts, no paper).
const Table& CommonStationTable();
// The F172 and F472 receipt tables (the plain classes' fonts and paper records).
const Table& F172ReceiptTable();
const Table& F472ReceiptTable();

}   // namespace mobile

class CPtrF172StReceiptProperty : public CPtrStCommonProperty {
public:
    CPtrF172StReceiptProperty() = default;
    ~CPtrF172StReceiptProperty() override;

    // 0x11000: the narrow-set flag as the result, the value untouched; 0x80015: the layout code.
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    // 0x80015: stored with raw, else 106 with extended 0.
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    // Keeps the device key name and reads the "Rec" overrides whether "Custom" is set or not.
    LONG LoadCustomValues(const std::u16string& deviceName) override;
    LONG InitValues() override;
    // The paper-width record: 106 for an index outside 0..9 or an empty record; the font index 0
    // unless "OptionDefaultRecLineChars" is configured; records 1 and 3 install the narrow set
    // (once), 0 and 2 put the class's own fonts back after it; applied again when its width is the
    // current one.
    LONG SelectPaper(LONG index) override;

    // The 13 x 24 and 9 x 17 fonts with 26 x 24 double-byte cells on a 546-dot line.
    virtual LONG UseNarrowFontSet();

    bool NarrowFontSetInstalled() const { return m_narrowSet != 0; }
    LONG LayoutCode() const { return m_layoutCode; }
    const std::u16string& DeviceKeyName() const { return m_deviceKey; }
    // Whether the device key holds a non-zero "OptionDefaultRecLineChars".
    bool DefaultLineCharsConfigured() const;

protected:
    // The class's own fonts and the cell both extra fonts copy.
    virtual std::vector<CellRow> WideFonts() const;
    virtual CellRow WideExtraFont() const;
    // Whether the "Rec" font metrics go to the current font (SetFontMetric) rather than all fonts.
    virtual bool MetricOverridesToCurrentFont() const { return false; }
    // Replaces every font and both extra fonts, keeping the current font number where a new font
    // has it.
    void InstallFonts(const std::vector<CellRow>& fonts, const CellRow& extra);

private:
    LONG m_layoutCode = 48;
    std::u16string m_deviceKey;
    LONG m_narrowSet = 0;
};

// The multilingual leaf's station: the F172 table with 24 x 24 double-byte cells.
class CPtrF172StReceiptMltProperty : public CPtrF172StReceiptProperty {
public:
    CPtrF172StReceiptMltProperty() = default;
    ~CPtrF172StReceiptMltProperty() override;
    LONG InitValues() override;

protected:
    std::vector<CellRow> WideFonts() const override;
};

class CPtrF172MultiFontStReceiptProperty : public CPtrF172StReceiptProperty {
public:
    CPtrF172MultiFontStReceiptProperty() = default;
    ~CPtrF172MultiFontStReceiptProperty() override;
    // Also: every id with bit 0x100000 to SetFontMetric, answering 0.
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG InitValues() override;
    // The double-byte cells of the code pages 932, 936, 949 and 950 (any id), with exactly two
    // fonts in the list; other code pages change nothing.
    void SetFontMetric(LONG id, LONG value) override;

protected:
    std::vector<CellRow> WideFonts() const override;
    CellRow WideExtraFont() const override;
    bool MetricOverridesToCurrentFont() const override { return true; }
};

class CPtrF472StReceiptProperty : public CPtrStCommonProperty {
public:
    CPtrF472StReceiptProperty() = default;
    ~CPtrF472StReceiptProperty() override;
    LONG InitValues() override;
    // The first list entry of at least the value; the font whose number is that entry's position.
    LONG SetLineChars(LONG value, LONG* extended, LONG raw) override;
    // A height switches to the first font of the current font's number magnitude with that height
    // (9 x 24 #2 and 9 x 17 #-2); no such font changes nothing.
    LONG SetLineHeight(LONG value, LONG* extended, LONG raw, LONG mapMode) override;
};

class CPtrF472MultiFontStReceiptProperty : public CPtrF472StReceiptProperty {
public:
    CPtrF472MultiFontStReceiptProperty() = default;
    ~CPtrF472MultiFontStReceiptProperty() override;
    // Also: every id with bit 0x100000 to SetFontMetric, answering 0.
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    // The double-byte cells of the code pages 932, 936, 949 and 950 by each cell's font number,
    // with exactly five fonts in the list.
    void SetFontMetric(LONG id, LONG value) override;
};

}   // namespace posprinter2
