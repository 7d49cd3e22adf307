/*
 * Holds the out-of-line destructor of the setting part's interface.
 */
#include "printerkit/parts/CPtrBaseSetting.h"

namespace printerkit {

CPtrBaseSetting::~CPtrBaseSetting() = default;

}   // namespace printerkit
