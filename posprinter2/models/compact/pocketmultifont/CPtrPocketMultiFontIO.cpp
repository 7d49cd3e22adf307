#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontIO.h"

namespace posprinter2 {

CPtrPocketMultiFontIO::~CPtrPocketMultiFontIO() = default;

}   // namespace posprinter2
