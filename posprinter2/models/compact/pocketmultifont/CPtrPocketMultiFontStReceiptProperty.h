// The receipt stations of the multi-font compact families: the Pocket3, Pocket2 and Pocket98
// stations with their tables edited, the paper index of the registry read at initialisation and
// the double-byte cells of the code pages 932, 936, 949 and 950 by each class's rule. The narrow
// set and the cells follow the paper record selected (the printer's paper), as on the single-font
// twins; a wide record after the narrow set puts the table's fonts back.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketStReceiptProperty.h"
#include "posprinter2/models/shared/CodePageCells.h"

#include <string>

namespace posprinter2 {

namespace pocket {

// The multi-font body over a Pocket station: "OptionPaperIndex" of the device key read at
// initialisation, before the "Rec" overrides under "Custom"; ids with bit 0x100000 give the cells
// of the class's rule for the code page they carry (0, whatever the raw flag).
template <class Base> class MultiFontStation : public multifont::CodePageCellStation<Base> {
public:
    LONG LoadCustomValues(const std::u16string& deviceName) override
    {
        m_paperIndexOption =
            ReadPaperIndexOption(deviceName.empty() ? this->DeviceKeyName() : deviceName, m_paperIndexOption);
        return multifont::CodePageCellStation<Base>::LoadCustomValues(deviceName);
    }

    // The paper index of the registry, -1 when it was missing.
    LONG PaperIndexOption() const { return m_paperIndexOption; }

private:
    LONG m_paperIndexOption = -1;
};

}   // namespace pocket

// Pocket3's table with cutter command 34 and the 10 x 24 font in use (42 characters on 420 dots);
// the narrow set 13 x 24 (26 x 24 double-byte), 10 x 24 and 9 x 17 on 546 dots. The cells: the
// first font 26 x 24 while the narrow set is installed, else 24 x 24; the others 20 x 24 for 932,
// 16 x 16 for 949, the first font's for 936 and 950.
class CPtrPocketMultiFontStReceiptProperty : public pocket::MultiFontStation<CPtrPocket3StReceiptProperty> {
public:
    CPtrPocketMultiFontStReceiptProperty() = default;
    ~CPtrPocketMultiFontStReceiptProperty() override;

protected:
    const pocket::Table& ReceiptTable() const override;
    const multifont::CodePageCellRule& CodePageRule() const override;
    unsigned CodePageCellState() const override;
};

// The multi-font table with cutter command 52.
class CPtrq64IIIStReceiptProperty : public CPtrPocketMultiFontStReceiptProperty {
public:
    CPtrq64IIIStReceiptProperty() = default;
    ~CPtrq64IIIStReceiptProperty() override;
    LONG InitValues() override;
};

// The multi-font table as it stands.
class CPtrJ64StReceiptProperty : public CPtrPocketMultiFontStReceiptProperty {
public:
    CPtrJ64StReceiptProperty() = default;
    ~CPtrJ64StReceiptProperty() override;
};

// Pocket2's table and paper switch (font index 0 unless "OptionDefaultRecLineChars" is set); the
// narrow set 10 x 24 and 9 x 17 with 24 x 24 double-byte cells on 480 dots, BasePitchY 180. With
// exactly two fonts both take 20 x 24 for 932 while the narrow set is installed, else 24 x 24.
class CPtrPocket2MultiFontStReceiptProperty : public CPtrPocketMultiFontStReceiptProperty {
public:
    CPtrPocket2MultiFontStReceiptProperty() = default;
    ~CPtrPocket2MultiFontStReceiptProperty() override;

protected:
    const pocket::Table& ReceiptTable() const override;
    const pocket::FontSet& WideFonts() const override;
    const pocket::FontSet& NarrowFonts() const override;
    LONG DefaultFontIndex(LONG record) const override;
    const multifont::CodePageCellRule& CodePageRule() const override;
};

// Pocket98's table, records and font-set operations. The cells by the record selected: the first
// font 26 x 24 on the narrow records 2 and 6, else 24 x 24; for 932 the others 16 x 16 on the small
// records 1 and 5, else 20 x 24; for 949 16 x 16; for 936 and 950 the first font's.
class CPtrPocket98MultiFontStReceiptProperty
    : public pocket::MultiFontStation<CPtrPocket98MltStReceiptProperty> {
public:
    CPtrPocket98MultiFontStReceiptProperty() = default;
    ~CPtrPocket98MultiFontStReceiptProperty() override;

protected:
    const multifont::CodePageCellRule& CodePageRule() const override;
    unsigned CodePageCellState() const override;
};

}   // namespace posprinter2
