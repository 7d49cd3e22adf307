#include "posprinter/models/compact/c47/CPtrC47StReceiptProperty.h"

namespace posprinter {

using namespace compact203;

namespace {

constexpr LONG kWideDualWidth = 26;

}   // namespace

LONG CPtrC47StReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Normal));
    return 1;
}

LONG CPtrC47Mode42CStReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Mode42C));
    return 1;
}

LONG CPtrC53Mode42CMltStReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Mode42CWideDual));
    AssignNumber(stid::CapNearEndSensor, 1);
    AssignNumber(stid::Bitmap, kBitmapWithExtraKinds);
    return 1;
}

LONG CPtrC53Mode42CMltStReceiptProperty::SetWidePaperFonts()
{
    return SwapPaperFonts(WidePaperFonts(kWideDualWidth));
}

LONG CPtrC53MltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC47StReceiptProperty::InitValues();
    AssignNumber(stid::CapNearEndSensor, 1);
    AssignNumber(stid::Bitmap, kBitmapWithExtraKinds);
    return result;
}

LONG CPtrC53XMltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC53MltStReceiptProperty::InitValues();
    AssignNumber(stid::CapNearEndSensor, 0);
    return result;
}

LONG CPtrC61IIIMltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC53MltStReceiptProperty::InitValues();
    AssignNumber(stid::CapNearEndSensor, 0);
    AssignNumber(stid::Paper, kPaperWithoutWidthRead);
    return result;
}

LONG CPtrC47X_IIILAnkStReceiptProperty::InitValues()
{
    const LONG result = CPtrC47StReceiptProperty::InitValues();
    AssignNumber(stid::Paper, kPaperWithoutWidthRead);
    return result;
}

LONG CPtrC47X_IIILMltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC53MltStReceiptProperty::InitValues();
    AssignNumber(stid::CapNearEndSensor, 0);
    AssignNumber(stid::Paper, kPaperWithoutWidthRead);
    return result;
}

}   // namespace posprinter
