/*
 * Answers the JSON requests of a simulated fiscal device and keeps its state: logins, retry
 * counters, clock, records and one running export. tseRequest() fills that state through load(),
 * parses the request, lets run() or a forced result decide the reply, and sends it as one framed
 * JSON document. An export runs from a start request through GetExportData calls to FinalizeExport
 * or CancelExport, and starting one needs an admin login and a set time. The setters and readers
 * at the end reach the same state through Printer::withState().
 */
#include "outside/devsim/Tse.h"

#include "outside/devsim/PrinterImpl.h"
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>
#include <picojson.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace devsim {

namespace {

using Impl = Printer::Impl;
using Bytes = std::vector<std::uint8_t>;
using detail::Tse;

// Raw bytes per reply: 48 KiB of Base64.
constexpr size_t kChunkBytes = kTseChunkBase64 / 4 * 3;

// EVP_EncodeBlock writes a terminating NUL after the text, hence the extra byte in the buffer and
// the cut to the returned length. 18 bytes give 24 characters from a buffer of 25.
std::string base64(const void* data, size_t n)
{
    std::string out(4 * ((n + 2) / 3) + 1, '\0');
    const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                    static_cast<const unsigned char*>(data), static_cast<int>(n));
    out.resize(static_cast<size_t>(len));
    return out;
}

// The challenge goes in as the Base64 text the host was sent, not as its raw bytes, with the key
// appended. The 32-byte digest becomes 44 characters.
std::string hostHash(const std::string& challenge, const std::string& key)
{
    const auto digest = plat::crypto::sha256(challenge + key);
    return digest ? base64(digest->data(), digest->size()) : std::string();
}

// Takes the model's "tse" object on first use.
void load(Impl& s)
{
    Tse& t = s.tse;
    if (t.loaded) return;
    // Set before the parse, so a missing or malformed object is not parsed again on every request;
    // configured then stays false.
    t.loaded = true;
    picojson::value root;
    if (s.model.tse.empty() || !picojson::parse(root, s.model.tse).empty() || !root.is<picojson::object>())
        return;
    const auto& o = root.get<picojson::object>();
    // An absent member, or one of another type, leaves the default from Tse in place.
    auto text = [&](const char* key, std::string& out) {
        auto it = o.find(key);
        if (it != o.end() && it->second.is<std::string>()) out = it->second.get<std::string>();
    };
    auto number = [&](const char* key, int& out) {
        auto it = o.find(key);
        if (it != o.end() && it->second.is<double>()) out = static_cast<int>(it->second.get<double>());
    };
    t.configured = true;
    text("userId", t.userId);
    text("adminPin", t.pin);
    text("puk", t.puk);
    text("secretKey", t.secretKey);
    number("pinRetries", t.pinRetriesMax);
    number("pukRetries", t.pukRetriesMax);
    // The counters start full at the maxima just read, so these copies must come after both reads.
    t.pinRetries = t.pinRetriesMax;
    t.pukRetries = t.pukRetriesMax;
    if (auto it = o.find("storageInfo"); it != o.end() && it->second.is<picojson::object>())
        t.storageInfo = it->second.serialize();
    if (auto it = o.find("records"); it != o.end() && it->second.is<picojson::array>()) {
        for (const auto& e : it->second.get<picojson::array>()) {
            if (!e.is<picojson::object>()) continue;
            const auto& r = e.get<picojson::object>();
            TseRecord rec;
            // A missing or non-text member becomes an empty string and the record is still kept;
            // only entries that are not objects are skipped.
            auto field = [&](const char* key) {
                auto f = r.find(key);
                return f != r.end() && f->second.is<std::string>() ? f->second.get<std::string>()
                                                                   : std::string();
            };
            rec.name = field("name");
            rec.clientId = field("clientId");
            rec.date = field("date");
            rec.content = field("text");
            if (auto f = r.find("transaction"); f != r.end() && f->second.is<double>())
                rec.transaction = static_cast<std::uint32_t>(f->second.get<double>());
            t.records.push_back(std::move(rec));
        }
    }
}

// A view of the parsed request. input points into the JSON document, so it must not be read once
// that document is wiped or gone. The readers return false and leave out untouched when the member
// is missing or has another type.
struct Request {
    std::string function;
    const picojson::object* input = nullptr;
    const picojson::value* find(const char* member) const
    {
        if (!input) return nullptr;
        auto it = input->find(member);
        return it == input->end() ? nullptr : &it->second;
    }
    bool text(const char* member, std::string& out) const
    {
        const auto* v = find(member);
        if (!v || !v->is<std::string>()) return false;
        out = v->get<std::string>();
        return true;
    }
    bool number(const char* member, double& out) const
    {
        const auto* v = find(member);
        if (!v || !v->is<double>()) return false;
        out = v->get<double>();
        return true;
    }
};

// What run() decides; tseRequest() turns it into the JSON answer. The default is a plain success,
// so Reply{} means done with nothing to report.
struct Reply {
    std::string result = "EXECUTION_OK";
    picojson::object output;
    picojson::object top;   // members beside "result" and "output"
};

Reply failed(const std::string& result) { return Reply{result, {}, {}}; }

Reply withRetries(const std::string& result, int retries)
{
    Reply r = failed(result);
    r.output["remainingRetries"] = picojson::value(static_cast<double>(retries));
    return r;
}

// Compares the host's hash with one made from the open challenge and spends the challenge on a
// match and a mismatch alike. A host therefore needs a new GetChallenge before each
// AuthenticateUserForAdmin or AuthenticateHost that gets this far.
bool hashOk(Tse& t, const Request& q)
{
    std::string hash;
    const bool ok =
        !t.challenge.empty() && q.text("hash", hash) && hash == hostHash(t.challenge, t.secretKey);
    t.challenge.clear();   // one challenge, one try
    return ok;
}

bool userOk(const Tse& t, const Request& q)
{
    std::string user;
    return q.text("userId", user) && user == t.userId;
}

// Checks the device's state first, then the parameters of the kind of export, then picks the
// records and packs them into the TAR that GetExportData hands out. exporting is set only at the
// end, so a refused start leaves no export running.
Reply startExport(Tse& t, const Request& q)
{
    if (!t.adminLoggedIn) return failed("OTHER_ERROR_INVALID_ADMIN_USER_ID");
    if (t.exporting) return failed("OTHER_ERROR_CURRENTLY_EXPORTING");
    if (!t.timeSet) return failed("OTHER_ERROR_NO_TIME_SET_BEFORE_EXPORT");
    std::string clientId;
    double start = 0, end = 0;
    std::string from, to;
    if (q.function == "ExportFilteredByTransactionNumberInterval") {
        if (!q.number("startTransactionNumber", start) || !q.number("endTransactionNumber", end) ||
            !q.text("clientId", clientId))
            return failed("TSE1_ERROR_TSE_INVALID_PARAMETER");
        if (start > end) return failed("OTHER_ERROR_PARAMETER_MISMATCH");
    } else if (q.function == "ExportFilteredByPeriodOfTime") {
        if (!q.text("startDate", from) || !q.text("endDate", to) || !q.text("clientId", clientId))
            return failed("TSE1_ERROR_TSE_INVALID_PARAMETER");
        // Dates are compared as text. That gives time order because the fixed-width form runs from
        // year down to second.
        if (from > to) return failed("OTHER_ERROR_PARAMETER_MISMATCH");
    }
    std::vector<TseRecord> chosen;
    t.exported.clear();
    for (size_t i = 0; i < t.records.size(); ++i) {
        const TseRecord& r = t.records[i];
        // ArchiveExport leaves clientId empty and has no range, so it takes every record. An empty
        // clientId in a filtered export likewise matches all clients.
        if (!clientId.empty() && r.clientId != clientId) continue;
        // Both ends are included: 5 to 7 picks transactions 5, 6 and 7.
        if (q.function == "ExportFilteredByTransactionNumberInterval" &&
            (r.transaction < start || r.transaction > end))
            continue;
        if (q.function == "ExportFilteredByPeriodOfTime" && (r.date < from || r.date > to)) continue;
        chosen.push_back(r);
        // Indices are stored in ascending order, which FinalizeExport relies on when it deletes.
        t.exported.push_back(i);
    }
    if (chosen.empty()) return failed("TSE1_ERROR_EXPORT_NO_DATA_AVAILABLE");
    t.tar = makeTar(chosen);
    t.fetched = 0;
    t.exporting = true;
    Reply r;
    if (q.function == "ArchiveExport")
        r.output["tarExportSize"] = picojson::value(static_cast<double>(t.tar.size()));
    return r;
}

Reply run(Impl& s, const Request& q)
{
    Tse& t = s.tse;
    const std::string& f = q.function;
    if (f == "GetChallenge") {
        if (!userOk(t, q)) return failed("OTHER_ERROR_INVALID_ADMIN_USER_ID");
        std::uint8_t seed[18] = {};
        plat::crypto::randomBytes(seed, sizeof seed);
        ++t.challengeCount;
        // Replaces a challenge not yet used, so only the latest one can be answered.
        t.challenge = base64(seed, sizeof seed);
        Reply r;
        r.output["challenge"] = picojson::value(t.challenge);
        return r;
    }
    if (f == "AuthenticateUserForAdmin") {
        if (!userOk(t, q)) return failed("OTHER_ERROR_INVALID_ADMIN_USER_ID");
        // The user is checked before the hash, so a wrong userId does not spend the challenge. A
        // wrong hash costs no PIN retry.
        if (!hashOk(t, q)) return failed("OTHER_ERROR_HOST_AUTHENTICATION_FAILED");
        // Checked before the PIN is compared, so even the right PIN is refused once the counter is
        // at 0. With 3 retries, wrong PINs report 2, 1 and 0, and the next attempt reports the
        // block.
        if (t.pinRetries <= 0) return withRetries("TSE1_ERROR_AUTHENTICATION_PIN_BLOCKED", 0);
        std::string pin;
        if (!q.text("pin", pin) || pin != t.pin) {
            --t.pinRetries;
            return withRetries("TSE1_ERROR_AUTHENTICATION_FAILED", t.pinRetries);
        }
        t.pinRetries = t.pinRetriesMax;
        t.adminLoggedIn = true;
        return Reply{};
    }
    if (f == "LogOutForAdmin") {
        t.adminLoggedIn = false;
        return Reply{};
    }
    if (f == "AuthenticateHost") {
        if (!userOk(t, q)) return failed("OTHER_ERROR_INVALID_ADMIN_USER_ID");
        if (!hashOk(t, q)) return failed("OTHER_ERROR_HOST_AUTHENTICATION_FAILED");
        t.hostAuthenticated = true;
        return Reply{};
    }
    if (f == "DeauthenticateHost") {
        t.hostAuthenticated = false;
        return Reply{};
    }
    if (f == "UnblockUserForAdmin") {
        if (!userOk(t, q)) return failed("OTHER_ERROR_INVALID_ADMIN_USER_ID");
        // Relies on an earlier AuthenticateHost rather than on a hash in this request.
        if (!t.hostAuthenticated) return failed("OTHER_ERROR_HOST_AUTHENTICATION_FAILED");
        std::string puk, newPin;
        // Comes before the PUK check, so a request without a new PIN costs no PUK retry.
        if (!q.text("newPin", newPin) || newPin.empty()) return failed("TSE1_ERROR_TSE_INVALID_PARAMETER");
        if (t.pukRetries <= 0) return withRetries("TSE1_ERROR_AUTHENTICATION_FAILED", 0);
        if (!q.text("puk", puk) || puk != t.puk) {
            --t.pukRetries;
            return withRetries("TSE1_ERROR_AUTHENTICATION_FAILED", t.pukRetries);
        }
        // The right PUK refills both counters and replaces the PIN, which ends a PIN block. It
        // does not log the admin in.
        t.pukRetries = t.pukRetriesMax;
        t.pin = newPin;
        t.pinRetries = t.pinRetriesMax;
        return Reply{};
    }
    if (f == "UpdateTime") {
        std::string when;
        // Expects 20 characters with T at index 10 and Z at the end, as in 2024-01-31T12:00:00Z.
        if (!q.text("newDateTime", when) || when.size() != 20 || when.back() != 'Z' || when[10] != 'T')
            return failed("TSE1_ERROR_TSE_INVALID_PARAMETER");
        t.timeSet = true;
        t.lastTime = when;
        return Reply{};
    }
    if (f == "GetStorageInfo") {
        Reply r;
        picojson::value info;
        // storageInfo is kept as JSON text and parsed again here, so that it goes out as an object
        // and not as a quoted string. It sits beside "result", not inside "output".
        if (!t.storageInfo.empty() && picojson::parse(info, t.storageInfo).empty())
            r.top["smartInformation"] = info;
        return r;
    }
    if (f == "ArchiveExport" || f == "ExportFilteredByTransactionNumberInterval" ||
        f == "ExportFilteredByPeriodOfTime")
        return startExport(t, q);
    if (f == "GetExportData") {
        if (!t.exporting) return failed("OTHER_ERROR_PARAMETER_MISMATCH");
        // A TAR of 40960 bytes goes out as 36864 bytes marked incomplete, then 4096 marked
        // complete. The full chunk is a multiple of 3, so Base64 padding can appear only in the
        // last one. A call after that returns no data and is complete again.
        const size_t n = std::min(kChunkBytes, t.tar.size() - t.fetched);
        Reply r;
        r.output["exportData"] = picojson::value(base64(t.tar.data() + t.fetched, n));
        t.fetched += n;
        r.output["exportStatus"] =
            picojson::value(std::string(t.fetched == t.tar.size() ? "EXPORT_COMPLETE" : "EXPORT_INCOMPLETE"));
        return r;
    }
    if (f == "FinalizeExport") {
        if (!t.exporting) return failed("OTHER_ERROR_PARAMETER_MISMATCH");
        const auto* del = q.find("deleteData");
        if (!del || !del->is<bool>()) return failed("TSE1_ERROR_TSE_INVALID_PARAMETER");
        if (del->get<bool>()) {
            // Records may be deleted only after the whole TAR was fetched. The refusal leaves the
            // export running, so the host can fetch the rest and finalize again.
            if (t.fetched < t.tar.size()) return failed("OTHER_ERROR_ALL_DATA_NOT_EXPORTED_YET");
            // Deletes from the highest index down, so the remaining indices stay valid. With 1 and
            // 3 chosen, erasing 1 first would move record 3 to index 2.
            for (auto it = t.exported.rbegin(); it != t.exported.rend(); ++it)
                t.records.erase(t.records.begin() + static_cast<std::ptrdiff_t>(*it));
        }
        t.exporting = false;
        t.tar.clear();
        t.exported.clear();
        return Reply{};
    }
    // Succeeds even when no export is running, and leaves the records alone.
    if (f == "CancelExport") {
        t.exporting = false;
        t.tar.clear();
        t.exported.clear();
        return Reply{};
    }
    return failed("JSON_ERROR_UNKNOWN_FUNCTION");
}

void reply(Impl& s, const std::string& body)
{
    // The length field has two bytes, so the body is cut at 65535 bytes. The low byte goes first:
    // 300 bytes are sent as 2C 01.
    const size_t n = std::min<size_t>(body.size(), 0xFFFF);
    Bytes b{0x53, 0x27, 0x40, 0x30, static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8)};
    b.insert(b.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
    s.send(b.data(), b.size());
}

// Works through references, so the document's own characters are overwritten and not a copy;
// nested objects are handled by recursion.
void wipeTexts(picojson::value& v)
{
    if (v.is<std::string>()) {
        plat::crypto::wipe(v.get<std::string>().data(), v.get<std::string>().size());
    } else if (v.is<picojson::object>()) {
        for (auto& [name, member] : v.get<picojson::object>()) wipeTexts(member);
    }
}

// Writes width - 1 octal digits with leading zeros and a NUL: a size of 1000 in a field of 12
// becomes 00000001750.
void octal(char* field, size_t width, std::uint64_t value)
{
    std::snprintf(field, width, "%0*llo", static_cast<int>(width - 1),
                  static_cast<unsigned long long>(value));
}

}   // namespace

std::string makeTar(const std::vector<TseRecord>& records)
{
    std::string tar;
    for (const TseRecord& r : records) {
        char h[512] = {};
        // At most 99 bytes of the 100-byte name field are filled, which leaves a NUL at its end.
        std::memcpy(h, r.name.data(), std::min<size_t>(r.name.size(), 99));
        octal(h + 100, 8, 0644);
        octal(h + 108, 8, 0);
        octal(h + 116, 8, 0);
        octal(h + 124, 12, r.content.size());
        octal(h + 136, 12, 0);
        h[156] = '0';
        std::memcpy(h + 257, "ustar", 6);
        std::memcpy(h + 263, "00", 2);
        // The checksum is taken with its own field holding eight spaces, as the TAR format
        // requires, so this must precede the sum and every other field must already be set.
        std::memset(h + 148, ' ', 8);
        unsigned sum = 0;
        for (unsigned char c : h) sum += c;
        std::snprintf(h + 148, 8, "%06o", sum);
        h[155] = ' ';
        tar.append(h, sizeof h);
        tar += r.content;
        // Pads the content to a full block: 1000 bytes get 24 more. The outer modulo keeps content
        // of exactly 512 bytes from getting an extra empty block.
        tar.append((512 - r.content.size() % 512) % 512, '\0');
    }
    tar.append(1024, '\0');
    return tar;
}

// Returns false without sending anything when the model has no TSE. Otherwise one reply is sent
// whatever went wrong, a parse error included.
bool tseRequest(Impl& s, const std::uint8_t* request, size_t n)
{
    load(s);
    Tse& t = s.tse;
    if (!t.configured) return false;
    picojson::value doc;
    std::string text(reinterpret_cast<const char*>(request), n);
    Reply r;
    Request q;
    if (!picojson::parse(doc, text).empty() || !doc.is<picojson::object>()) {
        r = failed("JSON_ERROR_PARSE");
    } else {
        const auto& o = doc.get<picojson::object>();
        if (auto it = o.find("function"); it != o.end() && it->second.is<std::string>())
            q.function = it->second.get<std::string>();
        if (auto it = o.find("input"); it != o.end() && it->second.is<picojson::object>())
            q.input = &it->second.get<picojson::object>();
        std::string storage;
        if (auto it = o.find("storage"); it != o.end() && it->second.is<picojson::object>()) {
            const auto& so = it->second.get<picojson::object>();
            if (auto st = so.find("type"); st != so.end() && st->second.is<std::string>())
                storage = st->second.get<std::string>();
        }
        // A forced result comes before the storage check and run(), so the request changes no
        // state: a forced login failure spends neither a challenge nor a PIN retry.
        if (auto forced = t.forced.find(q.function); forced != t.forced.end())
            r = failed(forced->second);
        else if (storage != "TSE")
            r = failed("OTHER_ERROR_UNKNOWN_STORAGE");
        else
            r = run(s, q);
    }
    // The request held secrets.
    wipeTexts(doc);
    plat::crypto::wipe(text.data(), text.size());
    // Still usable after the wipe, because q.function and the reply hold their own copies; q.input
    // does not.
    s.addLog("-- TSE " + (q.function.empty() ? std::string("(no function)") : q.function) + ": " + r.result);
    picojson::object out = std::move(r.top);
    out["result"] = picojson::value(r.result);
    if (!r.output.empty()) out["output"] = picojson::value(std::move(r.output));
    reply(s, picojson::value(std::move(out)).serialize());
    return true;
}

void setTseResult(Printer& printer, const std::string& function, const std::string& result)
{
    printer.withState([&](Impl& s) {
        load(s);
        if (result.empty())
            s.tse.forced.erase(function);
        else
            s.tse.forced[function] = result;
    });
}

void setTseRecords(Printer& printer, std::vector<TseRecord> records)
{
    // Loading first matters: load() appends the model's records, so a later first load would add
    // them to the ones set here.
    printer.withState([&](Impl& s) {
        load(s);
        s.tse.records = std::move(records);
    });
}

std::vector<TseRecord> tseRecords(Printer& printer)
{
    std::vector<TseRecord> out;
    printer.withState([&](Impl& s) {
        load(s);
        out = s.tse.records;
    });
    return out;
}

TseStatus tseStatus(Printer& printer)
{
    TseStatus st;
    printer.withState([&](Impl& s) {
        load(s);
        const Tse& t = s.tse;
        // Filled by position, so the order must follow the members of TseStatus; two swapped
        // counters or flags would still compile.
        st = {t.pinRetries, t.pukRetries, t.adminLoggedIn, t.hostAuthenticated,
              t.timeSet,    t.exporting,  t.lastTime};
    });
    return st;
}

}   // namespace devsim
