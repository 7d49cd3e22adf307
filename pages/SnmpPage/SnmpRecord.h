// The SNMP page's record: SNMP v1/v2 with access, communities and trap destinations, and SNMP v3
// with its context name and user slots. Integers are 1, 0 or -1 (not reported, or a text outside
// the key's words). Communities, user names, passwords and the context name are secrets: they
// travel sealed and are never traced.
#pragma once

#include <string>
#include <vector>

struct SnmpTrapEntry {
    int number = 0;   // 1-based
    int enabled = -1;
    std::string address;
    std::string community;
    int port = -1;
    bool operator==(const SnmpTrapEntry&) const = default;
};

struct SnmpV3User {
    std::string userName;
    int authAlgorithm = -1;   // 0 "MD5", 1 "SHA-1"
    std::string authPassword;
    int encAlgorithm = -1;   // 0 "DES", 1 "AES-128"
    std::string encPassword;
    bool operator==(const SnmpV3User&) const = default;
};

struct SnmpSettings {
    bool loaded = false;
    int v1Enabled = -1;
    int v2Enabled = -1;
    int accessAuthority = -1;   // 0 read only, 1 read/write
    std::string readOnlyCommunity;
    std::string readWriteCommunity;
    int wellKnownCommunity = -1;
    std::vector<SnmpTrapEntry> traps;
    int v3Enabled = -1;
    std::string contextName;
    std::vector<SnmpV3User> users;
};
