/*
 * Makes the family's preparation parts on the heap; the caller owns them.
 */
#include "posprinterlegacy/models/impact/n184/CPtrN184DevicePreparationParts.h"

namespace posprinterlegacy {

CPtrDevicePreparationParts* MakeN184PreparationParts() { return new CPtrN184DevicePreparationParts(); }

}   // namespace posprinterlegacy
