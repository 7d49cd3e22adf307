// The stations of the slip and validation printers (Y8k generations and the hybrid Y3k): the
// thermal receipts, the impact slip faces with their two page areas, the slip reverse sides and
// the Y3k slip with their normal and endorsement font sets.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinter {

// ---- Receipts ----

class CPtrY8kStReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrY8kStReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8kStReceiptMltProperty : public CPtrY8kStReceiptProperty {
public:
    explicit CPtrY8kStReceiptMltProperty(LONG station) : CPtrY8kStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8k2StReceiptProperty : public CPtrY8kStReceiptProperty {
public:
    explicit CPtrY8k2StReceiptProperty(LONG station) : CPtrY8kStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8k2StReceiptMltProperty : public CPtrY8k2StReceiptProperty {
public:
    explicit CPtrY8k2StReceiptMltProperty(LONG station) : CPtrY8k2StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8k3StReceiptProperty : public CPtrY8k2StReceiptProperty {
public:
    explicit CPtrY8k3StReceiptProperty(LONG station) : CPtrY8k2StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8k4StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrY8k4StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

// Three cells; a characters-per-line request selects the cell of the matching font kind.
class CPtrY8k5StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrY8k5StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
    LONG SetLineChars(LONG value, LONG* extended, LONG raw) override;
};

class CPtrY3kStReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrY3kStReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

// ---- Slip faces ----

// A slip face: two page areas chosen by PageAreaIndex. From the second generation on it also keeps
// the family value 0x80010 (raw reads and writes only), takes the sideways character count from the
// slip or validation length and recomputes after the full-slip capability changes; the fourth and
// fifth generations may take the rotated font for sideways printing.
class CPtrSlipFaceStProperty : public CPtrStCommonProperty {
public:
    enum class Form { PageAreas, SlipLength, RotatedFont };
    struct Area {
        LONG width, height;
    };

    CPtrSlipFaceStProperty(LONG station, Form form, Area second)
        : CPtrStCommonProperty(station), m_form(form), m_areas{{270, 704}, second}
    {}
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    void UpdateSidewaysMaxChars() override;
    LONG SelectPageArea(LONG index) override;

protected:
    // The slip face table with the generation's values.
    void ApplySlipTable(LONG bothSides, LONG endorsement, LONG barcode, LONG bitmap, LONG graphicsNV);
    void ApplyMltValues();

private:
    Form m_form;
    Area m_areas[2];
    LONG m_familyValue = 0;
};

class CPtrY8kStSlipProperty : public CPtrSlipFaceStProperty {
public:
    explicit CPtrY8kStSlipProperty(LONG station)
        : CPtrSlipFaceStProperty(station, Form::PageAreas, {270, 352})
    {}
    LONG InitValues() override;

protected:
    CPtrY8kStSlipProperty(LONG station, Form form, Area second)
        : CPtrSlipFaceStProperty(station, form, second)
    {}
};

class CPtrY8kStSlipMltProperty : public CPtrY8kStSlipProperty {
public:
    explicit CPtrY8kStSlipMltProperty(LONG station) : CPtrY8kStSlipProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8k2StSlipProperty : public CPtrY8kStSlipProperty {
public:
    explicit CPtrY8k2StSlipProperty(LONG station)
        : CPtrY8kStSlipProperty(station, Form::SlipLength, {270, 352})
    {}
    LONG InitValues() override;

protected:
    CPtrY8k2StSlipProperty(LONG station, Area second)
        : CPtrY8kStSlipProperty(station, Form::SlipLength, second)
    {}
};

class CPtrY8k2StSlipMltProperty : public CPtrY8k2StSlipProperty {
public:
    explicit CPtrY8k2StSlipMltProperty(LONG station) : CPtrY8k2StSlipProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8k3StSlipProperty : public CPtrY8k2StSlipProperty {
public:
    explicit CPtrY8k3StSlipProperty(LONG station) : CPtrY8k2StSlipProperty(station, {270, 704}) {}
    LONG InitValues() override;
};

class CPtrY8k3StSlipMltProperty : public CPtrY8k3StSlipProperty {
public:
    explicit CPtrY8k3StSlipMltProperty(LONG station) : CPtrY8k3StSlipProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8k4StSlipProperty : public CPtrSlipFaceStProperty {
public:
    explicit CPtrY8k4StSlipProperty(LONG station)
        : CPtrSlipFaceStProperty(station, Form::RotatedFont, {270, 704})
    {}
    LONG InitValues() override;
};

class CPtrY8k4MltStSlipProperty : public CPtrY8k4StSlipProperty {
public:
    explicit CPtrY8k4MltStSlipProperty(LONG station) : CPtrY8k4StSlipProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8k5StSlipProperty : public CPtrSlipFaceStProperty {
public:
    explicit CPtrY8k5StSlipProperty(LONG station)
        : CPtrSlipFaceStProperty(station, Form::RotatedFont, {270, 704})
    {}
    LONG InitValues() override;
};

class CPtrY8k5MltStSlipProperty : public CPtrY8k5StSlipProperty {
public:
    explicit CPtrY8k5MltStSlipProperty(LONG station) : CPtrY8k5StSlipProperty(station) {}
    LONG InitValues() override;
};

// ---- Reverse sides and the Y3k slip ----

// The reverse side of Y8k to Y8k3: the normal set only.
class CPtrY8kStSlipRevProperty : public CPtrStCommonProperty {
public:
    explicit CPtrY8kStSlipRevProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

// An endorsement head with its two font sets: the normal 6 x 7 font on 240 dots and the
// endorsement set of the slip face on 150 dots.
class CPtrEndorseStProperty : public CPtrStCommonProperty {
public:
    explicit CPtrEndorseStProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG SetNormalFonts() override;
    LONG SetEndorseFonts() override;
};

class CPtrY8k4StSlipRevProperty : public CPtrEndorseStProperty {
public:
    explicit CPtrY8k4StSlipRevProperty(LONG station) : CPtrEndorseStProperty(station) {}
    LONG InitValues() override;
};

class CPtrY8k5StSlipRevProperty : public CPtrEndorseStProperty {
public:
    explicit CPtrY8k5StSlipRevProperty(LONG station) : CPtrEndorseStProperty(station) {}
    LONG InitValues() override;
};

class CPtrY3kStSlipProperty : public CPtrEndorseStProperty {
public:
    explicit CPtrY3kStSlipProperty(LONG station) : CPtrEndorseStProperty(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter
