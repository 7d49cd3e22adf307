// The receipt stations of the C472 family (C472, C473, C532, C533, C53-IIIL) and its 42-column
// stations.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrMode42CStReceipt.h"

namespace posprinter {

// Root of all the receipt stations here. The 42-column ones reach it through the
// CPtrMode42CStReceipt template.
class CPtrC472StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC472StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

// Differs from the C472 station in its barcode value alone.
class CPtrC473StReceiptProperty : public CPtrC472StReceiptProperty {
public:
    explicit CPtrC473StReceiptProperty(LONG station) : CPtrC472StReceiptProperty(station) {}
    LONG InitValues() override;
};

// Adds the near-end sensor and the extra bitmap kinds to the C472 values. The C533 and C53-IIIL
// single-byte stations build on it, so a change here reaches both.
class CPtrC532AnkStReceiptProperty : public CPtrC472StReceiptProperty {
public:
    explicit CPtrC532AnkStReceiptProperty(LONG station) : CPtrC472StReceiptProperty(station) {}
    LONG InitValues() override;
};

// Holds the same values as the single-byte C532 station but stands beside it, as the parent of the
// multilingual C533 station.
class CPtrC532MltStReceiptProperty : public CPtrC472StReceiptProperty {
public:
    explicit CPtrC532MltStReceiptProperty(LONG station) : CPtrC472StReceiptProperty(station) {}
    LONG InitValues() override;
};

// The C532 values, then the same barcode value that the C473 station takes.
class CPtrC533AnkStReceiptProperty : public CPtrC532AnkStReceiptProperty {
public:
    explicit CPtrC533AnkStReceiptProperty(LONG station) : CPtrC532AnkStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC533MltStReceiptProperty : public CPtrC532MltStReceiptProperty {
public:
    explicit CPtrC533MltStReceiptProperty(LONG station) : CPtrC532MltStReceiptProperty(station) {}
    LONG InitValues() override;
};

// Starts from the C532 station, not the C533 one, so it does not get the extra barcode symbols. It
// also turns the near-end sensor off and changes the paper value.
class CPtrC53IIILAnkStReceiptProperty : public CPtrC532AnkStReceiptProperty {
public:
    explicit CPtrC53IIILAnkStReceiptProperty(LONG station) : CPtrC532AnkStReceiptProperty(station) {}
    LONG InitValues() override;
};

// The template is wrapped round the normal station, so this class is still a
// CPtrC472StReceiptProperty. Its InitValues loads a different table.
class CPtrC472Mode42CStReceiptProperty : public CPtrMode42CStReceipt<CPtrC472StReceiptProperty> {
public:
    explicit CPtrC472Mode42CStReceiptProperty(LONG station) : CPtrMode42CStReceipt(station) {}
    LONG InitValues() override;
};

class CPtrC473Mode42CStReceiptProperty : public CPtrC472Mode42CStReceiptProperty {
public:
    explicit CPtrC473Mode42CStReceiptProperty(LONG station) : CPtrC472Mode42CStReceiptProperty(station) {}
    LONG InitValues() override;
};

// The C532 42-column cells have 26 x 24 double-byte records on 80 mm paper.
class CPtrC532Mode42CAnkStReceiptProperty : public CPtrC472Mode42CStReceiptProperty {
public:
    explicit CPtrC532Mode42CAnkStReceiptProperty(LONG station) : CPtrC472Mode42CStReceiptProperty(station) {}
    LONG InitValues() override;
    // Has to use the same double-byte width as the table loaded by InitValues. The C533 station
    // inherits it.
    LONG SetWidePaperFonts() override;
};

// Repeats both overrides of the single-byte station, because the two share only the C472 42-column
// parent.
class CPtrC532Mode42CMltStReceiptProperty : public CPtrC472Mode42CStReceiptProperty {
public:
    explicit CPtrC532Mode42CMltStReceiptProperty(LONG station) : CPtrC472Mode42CStReceiptProperty(station) {}
    LONG InitValues() override;
    LONG SetWidePaperFonts() override;
};

// Overrides InitValues only; the 26-dot wide paper fonts come with the C532 parent.
class CPtrC533Mode42CAnkStReceiptProperty : public CPtrC532Mode42CAnkStReceiptProperty {
public:
    explicit CPtrC533Mode42CAnkStReceiptProperty(LONG station) : CPtrC532Mode42CAnkStReceiptProperty(station)
    {}
    LONG InitValues() override;
};

// As in the single-byte branch, the wide paper fonts are inherited and only the barcode value
// changes.
class CPtrC533Mode42CMltStReceiptProperty : public CPtrC532Mode42CMltStReceiptProperty {
public:
    explicit CPtrC533Mode42CMltStReceiptProperty(LONG station) : CPtrC532Mode42CMltStReceiptProperty(station)
    {}
    LONG InitValues() override;
};

}   // namespace posprinter
