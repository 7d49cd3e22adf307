// The IP-address change procedure over the network-configuration API: reading a printer's network
// identity for the IP-address dialog, applying a change of its address method, addresses,
// location and administrator name (and password), and finding a printer's MAC from its address
// and its address from its MAC. Progress (0 to 1000) goes to the API's registered progress
// control.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct IpChangeRequest {
    std::uint16_t addressMethod;   // 4 DHCP, 0x8000 fixed address
    char ipAddress[16];            // dotted texts
    char subnetMask[16];
    char gateway[16];
    char location[255];
    char adminName[255];
    char password[255];
    char newPassword[255];
    char serialNumber[80];
    char openedAddress[16];   // the printer's address as the dialog was opened for it
    char mac[16];             // 12 upper-case hexadecimal digits
    std::uint8_t reachedByMac;
};
#pragma pack(pop)
static_assert(offsetof(IpChangeRequest, ipAddress) == 2 && offsetof(IpChangeRequest, location) == 50);
static_assert(offsetof(IpChangeRequest, password) == 560 && offsetof(IpChangeRequest, serialNumber) == 1070);
static_assert(offsetof(IpChangeRequest, mac) == 1166 && sizeof(IpChangeRequest) == 1183);

namespace ipchange {

constexpr std::uint16_t kMethodDhcp = 4;
constexpr std::uint16_t kMethodFixed = 0x8000;

constexpr int kOk = 0;
constexpr int kFailed = 2;
constexpr int kPasswordRefused = 10000;    // API code -8
constexpr int kPasswordRefused2 = 10001;   // API code -12

// Two hexadecimal digits per byte, either case; a pair holding anything else is 0xFF.
void DecodeMac(const char* text, std::uint8_t mac[6]);

}   // namespace ipchange

int ReadPrinterByIp(const char* address, IpChangeRequest* request);
int ReadPrinterByMac(const char* mac, IpChangeRequest* request);
// 1 when found (mac13: 12 digits and a NUL), else 0.
int FindMacByIp(const char* address, char* mac13);
// 0; address16 empty when the printer was not found.
int FindIpByMac(const char* mac, char* address16);
int ApplyChangeByIp(const char* address, IpChangeRequest* request);
int ApplyChangeByMac(const char* mac, IpChangeRequest* request);
