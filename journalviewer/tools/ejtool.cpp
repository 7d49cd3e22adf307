// ejtool: the journal viewer's engine from the command line, in the machine root of POSSUITE_ROOT.
//   ejtool startup SECTION              the printer profile, port record and link code
//   ejtool list SECTION FIRST LAST      the receipts of the days FIRST..LAST (YYYYMMDD), one a line:
//                                       number, date, time, coupons, path (tab-separated)
#include "journalviewer/JournalStore.h"
#include "journalviewer/StartUp.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace journalviewer;

constexpr int kMaxSelectionDays = 366;

int usage()
{
    std::fprintf(stderr,
                 "usage: ejtool startup SECTION\n"
                 "       ejtool list SECTION FIRST LAST   (days as YYYYMMDD, at most 366 days)\n");
    return 2;
}

// The first user-interface language a font type chooses.
Language languageOf(const std::string& fontType)
{
    if (fontType == "KANJI JAPANESE") return Language::Japanese;
    if (fontType == "TAIWAN BIG-5") return Language::ChineseTraditional;
    if (fontType == "CHINA GB2312" || fontType == "CHINA GB18030") return Language::ChineseSimplified;
    if (fontType == "KOREA C-5601C") return Language::Korean;
    return Language::English;
}

std::optional<Date> parseDay(const char* text)
{
    if (std::strlen(text) != 8) return std::nullopt;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return std::nullopt;
    Date d{std::atoi(std::string(text, 4).c_str()), std::atoi(std::string(text + 4, 2).c_str()),
           std::atoi(text + 6)};
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    std::time_t t = timegm(&tm);
    std::tm back{};
    gmtime_r(&t, &back);
    if (back.tm_year != tm.tm_year || back.tm_mon != tm.tm_mon || back.tm_mday != d.day) return std::nullopt;
    return d;
}

long dayNumber(Date d)
{
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    return static_cast<long>(timegm(&tm) / 86400);
}

int startup(const char* section)
{
    StartUp s;
    s.ReadParserSettings(section);
    const auto& p = s.profile();
    std::printf("section: %s\nmodel: %s\nport: %s\nfont type: %s\ndpi: %s\npaper width: %s\nlink code: %u\n",
                p.sectionName.c_str(), p.model.c_str(), p.port.c_str(), p.fontType.c_str(), p.dpi.c_str(),
                p.paperWidth.c_str(), static_cast<unsigned>(s.linkCode()));
    const auto& c = s.connection();
    std::printf("graphics folder: %s\nsetting-command file: %s\n", c.graphicsFolder, c.settingCommandFile);
    const auto& r = c.port;
    std::printf("port record: kind %u, words 2-5: %u %u %u %u, open block:", r.portKind, r.word2, r.word3,
                r.word4, r.word5);
    const auto* w = reinterpret_cast<const std::uint32_t*>(&r.open);
    for (size_t i = 0; i < sizeof r.open / sizeof *w; ++i) std::printf(" %u", w[i]);
    std::printf("\n");
    return 0;
}

int list(const char* section, const char* firstText, const char* lastText)
{
    auto first = parseDay(firstText), last = parseDay(lastText);
    if (!first || !last) {
        std::fprintf(stderr, "ejtool: \"%s\" is not a day (YYYYMMDD)\n", !first ? firstText : lastText);
        return 2;
    }
    long days = dayNumber(*last) - dayNumber(*first) + 1;
    if (days < 1 || days > kMaxSelectionDays) {
        std::fprintf(stderr, "ejtool: %s to %s is %ld days; 1 to %d can be listed\n", firstText, lastText,
                     days, kMaxSelectionDays);
        return 2;
    }
    StartUp s;
    s.ReadParserSettings(section);
    JournalStore store(s.profile().model, languageOf(s.profile().fontType));
    for (const auto& item : store.listSelection(*first, *last))
        std::printf("%s\t%s\t%s\t%s\t%s\n", item.caption.c_str(), item.date.c_str(), item.time.c_str(),
                    item.coupon.c_str(), item.path.c_str());
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "startup") == 0) return startup(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "list") == 0) return list(argv[2], argv[3], argv[4]);
    return usage();
}
