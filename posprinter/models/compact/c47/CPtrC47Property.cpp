#include "posprinter/models/compact/c47/CPtrC47Property.h"

#include "posprinter/models/compact/c47/CPtrC47StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

namespace {

constexpr LONG kModelIdC61IIIM = 153;
constexpr char16_t kC61IIIMFonts[] = u"CHINA GB18030,VIETNAMESE,THAI 3 PASS,THAI 1 PASS";

}   // namespace

LONG CPtrC47Property::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC47StReceiptProperty>()) return 0;
    return InitFamilyValues(deviceName, kFamilyModelId);
}

LONG CPtrC47AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrC47Property::InitProperties(deviceName)) return 0;
    SetSingleByteSet();
    return 1;
}

LONG CPtrC47X_IIILAnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC47X_IIILAnkStReceiptProperty>()) return 0;
    return CPtrC47AnkProperty::InitProperties(deviceName);
}

const char16_t* CPtrC47X_IIILAnkProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47X / QV-C47IIIL series";
}

LONG CPtrC53MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC53MltStReceiptProperty>()) return 0;
    if (!CPtrC47Property::InitProperties(deviceName)) return 0;
    SetMultilingualSet();
    return 1;
}

LONG CPtrC53XMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC53XMltStReceiptProperty>()) return 0;
    return CPtrC53MltProperty::InitProperties(deviceName);
}

const char16_t* CPtrC53XMltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C53X series";
}

LONG CPtrC61IIIMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC61IIIMltStReceiptProperty>()) return 0;
    if (!CPtrC47Property::InitProperties(deviceName)) return 0;
    SetMultilingualSet(kModelIdC61IIIM, kC61IIIMFonts);
    return 1;
}

const char16_t* CPtrC61IIIMltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C61III series";
}

LONG CPtrC47X_IIILMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC47X_IIILMltStReceiptProperty>()) return 0;
    if (!CPtrC53MltProperty::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::ModelId, kFamilyModelId, -1, 1);
    return 1;
}

const char16_t* CPtrC47X_IIILMltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C47IIIL series";
}

LONG CPtrC47Mode42CProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC47Mode42CStReceiptProperty>()) return 0;
    return CPtrC47Property::InitProperties(deviceName);
}

LONG CPtrC47Mode42CAnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrC47Mode42CProperty::InitProperties(deviceName)) return 0;
    SetSingleByteSet();
    return 1;
}

LONG CPtrC53Mode42CMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC53Mode42CMltStReceiptProperty>()) return 0;
    if (!CPtrC47Mode42CProperty::InitProperties(deviceName)) return 0;
    SetMultilingualSet();
    return 1;
}

}   // namespace posprinter
