// The receipt stations of the C47 family and of the models that adjust its table (C53, C53X,
// C61III, C47X-IIIL), with the 42-column stations.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/station/CPtrMode42CStReceipt.h"

namespace posprinter {

class CPtrC47StReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrC47StReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    LONG InitValues() override;
};

class CPtrC47Mode42CStReceiptProperty : public CPtrMode42CStReceipt<CPtrC47StReceiptProperty> {
public:
    explicit CPtrC47Mode42CStReceiptProperty(LONG station) : CPtrMode42CStReceipt(station) {}
    LONG InitValues() override;
};

class CPtrC53Mode42CMltStReceiptProperty : public CPtrC47Mode42CStReceiptProperty {
public:
    explicit CPtrC53Mode42CMltStReceiptProperty(LONG station) : CPtrC47Mode42CStReceiptProperty(station) {}
    LONG InitValues() override;
    LONG SetWidePaperFonts() override;
};

class CPtrC53MltStReceiptProperty : public CPtrC47StReceiptProperty {
public:
    explicit CPtrC53MltStReceiptProperty(LONG station) : CPtrC47StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC53XMltStReceiptProperty : public CPtrC53MltStReceiptProperty {
public:
    explicit CPtrC53XMltStReceiptProperty(LONG station) : CPtrC53MltStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC61IIIMltStReceiptProperty : public CPtrC53MltStReceiptProperty {
public:
    explicit CPtrC61IIIMltStReceiptProperty(LONG station) : CPtrC53MltStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC47X_IIILAnkStReceiptProperty : public CPtrC47StReceiptProperty {
public:
    explicit CPtrC47X_IIILAnkStReceiptProperty(LONG station) : CPtrC47StReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrC47X_IIILMltStReceiptProperty : public CPtrC53MltStReceiptProperty {
public:
    explicit CPtrC47X_IIILMltStReceiptProperty(LONG station) : CPtrC53MltStReceiptProperty(station) {}
    LONG InitValues() override;
};

}   // namespace posprinter
