#include "posprinter/models/c472/CPtrC472Mode42CCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kCmdSelectPrinter = 49;
constexpr PTR_DATA_INFO kMotionUnitsRecord{0, -2, 1, 0x208, -1, 0, 0x321, 0};

}   // namespace

CPtrC472Mode42CCtl::~CPtrC472Mode42CCtl() = default;

LONG CPtrC472Mode42CCtl::InitializeDevice(LONG* ext)
{
    const LONG r = CPtrC472Ctl::InitializeDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    return SetMotionUnits(ext);
}

LONG CPtrC472Mode42CCtl::SetMotionUnits(LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(kCmdSelectPrinter);
    b.insert(b.end(), {0x1D, 0x50, 0xCB, 0xCB});
    return setup.Send(b, kMotionUnitsRecord, ext);
}

LONG CPtrC532Mode42CAnkCtl::IsAutoPowerPort() { return C472PulseAllowed(m_deviceName) ? 1 : 0; }

}   // namespace posprinter
