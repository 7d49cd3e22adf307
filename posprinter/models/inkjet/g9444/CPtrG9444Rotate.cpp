/*
 * Gives the rotated-print part a new family setting object on each call, built over this part's
 * own property and command holders.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444Rotate.h"

#include "posprinter/models/inkjet/g9444/CPtrG9444Setting.h"

namespace posprinter {

CPtrG9444Rotate::~CPtrG9444Rotate() = default;

CPtrBaseSetting* CPtrG9444Rotate::CreateSetting() { return new CPtrG9444Setting(PropertyHolder(), RcmdHolder()); }

}   // namespace posprinter
