// One device behind the printer's peripheral-device port, and the FS ( P functions it speaks.
#pragma once

#include "engines/common/EngineComm.h"

#include <atomic>
#include <mutex>

namespace engines {

namespace peripheral {
constexpr BYTE Notify = 0x30, Ready = 0x31, Read = 0x32, Info = 0x34, Control = 0x48, Request = 0x49;
// Reply forms, by the parser's type byte.
constexpr BYTE ReadyReply = 49, ReadReply = 50, InfoReply = 52, TextReply = 73, BinaryReply = 151;
constexpr BYTE NoM = 0xFF;
}   // namespace peripheral

class CPeripheralEquipmentCommand : public CBaseCommand {
public:
    int Create(BYTE fn, BYTE m, const Bytes* data) override;
};

// Keeps the data of every block of a reply; a block with the status 0x41 asks for the next one.
class CPeripheralEquipmentParser : public CBaseParser {
public:
    CPeripheralEquipmentParser(BYTE type, BYTE device) : m_device(device) { SetType(type); }
    int Parse(const Bytes& reply) override;

private:
    BYTE m_device;
};

class CPeripheralEquipment final : public IPeripheralEquipment {
public:
    CPeripheralEquipment(IEngineComm& comm, BYTE device) : m_comm(comm), m_device(device) {}
    ~CPeripheralEquipment() override;

    int StartReceive(EquipmentCallback callback, void* userData) override;
    int StopReceive() override;
    int SetNotification(int on) override;
    int CheckReady() override;
    int ReadData(BYTE* output, DWORD size, DWORD* received, int discard) override;
    int QueryInfo(int kind, BYTE* output, DWORD size, DWORD* received) override;
    bool TestBits41(BYTE value) override { return (value & 0x41) == 0x41; }
    bool TestBits42(BYTE value) override { return (value & 0x42) == 0x42; }

    BYTE device() const { return m_device; }
    // The port library's receive procedure: a notice block of the device passes its count byte.
    static BOOL Receive(const BYTE* data, DWORD length, void* registration, void* context);

    static constexpr DWORD kDeviceTimeoutMs = 5000;
    static constexpr DWORD kReadTimeoutMs = 1000;

private:
    int exchange(BYTE fn, const Bytes& data, CPeripheralEquipmentParser* parser, DWORD timeoutMs);

    IEngineComm& m_comm;
    const BYTE m_device;
    std::mutex m_lock;
    std::atomic<EquipmentCallback> m_callback{nullptr};
    std::atomic<void*> m_userData{nullptr};
    std::atomic<void*> m_registration{nullptr};
    Bytes m_pending;
};

}   // namespace engines
