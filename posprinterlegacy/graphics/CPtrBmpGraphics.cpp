#include "posprinterlegacy/graphics/CPtrBmpGraphics.h"

namespace posprinterlegacy {

CPtrBmpColumnGraphics::~CPtrBmpColumnGraphics() = default;
CPtrBmpRasterGraphics::~CPtrBmpRasterGraphics() = default;

}   // namespace posprinterlegacy
