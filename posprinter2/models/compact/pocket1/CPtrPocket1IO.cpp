/*
 * Defines the port part's destructor; all other behaviour is inherited.
 */
#include "posprinter2/models/compact/pocket1/CPtrPocket1IO.h"

namespace posprinter2 {

CPtrPocket1IO::~CPtrPocket1IO() = default;

}   // namespace posprinter2
