// The network-configuration API: find the maker's printers on the local network and read and
// change their network settings over the UDP configuration protocol (port 3289).
//
// The exports share one process-wide state (protocol buffers, target MAC, error mode, found list);
// callers run one call at a time. Calls from two threads do not corrupt anything, they simply run
// one after the other. Addresses are IPv4 in network byte order.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(NCF_BUILDING_API)
#define NCF_API extern "C" __attribute__((visibility("default")))
#else
#define NCF_API extern "C"
#endif

#pragma pack(push, 1)

struct NCFNicInfo {
    std::uint8_t mac[6];
    std::uint8_t reserved0[2];
    std::uint32_t address;
    std::uint16_t hardwareVersion;   // major byte high
    std::uint16_t softwareVersion;
    std::uint32_t wireless;
};
static_assert(sizeof(NCFNicInfo) == 20);
static_assert(offsetof(NCFNicInfo, address) == 8 && offsetof(NCFNicInfo, wireless) == 16);

struct NCFIpSettings {
    std::uint16_t addressMethod;   // 4 DHCP, 0x8000 fixed address
    std::uint8_t reserved0[2];
    std::uint32_t address;
    std::uint32_t mask;
    std::uint32_t gateway;
    char serialNumber[80];         // read only
    std::uint32_t newerHardware;   // read only
};
static_assert(sizeof(NCFIpSettings) == 100);
static_assert(offsetof(NCFIpSettings, address) == 4 && offsetof(NCFIpSettings, gateway) == 12);
static_assert(offsetof(NCFIpSettings, serialNumber) == 16 && offsetof(NCFIpSettings, newerHardware) == 96);

struct NCFWepKeySlot {
    std::uint8_t present;
    std::uint8_t key[14];
};

struct NCFWirelessSettings {
    std::uint8_t setting;   // 1 to 11
    std::uint8_t ssid[32];
    std::uint8_t reserved0;
    std::uint8_t security;       // 0, 1, 4 or 5
    std::uint8_t securityKind;   // 0 to 3
    std::uint8_t keyIndex;       // read as the printer's index plus 1; 0 to 3 for a write
    std::uint8_t keyLength;      // 0, 5 or 13
    NCFWepKeySlot keys[4];
};
static_assert(sizeof(NCFWirelessSettings) == 98);
static_assert(offsetof(NCFWirelessSettings, security) == 34 && offsetof(NCFWirelessSettings, keys) == 38);

struct NCFWiFiStatus {
    std::uint8_t value0;
    std::uint8_t reserved0;
    std::uint16_t value1;
    std::uint8_t value2[3];
    std::uint8_t value3[6];
    std::uint8_t ssid[32];
    std::uint8_t reserved1;
};
static_assert(sizeof(NCFWiFiStatus) == 46);
static_assert(offsetof(NCFWiFiStatus, value3) == 7 && offsetof(NCFWiFiStatus, ssid) == 13);

struct NCFDnsSettings {
    std::uint8_t nameOptions[2];
    char name1[63];
    std::uint8_t reserved0;
    char name2[252];
    std::uint8_t reserved1;
    std::uint8_t serverOptions[2];
    std::uint8_t serverCount;   // 0 to 8
    std::uint8_t reserved2[2];
    std::uint32_t servers[8];
};
static_assert(sizeof(NCFDnsSettings) == 356);
static_assert(offsetof(NCFDnsSettings, name2) == 66 && offsetof(NCFDnsSettings, serverOptions) == 319);
static_assert(offsetof(NCFDnsSettings, serverCount) == 321 && offsetof(NCFDnsSettings, servers) == 324);

struct NCFStatusBack {
    std::uint8_t values[3][4];   // as received
};
static_assert(sizeof(NCFStatusBack) == 12);

struct NCFBlock02 {
    std::uint8_t value0;
    std::uint8_t value1[2];
    std::uint8_t reserved0;
    std::uint16_t dataLength;
    std::uint8_t data[512];
    std::uint8_t rest[256];
};
static_assert(sizeof(NCFBlock02) == 774);
static_assert(offsetof(NCFBlock02, dataLength) == 4 && offsetof(NCFBlock02, rest) == 518);

struct NCFBlock03 {
    std::uint8_t mac[6];
    std::uint8_t value1[32];
    std::uint8_t value2[4];
    std::uint8_t value3[128];
};
static_assert(sizeof(NCFBlock03) == 170);
static_assert(offsetof(NCFBlock03, value2) == 38 && offsetof(NCFBlock03, value3) == 42);

#pragma pack(pop)

NCF_API std::int32_t NCFStartup();
NCF_API std::int32_t NCFCleanup();
NCF_API std::int32_t NCFGetVersion();
NCF_API std::int32_t NCFGetLastError();
NCF_API std::int32_t NCFGetMaxTimeout();
NCF_API std::int32_t NCFSetMaxTimeout(std::int32_t seconds);
NCF_API std::int32_t NCFGetMaxRetry();
NCF_API std::int32_t NCFSetMaxRetry(std::int32_t attempts);
NCF_API std::int32_t NCFGetNICInfo(std::uint32_t address, NCFNicInfo* info);
NCF_API std::int32_t NCFGetSettingsByIP(std::uint32_t address, NCFIpSettings* ip,
                                        NCFWirelessSettings* wireless);
NCF_API std::int32_t NCFGetSettingsByMAC(const std::uint8_t* mac, std::uint32_t unused, NCFIpSettings* ip,
                                         NCFWirelessSettings* wireless, std::uint32_t* answeringAddress);
NCF_API std::int32_t NCFSetSettingsByIP(std::uint32_t address, const NCFIpSettings* ip,
                                        const NCFWirelessSettings* wireless, const char* password);
NCF_API std::int32_t NCFSetSettingsByMAC(const std::uint8_t* mac, std::uint32_t address,
                                         const NCFIpSettings* ip, const NCFWirelessSettings* wireless,
                                         const char* password);
NCF_API std::int32_t NCFInitByIP(std::uint32_t address, const char* password);
NCF_API std::int32_t NCFInitByMAC(const std::uint8_t* mac, std::uint32_t unused, const char* password);
NCF_API std::int32_t NCFGetWiFiStatus(std::uint32_t address, NCFWiFiStatus* status);
NCF_API std::int32_t NCFGetAdmin(std::uint32_t address, char* text256);
NCF_API std::int32_t NCFGetLocation(std::uint32_t address, char* text256);
NCF_API std::int32_t NCFSetAdmin(std::uint32_t address, const char* admin, const char* password);
NCF_API std::int32_t NCFSetLocation(std::uint32_t address, const char* location, const char* password);
NCF_API std::int32_t NCFSetAdminLocation(std::uint32_t address, const char* admin, const char* location,
                                         const char* password);
NCF_API std::int32_t NCFGetDNS(std::uint32_t address, NCFDnsSettings* dns);
NCF_API std::int32_t NCFSetDNS(std::uint32_t address, const NCFDnsSettings* dns, const char* password);
NCF_API std::int32_t NCFChangePasswd(std::uint32_t address, const char* current, const char* next);
NCF_API std::int32_t NCFSelfTest(std::uint32_t address, std::int32_t value);
NCF_API std::int32_t NCFGetASB(std::uint32_t address, NCFStatusBack* status);
NCF_API std::int32_t NCFReset(std::uint32_t address);
NCF_API std::int32_t NCFClearBuffer(std::uint32_t address);
NCF_API std::int32_t NCFGetBufferSize(std::uint32_t address, std::uint32_t* first, std::uint32_t* second);
NCF_API std::int32_t NCFForceSend(std::uint32_t address, std::int32_t value);
NCF_API std::int32_t NCFClearTimeout(std::uint32_t address);
NCF_API std::int32_t NCFGetConnectionIP(std::uint32_t address, std::uint32_t* connection);
NCF_API std::int32_t NCFListUp(std::uint32_t filter, std::int32_t waitSeconds);
NCF_API std::int32_t NCFGetNIC(std::int32_t index, NCFNicInfo* info);
NCF_API std::int32_t NCFGet02_0000(std::uint32_t address, NCFBlock02* block);
NCF_API std::int32_t NCFGet03_0001(std::uint32_t address, NCFBlock03* block);
