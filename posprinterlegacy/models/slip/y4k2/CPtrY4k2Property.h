// The property stores of the hybrid slip family: the QV-Y4111II line (CPtrY4k2Property, a receipt
// at 180 dpi and a slip at 75 x 72 dpi; CPtrY4k2MltProperty its multi-language variants;
// CPtrY4333Property the QV-Y4333) and the QV-N367 line (CPtrN367Property, a slip alone;
// CPtrN367MltProperty). Each model's values are its base's with some changed, and so are the
// station tables (CPtrY4k2Property.cpp). No model of the family has a journal: that station is the
// common one, as is the QV-N367's receipt.
#pragma once

#include "posprinterlegacy/models/shared/CPtrModelProperty.h"
#include "posprinterlegacy/output/CPtrStCommonProperty.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

// A station of the family: one table of values and fonts; InitValues 0 when it could not be stored.
class CPtrHybridStation : public CPtrStCommonProperty {
public:
    using CPtrStCommonProperty::CPtrStCommonProperty;
    LONG InitValues() override;
    // false when the last InitValues could not store the table.
    bool ValuesStored() const { return m_stored; }

protected:
    virtual const Table& Values() const = 0;

private:
    bool m_stored = true;
};

class CPtrY4k2StReceiptProperty : public CPtrHybridStation {
public:
    CPtrY4k2StReceiptProperty() : CPtrHybridStation(0) {}

protected:
    const Table& Values() const override;
};

class CPtrY4k2StSlipProperty : public CPtrHybridStation {
public:
    CPtrY4k2StSlipProperty() : CPtrHybridStation(1) {}

protected:
    const Table& Values() const override;
};

class CPtrY4333StReceiptProperty : public CPtrY4k2StReceiptProperty {
protected:
    const Table& Values() const override;
};

class CPtrY4333StSlipProperty : public CPtrY4k2StSlipProperty {};

// No slip barcode, rotation or page mode.
class CPtrY4k2StSlipMltProperty : public CPtrY4k2StSlipProperty {
protected:
    const Table& Values() const override;
};

class CPtrN367StSlipProperty : public CPtrHybridStation {
public:
    CPtrN367StSlipProperty() : CPtrHybridStation(1) {}

protected:
    const Table& Values() const override;
};

class CPtrN367StSlipMltProperty : public CPtrN367StSlipProperty {
protected:
    const Table& Values() const override;
};

// What both lines' stores share: the stations made first (receipt, slip; the journal and any
// station a model leaves null the common one), then the model's values.
class CPtrHybridProperty : public CPtrModelProperty {
public:
    using CPtrModelProperty::CPtrModelProperty;
    // 1, or 0 when a station cannot be made or could not store its values (the open then fails).
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    virtual void SetModelValues() = 0;
    virtual std::unique_ptr<CPtrHybridStation> MakeReceipt() = 0;
    virtual std::unique_ptr<CPtrHybridStation> MakeSlip() = 0;
    // The values both lines start from: the QV-Y4111II's but the model id and 0x10009.
    void SetLineValues(LONG modelId, LONG value10009);
    // What every multi-language model changes: CharacterSet 932 with the double-byte list,
    // CapCharacterSet 11, 0x10006 3, the supported firmware level 69.
    void SetMultilingualValues();
};

class CPtrY4k2Property : public CPtrHybridProperty {
public:
    using CPtrHybridProperty::CPtrHybridProperty;

protected:
    void SetModelValues() override;
    std::unique_ptr<CPtrHybridStation> MakeReceipt() override;
    std::unique_ptr<CPtrHybridStation> MakeSlip() override;
};

class CPtrY4k2MltProperty : public CPtrY4k2Property {
public:
    using CPtrY4k2Property::CPtrY4k2Property;

protected:
    void SetModelValues() override;
    std::unique_ptr<CPtrHybridStation> MakeSlip() override;
};

class CPtrY4333Property : public CPtrY4k2Property {
public:
    using CPtrY4k2Property::CPtrY4k2Property;

protected:
    void SetModelValues() override;
    std::unique_ptr<CPtrHybridStation> MakeReceipt() override;
    std::unique_ptr<CPtrHybridStation> MakeSlip() override;
};

class CPtrN367Property : public CPtrHybridProperty {
public:
    using CPtrHybridProperty::CPtrHybridProperty;

protected:
    void SetModelValues() override;
    std::unique_ptr<CPtrHybridStation> MakeReceipt() override { return nullptr; }
    std::unique_ptr<CPtrHybridStation> MakeSlip() override;
};

class CPtrN367MltProperty : public CPtrN367Property {
public:
    using CPtrN367Property::CPtrN367Property;

protected:
    void SetModelValues() override;
    std::unique_ptr<CPtrHybridStation> MakeSlip() override;
};

}   // namespace posprinterlegacy
