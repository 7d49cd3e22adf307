#include "posprinter/models/compact/pocket1/CPtrPocket1StReceiptProperty.h"

namespace posprinter {

LONG CPtrPocket1StReceiptProperty::InitValues()
{
    ApplyTable(pocket1::ReceiptTable());
    return 1;
}

}   // namespace posprinter
