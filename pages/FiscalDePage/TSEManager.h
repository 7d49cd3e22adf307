// The TSE command client: every function of the printer's fiscal security device is one JSON
// document sent as a binary request to peripheral device 0 and answered by one JSON document,
// bracketed by two real-time requests. The reply's "result" text becomes a small code (0 done,
// negative failure) that the page's dialogs turn into messages. PINs, PUKs, secret keys and hashes
// are never traced, and every buffer that held one is cleared after use.
#pragma once

#include "pages/FiscalDePage/JsonManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IRealTimeCmdManager;
class IPeripheralEquipmentManager;

namespace fiscaldepage {

using Bytes = std::vector<std::uint8_t>;

// Codes of the client beside the host's and engines' own, which pass through.
namespace tseresult {
constexpr int Ok = 0;
constexpr int More = 1;         // GetExportData: more data follows
constexpr int JsonError = -1;   // malformed request, invalid parameter
constexpr int Other = -2;       // any other result text, or none
constexpr int NoStorage = -3;
constexpr int HostRefused = -4;
constexpr int AuthFailed = -5;
constexpr int PinBlocked = -6;
constexpr int PukUsedUp = -7;
constexpr int UnblockFailed = -8;   // and the reply gave no retry count
constexpr int ExportState = -9;
constexpr int NoData = -10;
constexpr int CertificateExpired = -11;
constexpr int TimedOut = -64;          // the engine's reply time-out
constexpr int NoEngine = -5002;        // a manager missing: nothing is sent
constexpr int NotCarriedOut = -9999;   // the bracket did not open, or the sink refused a chunk
}   // namespace tseresult

// The TSE's health record; starts empty, zero and false.
struct TSEStorageInfo {
    std::string tseHealth;
    bool isReplacementNeeded = false;
    std::int32_t remainingTenYearsDataRetention = 0;
    std::string spareBlockHealth;
    std::int32_t remainingSpareBlocks = 0;
    std::string eraseLifetimeHealth;
    std::int32_t remainingEraseCounts = 0;
    std::string dataIntegrityHealth;
    std::int32_t uncorrectableECCErrors = 0;
};

enum TSEExportKind : std::int32_t { Archive = 0, TransactionInterval = 1, PeriodOfTime = 2 };

struct TSEExportRequest {
    std::int32_t kind = TSEExportKind::Archive;
    std::string clientId;
    std::uint32_t startTransactionNumber = 0;
    std::uint32_t endTransactionNumber = 0;
    std::string startDate;   // "%04d-%02d-%02dT00:00:00Z"
    std::string endDate;     // "%04d-%02d-%02dT23:59:59Z"
};

class ITSEManager {
public:
    virtual ~ITSEManager() = default;
    virtual int BeginExchange() = 0;
    virtual int EndExchange() = 0;
    virtual int UpdateTime(const std::string& userId) = 0;
    virtual int AuthenticateUserForAdmin(const std::string& userId, const std::string& pin,
                                         const std::string& secretKey, std::int32_t& remainingRetries) = 0;
    virtual int LogOutForAdmin() = 0;
    virtual int AuthenticateHost(const std::string& userId, const std::string& secretKey) = 0;
    virtual int DeauthenticateHost(const std::string& userId) = 0;
    virtual int UnblockUserForAdmin(const std::string& userId, const std::string& puk,
                                    const std::string& newPin, std::int32_t& remainingRetries) = 0;
    virtual int GetStorageInfo(TSEStorageInfo& info) = 0;
    virtual int StartExport(const TSEExportRequest& request, std::int32_t& tarExportSize) = 0;
    // Empties data first; 0 the last chunk, 1 more follows, else the failure (-64 included).
    virtual int GetExportData(Bytes& data) = 0;
    virtual int FinalizeExport(bool deleteData) = 0;
    virtual int CancelExport() = 0;
};

// The document of one command, made empty for each call. Paths are "input/" or "output/" and the
// member's name.
class CFiscalDeJOSNParser {
public:
    void PrepareRequest();
    void SetFunction(const std::string& name);
    void SetInputString(const std::string& member, const std::string& value);
    void SetInputNumber(const std::string& member, double value);
    void SetInputBool(const std::string& member, bool value);
    std::string GetResult() const;
    // The empty text when absent or not a text.
    std::string GetOutputString(const std::string& member) const;
    // Truncated toward zero; target unchanged when absent or not a number.
    void GetOutputNumber(const std::string& member, std::int32_t& target) const;
    void GetOutputBool(const std::string& member, bool& target) const;

    CJsonManager& Json() { return m_json; }
    const CJsonManager& Json() const { return m_json; }

private:
    CJsonManager m_json;
};

class CTSEManager final : public ITSEManager {
public:
    static constexpr std::size_t kReplyBufferSize = 262144;
    static constexpr int kBracketAttempts = 5;
    static constexpr std::uint32_t kBracketPauseMs = 500;

    // Neither manager is owned. Request mode 1 hands the reply back as raw bytes.
    CTSEManager(IRealTimeCmdManager* realTime, IPeripheralEquipmentManager* peripheral, int requestMode = 1);
    ~CTSEManager() override;
    CTSEManager(const CTSEManager&) = delete;
    CTSEManager& operator=(const CTSEManager&) = delete;
    // The host's managers, given again when the page reads the printer's settings.
    void SetManagers(IRealTimeCmdManager* realTime, IPeripheralEquipmentManager* peripheral)
    {
        m_realTime = realTime;
        m_peripheral = peripheral;
    }

    int BeginExchange() override;
    int EndExchange() override;
    int UpdateTime(const std::string& userId) override;
    int AuthenticateUserForAdmin(const std::string& userId, const std::string& pin,
                                 const std::string& secretKey, std::int32_t& remainingRetries) override;
    int LogOutForAdmin() override;
    int AuthenticateHost(const std::string& userId, const std::string& secretKey) override;
    int DeauthenticateHost(const std::string& userId) override;
    int UnblockUserForAdmin(const std::string& userId, const std::string& puk, const std::string& newPin,
                            std::int32_t& remainingRetries) override;
    int GetStorageInfo(TSEStorageInfo& info) override;
    int StartExport(const TSEExportRequest& request, std::int32_t& tarExportSize) override;
    int GetExportData(Bytes& data) override;
    int FinalizeExport(bool deleteData) override;
    int CancelExport() override;

    int GetChallenge(const std::string& userId, std::string& challenge);
    // Base64(SHA-256(challenge followed by the secret key)).
    int MakeHostHash(const std::string& userId, const std::string& secretKey, std::string& hash);
    static std::string HashOf(const std::string& challenge, const std::string& secretKey);
    static int MapResultCode(const std::string& result);
    // The PC's time in UTC, "%04d-%02d-%02dT%02d:%02d:%02dZ".
    static std::string UtcNowText();

    // Sends the document and parses the reply into it; the mapped "result", or the send's failure.
    int Exchange(CFiscalDeJOSNParser& document, bool noBracket);

private:
    int Simple(const std::string& function);

    IRealTimeCmdManager* m_realTime;
    IPeripheralEquipmentManager* m_peripheral;
    int m_requestMode;
    Bytes m_reply;   // the reply buffer, reused; cleared before every request
    std::size_t m_replyUsed = 0;
};

// The fetch of a started export: brackets the transfer, asks GetExportData until the last chunk
// and hands every chunk to sink in order; sink returns false to stop (-9999). step receives the
// progress in percent, 30 to 80, by units of totalSize / 50 (at least 1). The result is 0 after
// the last chunk, else the failure that ended the fetch (its chunk is not handed on). It does not
// finalize: the caller decides whether the TSE may delete its records.
int FetchExport(ITSEManager& tse, std::int64_t totalSize, const std::function<bool(const Bytes&)>& sink,
                const std::function<void(int)>& step = {});

}   // namespace fiscaldepage
