// The QV-N184's parts of the shared-device preparation: the common preparation as it is.
#pragma once

#include "posprinterlegacy/devcore/CPtrDevicePreparationParts.h"

namespace posprinterlegacy {

class CPtrN184DevicePreparationParts : public CPtrDevicePreparationParts {};

}   // namespace posprinterlegacy
