/*
 * Defines the base destructor that derived setting parts run after their own.
 */
#include "posprinter/parts/CPtrBaseSetting.h"

namespace posprinter {

CPtrBaseSetting::~CPtrBaseSetting() = default;

}   // namespace posprinter
