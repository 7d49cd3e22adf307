#include "posprinterlegacy/graphics/CPtrBmpDownload.h"

namespace posprinterlegacy {

CPtrBmpDownload::~CPtrBmpDownload() = default;
CPtrBmpRasterGraphicsD::~CPtrBmpRasterGraphicsD() = default;
CPtrBmpColumnGraphicsD::~CPtrBmpColumnGraphicsD() = default;

}   // namespace posprinterlegacy
