/*
 * Turns each TSE command into a JSON request, sends it through the peripheral manager and maps the
 * reply to a tseresult code. Commands follow one path: PrepareRequest, a function name, the
 * inputs, then Exchange, which wipes the request and parses the reply into the same document, from
 * which the caller reads its outputs. Exchange opens and closes a bracket around the command,
 * except for GetExportData, whose chunks share the single bracket held by FetchExport. The reply
 * buffer belongs to the object and is reused, so m_replyUsed records how much of it must be wiped
 * before the next command.
 */
#include "pages/FiscalDePage/TSEManager.h"

#include "pagekit/FrameworkUtil.h"
#include "platform/base/Clock.h"
#include "platform/crypto/Crypto.h"
#include "utility/include/IEngineManagerFaces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace fiscaldepage {

namespace {

constexpr int kWaitNone = 0;
constexpr int kBracketOpen = 2, kBracketClose = 1;
// What RequestAndWait and DeviceRequest return on success. It belongs to the engine and is
// translated to a tseresult code before a command reports success.
constexpr int kEngineOk = 1;
constexpr int kTseDevice = 0;

// The overwrite has to come first: clear only sets the length to zero and leaves the characters in
// the buffer.
void WipeText(std::string& s)
{
    plat::crypto::wipe(s.data(), s.size());
    s.clear();
}

void WipeBytes(Bytes& b)
{
    plat::crypto::wipe(b.data(), b.size());
    b.clear();
}

}   // namespace

// ---- the document of one command ----

void CFiscalDeJOSNParser::PrepareRequest()
{
    // Removes what an earlier command left, a reply or a secret, before the members common to all
    // requests are set.
    m_json.Wipe();
    m_json.Reset();
    m_json.SetString("storage/type", "TSE");
    m_json.SetString("storage/vendor", "TSE1");
    m_json.SetBool("compress/required", false);
    m_json.SetString("compress/type", "");
}

void CFiscalDeJOSNParser::SetFunction(const std::string& name) { m_json.SetString("function", name); }

void CFiscalDeJOSNParser::SetInputString(const std::string& member, const std::string& value)
{
    m_json.SetString("input/" + member, value);
}

void CFiscalDeJOSNParser::SetInputNumber(const std::string& member, double value)
{
    m_json.SetNumber("input/" + member, value);
}

void CFiscalDeJOSNParser::SetInputBool(const std::string& member, bool value)
{
    m_json.SetBool("input/" + member, value);
}

// Empty when the reply has no result text, which MapResultCode turns into Other.
std::string CFiscalDeJOSNParser::GetResult() const
{
    std::string result;
    m_json.GetString("result", result);
    return result;
}

std::string CFiscalDeJOSNParser::GetOutputString(const std::string& member) const
{
    std::string value;
    m_json.GetString("output/" + member, value);
    return value;
}

// Cuts the fraction and holds the value within 32 bits, because converting a double outside that
// range is undefined: 2.9 gives 2 and 3000000000 gives 2147483647. Target keeps its value when the
// member is missing or not a number, so a caller who must tell that case apart has to test for the
// member itself.
void CFiscalDeJOSNParser::GetOutputNumber(const std::string& member, std::int32_t& target) const
{
    double value = 0;
    if (m_json.GetNumber("output/" + member, value) != jsonresult::Ok) return;
    const double t = std::trunc(value);
    target = t >= 2147483647.0 ? 2147483647
        : t <= -2147483648.0   ? -2147483647 - 1
                               : static_cast<std::int32_t>(t);
}

void CFiscalDeJOSNParser::GetOutputBool(const std::string& member, bool& target) const
{
    bool value = false;
    if (m_json.GetBool("output/" + member, value) == jsonresult::Ok) target = value;
}

// ---- the client ----

CTSEManager::CTSEManager(IRealTimeCmdManager* realTime, IPeripheralEquipmentManager* peripheral,
                         int requestMode)
    : m_realTime(realTime), m_peripheral(peripheral), m_requestMode(requestMode), m_reply(kReplyBufferSize, 0)
{}

CTSEManager::~CTSEManager() = default;

// Names are compared whole, except that "JSON_ERROR_" counts anywhere in the text. An unlisted
// name and an empty text both end as Other, so a new TSE error needs a line here only if callers
// must treat it differently.
int CTSEManager::MapResultCode(const std::string& r)
{
    using namespace tseresult;
    if (r == "EXECUTION_OK") return Ok;
    if (r.find("JSON_ERROR_") != std::string::npos) return JsonError;
    if (r == "OTHER_ERROR_UNKNOWN_STORAGE" || r == "OTHER_ERROR_NO_STORAGE_FOUND") return NoStorage;
    if (r == "OTHER_ERROR_INVALID_ADMIN_USER_ID" || r == "OTHER_ERROR_HOST_AUTHENTICATION_FAILED")
        return HostRefused;
    if (r == "OTHER_ERROR_CURRENTLY_EXPORTING" || r == "OTHER_ERROR_NO_TIME_SET_BEFORE_EXPORT" ||
        r == "OTHER_ERROR_ALREADY_ALL_DATA_EXPORTED" || r == "OTHER_ERROR_ALL_DATA_NOT_EXPORTED_YET" ||
        r == "OTHER_ERROR_PARAMETER_MISMATCH")
        return ExportState;
    if (r == "TSE1_ERROR_EXPORT_NO_DATA_AVAILABLE") return NoData;
    if (r == "TSE1_ERROR_AUTHENTICATION_FAILED") return AuthFailed;
    if (r == "TSE1_ERROR_AUTHENTICATION_PIN_BLOCKED") return PinBlocked;
    if (r == "TSE1_ERROR_TSE_INVALID_PARAMETER") return JsonError;
    if (r == "TSE1_ERROR_CERTIFICATE_EXPIRED") return CertificateExpired;
    return Other;
}

int CTSEManager::BeginExchange()
{
    if (!m_realTime) return tseresult::Other;
    // Repeats the request until the engine accepts it, pausing after each refusal, the last one
    // included. The calling thread is held up for that time.
    for (int attempt = 0; attempt < kBracketAttempts; ++attempt) {
        if (m_realTime->RequestAndWait(kBracketOpen, kWaitNone) == kEngineOk) return tseresult::Ok;
        plat::sleepMs(kBracketPauseMs);
    }
    return tseresult::Other;
}

int CTSEManager::EndExchange()
{
    if (!m_realTime) return tseresult::Other;
    return m_realTime->RequestAndWait(kBracketClose, kWaitNone) == kEngineOk ? tseresult::Ok
                                                                             : tseresult::Other;
}

int CTSEManager::Exchange(CFiscalDeJOSNParser& document, bool noBracket)
{
    // Without both managers nothing reaches the printer.
    if (!m_realTime || !m_peripheral) return tseresult::NoEngine;
    // Room enough that writing a request with secrets leaves no copies behind in freed memory.
    std::string request;
    request.reserve(4096);
    if (!document.Json().Serialize(request)) return tseresult::JsonError;
    // The request may hold a PIN, a PUK or a hash: its document and text go once sent.
    document.Json().Wipe();
    // Clears the previous reply, which may hold a challenge or exported data, before the buffer is
    // used again.
    plat::crypto::wipe(m_reply.data(), m_replyUsed);
    m_replyUsed = 0;
    DWORD length = 0;
    int sent = tseresult::NotCarriedOut;
    // If the bracket cannot be opened, nothing is sent and sent keeps NotCarriedOut.
    if (noBracket || BeginExchange() == tseresult::Ok)
        sent = m_peripheral->DeviceRequest(kTseDevice, m_requestMode, request.c_str(), m_reply.data(),
                                           static_cast<DWORD>(m_reply.size()), &length);
    // Also sent when opening failed. Its result is not used, so the outcome of the command itself
    // is what the caller gets.
    if (!noBracket) EndExchange();
    WipeText(request);
    if (sent != kEngineOk) {
        // After a failure the reported length says nothing reliable about what was written, so the
        // whole buffer counts as used and is wiped next time.
        m_replyUsed = m_reply.size();
        return sent;
    }
    // The length comes from the engine; the limit keeps the reads below inside the buffer even if
    // it reports more.
    const std::size_t limit = std::min<std::size_t>(length, m_reply.size());
    m_replyUsed = limit;
    const auto* begin = reinterpret_cast<const char*>(m_reply.data());
    // The reply ends at the first zero byte or, without one, at the limit: a length of 10 with a
    // zero at index 7 gives 7 characters.
    const auto* zero = static_cast<const char*>(std::memchr(begin, 0, limit));
    std::string reply(begin, zero ? static_cast<std::size_t>(zero - begin) : limit);
    // Refills the caller's document, so output members can be read from it once Exchange returns.
    // For another command it must be prepared again, since its request is gone.
    document.Json().Parse(reply);
    return MapResultCode(document.GetResult());
}

// Serves commands that take no parameters and whose reply matters only for its result code.
int CTSEManager::Simple(const std::string& function)
{
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction(function);
    doc.SetInputString("", "");
    return Exchange(doc, false);
}

std::string CTSEManager::UtcNowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The text has 20 characters for a four-digit year, so 32 bytes hold it with its closing zero.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Sends the computer's clock as UTC. It belongs before an export: the TSE has an error of its own
// for an export without the time set, which MapResultCode reports as ExportState.
int CTSEManager::UpdateTime(const std::string& userId)
{
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction("UpdateTime");
    doc.SetInputString("userId", userId);
    doc.SetInputString("newDateTime", UtcNowText());
    doc.SetInputBool("useTimeSync", false);
    return Exchange(doc, false);
}

int CTSEManager::GetChallenge(const std::string& userId, std::string& challenge)
{
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction("GetChallenge");
    doc.SetInputString("userId", userId);
    const int code = Exchange(doc, false);
    // The caller's challenge stays as it was when the command fails.
    if (code == tseresult::Ok) challenge = doc.GetOutputString("challenge");
    return code;
}

// SHA-256 over the challenge followed directly by the key, then Base64 of the raw digest, so its
// 32 bytes become 44 characters. The order matters, because the other side has to arrive at the
// same hash. The joined bytes contain the key and are wiped.
std::string CTSEManager::HashOf(const std::string& challenge, const std::string& secretKey)
{
    Bytes joined(challenge.begin(), challenge.end());
    joined.insert(joined.end(), secretKey.begin(), secretKey.end());
    Bytes digest;
    std::string hash;
    if (pagekit::Sha256Bytes(joined, digest)) pagekit::Base64Encode(digest, hash);
    WipeBytes(joined);
    WipeBytes(digest);
    return hash;
}

// Asks for a challenge on each call, so a hash is made for one authentication and is not kept for
// the next.
int CTSEManager::MakeHostHash(const std::string& userId, const std::string& secretKey, std::string& hash)
{
    std::string challenge;
    const int code = GetChallenge(userId, challenge);
    if (code != tseresult::Ok) return code;
    hash = HashOf(challenge, secretKey);
    return tseresult::Ok;
}

// Takes two commands: the challenge for the hash, then the login with PIN and hash. If the first
// fails, its code is returned and the PIN is not sent.
int CTSEManager::AuthenticateUserForAdmin(const std::string& userId, const std::string& pin,
                                          const std::string& secretKey, std::int32_t& remainingRetries)
{
    std::string hash;
    int code = MakeHostHash(userId, secretKey, hash);
    if (code != tseresult::Ok) return code;
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction("AuthenticateUserForAdmin");
    doc.SetInputString("userId", userId);
    doc.SetInputString("pin", pin);
    doc.SetInputString("hash", hash);
    // The document now holds its own copy, which Exchange wipes after serializing it.
    WipeText(hash);
    code = Exchange(doc, false);
    // Only shows whether the count is there, as GetOutputNumber is silent about a missing member.
    // A refused login with count 2 stays AuthFailed and sets remainingRetries to 2; with count 0
    // it becomes PinBlocked. Without a count the caller's value is left alone.
    double present = 0;
    if (code == tseresult::AuthFailed &&
        doc.Json().GetNumber("output/remainingRetries", present) == jsonresult::Ok) {
        doc.GetOutputNumber("remainingRetries", remainingRetries);
        if (remainingRetries == 0) code = tseresult::PinBlocked;
    }
    return code;
}

int CTSEManager::LogOutForAdmin() { return Simple("LogOutForAdmin"); }

int CTSEManager::AuthenticateHost(const std::string& userId, const std::string& secretKey)
{
    std::string hash;
    int code = MakeHostHash(userId, secretKey, hash);
    if (code != tseresult::Ok) return code;
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction("AuthenticateHost");
    doc.SetInputString("userId", userId);
    doc.SetInputString("hash", hash);
    WipeText(hash);
    return Exchange(doc, false);
}

int CTSEManager::DeauthenticateHost(const std::string& userId)
{
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction("DeauthenticateHost");
    doc.SetInputString("userId", userId);
    return Exchange(doc, false);
}

int CTSEManager::UnblockUserForAdmin(const std::string& userId, const std::string& puk,
                                     const std::string& newPin, std::int32_t& remainingRetries)
{
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction("UnblockUserForAdmin");
    doc.SetInputString("userId", userId);
    doc.SetInputString("puk", puk);
    doc.SetInputString("newPin", newPin);
    int code = Exchange(doc, false);
    // Ok and JsonError go back unchanged. Any other code needs a retry count to keep its meaning:
    // without one, even a missing engine is reported as UnblockFailed. With one, 0 becomes
    // PukUsedUp and a higher count keeps the mapped code.
    if (code != tseresult::Ok && code != tseresult::JsonError) {
        double present = 0;
        if (doc.Json().GetNumber("output/remainingRetries", present) != jsonresult::Ok)
            return tseresult::UnblockFailed;
        doc.GetOutputNumber("remainingRetries", remainingRetries);
        if (remainingRetries == 0) code = tseresult::PukUsedUp;
    }
    return code;
}

int CTSEManager::GetStorageInfo(TSEStorageInfo& info)
{
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction("GetStorageInfo");
    doc.SetInputString("", "");
    const int code = Exchange(doc, false);
    if (code != tseresult::Ok) return code;
    // These members lie under "smartInformation" and not under "output", so they are read from the
    // document directly. A missing text comes out empty, while a missing number or boolean keeps
    // the value info had. After a failed command info is not touched at all.
    const auto& j = doc.Json();
    auto text = [&](const char* path, std::string& out) { j.GetString(path, out); };
    auto number = [&](const char* path, std::int32_t& out) {
        double v = 0;
        if (j.GetNumber(path, v) == jsonresult::Ok) out = static_cast<std::int32_t>(std::trunc(v));
    };
    text("smartInformation/tseHealth", info.tseHealth);
    j.GetBool("smartInformation/isReplacementNeeded", info.isReplacementNeeded);
    number("smartInformation/remainingTenYearsDataRetention", info.remainingTenYearsDataRetention);
    text("smartInformation/spareBlockStatus/healthStatus", info.spareBlockHealth);
    number("smartInformation/spareBlockStatus/remainingSpareBlocks", info.remainingSpareBlocks);
    text("smartInformation/eraseLifetimeStatus/healthStatus", info.eraseLifetimeHealth);
    number("smartInformation/eraseLifetimeStatus/remainingEraseCounts", info.remainingEraseCounts);
    text("smartInformation/dataIntegrity/healthStatus", info.dataIntegrityHealth);
    number("smartInformation/dataIntegrity/uncorrectableECCErrors", info.uncorrectableECCErrors);
    return code;
}

int CTSEManager::StartExport(const TSEExportRequest& request, std::int32_t& tarExportSize)
{
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    // Each kind has its own function name and inputs. The transaction numbers have 32 bits and
    // pass through a double without loss.
    switch (request.kind) {
    case TSEExportKind::Archive:
        doc.SetFunction("ArchiveExport");
        doc.SetInputString("", "");
        break;
    case TSEExportKind::TransactionInterval:
        doc.SetFunction("ExportFilteredByTransactionNumberInterval");
        doc.SetInputNumber("startTransactionNumber", request.startTransactionNumber);
        doc.SetInputNumber("endTransactionNumber", request.endTransactionNumber);
        doc.SetInputString("clientId", request.clientId);
        break;
    case TSEExportKind::PeriodOfTime:
        doc.SetFunction("ExportFilteredByPeriodOfTime");
        doc.SetInputString("startDate", request.startDate);
        doc.SetInputString("endDate", request.endDate);
        doc.SetInputString("clientId", request.clientId);
        break;
    default: break;   // sent without a function: the TSE refuses it
    }
    const int code = Exchange(doc, false);
    // Only the archive export takes a size from the reply; for the other kinds tarExportSize keeps
    // the caller's value.
    if (code == tseresult::Ok && request.kind == TSEExportKind::Archive)
        doc.GetOutputNumber("tarExportSize", tarExportSize);
    return code;
}

// Ok means that data holds the last chunk, More that another call must follow; every other code is
// a failure. Any status but "EXPORT_COMPLETE", a missing one included, counts as More.
int CTSEManager::GetExportData(Bytes& data)
{
    data.clear();
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction("GetExportData");
    doc.SetInputString("", "");
    // The caller brackets the whole transfer. A time-out ends it: asking again would loop.
    const int code = Exchange(doc, true);
    if (code != tseresult::Ok) return code;
    const std::string encoded = doc.GetOutputString("exportData");
    if (!encoded.empty() && !pagekit::Base64Decode(encoded, data)) {
        // Drops whatever was decoded before the error, so a damaged chunk is not handed on as
        // data.
        data.clear();
        return tseresult::Other;
    }
    return doc.GetOutputString("exportStatus") == "EXPORT_COMPLETE" ? tseresult::Ok : tseresult::More;
}

int CTSEManager::FinalizeExport(bool deleteData)
{
    CFiscalDeJOSNParser doc;
    doc.PrepareRequest();
    doc.SetFunction("FinalizeExport");
    doc.SetInputBool("deleteData", deleteData);
    return Exchange(doc, false);
}

int CTSEManager::CancelExport() { return Simple("CancelExport"); }

// ---- the fetch ----

int FetchExport(ITSEManager& tse, std::int64_t totalSize, const std::function<bool(const Bytes&)>& sink,
                const std::function<void(int)>& step)
{
    if (step) step(30);
    // One unit is a fiftieth of the total, since the fetch covers the 50 percent from 30 to 80.
    // The lower bound of 1 prevents a division by zero when the size is 0 or below 50.
    const std::int64_t unit = std::max<std::int64_t>(1, totalSize / 50);
    // One bracket for the whole transfer, because GetExportData sends its requests without one.
    tse.BeginExchange();
    Bytes chunk;
    std::int64_t fetched = 0;
    int result = tseresult::Ok;
    for (;;) {
        const int code = tse.GetExportData(chunk);
        if (code != tseresult::Ok && code != tseresult::More) {
            result = code;
            break;
        }
        // The chunk is passed on before the code is checked for the end, otherwise the last one,
        // which arrives with Ok, would be lost. A sink that returns false stops the fetch with
        // NotCarriedOut.
        if (sink && !sink(chunk)) {
            result = tseresult::NotCarriedOut;
            break;
        }
        fetched += static_cast<std::int64_t>(chunk.size());
        if (code == tseresult::Ok) break;
        // With a total of 5000000 the unit is 100000, so 1000000 fetched bytes give 30 + 10 = 40.
        // The cap holds the progress at 80 when more arrives than announced or no size was known.
        if (step) step(static_cast<int>(std::min<std::int64_t>(80, 30 + fetched / unit)));
    }
    // The loop ends only through its breaks, so success, a failed command and a refusing sink all
    // close the bracket here. Finalizing or cancelling the export is left to the caller.
    tse.EndExchange();
    return result;
}

}   // namespace fiscaldepage
