/*
 * Holds the rules behind the export dialogs and writes the export to disk. Result codes become
 * message texts plus flags that tell a dialog which edits to empty, whether to close and whether
 * the PIN is blocked. ExportToFile keeps a fixed order: time update, start, fetch, commit of the
 * file, finalize. The data goes to a temporary file that takes the chosen name only after a
 * complete fetch, so a failed fetch leaves an existing file of that name as it was.
 */
#include "pages/FiscalDePage/ExportRules.h"

#include "pagekit/FrameworkUtil.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/PageContract.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>

namespace fiscaldepage {

namespace {

constexpr char16_t kBlankLine[] = u"\r\n\r\n";
constexpr char16_t kLineBreak[] = u"\r\n";

std::u16string textOf(const LangTextMap& texts, int id)
{
    std::u16string out;
    LookupLangText(texts, id, &out);
    return out;
}

std::u16string retriesText(const LangTextMap& texts, std::int32_t retries)
{
    return FormatLangText(textOf(texts, text::RetriesLeft), plat::toUtf16(std::to_string(retries)));
}

// Good only for comparing days: months of 31 days keep the order without giving a true day count.
// {2024, 1, 31} gives 752990 and {2024, 2, 1} gives 752991.
long long dayNumber(const Day& d) { return (static_cast<long long>(d.year) * 12 + d.month) * 31 + d.day; }

std::string dateText(const Day& d, const char* time)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%s", d.year, d.month, d.day, time);
    return buffer;
}

// The temporary file of an export: owner-only, beside the chosen file, gone unless committed.
class PendingFile {
public:
    // The temporary file is made in the target's folder because rename cannot move a file across
    // file systems. If making or opening it fails, m_fd stays -1 and isOpen() is false.
    explicit PendingFile(const std::string& target) : m_target(target)
    {
        const std::string parent = plat::parentPath(target);
        const std::string folder = parent.empty() ? std::string(".") : parent;
        if (std::optional<std::string> made = plat::createTempFile(".export", ".part", folder)) {
            m_temp = *made;
            m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
        }
    }
    ~PendingFile()
    {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_committed && !m_temp.empty()) ::unlink(m_temp.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool write(const Bytes& data)
    {
        std::size_t at = 0;
        while (at < data.size()) {
            // A write can take fewer bytes than asked: of 1000 with 600 taken, the next call asks
            // for the other 400. An interrupted call is repeated.
            const ssize_t n = ::write(m_fd, data.data() + at, data.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Synced, closed and renamed to the chosen name, which it replaces.
    bool commit()
    {
        // The sync comes before the rename so that, after a crash, the chosen name does not stand
        // for data that never reached the disk.
        bool ok = ::fsync(m_fd) == 0;
        ok = ::close(m_fd) == 0 && ok;
        // Cleared even when close failed, since the destructor would otherwise close the same
        // descriptor number again.
        m_fd = -1;
        if (!ok || ::rename(m_temp.c_str(), m_target.c_str()) != 0) return false;
        m_committed = true;
        const std::string folder = plat::parentPath(m_target);
        const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }

private:
    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    bool m_committed = false;
};

}   // namespace

// Equal bounds pass, so a single transaction or a single day can be exported. Kinds other than the
// two filtered ones need just the three valid credentials.
bool ExportAllowed(const ExportEntries& e)
{
    if (!e.userValid || !e.pinValid || !e.keyValid) return false;
    if (e.kind == TSEExportKind::TransactionInterval) return e.end >= e.start;
    if (e.kind == TSEExportKind::PeriodOfTime)
        return e.startDay.year >= 2000 && dayNumber(e.endDay) >= dayNumber(e.startDay);
    return true;
}

// Computed in a wider signed type, then held to the range at both ends: 0 with -1 stays 0, and
// 4294967295 with 1 stays there instead of wrapping to 0.
std::uint32_t StepNumber(std::uint32_t value, long long delta)
{
    const long long next = static_cast<long long>(value) + delta;
    if (next < 0) return 0;
    if (next > static_cast<long long>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(next);
}

// Reads leading digits and stops at the first other character: "12a" gives 12, an empty text 0.
// The limit is checked after each digit, so value cannot overflow however long the text is;
// "4294967296" gives 4294967295.
std::uint32_t ParseNumber(std::u16string_view text)
{
    unsigned long long value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + static_cast<unsigned>(c - u'0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

std::u16string ExportFileName(const std::tm& local)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Export_%04d%02d%02d%02d%02d.tar", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return plat::toUtf16(buffer);
}

bool IsClientIdChar(char16_t ch)
{
    if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')) return true;
    return std::u16string_view(u" '()+,-./:=?").find(ch) != std::u16string_view::npos;
}

// The picked day is taken as a UTC day, without conversion from local time. The same day on both
// sides covers 00:00:00Z to 23:59:59Z.
std::string StartDateText(const Day& d) { return dateText(d, "00:00:00Z"); }
std::string EndDateText(const Day& d) { return dateText(d, "23:59:59Z"); }

ExportOutcome ExportMessage(int result, std::int32_t retries, const LangTextMap& texts)
{
    ExportOutcome o;
    o.kind = result == tseresult::Ok ? msgbox::kInformation : msgbox::kWarning;
    switch (result) {
    case tseresult::Ok: o.text = textOf(texts, text::Exported); break;
    case tseresult::NoData:
        o.text = textOf(texts, text::NoData) + kBlankLine + textOf(texts, text::NoDataFilter) + kLineBreak +
            textOf(texts, text::NoDataHint);
        break;
    case tseresult::ExportState: o.text = textOf(texts, text::NoData); break;
    case tseresult::UnblockFailed: o.text = textOf(texts, text::AuthFailed); break;
    case tseresult::PinBlocked:
        o.text = textOf(texts, text::AuthFailed) + kBlankLine + textOf(texts, text::PinBlocked) + kLineBreak +
            textOf(texts, text::UnblockHint);
        o.emptyPin = true;
        o.blocked = true;
        break;
    case tseresult::AuthFailed:
        o.text = textOf(texts, text::AuthFailed) + kBlankLine + textOf(texts, text::WrongPin) + kLineBreak +
            retriesText(texts, retries);
        o.emptyPin = true;
        break;
    case tseresult::HostRefused:
        o.text = textOf(texts, text::AuthFailed) + kBlankLine;
        o.emptyKey = true;
        break;
    default: o.text = textOf(texts, text::Failed); break;
    }
    return o;
}

UnblockOutcome UnblockMessage(int result, std::int32_t retries, const LangTextMap& texts)
{
    UnblockOutcome o;
    o.kind = result == tseresult::Ok ? msgbox::kInformation : msgbox::kWarning;
    const std::u16string failed = textOf(texts, text::UnblockFailed);
    switch (result) {
    case tseresult::Ok:
        o.text = textOf(texts, text::Unblocked);
        o.close = true;
        break;
    case tseresult::Other: o.text = textOf(texts, text::Failed); break;
    case tseresult::AuthFailed:
        // The retry count decides here: 0 left shows the used-up text and closes the dialog, while
        // 2 left empties the PUK and lets the user try again.
        if (retries < 1) {
            o.text = failed + kBlankLine + textOf(texts, text::PukUsedUp);
            o.emptyPuk = true;
            o.close = true;
        } else {
            o.text = failed + kBlankLine + textOf(texts, text::WrongPuk) + kLineBreak +
                retriesText(texts, retries);
            o.emptyPuk = true;
        }
        break;
    case tseresult::PukUsedUp:
        o.text = failed + kBlankLine + textOf(texts, text::PukUsedUp);
        o.close = true;
        break;
    case tseresult::JsonError:
        o.text = failed + kBlankLine + textOf(texts, text::NewPinRefused);
        o.emptyNewPin = true;
        break;
    default: o.text = failed; break;
    }
    return o;
}

int PageCheck(const std::function<int(const std::string& key, std::string& text)>& read)
{
    std::string value;
    if (read("Setting/Storage/Support", value) != pagekit::util::Ok || value != "YES")
        return pageresult::NotListed;
    const char* key = nullptr;
    // The first key that can be read decides, even when its value is not "YES": "NO" here keeps
    // the page unlisted although the second key may hold "YES".
    if (read("Setting/TSE/HasExperienced", value) == pagekit::util::Ok)
        key = "Setting/TSE/HasExperienced";
    else if (read("Setting/TSECfg/HasExperienced", value) == pagekit::util::Ok)
        key = "Setting/TSECfg/HasExperienced";
    if (!key) return pageresult::NotListed;
    return read(key, value) == pagekit::util::Ok && value == "YES" ? pageresult::Done : pageresult::NotListed;
}

int ExportToFile(ITSEManager& tse, const std::string& userId, const TSEExportRequest& request,
                 const std::string& path, const std::function<void(int)>& step)
{
    // A certificate that has expired still lets the records out.
    if (const int r = tse.UpdateTime(userId); r != tseresult::Ok && r != tseresult::CertificateExpired)
        return r;
    if (step) step(25);
    std::int32_t total = 0;
    // For a filtered export the total handed to FetchExport comes from a default request, started
    // for its size and cancelled before the real export starts. Its result is not checked, so a
    // failure here does not end the export.
    if (request.kind != TSEExportKind::Archive) {
        TSEExportRequest archive;
        tse.StartExport(archive, total);
        tse.CancelExport();
    }
    std::int32_t size = 0;
    if (const int r = tse.StartExport(request, size); r != tseresult::Ok) return r;
    if (request.kind == TSEExportKind::Archive) total = size;

    PendingFile file(path);
    if (!file.isOpen()) {
        tse.FinalizeExport(false);
        return kFileFailed;
    }
    bool written = true;
    int result = FetchExport(
        tse, total,
        [&](const Bytes& chunk) {
            written = file.write(chunk);
            return written;
        },
        step);
    // When the sink refuses a chunk, written is false; that tells a disk failure from a
    // NotCarriedOut with another cause.
    if (result == tseresult::NotCarriedOut && !written) result = kFileFailed;
    // The commit comes before finalizing, so FinalizeExport gets true only when the export already
    // stands under its chosen name.
    if (result == tseresult::Ok && !file.commit()) result = kFileFailed;
    tse.FinalizeExport(result == tseresult::Ok);
    return result;
}

}   // namespace fiscaldepage
