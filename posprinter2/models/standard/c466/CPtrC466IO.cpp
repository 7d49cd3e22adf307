/*
 * Holds the port part's destructor, defined out of line as defaulted.
 */
#include "posprinter2/models/standard/c466/CPtrC466IO.h"

namespace posprinter2 {

CPtrC466IO::~CPtrC466IO() = default;

}   // namespace posprinter2
