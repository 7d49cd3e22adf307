// The receipt stations of the mobile printers (F17 and F25II families, with their 42-column and
// label variants). Beside the model tables, the F17 receipt and the label stations keep the loaded
// paper's kind, take the printable width from the paper width the printer reports, and switch to
// a special (user-defined) font while the special character set is selected.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/StationIds.h"

#include <array>

namespace posprinter {

namespace mobile {

// The F25II receipt table, which the F47 table is told against.
const CPtrStCommonProperty::Table& F25IIReceiptTable();

}   // namespace mobile

// The paper values and the special font over a station class.
template <class Base> class CPtrSpecialFontStReceipt : public Base {
public:
    explicit CPtrSpecialFontStReceipt(LONG station) : Base(station) {}

    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG GetPropertyString(LONG id, std::u16string* text, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG SetPropertyString(LONG id, const std::u16string& text, LONG* extended, LONG internal,
                           LONG mapMode) override;

    // Puts the special cell of the mode in FontList: appended by the first call, resized later.
    virtual void AddSpecialFont(LONG mode);
    // Switches to the special cell and back; a switch to the state already in use changes nothing.
    virtual void SetSpecialFont(bool on);
    // The special cell's width (which 0x100000) or height in the current mode; 0 for no mode.
    virtual LONG GetSpecialFontCell(LONG which) const;
    // New line width and characters-per-line list for a reported paper width; a width the paper
    // type cannot print on (0 dots or less) is refused with 106 and changes nothing.
    virtual LONG ApplyPaperWidth(LONG id, LONG width, LONG* extended);
    // The printable width in dots of the paper width for the current stid::PaperLayoutCode.
    virtual LONG GetPaperLineWidth(LONG id, LONG width) const;

    bool SpecialFontOn() const { return m_specialOn; }
    LONG SpecialFontChars(int mode) const { return m_specialChars[static_cast<size_t>(mode)]; }

protected:
    // A model table; the special font is off and has no cell.
    void ApplyMobileTable(const CPtrStCommonProperty::Table& table);
    LONG PaperTypeValue() const { return m_paperType; }

private:
    void showSpecialFont();

    LONG m_paperType = 49;
    LONG m_specialMode = 0;
    std::u16string m_pageText1, m_pageText2;
    LONG m_specialPageMode = 0;
    std::array<LONG, 4> m_specialChars = {32, 38, 48, 16};
    bool m_specialOn = false;
    LONG m_specialIndex = -1;   // position of the special cell in FontList
    LONG m_savedLineChars = 0, m_savedLineHeight = 0, m_savedFontIndex = 0;
    std::u16string m_savedList;
};

class CPtrF17StReceiptProperty : public CPtrSpecialFontStReceipt<CPtrStCommonProperty> {
public:
    explicit CPtrF17StReceiptProperty(LONG station) : CPtrSpecialFontStReceipt(station) {}
    LONG InitValues() override;
};

class CPtrF17StReceiptAnkProperty : public CPtrF17StReceiptProperty {
public:
    explicit CPtrF17StReceiptAnkProperty(LONG station) : CPtrF17StReceiptProperty(station) {}
};

class CPtrF17StReceiptMltProperty : public CPtrF17StReceiptProperty {
public:
    explicit CPtrF17StReceiptMltProperty(LONG station) : CPtrF17StReceiptProperty(station) {}
    LONG InitValues() override;
};

// One paper record; a paper change keeps the characters-per-line list.
class CPtrF17Mode42CStReceiptProperty : public CPtrF17StReceiptProperty {
public:
    explicit CPtrF17Mode42CStReceiptProperty(LONG station) : CPtrF17StReceiptProperty(station) {}
    LONG InitValues() override;
    LONG SelectPaper(LONG index) override;
    LONG GetPaperLineWidth(LONG id, LONG width) const override;
};

class CPtrF17Mode42CStReceiptMltProperty : public CPtrF17Mode42CStReceiptProperty {
public:
    explicit CPtrF17Mode42CStReceiptMltProperty(LONG station) : CPtrF17Mode42CStReceiptProperty(station) {}
    LONG InitValues() override;
};

// The label rule: the width comes in tenths of a millimetre.
LONG LabelPaperLineWidth(LONG paperType, LONG tenths);

class CPtrF17LabelStRecProperty : public CPtrF17StReceiptProperty {
public:
    explicit CPtrF17LabelStRecProperty(LONG station) : CPtrF17StReceiptProperty(station) {}
    LONG GetPaperLineWidth(LONG id, LONG width) const override;
};

class CPtrF17LabelStRecAnkProperty : public CPtrF17LabelStRecProperty {
public:
    explicit CPtrF17LabelStRecAnkProperty(LONG station) : CPtrF17LabelStRecProperty(station) {}
    LONG InitValues() override;
};

class CPtrF25IIStReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrF25IIStReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrF25IILabelStRecProperty : public CPtrSpecialFontStReceipt<CPtrF25IIStReceiptProperty> {
public:
    explicit CPtrF25IILabelStRecProperty(LONG station) : CPtrSpecialFontStReceipt(station) {}
    LONG InitValues() override;
    LONG GetPaperLineWidth(LONG id, LONG width) const override;
};

class CPtrF25IILabelStRecAnkProperty : public CPtrF25IILabelStRecProperty {
public:
    explicit CPtrF25IILabelStRecAnkProperty(LONG station) : CPtrF25IILabelStRecProperty(station) {}
    LONG InitValues() override;
};

extern template class CPtrSpecialFontStReceipt<CPtrStCommonProperty>;
extern template class CPtrSpecialFontStReceipt<CPtrF25IIStReceiptProperty>;

}   // namespace posprinter
