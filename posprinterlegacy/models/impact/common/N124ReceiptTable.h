// The QV-N124 receipt's table, which the N124 family's stations and the QV-N184's receipt start
// from.
#pragma once

#include "posprinterlegacy/models/shared/CPtrTableStation.h"

namespace posprinterlegacy {

const CPtrTableStation::Table& N124ReceiptTable();

}   // namespace posprinterlegacy
