#include "posprinter/models/compact/c472/CPtrC472Property.h"

#include "posprinter/models/compact/c472/CPtrC472StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

const char16_t* CPtrC472Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47II series";
}

LONG CPtrC472Property::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC472StReceiptProperty>()) return 0;
    return InitFamilyValues(deviceName, kFamilyModelId);
}

LONG CPtrC472AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrC472Property::InitProperties(deviceName)) return 0;
    SetSingleByteSet();
    return 1;
}

LONG CPtrC473AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC473StReceiptProperty>()) return 0;
    return CPtrC472AnkProperty::InitProperties(deviceName);
}

const char16_t* CPtrC473AnkProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47III / QV-C53III series";
}

LONG CPtrC532AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC532AnkStReceiptProperty>()) return 0;
    if (!CPtrC472Property::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::ModelId, kMultilingualModelId, -1, 1);
    SetSingleByteSet();
    return 1;
}

const char16_t* CPtrC532AnkProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C53II series";
}

LONG CPtrC533AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC533AnkStReceiptProperty>()) return 0;
    return CPtrC532AnkProperty::InitProperties(deviceName);
}

const char16_t* CPtrC533AnkProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47III / QV-C53III series";
}

LONG CPtrC53IIILAnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC53IIILAnkStReceiptProperty>()) return 0;
    return CPtrC532AnkProperty::InitProperties(deviceName);
}

const char16_t* CPtrC53IIILAnkProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47III / QV-C53III series";
}

LONG CPtrC532MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC532MltStReceiptProperty>()) return 0;
    if (!CPtrC472Property::InitProperties(deviceName)) return 0;
    SetMultilingualSet();
    return 1;
}

const char16_t* CPtrC532MltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C53II series";
}

LONG CPtrC533MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC533MltStReceiptProperty>()) return 0;
    return CPtrC532MltProperty::InitProperties(deviceName);
}

const char16_t* CPtrC533MltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47III / QV-C53III series";
}

LONG CPtrC472Mode42CProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC472Mode42CStReceiptProperty>()) return 0;
    return CPtrC472Property::InitProperties(deviceName);
}

LONG CPtrC472Mode42CAnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrC472Mode42CProperty::InitProperties(deviceName)) return 0;
    SetSingleByteSet();
    return 1;
}

LONG CPtrC473Mode42CAnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC473Mode42CStReceiptProperty>()) return 0;
    return CPtrC472Mode42CAnkProperty::InitProperties(deviceName);
}

const char16_t* CPtrC473Mode42CAnkProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47III / QV-C53III series";
}

LONG CPtrC532Mode42CAnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC532Mode42CAnkStReceiptProperty>()) return 0;
    if (!CPtrC472Mode42CProperty::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::ModelId, kMultilingualModelId, -1, 1);
    SetSingleByteSet();
    return 1;
}

const char16_t* CPtrC532Mode42CAnkProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C53II series";
}

LONG CPtrC533Mode42CAnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC533Mode42CAnkStReceiptProperty>()) return 0;
    return CPtrC532Mode42CAnkProperty::InitProperties(deviceName);
}

const char16_t* CPtrC533Mode42CAnkProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47III / QV-C53III series";
}

LONG CPtrC532Mode42CMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC532Mode42CMltStReceiptProperty>()) return 0;
    if (!CPtrC472Mode42CProperty::InitProperties(deviceName)) return 0;
    SetMultilingualSet();
    return 1;
}

const char16_t* CPtrC532Mode42CMltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C53II series";
}

LONG CPtrC533Mode42CMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC533Mode42CMltStReceiptProperty>()) return 0;
    return CPtrC532Mode42CMltProperty::InitProperties(deviceName);
}

const char16_t* CPtrC533Mode42CMltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47III / QV-C53III series";
}

}   // namespace posprinter
