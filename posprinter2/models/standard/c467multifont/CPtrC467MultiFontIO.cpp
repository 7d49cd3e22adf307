#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontIO.h"

namespace posprinter2 {

CPtrC467MultiFontIO::~CPtrC467MultiFontIO() = default;

}   // namespace posprinter2
