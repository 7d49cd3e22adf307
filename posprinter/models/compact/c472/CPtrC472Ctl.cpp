#include "posprinter/models/compact/c472/CPtrC472Ctl.h"

namespace posprinter {

CPtrC472Ctl::~CPtrC472Ctl() = default;

LONG CPtrC532AnkCtl::IsAutoPowerPort() { return C472PulseAllowed(m_deviceName) ? 1 : 0; }

}   // namespace posprinter
