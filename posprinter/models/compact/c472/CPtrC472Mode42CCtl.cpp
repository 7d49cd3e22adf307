#include "posprinter/models/compact/c472/CPtrC472Mode42CCtl.h"

namespace posprinter {

CPtrC472Mode42CCtl::~CPtrC472Mode42CCtl() = default;

LONG CPtrC532Mode42CAnkCtl::IsAutoPowerPort() { return C472PulseAllowed(m_deviceName) ? 1 : 0; }

}   // namespace posprinter
