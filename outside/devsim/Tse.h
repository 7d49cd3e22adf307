// The fiscal security device (TSE) on peripheral device 0: binary device requests (FS ( P 0x49
// 0 0 0) carry one JSON request and are answered by one JSON document (53 27 40 30 nL nH reply).
// Its configuration is the model file's "tse" object; without one, device 0 echoes as any other.
// The log names a request by its function only: requests carry PINs, PUKs and hashes.
#pragma once

#include "outside/devsim/Printer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devsim {

// One fiscal record the TSE holds; exported as one member of a ustar TAR.
struct TseRecord {
    std::string name;   // the member's file name
    std::uint32_t transaction = 0;
    std::string clientId;
    std::string date;   // "YYYY-MM-DDThh:mm:ssZ"
    std::string content;
};

namespace detail {

// Guarded by the printer's state lock.
struct Tse {
    bool configured = false;   // the model has a TSE
    bool loaded = false;       // taken from the model (on first use and after a factory reset)
    std::string userId = "Admin";
    std::string pin, puk, secretKey;
    int pinRetriesMax = 3, pukRetriesMax = 10;
    int pinRetries = 3, pukRetries = 10;
    std::string challenge;
    unsigned challengeCount = 0;
    bool adminLoggedIn = false, hostAuthenticated = false, timeSet = false;
    std::string lastTime;
    std::string storageInfo;   // the "smartInformation" object, JSON text
    std::vector<TseRecord> records;
    // The export running: its TAR, how far it was fetched, and the records it holds.
    bool exporting = false;
    std::string tar;
    size_t fetched = 0;
    std::vector<size_t> exported;
    std::map<std::string, std::string> forced;   // function -> result text
};

}   // namespace detail

// The request of device 0 in binary form when the model has a TSE: true when answered.
bool tseRequest(Printer::Impl& s, const std::uint8_t* request, size_t n);

// Raw Base64 bytes of export data per GetExportData reply, at most.
constexpr size_t kTseChunkBase64 = 48 * 1024;

// Test setters and readers.
// Every later request of the function is answered with this result text alone (empty: normal).
void setTseResult(Printer& printer, const std::string& function, const std::string& result);
void setTseRecords(Printer& printer, std::vector<TseRecord> records);
std::vector<TseRecord> tseRecords(Printer& printer);
struct TseStatus {
    int pinRetries = 0, pukRetries = 0;
    bool adminLoggedIn = false, hostAuthenticated = false, timeSet = false, exporting = false;
    std::string lastTime;   // the "newDateTime" of the last UpdateTime
};
TseStatus tseStatus(Printer& printer);
// The TAR devsim makes of records (ustar, 512-byte blocks, two empty blocks at the end).
std::string makeTar(const std::vector<TseRecord>& records);

}   // namespace devsim
