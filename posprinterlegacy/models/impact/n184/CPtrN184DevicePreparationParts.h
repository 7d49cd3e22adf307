// The QV-N184's parts of the shared-device preparation: the common preparation as it is.
#pragma once

#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"

namespace posprinterlegacy {

class CPtrN184DevicePreparationParts : public CPtrDevicePreparationParts {};

CPtrDevicePreparationParts* MakeN184PreparationParts();

}   // namespace posprinterlegacy
