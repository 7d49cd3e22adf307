#include "posprinter/models/compact/c25/CPtrC25Property.h"

#include "posprinter/models/compact/common/CPtrC49Property.h"
#include "posprinter/models/compact/common/CPtrC49StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

namespace {
constexpr char16_t kBaseDescription[] =
    u"TALVO POS Printer OPOS Service Object, QV-C25Base single-byte and multilingual models";
}   // namespace

CPtrC25BaseProperty::~CPtrC25BaseProperty() = default;

LONG CPtrC25BaseProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC25BaseStReceiptProperty>()) return 0;
    if (!InitFamilyValues(deviceName, kModelId)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 100, -1, 1);
    SetReportedCapCharacterSet(998);
    return 1;
}

LONG CPtrC25BaseAnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrC25BaseProperty::InitProperties(deviceName)) return 0;
    SetSingleByteSet(k180DpiLists);
    return 1;
}

const char16_t* CPtrC25BaseAnkProperty::Description() const { return kBaseDescription; }

LONG CPtrC25BaseMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC25BaseMltStReceiptProperty>()) return 0;
    if (!CPtrC25BaseProperty::InitProperties(deviceName)) return 0;
    SetMultilingualSet(kModelId, CPtrC49Property::kFonts, k180DpiLists);
    return 1;
}

const char16_t* CPtrC25BaseMltProperty::Description() const { return kBaseDescription; }

LONG CPtrC25MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC25MltStReceiptProperty>()) return 0;
    if (!CPtrC25BaseMltProperty::InitProperties(deviceName)) return 0;
    SetPropertyString(pid::MultilingualFontItems, u"CHINA GB18030", -1, 1);
    SetPropertyNumber(pid::ModelId, kC25ModelId, -1, 1);
    return 1;
}

const char16_t* CPtrC25MltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object, QV-C25 multilingual models";
}

LONG CPtrC25Mode42CMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC25Mode42CMltStReceiptProperty>()) return 0;
    return CPtrC25MltProperty::InitProperties(deviceName);
}

}   // namespace posprinter
