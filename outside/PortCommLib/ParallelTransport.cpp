// Parallel ports: /dev/lp*. The line printer driver takes bytes and has little to give back.
#include "outside/PortCommLib/FdTransport.h"

namespace portcomm {

namespace {

class ParallelTransport final : public FdTransport {
public:
    explicit ParallelTransport(std::string device) : m_device(std::move(device)) {}
    DWORD open() override { return openDevice(m_device); }

private:
    std::string m_device;
};

}   // namespace

std::unique_ptr<Transport> makeParallelTransport(const Target& target)
{
    return std::make_unique<ParallelTransport>(target.device);
}

}   // namespace portcomm
