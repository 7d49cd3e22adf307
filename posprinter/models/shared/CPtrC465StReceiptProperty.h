// The receipt stations of the standard thermal models (C465, C462, C463, C463X, C464 with its
// Tackpad model, C38, C382): 180 dpi on a 512-dot line, the Japanese-market, Tackpad and
// multilingual C38 and C382 classes at 203 dpi.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinter {

class CPtrC465StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC465StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrC465MltStReceiptProperty : public CPtrC465StReceiptProperty {
public:
    explicit CPtrC465MltStReceiptProperty(LONG station) : CPtrC465StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC462StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC462StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;

protected:
    // The Japanese-market cells and values at 203 dpi over the table already applied; the paper
    // records and the default cells stay.
    void ApplyJapanese203(LONG paper);
};

class CPtrC462R274StReceiptJpnProperty : public CPtrC462StReceiptProperty {
public:
    explicit CPtrC462R274StReceiptJpnProperty(LONG station) : CPtrC462StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC463StReceiptProperty : public CPtrC462StReceiptProperty {
public:
    explicit CPtrC463StReceiptProperty(LONG station) : CPtrC462StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC463MltStReceiptProperty : public CPtrC463StReceiptProperty {
public:
    explicit CPtrC463MltStReceiptProperty(LONG station) : CPtrC463StReceiptProperty(station) {}
    LONG InitValues() override;
};

// Offers no paper record.
class CPtrC463XStReceiptProperty : public CPtrC463StReceiptProperty {
public:
    explicit CPtrC463XStReceiptProperty(LONG station) : CPtrC463StReceiptProperty(station) {}
    LONG InitValues() override;

protected:
    void RemovePapers();
};

class CPtrC463XMltStReceiptProperty : public CPtrC463XStReceiptProperty {
public:
    explicit CPtrC463XMltStReceiptProperty(LONG station) : CPtrC463XStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC463X274JpnStReceiptProperty : public CPtrC463XStReceiptProperty {
public:
    explicit CPtrC463X274JpnStReceiptProperty(LONG station) : CPtrC463XStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC464StReceiptProperty : public CPtrC463StReceiptProperty {
public:
    explicit CPtrC464StReceiptProperty(LONG station) : CPtrC463StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC464MltStReceiptProperty : public CPtrC464StReceiptProperty {
public:
    explicit CPtrC464MltStReceiptProperty(LONG station) : CPtrC464StReceiptProperty(station) {}
    LONG InitValues() override;
};

// Three cells at 203 dpi, and the paper-kind value 0x80017 (1: the paper type 4) that the family
// writes internally with 0 or 1.
class CPtrC464TackpadStReceiptProperty : public CPtrC464StReceiptProperty {
public:
    explicit CPtrC464TackpadStReceiptProperty(LONG station) : CPtrC464StReceiptProperty(station) {}
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG InitValues() override;

private:
    LONG m_paperKind = 1;
};

class CPtrC38StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC38StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrC38MltStReceiptProperty : public CPtrC38StReceiptProperty {
public:
    explicit CPtrC38MltStReceiptProperty(LONG station) : CPtrC38StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC382StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC382StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrC382MltStReceiptProperty : public CPtrC382StReceiptProperty {
public:
    explicit CPtrC382MltStReceiptProperty(LONG station) : CPtrC382StReceiptProperty(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter
