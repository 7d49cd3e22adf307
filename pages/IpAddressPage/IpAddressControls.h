// The address fields of the IPv4 address page. Each reads its address as one number, first field
// most significant (blank fields count as 0), and judges it; a refused address is drawn in red.
#pragma once

#include "pagekit/ExIPAddressCtrl.h"

#include <cstdint>

namespace ipaddr {
// The printer's own address: 1.0.0.0 to 223.255.255.255 without 127.0.0.1.
bool IsHostAddress(std::uint32_t address);
// A default gateway: a host address, or 0.0.0.0 for none.
bool IsGatewayAddress(std::uint32_t address);
// A subnet mask: its one-bits contiguous from the top, neither 0.0.0.0 nor 255.255.255.255.
bool IsSubnetMask(std::uint32_t mask);
}   // namespace ipaddr

class CExIPCtrlOwnIp : public CExIPAddressCtrl {
public:
    BOOL IsInputValid() override;
};

class CExIPCtrlOwnSm : public CExIPAddressCtrl {
public:
    BOOL IsInputValid() override;
};

class CExIPCtrlOwnGw : public CExIPAddressCtrl {
public:
    BOOL IsInputValid() override;
};
