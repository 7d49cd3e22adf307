#include "posprinter/models/compact/c362/CPtrC362StReceiptProperty.h"

#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace compact203;

LONG CPtrC362StReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Normal));
    AssignNumber(stid::Paper, kPaperWithoutWidthRead);
    return 1;
}

LONG CPtrC362MltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC362StReceiptProperty::InitValues();
    AssignNumber(stid::Bitmap, kBitmapWithExtraKinds);
    return result;
}

}   // namespace posprinter
