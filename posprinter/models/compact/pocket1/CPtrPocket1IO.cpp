#include "posprinter/models/compact/pocket1/CPtrPocket1IO.h"

namespace posprinter {

CPtrPocket1IO::~CPtrPocket1IO() = default;

}   // namespace posprinter
