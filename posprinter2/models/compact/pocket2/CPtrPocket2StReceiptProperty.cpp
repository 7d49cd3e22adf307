#include "posprinter2/models/compact/pocket2/CPtrPocket2StReceiptProperty.h"

#include "printerkit/station/TableEdits.h"

namespace posprinter2 {

using printerkit::tables::Cell;
using pocket::FontSet;
using pocket::Table;

CPtrPocket2StReceiptProperty::~CPtrPocket2StReceiptProperty() = default;
LONG CPtrPocket2StReceiptProperty::LoadCustomValues(const std::u16string& deviceName)
{
    m_paperIndexOption = pocket::ReadPaperIndexOption(deviceName.empty() ? DeviceKeyName() : deviceName,
                                                      m_paperIndexOption);
    return CPtrPocketStReceiptProperty::LoadCustomValues(deviceName);
}
const Table& CPtrPocket2StReceiptProperty::ReceiptTable() const { return pocket::Pocket2ReceiptTable(); }
const FontSet& CPtrPocket2StReceiptProperty::WideFonts() const
{
    static const FontSet set = pocket::WideFontsOf(pocket::Pocket2ReceiptTable());
    return set;
}
const FontSet& CPtrPocket2StReceiptProperty::NarrowFonts() const
{
    static const FontSet set = {{Cell(10, 24, 0, 20), Cell(9, 17, 1, 20)}, 480, 180};
    return set;
}

}   // namespace posprinter2
