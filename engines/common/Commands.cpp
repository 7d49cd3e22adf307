#include "engines/common/Commands.h"

#include <algorithm>

namespace engines {

int CBaseCommand::Create(BYTE, BYTE, const Bytes*)
{
    m_command.clear();
    return result::NotImplemented;
}

int CBaseCommand::GetCommand(Bytes& out) const
{
    out.clear();
    if (m_command.empty()) return result::EmptyData;
    out = m_command;
    return result::Ok;
}

int CBaseCommand::MakeFunctionCommand(const Bytes& header, BYTE function, const Bytes& data)
{
    if (header.empty()) return result::InvalidArgument;
    const size_t at = m_command.size() + header.size();
    m_command.insert(m_command.end(), header.begin(), header.end());
    m_command.push_back(0);
    m_command.push_back(0);
    m_command.push_back(function);
    m_command.insert(m_command.end(), data.begin(), data.end());
    const size_t length = data.size() + 1;
    m_command[at] = BYTE(length & 0xFF);
    m_command[at + 1] = BYTE((length >> 8) & 0xFF);
    return result::Ok;
}

int CBaseParser::Parse(const Bytes&) { return result::NotImplemented; }

int CBaseParser::GetData(Bytes& out) const
{
    out.clear();
    if (m_data.empty()) return result::EmptyData;
    out = m_data;
    return result::Ok;
}

int CBaseParser::ExtractToNul(const Bytes& reply, size_t offset)
{
    if (offset > reply.size()) return result::NotAccepted;
    const auto zero = std::find(reply.begin() + std::ptrdiff_t(offset), reply.end(), BYTE{0});
    if (zero == reply.end()) return result::NotAccepted;
    m_data.insert(m_data.end(), reply.begin() + std::ptrdiff_t(offset), zero);
    return result::Ok;
}

int CTransmitStatusCommand::Create(BYTE n, BYTE, const Bytes*)
{
    if (n != 1 && n != 81) return result::Unsupported;
    m_command = {0x1D, 0x72, n};
    return result::Ok;
}

int CTransmitStatusParser::Parse(const Bytes& reply)
{
    m_data.clear();
    if (reply.empty()) return result::EmptyData;
    if (m_type == 1) {
        if (reply.size() != 1 || (reply[0] & 0x90) != 0) return result::NotAccepted;
        m_data.push_back(reply[0]);
        return result::Ok;
    }
    if (m_type == 81) {
        if (reply.size() < 3 || reply[0] != 0x37 || reply[1] != 0x42) return result::NotAccepted;
        return ExtractToNul(reply, 2);
    }
    return result::Unsupported;
}

int CRealTimeStatusCommand::CreateRealTime(BYTE n, const Bytes& data)
{
    m_command = {0x10, 0x04, n};
    m_command.insert(m_command.end(), data.begin(), data.end());
    return result::Ok;
}

int CRealTimeStatusParser::Parse(const Bytes& reply)
{
    m_data.clear();
    if (reply.empty()) return result::EmptyData;
    if ((reply[0] & 0x12) != 0x12) return result::NotAccepted;
    m_data.push_back(reply[0]);
    return result::Ok;
}

namespace {
int hexDigit(BYTE c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}
}   // namespace

Bytes HexDecode(const Bytes& text)
{
    Bytes out;
    if (text.empty() || text.size() % 2 != 0) return out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2)
        out.push_back(BYTE(hexDigit(text[i]) * 16 + hexDigit(text[i + 1])));
    return out;
}

}   // namespace engines
