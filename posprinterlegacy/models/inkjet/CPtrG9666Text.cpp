/*
 * Defines the text class's defaulted destructor out of line.
 */
#include "posprinterlegacy/models/inkjet/CPtrG9666Text.h"

namespace posprinterlegacy {

CPtrG9666Text::~CPtrG9666Text() = default;

}   // namespace posprinterlegacy
