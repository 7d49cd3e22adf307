/*
 * Initialises the property store in layers and handles the multi-byte values that need their own
 * rule. The plain InitProperties creates the receipt, then sets the family values, the firmware
 * level and the single-byte lists; the multi-byte one runs it first and adds its set on top. Both
 * return 1, or 0 as soon as a checked step fails. The number and string accessors intercept a few
 * ids and pass the rest to the base classes.
 */
#include "posprinter/models/standard/c38/CPtrC38Property.h"

#include "posprinter/models/shared/CPtrC465StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

const C38Values kC38Values{u"TALVO POS Printer OPOS Service Object - QV-C38 series, 2005-2012",
                           u"TALVO POS Printer OPOS Service Object - QV-C38 multilingual series, 2005-2012",
                           false, false};
const C38Values kC382Values{
    u"TALVO POS Printer OPOS Service Object - QV-C38II series, 2010-2014",
    u"TALVO POS Printer OPOS Service Object - QV-C38II multilingual series, 2010-2014", true, true};

// ---- family classes

CPtrC38Property::~CPtrC38Property() = default;
CPtrC382Property::~CPtrC382Property() = default;

bool CPtrC38Property::CreateFamilyReceipt() { return CreateReceipt<CPtrC38StReceiptProperty>(); }
bool CPtrC382Property::CreateFamilyReceipt() { return CreateReceipt<CPtrC382StReceiptProperty>(); }

LONG CPtrC38Property::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    // The call is virtual, so a multi-byte object running this base method still gets its own
    // receipt class.
    if (!CreateFamilyReceipt()) return 0;
    if (!InitFamilyValues(deviceName, kModelId)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 1, -1, 1);
    SetSingleByteSet(Lists());
    return 1;
}

// ---- multi-byte classes

CPtrC38MltProperty::~CPtrC38MltProperty() = default;
CPtrC382MltProperty::~CPtrC382MltProperty() = default;

bool CPtrC38MltProperty::CreateFamilyReceipt() { return CreateReceipt<CPtrC38MltStReceiptProperty>(); }
bool CPtrC382MltProperty::CreateFamilyReceipt() { return CreateReceipt<CPtrC382MltStReceiptProperty>(); }

LONG CPtrC38MltProperty::InitProperties(const std::u16string& deviceName)
{
    // Held across both layers, so another thread using the lock cannot see the plain values before
    // the multilingual ones are set; the plain method locks again inside.
    std::lock_guard guard(Lock());
    if (!CPtrC38Property::InitProperties(deviceName)) return 0;
    SetMultilingualSet(kModelId, kMultilingualFonts, Lists());
    // C38 takes this branch; kC382Values has mltReportsUnicode true and skips it.
    if (!Values().mltReportsUnicode) SetReportedCapCharacterSet(11);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    return 1;
}

LONG CPtrC38MltProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == pid::Gb18030) return m_gb18030;
    return CPtrC38Property::GetPropertyNumber(id, station, internal);
}

void CPtrC38MltProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    // Under the store's lock: the device core's preparation thread writes these too.
    std::lock_guard guard(Lock());
    switch (id) {
    // Returns without touching the common store, and ignores the station: a value of 5 is kept as
    // 1.
    case pid::Gb18030: m_gb18030 = value != 0 ? 1 : 0; return;
    case pid::ThaiAllowed:
    // Normalised here, then stored by the base call below, so these leave with break and not
    // return.
    case pid::CustomValue7Present: value = value != 0 ? 1 : 0; break;
    default: break;
    }
    CPtrC38Property::SetPropertyNumber(id, value, station, internal);
}

void CPtrC38MltProperty::SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == pid::MultilingualFontName)
        CPtrCommonProperty::SetPropertyString(id, value, -1, 1);
    else
        CPtrC38Property::SetPropertyString(id, value, station, internal);
}

}   // namespace posprinter
