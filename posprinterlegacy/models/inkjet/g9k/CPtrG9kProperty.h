// The property stores of the inkjet slip printers: CPtrG9kProperty (QV-G9222), CPtrG9333Property
// (QV-G9333, two colours), CPtrG9666Property (QV-G9666, a wide slip with OCR-B) and
// CPtrG9888Property (QV-G9888, both). Each model's values are its base's with some changed.
//
// The slip has a front and, on the QV-G9222 and QV-G9333, a back station object; the store's
// station 1 is always the one SlpPrintSide names (2 the back, any other side the front), the
// other is kept here. 8600 (the page-mode width can be chosen) and 8601 (the page-mode width: 1
// narrow, 2 wide) are the service's own: an application write is refused with 106 and extended 0;
// an internal 8601 applies its print width mode to the receipt (station 0) or the slip (1) where
// the station has one. ServiceObjectVersion and ServiceObjectDescription are the models' own
// (CPtrModelProperty).
#pragma once

#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTables.h"
#include "posprinterlegacy/models/shared/CPtrModelProperty.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class CPtrG9kProperty : public CPtrModelProperty {
public:
    enum : LONG {
        PageModeWidthSelectable = 8600,
        PageModeWidth = 8601,
    };

    explicit CPtrG9kProperty(printerkit::CSoProperty* base);
    ~CPtrG9kProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    // 1, or 0 when a station object cannot be made or could not store its values.
    LONG InitProperties(const std::u16string& deviceName) override;
    // Side 2 the back object, any other the front, when that object exists.
    void SelectSlipSide(LONG side) override;
    // Station 0 the receipt's; station 1 the front's and, when that took it, the back's, whose
    // answer is the result; 1 applied, 0 refused or another station.
    LONG SetFontSizeType(LONG station, LONG type);

    // The slip's two faces (the back null where the model has none), for the family's parts.
    CPtrG9kStation* SlipFront() const { return m_front; }
    CPtrG9kStation* SlipBack() const { return m_back; }

protected:
    // The model's values over the QV-G9222's.
    virtual void SetModelValues();
    void SetOcrbModelValues();
    // The station objects of the model; null where it has none.
    virtual std::unique_ptr<CPtrG9kStation> MakeReceipt();
    virtual std::unique_ptr<CPtrG9kStation> MakeSlipFront();
    virtual std::unique_ptr<CPtrG9kStation> MakeSlipBack();
    // An internal 8601: its print width mode on the station's object.
    virtual void ApplyWidthMode(LONG station, LONG mode);

    LONG m_pageModeWidthSelectable = 0;
    LONG m_pageModeWidth = 2;

private:
    CPtrG9kStation* m_front = nullptr;
    CPtrG9kStation* m_back = nullptr;
    std::unique_ptr<printerkit::CPtrStCommonProperty> m_inactiveSlip;
};

class CPtrG9333Property : public CPtrG9kProperty {
public:
    explicit CPtrG9333Property(printerkit::CSoProperty* base);

protected:
    void SetModelValues() override;
    std::unique_ptr<CPtrG9kStation> MakeReceipt() override;
    std::unique_ptr<CPtrG9kStation> MakeSlipFront() override;
    std::unique_ptr<CPtrG9kStation> MakeSlipBack() override;
    void ApplyWidthMode(LONG station, LONG mode) override;
};

class CPtrG9666Property : public CPtrG9kProperty {
public:
    using CPtrG9kProperty::CPtrG9kProperty;

protected:
    void SetModelValues() override;
    std::unique_ptr<CPtrG9kStation> MakeReceipt() override;
    std::unique_ptr<CPtrG9kStation> MakeSlipFront() override;
    std::unique_ptr<CPtrG9kStation> MakeSlipBack() override { return nullptr; }
};

class CPtrG9888Property : public CPtrG9333Property {
public:
    using CPtrG9333Property::CPtrG9333Property;

protected:
    void SetModelValues() override;
    std::unique_ptr<CPtrG9kStation> MakeReceipt() override;
    std::unique_ptr<CPtrG9kStation> MakeSlipFront() override;
    std::unique_ptr<CPtrG9kStation> MakeSlipBack() override { return nullptr; }
};

}   // namespace posprinterlegacy
