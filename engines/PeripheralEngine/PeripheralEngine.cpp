#include "engines/PeripheralEngine/PeripheralEngine.h"

#include <algorithm>
#include <cstring>

namespace engines {

CPeripheralEngine::~CPeripheralEngine()
{
    for (auto& device : m_devices) device.reset();
}

int CPeripheralEngine::CreateEquipment(int device, void** equipment)
{
    if (!equipment) return result::InvalidArgument;
    *equipment = nullptr;
    if (device <= 0 || device > 255) return result::InvalidArgument;
    for (const auto& d : m_devices)
        if (d->device() == device) return result::DuplicateDevice;
    m_devices.push_back(std::make_unique<CPeripheralEquipment>(*this, BYTE(device)));
    *equipment = static_cast<IPeripheralEquipment*>(m_devices.back().get());
    return result::Ok;
}

int CPeripheralEngine::DeleteEquipment(int device)
{
    const auto it = std::find_if(m_devices.begin(), m_devices.end(),
                                 [device](const auto& d) { return d->device() == device; });
    if (it == m_devices.end()) return result::InvalidArgument;
    m_devices.erase(it);
    return result::Ok;
}

int CPeripheralEngine::SendControl(int value)
{
    CPeripheralEquipmentCommand command;
    const Bytes data{0x00, BYTE(value)};
    command.Create(peripheral::Control, peripheral::NoM, &data);
    return SendAndParse(&command, nullptr, kControlTimeoutMs, nullptr);
}

int CPeripheralEngine::DeviceRequest(int index, int binary, const char* text, BYTE* output, DWORD size,
                                     DWORD* received)
{
    if (received) *received = 0;
    if (!output || size == 0) return result::InvalidArgument;
    const size_t length = text ? std::strlen(text) : 0;
    Bytes data(3 + length);
    data[1] = BYTE(index);
    data[2] = BYTE(binary ? 0 : 1);
    std::copy_n(text, length, data.begin() + 3);
    CPeripheralEquipmentCommand command;
    command.Create(peripheral::Request, peripheral::NoM, &data);
    CPeripheralEquipmentParser parser(binary ? peripheral::BinaryReply : peripheral::TextReply,
                                      BYTE(index + 0x30));
    const int exchanged = SendAndParse(&command, &parser, kRequestTimeoutMs, nullptr);
    if (exchanged != result::Ok) return exchanged;
    Bytes kept;
    const int got = parser.GetData(kept);
    if (got != result::Ok) return got;
    const Bytes answer = binary ? kept : HexDecode(kept);
    if (answer.empty()) return result::EmptyData;
    if (received) *received = DWORD(answer.size());
    if (answer.size() > size) return result::BufferTooSmall;
    std::memcpy(output, answer.data(), answer.size());
    return result::Ok;
}

}   // namespace engines
