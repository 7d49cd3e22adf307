#include "posprinterlegacy/graphics/CPtrBmpLine.h"

namespace posprinterlegacy {

CPtrBmpLine::~CPtrBmpLine() = default;

}   // namespace posprinterlegacy
