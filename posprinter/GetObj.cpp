#include "posprinter/GetObj.h"

namespace posprinter {

CPtrBaseCtl* CreateGenericControl(CSoBase*, CSoProperty*, COposEvent*) { return nullptr; }

} // namespace posprinter
