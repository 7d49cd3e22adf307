/*
 * Chooses the transport for a target, first by its way and then, for device files, by the port
 * kind. Simulated ports go through a maker that must be installed beforehand; a null result means
 * there is no transport for the target.
 */
#include "outside/PortCommLib/FdTransport.h"

#include <atomic>

namespace portcomm {

namespace {

std::atomic<SimTransportMaker> g_simMaker{nullptr};

}   // namespace

void setSimTransportMaker(SimTransportMaker maker) { g_simMaker.store(maker); }

std::unique_ptr<Transport> makeDeviceTransport(const Target& target, const SerialSettings& settings)
{
    switch (target.kind) {
    case PortKind::Serial: return makeSerialTransport(target, settings);
    case PortKind::Parallel: return makeParallelTransport(target);
    case PortKind::Usb: return makeUsbTransport(target);
    case PortKind::Bluetooth: return makeBluetoothTransport(target, settings);
    case PortKind::Net: return nullptr;
    }
    return nullptr;
}

std::unique_ptr<Transport> makeTransport(const Target& target, const SerialSettings& settings)
{
    switch (target.way) {
    case Target::Way::Device: return makeDeviceTransport(target, settings);
    case Target::Way::Tcp: return makeTcpTransport(target);
    case Target::Way::Sim: {
        // Loaded once, so the pointer tested is the pointer called.
        SimTransportMaker maker = g_simMaker.load();
        return maker ? maker(target) : nullptr;
    }
    }
    return nullptr;
}

}   // namespace portcomm
