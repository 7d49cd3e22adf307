#include "posprinter2/models/standard/common/CPtrStandardIO.h"

namespace posprinter2 {

CPtrStandardIO::~CPtrStandardIO() = default;

}   // namespace posprinter2
