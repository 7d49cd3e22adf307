#include "journalviewer/JournalStore.h"

#include "journalviewer/StartUp.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace journalviewer {

namespace {

constexpr int kCouponKeys = 100;
constexpr size_t kTimeDigits = 9;
constexpr size_t kDayDigits = 8;
constexpr size_t kMaxRootPath = 259;

// The text between the "]" after the first "[" and the next ".bin" after it.
std::string timeDigitsOf(std::string_view name)
{
    size_t open = name.find('[');
    if (open == std::string_view::npos) return {};
    size_t close = name.find(']', open + 1);
    if (close == std::string_view::npos) return {};
    size_t bin = name.find(".bin", close + 1);
    if (bin == std::string_view::npos) return {};
    return std::string(name.substr(close + 1, bin - close - 1));
}

// The receipt's section in Coupon.ini: the file name without ".bin", after the first "]" when the
// name begins with "[" (the time digits of "[tag]HHMMSSmmm.bin").
std::string couponSectionOf(std::string_view name)
{
    if (name.size() >= 4 && name.substr(name.size() - 4) == ".bin") name.remove_suffix(4);
    if (name.empty() || name.front() != '[') return {};
    size_t close = name.find(']', 1);
    if (close == std::string_view::npos) return {};
    return std::string(name.substr(close + 1));
}

// A value as GetPrivateProfileInt reads it: a sign and the leading digits, kept within 32 bits.
int numberOf(std::u16string_view v)
{
    if (v.empty()) return 0;
    size_t i = 0;
    bool neg = v[0] == u'-';
    if (neg || v[0] == u'+') i = 1;
    long long n = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) n = std::min(n * 10 + (v[i] - u'0'), 0x7FFFFFFFLL);
    return static_cast<int>(neg ? -n : n);
}

// Whether a key is one of the receipt's coupon counts, "Coupon" (in any case) and three digits below
// kCouponKeys.
bool isCouponKey(std::u16string_view key)
{
    if (key.size() != 9 || !plat::equalsNoCase(key.substr(0, 6), u"coupon")) return false;
    int index = 0;
    for (char16_t c : key.substr(6)) {
        if (c < u'0' || c > u'9') return false;
        index = index * 10 + (c - u'0');
    }
    return index < kCouponKeys;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string dayDigits(int year, int month, int day)
{
    char d[40];
    std::snprintf(d, sizeof d, "%04d%02d%02d", year, month, day);
    return d;
}

std::string key3(const char* prefix, int i)
{
    char key[32];
    std::snprintf(key, sizeof key, "%s%03d", prefix, i);
    return key;
}

std::string fileNameOf(std::u16string_view path)
{
    const size_t cut = path.find_last_of(u"\\/");
    return plat::toUtf8(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

std::int64_t timeNumber(std::string_view digits)
{
    std::int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

long long intOf(const std::string& s)
{
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        n = std::min(n * 10 + (c - '0'), 0x7FFFFFFFFFFFLL);
    }
    return n;
}

// Marks written per coupon index of one receipt; the counts take every print.
constexpr int kMaxMarks = 100;

}   // namespace

const ReportTexts& reportTexts(Language language)
{
    static const ReportTexts kTexts[] = {
        {"日付", "レシート合計", "クーポン合計", "合計"},
        {"日期", "回执合计", "赠券合计", "总合计"},
        {"日期", "回條總計", "折扣券總計", "全部總計"},
        {"날짜", "영수증 합계", "쿠폰 합계", "총 합계"},
        {"Date", "Receipt total", "Coupon Total", "Total"},
    };
    return kTexts[static_cast<int>(language)];
}

std::vector<std::string> Report::headings(Language language) const
{
    std::vector<std::string> h;
    const ReportTexts& t = reportTexts(language);
    for (int c = 1; c < columns; ++c) {
        if (c == 1) h.push_back(t.date);
        else if (c == 2) h.push_back(t.receipts);
        else if (c == 3) h.push_back(t.coupons);
        else h.push_back("[" + std::to_string(c - 3) + "]");
    }
    return h;
}

int Report::fileIndex(std::string_view name) const
{
    for (size_t k = 0; k < files.size(); ++k)
        if (plat::equalsNoCase(plat::toUtf16(files[k].name), plat::toUtf16(name))) return static_cast<int>(k);
    return -1;
}

std::string Report::csv(Language language) const
{
    std::string out = ",";
    for (const std::string& h : headings(language)) out += h + ",";
    out += "\r\n";
    for (const auto& row : rows) {
        out += ",";
        for (int p = 0; p <= columns - 2; ++p) {
            if (static_cast<size_t>(p) < row.size()) out += row[static_cast<size_t>(p)];
            out += ",";
        }
        out += "\r\n";
    }
    out += "\r\n\r\n";
    for (const CouponFile& f : files) out += f.name + ",";
    return out;
}

namespace {

// Section names compared and hashed as the profile functions compare them, without regard to case.
struct NoCaseHash {
    size_t operator()(std::u16string_view s) const
    {
        size_t h = 14695981039346656037ull;
        for (char16_t c : s) h = (h ^ plat::foldCase(c)) * 1099511628211ull;
        return h;
    }
};
struct NoCaseEqual {
    bool operator()(std::u16string_view a, std::u16string_view b) const { return plat::equalsNoCase(a, b); }
};

// A narrow name as the document's text; names of receipts are short and plain, so most need no
// allocation.
class WideName {
public:
    explicit WideName(std::string_view name)
    {
        bool plain = name.size() <= sizeof m_buffer / sizeof *m_buffer;
        for (size_t i = 0; plain && i < name.size(); ++i) {
            plain = static_cast<unsigned char>(name[i]) < 0x80;
            m_buffer[i] = static_cast<char16_t>(name[i]);
        }
        if (plain)
            m_view = std::u16string_view(m_buffer, name.size());
        else
            m_view = m_text = plat::toUtf16(name);
    }
    WideName(const WideName&) = delete;
    WideName& operator=(const WideName&) = delete;
    std::u16string_view view() const { return m_view; }

private:
    char16_t m_buffer[32];
    std::u16string m_text;
    std::u16string_view m_view;
};

}   // namespace

struct CouponIni::Index {
    std::unordered_map<std::u16string_view, std::vector<Value>, NoCaseHash, NoCaseEqual> sections;
};

CouponIni::CouponIni(plat::ProfileFile ini)
    : m_ini(std::make_unique<plat::ProfileFile>(std::move(ini))), m_index(std::make_unique<Index>())
{
    // One pass over the file; a section that occurs twice is one, its first value of a key kept.
    std::u16string_view name;
    std::vector<Value>* section = nullptr;
    m_ini->forEachValue([&](std::u16string_view sectionName, std::u16string_view key, std::u16string_view text) {
        if (!section || sectionName.data() != name.data()) {
            name = sectionName;
            section = &m_index->sections[sectionName];
        }
        for (const Value& v : *section)
            if (plat::equalsNoCase(v.key, key)) return;
        section->push_back(Value{key, text});
    });
}

CouponIni::CouponIni(CouponIni&&) noexcept = default;
CouponIni::~CouponIni() = default;

const std::vector<CouponIni::Value>* CouponIni::values(std::string_view section) const
{
    const WideName wide(section);
    auto it = m_index->sections.find(wide.view());
    return it == m_index->sections.end() ? nullptr : &it->second;
}

std::optional<std::u16string> CouponIni::text(std::string_view section, std::string_view key) const
{
    const std::vector<Value>* all = values(section);
    if (!all) return std::nullopt;
    const WideName wide(key);
    for (const Value& v : *all)
        if (plat::equalsNoCase(v.key, wide.view())) return std::u16string(v.text);
    return std::nullopt;
}

int CouponIni::number(std::string_view section, std::string_view key) const
{
    auto v = text(section, key);
    return v ? numberOf(*v) : 0;
}

long long CouponIni::couponSum(std::string_view section) const
{
    const std::vector<Value>* all = values(section);
    long long sum = 0;
    for (size_t i = 0; all && i < all->size(); ++i)
        if (isCouponKey((*all)[i].key)) sum += numberOf((*all)[i].text);
    return sum;
}

int FindCouponColumn(const CouponIni& ini, std::int64_t t, int m, const std::vector<CouponFile>& files)
{
    const int loads = ini.number("Coupon", "LoadNo");
    int inForce = 0;
    for (int i = 0; i < loads; ++i) {
        if (t < ini.number(key3("Load", i), "Time")) break;
        inForce = i;
    }
    auto path = ini.text(key3("Load", inForce), key3("Coupon", m));
    const std::string name = fileNameOf(path.value_or(u""));
    for (size_t k = 0; k < files.size(); ++k)
        if (plat::equalsNoCase(plat::toUtf16(files[k].name), plat::toUtf16(name))) return static_cast<int>(k);
    return m;
}

void JournalStore::registerCoupons(const CouponIni& ini) const
{
    const int loads = ini.number("Coupon", "LoadNo");
    for (int i = 0; i < loads; ++i) {
        const std::string load = key3("Load", i);
        const int count = ini.number(load, "Count");
        const std::int64_t time = ini.number(load, "Time");
        for (int c = 0; c < count; ++c) {
            auto path = ini.text(load, key3("Coupon", c));
            if (!path) continue;
            const std::string name = fileNameOf(*path);
            if (!name.empty() && m_report->fileIndex(name) < 0) m_report->files.push_back(CouponFile{name, time});
        }
    }
}

void JournalStore::finishReport() const
{
    Report& r = *m_report;
    const size_t days = r.rows.size();
    std::vector<std::string> blank{""};
    std::vector<std::string> total{reportTexts(m_language).total};
    for (int c = 2; c < r.columns; ++c) {
        blank.emplace_back();
        total.emplace_back("0");
    }
    for (int p = 1; p <= r.columns - 2; ++p) {
        long long sum = 0;
        for (size_t k = 0; k < days; ++k)
            if (static_cast<size_t>(p) < r.rows[k].size()) sum += intOf(r.rows[k][static_cast<size_t>(p)]);
        total[static_cast<size_t>(p)] = std::to_string(sum);
    }
    r.rows.push_back(std::move(blank));
    r.rows.push_back(std::move(total));
}

std::string FormatReceiptDate(std::string_view d, Language language)
{
    if (d.size() < kDayDigits) return {};
    std::string y(d.substr(0, 4)), m(d.substr(4, 2)), day(d.substr(6, 2));
    switch (language) {
    case Language::Japanese:
    case Language::ChineseTraditional: return y + "/" + m + "/" + day;
    case Language::ChineseSimplified:
    case Language::Korean: return y + "-" + m + "-" + day;
    case Language::English: return m + "/" + day + "/" + y;
    }
    return {};
}

std::string FormatReceiptTime(std::string_view t)
{
    if (t.size() < kTimeDigits) return {};
    return std::string(t.substr(0, 2)) + ":" + std::string(t.substr(2, 2)) + ":" +
        std::string(t.substr(4, 2)) + " " + std::string(t.substr(6, 3));
}

std::string JournalStore::rootFolder()
{
    char buf[kMaxRootPath + 1] = {};
    GetPrivateProfileStringA("EJ", "Path", "", buf, sizeof buf, parserSettingsFile().c_str());
    std::string root = buf[0] ? std::string(buf) : plat::joinPath(dataFolder(), "EJ");
    if (root.back() != '/') root += '/';
    return root;
}

void JournalStore::ListJournalDay(std::string_view day, std::vector<ReceiptItem>& items) const
{
    ListJournalDayIn(rootFolder(), day, items);
}

void JournalStore::ListJournalDayIn(const std::string& root, std::string_view day,
                                    std::vector<ReceiptItem>& items) const
{
    if (!isUsableModel(m_model)) return;
    ScanJournalFolder(root + m_model + "/" + std::string(day) + "/", day, items);
}

namespace {

// A folder's entry as the walk read it: its name and the type the directory gives (DT_UNKNOWN
// where the file system keeps none).
struct Entry {
    std::string name;
    unsigned char type;
    bool operator<(const Entry& o) const { return name < o.name; }
};

// The folder's Coupon.ini (its name in any case, the exact one first), read through the folder
// already open: the walk has its names, so the path is not resolved again for each day.
std::optional<CouponIni> loadCoupons(int folder, const std::vector<Entry>& entries)
{
    static constexpr std::string_view kName = "Coupon.ini";
    const std::string* found = nullptr;
    for (const Entry& e : entries) {
        const std::string& n = e.name;
        if (n == kName) {
            found = &n;
            break;
        }
        if (!found && n.size() == kName.size() && ::strncasecmp(n.c_str(), kName.data(), kName.size()) == 0) found = &n;
    }
    if (!found) return std::nullopt;
    const int fd = ::openat(folder, found->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buf[16384];
    ssize_t n = 0;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
    ::close(fd);
    if (n < 0) return std::nullopt;
    return CouponIni(plat::ProfileFile::parse(bytes, 1252));
}

}   // namespace

void JournalStore::ScanJournalFolder(const std::string& folder, std::string_view day,
                                     std::vector<ReceiptItem>& items) const
{
    // The folder is resolved once: its entries are looked at relative to it, without following
    // links. The directory's own type decides what an entry is; only a file named as a receipt is
    // looked at, once, for its size (a link, a FIFO or an empty file is no receipt).
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<Entry> entries;
    while (const dirent* e = ::readdir(dir)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") entries.push_back({std::string(n), e->d_type});
    }
    std::sort(entries.begin(), entries.end());
    const int fd = ::dirfd(dir);
    const std::optional<CouponIni> coupons = loadCoupons(fd, entries);
    if (m_report) {
        if (coupons) registerCoupons(*coupons);
        if (m_report->columns >= 4)
            m_report->columns = std::max(m_report->columns, 4 + static_cast<int>(m_report->files.size()));
    }
    const std::string date = FormatReceiptDate(day, m_language);
    int row = -1;   // this folder's report row
    for (const auto& [name, type] : entries) {
        struct stat st {};
        const bool typeKnown = type != DT_UNKNOWN;
        if (!typeKnown && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (typeKnown ? type == DT_DIR : S_ISDIR(st.st_mode)) {
            ScanJournalFolder(folder + name + "/", day, items);
            continue;
        }
        if (typeKnown && type != DT_REG) continue;
        if (name.find("[TMP]") != std::string::npos) continue;
        const std::string digits = timeDigitsOf(name);
        std::string time = FormatReceiptTime(digits);
        if (time.empty()) continue;
        if (typeKnown && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_size <= 0) continue;
        ReceiptItem item;
        item.date = date;
        item.time = std::move(time);
        if (m_report) {
            Report& r = *m_report;
            if (row < 0) {
                row = static_cast<int>(r.rows.size());
                r.rows.push_back({item.date, "0", "0"});
                r.columns = 4 + static_cast<int>(r.files.size());
                r.rows.back().resize(3 + r.files.size(), "0");
            }
            auto add = [&r, row](size_t position, long long n) {
                auto& texts = r.rows[static_cast<size_t>(row)];
                if (texts.size() <= position) texts.resize(position + 1, "0");
                texts[position] = std::to_string(intOf(texts[position]) + n);
            };
            add(1, 1);
            const std::string section = couponSectionOf(name);
            std::string marks;
            long long prints = 0;
            for (size_t m = 0; coupons && m < r.files.size(); ++m) {
                const int n = coupons->number(section, key3("Coupon", static_cast<int>(m)));
                if (n < 1) continue;
                const int k = FindCouponColumn(*coupons, timeNumber(digits), static_cast<int>(m), r.files);
                for (int j = 0; j < std::min(n, kMaxMarks); ++j) marks += "[" + std::to_string(k + 1) + "]";
                prints += n;
                add(2, n);
                add(3 + static_cast<size_t>(k), n);
            }
            item.coupon = prints < 1 ? std::string() : std::to_string(prints) + " " + marks;
        } else {
            const std::string section = couponSectionOf(name);
            const long long sum = coupons && !section.empty() ? coupons->couponSum(section) : 0;
            item.coupon = sum < 1 ? std::string() : std::to_string(sum);
        }
        item.sortKey = std::string(day) + digits;
        item.path = folder + name;
        items.push_back(std::move(item));
    }
    ::closedir(dir);
}

int JournalStore::compare(const ReceiptItem& a, const ReceiptItem& b) { return a.sortKey.compare(b.sortKey); }

std::vector<ReceiptItem> JournalStore::listSelection(Date first, Date last) const
{
    std::vector<ReceiptItem> items;
    // The store's settings are read once for the listing; each month has only its own days.
    const std::string root = rootFolder();
    auto month = [&](int y, int m, int from, int to) {
        to = std::min(to, daysInMonth(y, m));
        for (int d = from; d <= to; ++d) ListJournalDayIn(root, dayDigits(y, m, d), items);
    };
    if (first.year == last.year && first.month == last.month) {
        month(first.year, first.month, first.day, last.day);
    } else if (first.year == last.year) {
        month(first.year, first.month, first.day, 31);
        for (int m = first.month + 1; m < last.month; ++m) month(first.year, m, 1, 31);
        month(last.year, last.month, 1, last.day);
    } else {
        month(first.year, first.month, first.day, 31);
        for (int m = first.month + 1; m <= 12; ++m) month(first.year, m, 1, 31);
        for (int y = first.year + 1; y < last.year; ++y)
            for (int m = 1; m <= 12; ++m) month(y, m, 1, 31);
        for (int m = 1; m < last.month; ++m) month(last.year, m, 1, 31);
        month(last.year, last.month, 1, last.day);
    }
    if (m_report) finishReport();
    // The days come in order and a day's receipts mostly do too: the items are moved only when
    // they are not, and then once each, into the order their keys sort in.
    const auto before = [](const ReceiptItem& a, const ReceiptItem& b) { return compare(a, b) < 0; };
    if (!std::is_sorted(items.begin(), items.end(), before)) {
        std::vector<std::uint32_t> order(items.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return before(items[a], items[b]); });
        std::vector<ReceiptItem> sorted;
        sorted.reserve(items.size());
        for (std::uint32_t i : order) sorted.push_back(std::move(items[i]));
        items = std::move(sorted);
    }
    for (size_t i = 0; i < items.size(); ++i) items[i].caption = std::to_string(i + 1);
    return items;
}

}   // namespace journalviewer
