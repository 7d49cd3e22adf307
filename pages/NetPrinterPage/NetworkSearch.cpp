/*
 * Finds network printers by asking the port library's devices for their model name over SNMP.
 * SearchNetworkPrinters runs the stages in order: EnumNetworkPorts fetches the device records,
 * ProbeAddresses spreads their addresses over threads, and QuerySnmpModelName sends the request
 * for one address. The threads share the settings, the address list and an atomic index, and write
 * to separate result slots. KeepOfferedPrinters is a separate step for the caller, which filters
 * the results by the model items.
 */
#include "pages/NetPrinterPage/NetworkSearch.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "utility/include/IPortLibrary.h"

#include <dlfcn.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace netprinter {

namespace {

// Records offered to the first enumeration call; a larger device count leads to a second call.
constexpr size_t kRoom = 32;
constexpr size_t kMaxProbeThreads = 32;
constexpr size_t kAddressBytes = 255;
constexpr DWORD kModelBuffer = 128;

void initSnmp()
{
    static std::once_flag once;
    // Probes on several threads arrive here, so call_once makes the later ones wait until the
    // library is ready. Both options have to be set before init_snmp, which would otherwise read
    // the configuration.
    std::call_once(once, [] {
        // No configuration or MIB files of this machine: the object is named by numbers.
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        init_snmp("possuite-netprinter");
        // The SNMP library keeps what it set up for the rest of the process: it stays loaded when
        // the page's module is unloaded, so that its state is neither lost nor left dangling.
        Dl_info where{};
        // The address of init_snmp leads to the file the library was loaded from. RTLD_NOLOAD
        // loads nothing new and just applies RTLD_NODELETE to the loaded copy.
        if (dladdr(reinterpret_cast<void*>(&init_snmp), &where) && where.dli_fname)
            dlopen(where.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    });
}

std::string narrow(const std::u16string& text)
{
    std::string out;
    // Keeps the low byte of each unit, which is exact for the digits and dots of an address, and
    // stops at 255 bytes.
    for (char16_t c : text) {
        if (out.size() == kAddressBytes) break;
        out.push_back(static_cast<char>(c & 0xFF));
    }
    return out;
}

std::u16string recordAddress(const PortEntry& e)
{
    const auto* p = reinterpret_cast<const char16_t*>(e.szPortName);
    // The name need not end in a zero: the search stops after QVC_TEXT units, and a full field is
    // taken whole.
    return std::u16string(p, std::find(p, p + QVC_TEXT, u'\0'));
}

}   // namespace

std::string DefaultSettingFile()
{
    static const int anchor = 0;
    return plat::joinPath(plat::moduleFolder(&anchor), "SETTING.INI");
}

SnmpProbeSettings ReadSnmpProbeSettings(const std::string& settingFile)
{
    SnmpProbeSettings s;
    char buf[128] = {};
    GetPrivateProfileStringA("NetworkConfig", "ReadCommunity", "tamvek", buf, sizeof buf,
                             settingFile.c_str());
    s.community = buf;
    std::memset(buf, 0, sizeof buf);
    // Writes to out only on success, so a missing or malformed key keeps the default. The first
    // character must be a digit, because strtoul would also take blanks and a sign, and the whole
    // text must be used up: "161" passes, "-1" and "161x" do not. An overflow gives ULONG_MAX,
    // which is above both limits.
    auto number = [&](const char* key, unsigned long limit, unsigned long& out) {
        std::memset(buf, 0, sizeof buf);
        GetPrivateProfileStringA("NetworkConfig", key, "", buf, sizeof buf, settingFile.c_str());
        char* end = nullptr;
        const unsigned long v = std::strtoul(buf, &end, 10);
        const bool ok = buf[0] >= '0' && buf[0] <= '9' && end && *end == 0 && v <= limit;
        if (ok) out = v;
        return ok;
    };
    unsigned long v = 0;
    // 0 is accepted here and makes QuerySnmpModelName return before it sends anything. A port of 0
    // is refused below, which leaves 161.
    if (number("EnterpriseNumber", (1ul << 28) - 1, v)) s.enterprise = static_cast<std::uint32_t>(v);
    if (number("SnmpPort", 65535, v) && v > 0) s.port = static_cast<std::uint16_t>(v);
    return s;
}

int QuerySnmpModelName(const char* address, char* buffer, std::uint32_t* length,
                       const SnmpProbeSettings& settings)
{
    if (!address || !*address || !buffer || !length || settings.enterprise == 0) return -1;
    initSnmp();
    // .iso.org.dod.internet.private.enterprises.<n>.3.1.3.1.7.6.0
    const oid name[] = {1, 3, 6, 1, 4, 1, settings.enterprise, 3, 1, 3, 1, 7, 6, 0};
    const std::string peer = std::string("udp:") + address + ":" + std::to_string(settings.port);
    // The session structure takes non-const pointers, hence the writable copies. snmp_sess_open
    // duplicates what it needs, so both are still this function's to free.
    char* peerName = static_cast<char*>(std::malloc(peer.size() + 1));
    u_char* community = static_cast<u_char*>(std::malloc(settings.community.size() + 1));
    if (!peerName || !community) {
        std::free(peerName);
        std::free(community);
        return -1;
    }
    std::memcpy(peerName, peer.c_str(), peer.size() + 1);
    std::memcpy(community, settings.community.c_str(), settings.community.size() + 1);

    netsnmp_session in;
    snmp_sess_init(&in);
    in.version = SNMP_VERSION_1;
    in.peername = peerName;
    in.community = community;
    in.community_len = settings.community.size();
    // Net-SNMP counts in microseconds: 3000 ms becomes 3000000. With two retries a silent address
    // is asked up to three times.
    in.timeout = settings.timeoutMs * 1000;
    in.retries = settings.retries;
    // The snmp_sess_ calls work on one session handle instead of the library's shared session
    // list, which lets several threads probe at once.
    void* session = snmp_sess_open(&in);
    bool received = false;
    int result = -1;
    if (session) {
        netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GET);
        snmp_add_null_var(request, name, std::size(name));
        netsnmp_pdu* response = nullptr;
        // The call takes over the request, so only the response is freed here.
        const int status = snmp_sess_synch_response(session, request, &response);
        if (status == STAT_SUCCESS && response && response->errstat == SNMP_ERR_NOERROR) {
            const netsnmp_variable_list* v = response->variables;
            // The strict comparison leaves room for the zero added below: with *length at 127, the
            // longest name is 126 bytes.
            if (v && v->type == ASN_OCTET_STR && v->val_len < *length) {
                std::memcpy(buffer, v->val.string, v->val_len);
                buffer[v->val_len] = 0;
                *length = static_cast<std::uint32_t>(v->val_len);
                received = true;
            }
        }
        if (response) snmp_free_pdu(response);
        // A failed close outranks a received name: the result is 1001 even though the buffer is
        // filled, and ProbeAddresses then ignores the name.
        result = snmp_sess_close(session) == 1 ? (received ? 0 : -1) : 1001;
    }
    std::free(peerName);
    std::free(community);
    return result;
}

DWORD EnumNetworkPorts(IPortLibrary* port, std::vector<PortEntry>& records)
{
    records.clear();
    if (!port) return QVC_NOT_BOUND;
    std::vector<PortEntry> room(kRoom);
    std::vector<PortEntry*> pointers(room.size());
    for (size_t i = 0; i < room.size(); ++i) pointers[i] = &room[i];
    DWORD count = 0;
    DWORD r = port->EnumDevPort(reinterpret_cast<const WCHAR*>(u"NET"),
                         pointers.data(), DWORD(pointers.size()), &count);
    if (count == 0) return 0;
    // With 40 devices the 32 records do not suffice, so a second call gets room for 40. The
    // pointers are rebuilt because assign may move the records.
    if (count > room.size()) {
        room.assign(count, PortEntry{});
        pointers.resize(count);
        for (size_t i = 0; i < room.size(); ++i) pointers[i] = &room[i];
        DWORD again = 0;
        r = port->EnumDevPort(reinterpret_cast<const WCHAR*>(u"NET"), pointers.data(),
                       DWORD(pointers.size()), &again);
        // The number of devices may change between the two calls; the smaller count keeps the
        // result within the room.
        count = std::min<DWORD>(again, count);
    }
    if (r != 0) return r;
    room.resize(count);
    records = std::move(room);
    return 0;
}

std::vector<FoundPrinter> ProbeAddresses(const std::vector<std::u16string>& addresses,
                                         const SnmpProbeSettings& settings)
{
    std::vector<FoundPrinter> found(addresses.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to one thread, and the slots exist beforehand, so the writes
        // to found need no lock.
        for (size_t i; (i = next.fetch_add(1)) < addresses.size();) {
            char model[kModelBuffer] = {};
            std::uint32_t length = kModelBuffer - 1;
            // Stored before the query, so that a device without an answer is still listed.
            found[i].address = addresses[i];
            if (QuerySnmpModelName(narrow(addresses[i]).c_str(), model, &length, settings) != 0) continue;
            // The cast keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes U+00E9, not
            // U+FFE9.
            for (const char* p = model; *p; ++p) found[i].modelName.push_back(static_cast<unsigned char>(*p));
        }
    };
    std::vector<std::thread> workers;
    const size_t n = std::min(addresses.size(), kMaxProbeThreads);
    // Starts at 1 because the calling thread takes a share: 100 addresses use 31 workers and the
    // caller, a single address no worker.
    for (size_t t = 1; t < n; ++t) workers.emplace_back(work);
    if (n > 0) work();
    for (std::thread& w : workers) w.join();
    return found;
}

int SearchNetworkPrinters(IPortLibrary* port, const SnmpProbeSettings& settings, std::vector<FoundPrinter>& found)
{
    found.clear();
    if (!port) return -1;
    std::vector<PortEntry> records;
    const DWORD r = EnumNetworkPorts(port, records);
    if (r != 0) return static_cast<int>(r);
    std::vector<std::u16string> addresses;
    for (const PortEntry& e : records) addresses.push_back(recordAddress(e));
    found = ProbeAddresses(addresses, settings);
    return 0;
}

std::u16string ModelStem(const std::u16string& item) { return item.substr(0, item.find(u' ')); }

int MatchingModelItem(const std::u16string& modelName, const std::vector<std::u16string>& items)
{
    // The order of the items matters when one stem contains another: for the name "QV-C47II", the
    // items "QV-C47", "QV-C47II" give 0.
    for (size_t i = 0; i < items.size(); ++i)
        if (modelName.find(ModelStem(items[i])) != std::u16string::npos) return static_cast<int>(i);
    return -1;
}

std::vector<FoundPrinter> KeepOfferedPrinters(const std::vector<FoundPrinter>& found,
                                              const std::vector<std::u16string>& items)
{
    std::vector<FoundPrinter> kept;
    for (const FoundPrinter& f : found)
        if (MatchingModelItem(f.modelName, items) >= 0) kept.push_back(f);
    return kept;
}

}   // namespace netprinter
