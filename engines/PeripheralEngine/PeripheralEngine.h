// The peripheral-equipment engine: one device object per attached device.
#pragma once

#include "engines/PeripheralEngine/PeripheralEquipment.h"

#include <memory>
#include <vector>

namespace engines {

class CPeripheralEngine final : public CEngineOf<IPeripheralEngine> {
public:
    using CEngineOf::CEngineOf;
    ~CPeripheralEngine() override;

    int CreateEquipment(int device, void** equipment) override;
    int DeleteEquipment(int device) override;
    int SendControl(int value) override;
    int DeviceRequest(int index, int binary, const char* text, BYTE* output, DWORD size,
                      DWORD* received) override;

    static constexpr DWORD kControlTimeoutMs = 1000;
    static constexpr DWORD kRequestTimeoutMs = 10000;

private:
    std::vector<std::unique_ptr<CPeripheralEquipment>> m_devices;
};

}   // namespace engines
