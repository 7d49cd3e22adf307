// The receipt stations of the 180 dpi compact models, C49 and C25 alike: the first models print
// 512 dots at 180 dpi, the multilingual and later ones 576 dots at 203 dpi. Each C25 class fills
// exactly the values of its C49 counterpart.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinter {

class CPtrC49StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC49StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrC49MltStReceiptProperty : public CPtrC49StReceiptProperty {
public:
    explicit CPtrC49MltStReceiptProperty(LONG station) : CPtrC49StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC49IIMltStReceiptProperty : public CPtrC49MltStReceiptProperty {
public:
    explicit CPtrC49IIMltStReceiptProperty(LONG station) : CPtrC49MltStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC49IIIMltStReceiptProperty : public CPtrC49IIMltStReceiptProperty {
public:
    explicit CPtrC49IIIMltStReceiptProperty(LONG station) : CPtrC49IIMltStReceiptProperty(station) {}
    LONG InitValues() override;
};

// A full 42-column table of its own; the cells stay as they are when the paper changes.
class CPtrC49IIMode42CMltStReceiptProperty : public CPtrC49IIMltStReceiptProperty {
public:
    explicit CPtrC49IIMode42CMltStReceiptProperty(LONG station) : CPtrC49IIMltStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC25BaseStReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC25BaseStReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrC25BaseMltStReceiptProperty : public CPtrC25BaseStReceiptProperty {
public:
    explicit CPtrC25BaseMltStReceiptProperty(LONG station) : CPtrC25BaseStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC25MltStReceiptProperty : public CPtrC25BaseMltStReceiptProperty {
public:
    explicit CPtrC25MltStReceiptProperty(LONG station) : CPtrC25BaseMltStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC25Mode42CMltStReceiptProperty : public CPtrC25MltStReceiptProperty {
public:
    explicit CPtrC25Mode42CMltStReceiptProperty(LONG station) : CPtrC25MltStReceiptProperty(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter
