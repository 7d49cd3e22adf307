// ejtool: the journal viewer's engine from the command line, in the machine root of POSSUITE_ROOT.
//   ejtool startup SECTION              the printer profile, port record and link code
//   ejtool list SECTION FIRST LAST      the receipts of the days FIRST..LAST (YYYYMMDD), one a line:
//                                       number, date, time, coupons, path (tab-separated)
//   ejtool render SECTION FILE          draws a capture file for the section's printer with the
//                                       renderer of the program folder: ejtool.bmp and ejtool.txt
//                                       in the data folder, their paths on stdout (the viewer's
//                                       own tmp.bmp and tmp.txt would be overwritten by its next
//                                       rendering)
// SECTION names the printer's section of RCMDParser.ini (a USB device path names it by its serial
// number); a missing file or a section it lacks ends the run with 1 and a message, since its
// values would otherwise be read as the defaults of a printer nobody named.
#include "journalviewer/JournalStore.h"
#include "journalviewer/ReceiptRender.h"
#include "journalviewer/StartUp.h"
#include "journalviewer/ViewerSettings.h"
#include "platform/base/Path.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace journalviewer;

constexpr int kMaxSelectionDays = 366;
// A receipt is drawn in well under this; a renderer that stops calling back is given up on.
constexpr DWORD kRenderIdleMs = 30000;
constexpr const char* kRendererName = "ReceiptRenderLib.so";
// The picture and text a render makes: ejtool.bmp and ejtool.txt, beside the viewer's work files.
constexpr const char* kWorkName = "ejtool";

constexpr int kExitFailed = 1;

bool sectionMissing(const char* commandLine)
{
    const std::string problem = parserSectionProblem(StartUp::sectionNameOf(commandLine));
    if (problem.empty()) return false;
    std::fprintf(stderr, "ejtool: %s\n", problem.c_str());
    return true;
}

constexpr char kUsage[] = "usage: ejtool startup SECTION\n"
                          "       ejtool list SECTION FIRST LAST   (days as YYYYMMDD, at most 366 days)\n"
                          "       ejtool render SECTION FILE\n"
                          "       ejtool --help\n";

int usage()
{
    std::fputs(kUsage, stderr);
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
    if (sectionMissing(section)) return kExitFailed;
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
    if (sectionMissing(section)) return kExitFailed;
    StartUp s;
    s.ReadParserSettings(section);
    JournalStore store(s.profile().model, languageOf(s.profile().fontType));
    // A year's list is thousands of lines: they go out in large blocks, each line composed once.
    static char out[1 << 16];
    std::setvbuf(stdout, out, _IOFBF, sizeof out);
    std::string line;
    for (const auto& item : store.listSelection(*first, *last)) {
        line.clear();
        for (const std::string* field : {&item.caption, &item.date, &item.time, &item.coupon, &item.path}) {
            line += *field;
            line += '\t';
        }
        line.back() = '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : kExitFailed;
}

int render(const char* section, const char* file)
{
    auto receipt = plat::readFile(file);
    if (!receipt) {
        std::fprintf(stderr, "ejtool: cannot read the capture file \"%s\"\n", file);
        return kExitFailed;
    }
    if (sectionMissing(section)) return kExitFailed;
    StartUp s;
    s.ReadParserSettings(section);
    const auto& p = s.profile();
    const std::string program = plat::programFolder();
    CReceiptRenderLib renderer(program, dataFolder(), kWorkName);
    renderer.model = p.model;
    ApplyRenderSettings(renderer.profile, p, p.fontType, false);
    renderer.bind(plat::joinPath(program, kRendererName));
    if (!renderer.bound()) {
        std::fprintf(stderr, "ejtool: no renderer %s in %s\n", kRendererName, program.c_str());
        return kExitFailed;
    }
    bool done = false, pictured = false;
    renderer.showRenderedPicture = [&](const std::string&) { done = pictured = true; };
    renderer.renderedNothing = [&] { done = true; };
    CReceiptRenderLibData data(program);
    data.reset();
    data.receipt().assign(receipt->begin(), receipt->end());
    renderer.render(data);
    // The picture is finished by the renderer's ready callbacks, which come as messages.
    while (!done) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, kRenderIdleMs, QS_ALLINPUT) != WAIT_OBJECT_0) {
            std::fprintf(stderr, "ejtool: the renderer stopped after %d of %zu bytes\n", data.fedBytes,
                         data.receipt().size());
            return kExitFailed;
        }
        MSG msg;
        while (!done && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    if (!pictured) {
        std::printf("no picture\n");
        return 0;
    }
    std::printf("picture: %s\ntext: %s\n", renderer.bmpPath().c_str(), renderer.textPath().c_str());
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "startup") == 0) return startup(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "list") == 0) return list(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "render") == 0) return render(argv[2], argv[3]);
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return usage();
}
