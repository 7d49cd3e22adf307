/*
 * Makes the port, rotation and transaction parts use the family's setting class; a call creates a
 * new object on the calling part's own property and command holders. The page mode gets only its
 * destructor here.
 */
#include "posprinter/models/mobile/f47/CPtrF47Parts.h"

#include "posprinter/models/mobile/f47/CPtrF47Setting.h"

#include <new>

namespace posprinter {

CPtrF47IO::~CPtrF47IO() = default;
CPtrF47Rotate::~CPtrF47Rotate() = default;
CPtrF47Transaction::~CPtrF47Transaction() = default;
CPtrF47PageMode::~CPtrF47PageMode() = default;

CPtrBaseSetting* CPtrF47IO::CreateSetting() { return new CPtrF47Setting(PropertyHolder(), RcmdHolder()); }
CPtrBaseSetting* CPtrF47Rotate::CreateSetting() { return new CPtrF47Setting(PropertyHolder(), RcmdHolder()); }
CPtrBaseSetting* CPtrF47Transaction::CreateSetting() { return new CPtrF47Setting(PropertyHolder(), RcmdHolder()); }

}   // namespace posprinter
