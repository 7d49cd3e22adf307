/*
 * Fills the properties of the C49 models by chaining InitProperties from the leaf class to the
 * family class and adding the leaf's values on the way back. Each class that names a receipt
 * station asks for it before the base call, and the leaf's station is the one that stays. A 0 from
 * any step stops the chain and is passed up.
 */
#include "posprinter/models/compact/common/CPtrC49Property.h"

#include "posprinter/models/compact/common/CPtrC49StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

CPtrC49Property::~CPtrC49Property() = default;

LONG CPtrC49Property::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC49StReceiptProperty>()) return 0;
    if (!InitFamilyValues(deviceName, kModelId)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 100, -1, 1);
    SetReportedCapCharacterSet(998);
    return 1;
}

LONG CPtrC49AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrC49Property::InitProperties(deviceName)) return 0;
    SetSingleByteSet(k180DpiLists);
    return 1;
}

const char16_t* CPtrC49AnkProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object, QV-C49 single-byte and multilingual models";
}

LONG CPtrC49MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC49MltStReceiptProperty>()) return 0;
    if (!CPtrC49Property::InitProperties(deviceName)) return 0;
    // Must follow the family values: those set CapCharacterSet to 998, and the multilingual models
    // end with 11.
    SetMultilingualSet(kModelId, kFonts, k180DpiLists);
    return 1;
}

const char16_t* CPtrC49MltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object, QV-C49 single-byte and multilingual models";
}

LONG CPtrC49IIMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC49IIMltStReceiptProperty>()) return 0;
    if (!CPtrC49MltProperty::InitProperties(deviceName)) return 0;
    SetPropertyString(pid::MultilingualFontItems, kFonts, -1, 1);
    return 1;
}

const char16_t* CPtrC49IIMltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object, QV-C49II models";
}

LONG CPtrC49IIIMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC49IIIMltStReceiptProperty>()) return 0;
    // A QV-C49IIIM runs through the III, II, multilingual and family classes. Calling the base
    // before CreateReceipt would let a less derived class ask for its station first.
    return CPtrC49IIMltProperty::InitProperties(deviceName);
}

const char16_t* CPtrC49IIIMltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object, QV-C49III models";
}

LONG CPtrC49IIMode42CMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC49IIMode42CMltStReceiptProperty>()) return 0;
    return CPtrC49IIMltProperty::InitProperties(deviceName);
}

}   // namespace posprinter
