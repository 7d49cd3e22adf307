/*
 * Fills each receipt station's values in layers. A class either applies a whole receipt table for
 * its paper layout or runs its parent's InitValues, and then assigns the few numbers in which its
 * model differs. The assignments have to come last, because they replace values that the table or
 * the parent has set. The result of 1 from the class that applied the table is passed up
 * unchanged.
 */
#include "posprinter/models/compact/c472/CPtrC472StReceiptProperty.h"

namespace posprinter {

using namespace compact203;

namespace {

// Width of the double-byte cells, in step with the Mode42CWideDual table that the two C532
// 42-column stations load.
constexpr LONG kWideDualWidth = 26;

}   // namespace

LONG CPtrC472StReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Normal));
    return 1;
}

LONG CPtrC473StReceiptProperty::InitValues()
{
    const LONG result = CPtrC472StReceiptProperty::InitValues();
    AssignNumber(stid::Barcode, kBarcodeWithExtraSymbols);
    return result;
}

LONG CPtrC532AnkStReceiptProperty::InitValues()
{
    const LONG result = CPtrC472StReceiptProperty::InitValues();
    AssignNumber(stid::CapNearEndSensor, 1);
    AssignNumber(stid::Bitmap, kBitmapWithExtraKinds);
    return result;
}

// Assigns the same two values as the single-byte C532 station. The classes are siblings, so a
// change to one does not reach the other.
LONG CPtrC532MltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC472StReceiptProperty::InitValues();
    AssignNumber(stid::CapNearEndSensor, 1);
    AssignNumber(stid::Bitmap, kBitmapWithExtraKinds);
    return result;
}

LONG CPtrC533AnkStReceiptProperty::InitValues()
{
    const LONG result = CPtrC532AnkStReceiptProperty::InitValues();
    AssignNumber(stid::Barcode, kBarcodeWithExtraSymbols);
    return result;
}

LONG CPtrC533MltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC532MltStReceiptProperty::InitValues();
    AssignNumber(stid::Barcode, kBarcodeWithExtraSymbols);
    return result;
}

// The parent has just set CapNearEndSensor to 1, and this puts it back to 0, so the parent must
// run first. The parent's kBitmapWithExtraKinds stays in force.
LONG CPtrC53IIILAnkStReceiptProperty::InitValues()
{
    const LONG result = CPtrC532AnkStReceiptProperty::InitValues();
    AssignNumber(stid::CapNearEndSensor, 0);
    AssignNumber(stid::Paper, kPaperWithoutWidthRead);
    return result;
}

// Does not call the normal station's InitValues, although it derives from it through the template;
// the Mode42C table is loaded in its place.
LONG CPtrC472Mode42CStReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Mode42C));
    return 1;
}

LONG CPtrC473Mode42CStReceiptProperty::InitValues()
{
    const LONG result = CPtrC472Mode42CStReceiptProperty::InitValues();
    AssignNumber(stid::Barcode, kBarcodeWithExtraSymbols);
    return result;
}

// Skips the parent's InitValues, which would load the Mode42C table, and starts from the wide
// double-byte layout.
LONG CPtrC532Mode42CAnkStReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Mode42CWideDual));
    AssignNumber(stid::CapNearEndSensor, 1);
    AssignNumber(stid::Bitmap, kBitmapWithExtraKinds);
    return 1;
}

LONG CPtrC532Mode42CAnkStReceiptProperty::SetWidePaperFonts()
{
    return SwapPaperFonts(WidePaperFonts(kWideDualWidth));
}

// Same steps as the single-byte twin above; keep the two in line.
LONG CPtrC532Mode42CMltStReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable(Layout::Mode42CWideDual));
    AssignNumber(stid::CapNearEndSensor, 1);
    AssignNumber(stid::Bitmap, kBitmapWithExtraKinds);
    return 1;
}

LONG CPtrC532Mode42CMltStReceiptProperty::SetWidePaperFonts()
{
    return SwapPaperFonts(WidePaperFonts(kWideDualWidth));
}

LONG CPtrC533Mode42CAnkStReceiptProperty::InitValues()
{
    const LONG result = CPtrC532Mode42CAnkStReceiptProperty::InitValues();
    AssignNumber(stid::Barcode, kBarcodeWithExtraSymbols);
    return result;
}

LONG CPtrC533Mode42CMltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC532Mode42CMltStReceiptProperty::InitValues();
    AssignNumber(stid::Barcode, kBarcodeWithExtraSymbols);
    return result;
}

}   // namespace posprinter
