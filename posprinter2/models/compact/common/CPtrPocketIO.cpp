#include "posprinter2/models/compact/common/CPtrPocketIO.h"

namespace posprinter2 {

CPtrPocketIO::~CPtrPocketIO() = default;
CPtrPocket2IO::~CPtrPocket2IO() = default;
CPtrPocket1IO::~CPtrPocket1IO() = default;
CPtrPocket3IO::~CPtrPocket3IO() = default;
CPtrPocketMultiFontIO::~CPtrPocketMultiFontIO() = default;

}   // namespace posprinter2
