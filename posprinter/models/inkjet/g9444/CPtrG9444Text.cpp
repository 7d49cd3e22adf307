/*
 * Holds the text part's destructor, defaulted out of line in this one place.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444Text.h"

namespace posprinter {

CPtrG9444Text::~CPtrG9444Text() = default;

}   // namespace posprinter
