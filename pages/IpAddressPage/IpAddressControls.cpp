/*
 * Judges whole 32-bit addresses with plain functions; each control only reads its own value and
 * passes it to its rule.
 */
#include "pages/IpAddressPage/IpAddressControls.h"

namespace ipaddr {

bool IsHostAddress(std::uint32_t address)
{
    return address >= 0x01000000u && address < 0xE0000000u && address != 0x7F000001u;
}

bool IsGatewayAddress(std::uint32_t address) { return address == 0 || IsHostAddress(address); }

bool IsSubnetMask(std::uint32_t mask)
{
    const std::uint32_t hostBits = ~mask;
    return mask != 0 && mask != 0xFFFFFFFFu && (hostBits & (hostBits + 1)) == 0;
}

}   // namespace ipaddr

namespace {
std::uint32_t addressOf(const CIPAddressCtrl& control)
{
    DWORD address = 0;
    control.GetAddress(address);
    return address;
}
}   // namespace

BOOL CExIPCtrlOwnIp::IsInputValid() { return ipaddr::IsHostAddress(addressOf(*this)); }
BOOL CExIPCtrlOwnSm::IsInputValid() { return ipaddr::IsSubnetMask(addressOf(*this)); }
BOOL CExIPCtrlOwnGw::IsInputValid() { return ipaddr::IsGatewayAddress(addressOf(*this)); }
