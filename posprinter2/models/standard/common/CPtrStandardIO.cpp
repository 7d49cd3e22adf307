#include "posprinter2/models/standard/common/CPtrStandardIO.h"

namespace posprinter2 {

CPtrStandardIO::~CPtrStandardIO() = default;
CPtrC466IO::~CPtrC466IO() = default;
CPtrC467MultiFontIO::~CPtrC467MultiFontIO() = default;

}   // namespace posprinter2
