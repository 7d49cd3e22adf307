#include "engines/PeripheralEngine/PeripheralEquipment.h"

#include <cstring>

namespace engines {

namespace {

const Bytes kHeader{0x1C, 0x28, 0x50};
constexpr BYTE kMoreBlocks = 0x41, kLastBlock = 0x40;

struct ReplyForm {
    BYTE type, first, second;
    bool status;
};
constexpr ReplyForm kForms[] = {
    {peripheral::ReadyReply, 0x3F, 0x22, false}, {peripheral::ReadReply, 0x3F, 0x73, true},
    {peripheral::InfoReply, 0x3F, 0x23, false},  {peripheral::TextReply, 0x3F, 0x74, true},
    {peripheral::BinaryReply, 0x53, 0x27, true},
};

}   // namespace

int CPeripheralEquipmentCommand::Create(BYTE fn, BYTE m, const Bytes* data)
{
    using namespace peripheral;
    if (fn != Notify && fn != Ready && fn != Read && fn != Info && fn != Control && fn != Request)
        return result::Unsupported;
    Bytes body;
    if (m != NoM) body.push_back(m);
    if (data) body.insert(body.end(), data->begin(), data->end());
    m_command.clear();
    return MakeFunctionCommand(kHeader, fn, body);
}

int CPeripheralEquipmentParser::Parse(const Bytes& reply)
{
    if (reply.empty()) return result::EmptyData;
    const ReplyForm* form = nullptr;
    for (const auto& f : kForms)
        if (f.type == m_type) form = &f;
    if (!form || reply[0] != form->first || reply.size() < 2 || reply[1] != form->second || reply.size() <= 2)
        return result::NotAccepted;
    int answer = result::Ok;
    size_t at = 2;
    if (form->status) {
        if (reply.size() < 4) return result::NotAccepted;
        if (reply[2] == kMoreBlocks)
            answer = result::AckWanted;
        else if (reply[2] != kLastBlock)
            return result::NotAccepted;
        at = 3;
    }
    if (reply[at] != m_device || reply.size() < at + 2) return result::NotAccepted;
    if (m_type != peripheral::BinaryReply) {
        const int kept = ExtractToNul(reply, at + 1);
        return kept == result::Ok ? answer : kept;
    }
    if (reply.size() < at + 3) return result::NotAccepted;
    const size_t count = reply[at + 1] + 256u * reply[at + 2];
    if (reply.size() - (at + 3) < count) return result::NotAccepted;
    // The block's own count bounds the data: bytes behind it belong to no block of this reply.
    m_data.insert(m_data.end(), reply.begin() + std::ptrdiff_t(at + 3),
                  reply.begin() + std::ptrdiff_t(at + 3 + count));
    return answer;
}

CPeripheralEquipment::~CPeripheralEquipment()
{
    if (m_registration.load()) StopReceive();
}

int CPeripheralEquipment::exchange(BYTE fn, const Bytes& data, CPeripheralEquipmentParser* parser,
                                   DWORD timeoutMs)
{
    CPeripheralEquipmentCommand command;
    command.Create(fn, peripheral::NoM, &data);
    return m_comm.SendAndParse(&command, parser, timeoutMs, nullptr);
}

BOOL CPeripheralEquipment::Receive(const BYTE* data, DWORD length, void* registration, void* context)
{
    auto* self = static_cast<CPeripheralEquipment*>(context);
    if (!self || !data || length == 0 || registration != self->m_registration.load()) return FALSE;
    const EquipmentCallback callback = self->m_callback.load();
    if (!callback || length < 5) return FALSE;
    callback(data[3], self->m_userData.load());
    return TRUE;
}

int CPeripheralEquipment::StartReceive(EquipmentCallback callback, void* userData)
{
    std::lock_guard guard(m_lock);
    m_callback = callback;
    m_userData = userData;
    if (!callback) return result::InvalidArgument;
    IQVCommEx* port = m_comm.GetContext();
    if (!port) return result::InvalidArgument;
    const BYTE prefix[] = {0x3F, 0x21, BYTE(m_device + 0x2F)};
    void* registration = nullptr;
    if (port->RegistReciveDataCallBack(prefix, sizeof prefix, &CPeripheralEquipment::Receive, &registration,
                                       this) != 0)
        return result::InvalidArgument;
    m_registration = registration;
    return result::Ok;
}

int CPeripheralEquipment::StopReceive()
{
    std::lock_guard guard(m_lock);
    if (IQVCommEx* port = m_comm.GetContext(); port && m_registration.load())
        port->UnregistReciveDataCallBack(m_registration.load());
    m_callback = nullptr;
    m_registration = nullptr;
    m_userData = nullptr;
    return result::Ok;
}

int CPeripheralEquipment::SetNotification(int on)
{
    std::lock_guard guard(m_lock);
    return exchange(peripheral::Notify, {0x00, BYTE(on ? 1 : 0)}, nullptr, kDeviceTimeoutMs);
}

int CPeripheralEquipment::CheckReady()
{
    std::lock_guard guard(m_lock);
    CPeripheralEquipmentParser parser(peripheral::ReadyReply, BYTE(m_device + 0x2F));
    const int exchanged = exchange(peripheral::Ready, {0x00, BYTE(m_device - 1)}, &parser, kDeviceTimeoutMs);
    if (exchanged != result::Ok) return exchanged;
    Bytes kept;
    if (parser.GetData(kept) != result::Ok) return result::EmptyData;
    return kept[0] == 0x30 ? result::Ok : result::PrinterFailure;
}

int CPeripheralEquipment::ReadData(BYTE* output, DWORD size, DWORD* received, int discard)
{
    if (!output || size == 0) return result::InvalidArgument;
    std::lock_guard guard(m_lock);
    DWORD sink = 0;
    DWORD& got = received ? *received : sink;
    if (discard) m_pending.clear();
    int outcome = result::Ok;
    if (m_pending.empty()) {
        CPeripheralEquipmentParser parser(peripheral::ReadReply, BYTE(m_device + 0x2F));
        outcome = exchange(peripheral::Read, {0x00, BYTE(m_device - 1), 1}, &parser, kReadTimeoutMs);
        Bytes kept;
        if (outcome == result::Ok && parser.GetData(kept) == result::Ok) {
            const Bytes decoded = HexDecode(kept);
            got = DWORD(decoded.size());
            m_pending.insert(m_pending.end(), decoded.begin(), decoded.end());
        }
    }
    if (m_pending.empty()) return outcome;
    got = DWORD(m_pending.size());
    if (size < m_pending.size()) return result::BufferTooSmall;
    std::memcpy(output, m_pending.data(), m_pending.size());
    m_pending.clear();
    return result::Ok;
}

int CPeripheralEquipment::QueryInfo(int kind, BYTE* output, DWORD size, DWORD* received)
{
    std::lock_guard guard(m_lock);
    CPeripheralEquipmentParser parser(peripheral::InfoReply, BYTE(m_device + 0x2F));
    const int exchanged =
        exchange(peripheral::Info, {0x00, BYTE(m_device - 1), BYTE(kind)}, &parser, kDeviceTimeoutMs);
    if (exchanged != result::Ok) return exchanged;
    Bytes kept;
    if (parser.GetData(kept) != result::Ok) return result::EmptyData;
    if (received) *received = DWORD(kept.size());
    if (!output || size < kept.size()) return result::BufferTooSmall;
    std::memcpy(output, kept.data(), kept.size());
    return result::Ok;
}

}   // namespace engines
