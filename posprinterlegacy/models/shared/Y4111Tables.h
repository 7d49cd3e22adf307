// The QV-Y4111II's station tables, which its family (slip/y4k2) and the QV-C943's receipt start
// from: what both of its stations share, and its receipt.
#pragma once

#include "printerkit/station/TableEdits.h"

#include <string>

namespace posprinterlegacy {

// The rotations both QV-Y4111II stations name.
inline constexpr char16_t kY4111Rotations[] = u"0,R90,L90,180";

// A font: record A and record B with one magnification limit for both.
printerkit::tables::CellRow Y4111Font(LONG index, LONG width, LONG height, LONG type, LONG dualWidth,
                                      LONG dualHeight, LONG dualType, LONG most);
// n steps of the given length, joined by commas.
std::u16string LengthSteps(int count, int step);
printerkit::tables::Table Y4111StationTable();
printerkit::tables::Table Y4111ReceiptTable();

}   // namespace posprinterlegacy
