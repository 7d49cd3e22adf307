#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontStReceiptProperty.h"

namespace posprinter2 {

CPtrC467MultiFontStReceiptProperty::~CPtrC467MultiFontStReceiptProperty() = default;
LONG CPtrC467MultiFontStReceiptProperty::InitValues()
{
    ApplyTable(standard::ServiceReceiptTable());
    return 1;
}
const multifont::CodePageCellRule& CPtrC467MultiFontStReceiptProperty::CodePageRule() const
{
    using multifont::CellFonts;
    static const multifont::CodePageCellRule rule{
        2,
        {{CellFonts::Others, 0, 949, multifont::kAnyState, 16, 16},
         {CellFonts::All, 0, multifont::kAnyCodePage, multifont::kAnyState, 24, 24}}};
    return rule;
}

}   // namespace posprinter2
