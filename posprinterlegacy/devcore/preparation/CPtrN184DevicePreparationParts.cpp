/*
 * Makes the QV-N184's preparation parts with plain new, which throws when memory runs out.
 */
#include "posprinterlegacy/devcore/preparation/CPtrN184DevicePreparationParts.h"

#include "posprinterlegacy/devcore/PreparationL.h"

namespace posprinterlegacy {

CPtrDevicePreparationParts* devcore::MakeN184PreparationParts() { return new CPtrN184DevicePreparationParts(); }

}   // namespace posprinterlegacy
