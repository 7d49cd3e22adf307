#include "posprinter/models/compact/kx362/CPtrKX362StReceiptProperty.h"

namespace posprinter {

using namespace compact203;

LONG CPtrKX362StReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Normal));
    return 1;
}

LONG CPtrKX362Mode42CStReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Mode42C));
    return 1;
}

}   // namespace posprinter
