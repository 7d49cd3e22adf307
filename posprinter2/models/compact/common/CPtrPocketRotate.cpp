#include "posprinter2/models/compact/common/CPtrPocketRotate.h"

namespace posprinter2 {

}   // namespace posprinter2
