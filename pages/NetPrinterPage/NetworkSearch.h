// The network search of the printer information dialog: the port library's network devices, each
// asked for its model name over SNMP (all at once on worker threads, so that a search lasts about
// as long as its slowest probe), and the printers kept whose model the page offers.
#pragma once

#include "outside/PortCommLib/PortCommLib.h"

#include <cstdint>
#include <string>
#include <vector>

class IPortLibrary;

namespace netprinter {

// The probe's settings, from the program's SETTING.INI, section "NetworkConfig": the enterprise
// number of the model-name object ("EnterpriseNumber", the self-test's; none: no probe is sent),
// the read community ("ReadCommunity") and the agents' port ("SnmpPort").
struct SnmpProbeSettings {
    std::string community = "tamvek";
    std::uint32_t enterprise = 0;
    std::uint16_t port = 161;
    long timeoutMs = 3000;
    int retries = 2;
};
SnmpProbeSettings ReadSnmpProbeSettings(const std::string& settingFile);
// SETTING.INI beside the module.
std::string DefaultSettingFile();

// One GET of .iso.org.dod.internet.private.enterprises.<n>.3.1.3.1.7.6.0 at the agent. Only an
// OCTET STRING shorter than *length is a model name: copied with its NUL, *length its size.
// 0 with a model name, -1 without (no answer, an error, another type, a string too long, a bad
// argument), 1001 when the session could not be closed.
int QuerySnmpModelName(const char* address, char* buffer, std::uint32_t* length,
                       const SnmpProbeSettings& settings);

struct FoundPrinter {
    std::u16string modelName;
    std::u16string address;
};

// The port library's "NET" devices into records: 0 with the records (none found: 0 and none), or
// the library's error (0x80000000 when it is not loaded).
DWORD EnumNetworkPorts(IPortLibrary* port, std::vector<PortEntry>& records);

// The network devices with their model names, in port order: -1 without a port object, the
// enumeration's error, else 0. A device that gives no model name is listed with an empty one.
int SearchNetworkPrinters(IPortLibrary* port, const SnmpProbeSettings& settings, std::vector<FoundPrinter>& found);
// The same for addresses already known (the probes of the search).
std::vector<FoundPrinter> ProbeAddresses(const std::vector<std::u16string>& addresses,
                                         const SnmpProbeSettings& settings);

// A model item's text up to its first space.
std::u16string ModelStem(const std::u16string& item);
// The printers whose model name holds the stem of some item, in their order.
std::vector<FoundPrinter> KeepOfferedPrinters(const std::vector<FoundPrinter>& found,
                                              const std::vector<std::u16string>& items);
// The first item (in the given order) whose stem the model name holds; -1 for none.
int MatchingModelItem(const std::u16string& modelName, const std::vector<std::u16string>& items);

}   // namespace netprinter
