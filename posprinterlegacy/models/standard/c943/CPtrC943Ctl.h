// The QV-C943 family: a receipt and a journal at 180 dpi with a double-byte code page from the
// start. Its control (CPtrC943Ctl, for every name the creator is given) is the common printer
// control with the family's property store; its receipt has the QV-Y4111II receipt's values with
// some changed, the journal the receipt's with more changed (CPtrC943Ctl.cpp). The slip is the
// common station (none).
#pragma once

#include "posprinterlegacy/models/shared/CPtrTableStation.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class CPtrC943StReceiptProperty : public CPtrTableStation {
public:
    CPtrC943StReceiptProperty() : CPtrTableStation(0) {}

protected:
    const Table& Values() const override;
};

class CPtrC943StJournalProperty : public CPtrTableStation {
public:
    CPtrC943StJournalProperty() : CPtrTableStation(2) {}

protected:
    const Table& Values() const override;
};

class CPtrC943Property : public CPtrTableModelProperty {
public:
    using CPtrTableModelProperty::CPtrTableModelProperty;

protected:
    std::unique_ptr<CPtrTableStation> MakeModelStation(LONG index) override;
    void SetModelValues() override;
};

class CPtrC943Ctl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrC943Ctl() override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonInfo* CreateInfo() override;
};

// The family's creator: a CPtrC943Ctl for any device name; null when it cannot be made.
CPtrCommonCtl* CreateC943Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                             const std::string& deviceName, LONG modelIndex);

}   // namespace posprinterlegacy
