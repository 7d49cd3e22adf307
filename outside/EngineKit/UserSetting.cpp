#include "outside/EngineKit/UserSetting.h"

#include <cstring>

namespace enginekit {

Bytes userSettingCommand(std::uint8_t fn, const Bytes& data)
{
    return parenCommand('E', fn, data.data(), data.size());
}

Bytes modeInCommand() { return userSettingCommand(1, {'I', 'N'}); }
Bytes modeOutCommand() { return userSettingCommand(2, {'O', 'U', 'T'}); }

Bytes switchSetCommand(const BYTE* records, int count)
{
    if (!records || count <= 0 || count > 255) return {};
    Bytes d;
    for (int i = 0; i < count; ++i) {
        const BYTE* r = records + size_t(i) * 9;
        d.push_back(r[0]);
        for (int k = 1; k <= 8; ++k) {
            if (r[k] > 2) return {};
            d.push_back(static_cast<std::uint8_t>('0' + r[k]));
        }
    }
    return userSettingCommand(3, d);
}

Bytes switchGetCommand(std::uint8_t number) { return userSettingCommand(4, {number}); }

Bytes customizeSetCommand(const BYTE* items, int count)
{
    if (!items || count <= 0 || count > 255) return {};
    Bytes d;
    for (int i = 0; i < count; ++i) {
        const BYTE* it = items + size_t(i) * 4;
        d.insert(d.end(), {it[0], it[2], it[3]});
    }
    return userSettingCommand(5, d);
}

Bytes customizeGetCommand(std::uint8_t id) { return userSettingCommand(6, {id}); }

const Bytes& modeInReplyHead()
{
    static const Bytes h{0x37, 0x20};
    return h;
}
const Bytes& switchReplyHead()
{
    static const Bytes h{0x37, '!'};
    return h;
}
const Bytes& customizeReplyHead()
{
    static const Bytes h{0x37, '\''};
    return h;
}

std::optional<std::array<BYTE, 8>> parseSwitchReply(const std::string& body)
{
    if (body.size() != 8) return std::nullopt;
    std::array<BYTE, 8> bits{};
    for (int k = 0; k < 8; ++k) {
        if (body[k] != '0' && body[k] != '1') return std::nullopt;
        bits[k] = static_cast<BYTE>(body[k] - '0');
    }
    return bits;
}

namespace {
std::optional<long> decimal(const std::string& t)
{
    if (t.empty() || t.size() > 9) return std::nullopt;
    long v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}
}   // namespace

std::optional<std::pair<int, int>> parseCustomizeReply(const std::string& body)
{
    size_t sep = body.find('\x1F');
    if (sep == std::string::npos) return std::nullopt;
    auto id = decimal(body.substr(0, sep));
    auto value = decimal(body.substr(sep + 1));
    if (!id || !value || *id > 255 || *value > 0xFFFF) return std::nullopt;
    return std::make_pair(static_cast<int>(*id), static_cast<int>(*value));
}

int SettingMode::enter()
{
    std::string body;
    int r = m_channel.exchange(modeInCommand(), modeInReplyHead(), body);
    if (r == engineabi::kOk) m_active = true;
    return r;
}

int SettingMode::leave()
{
    int r = m_channel.write(modeOutCommand());
    m_active = false;
    return r;
}

int copyWithSize(const Bytes& bytes, BYTE* out, DWORD* size)
{
    if (!size) return engineabi::kBadArgument;
    DWORD room = *size;
    *size = static_cast<DWORD>(bytes.size());
    if (!out || room < bytes.size()) return engineabi::kNeedSize;
    if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
    return engineabi::kOk;
}

}   // namespace enginekit
