// posres: puts raw-data resources into a copy of a program, and lists them.
//   posres add PROGRAM TYPE ID FILE OUT   OUT = PROGRAM with FILE as resource TYPE/ID (replacing one
//                                         of the same type and id); OUT keeps PROGRAM's mode
//   posres list PROGRAM                   one line per resource: TYPE ID LANGUAGE SIZE
#include "platform/base/Path.h"
#include "platform/base/Resource.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

constexpr char kUsage[] =
    "usage: posres add PROGRAM TYPE ID FILE OUT\n"
    "       posres list PROGRAM\n"
    "  add   writes OUT, a copy of PROGRAM with FILE as its resource TYPE/ID (ID 1 to 65535; one of\n"
    "        the same type and id is replaced); OUT keeps PROGRAM's mode\n"
    "  list  one line per resource of PROGRAM: TYPE ID LANGUAGE SIZE\n"
    "  --help  this text\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

bool parseId(const char* text, std::uint32_t& id)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (!*text || *end || v == 0 || v > 0xFFFF) return false;
    id = static_cast<std::uint32_t>(v);
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (argc == 2 && (command == "--help" || command == "-h" || command == "/?")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "list" && argc == 3) {
        auto file = plat::readResourceFile(argv[2]);
        if (!file) {
            std::fprintf(stderr, "posres: cannot read the resources of %s\n", argv[2]);
            return 1;
        }
        for (const auto& e : file->entries)
            std::printf("%s %u %u %zu\n", e.type.c_str(), e.id, static_cast<unsigned>(e.language), e.bytes.size());
        return 0;
    }
    if (command != "add" || argc != 7) return usage();
    std::uint32_t id = 0;
    const std::string type = argv[3];
    if (!parseId(argv[4], id) || type.empty() || type.size() > 64) return usage();
    auto file = plat::readResourceFile(argv[2]);
    if (!file) {
        std::fprintf(stderr, "posres: cannot read the resources of %s\n", argv[2]);
        return 1;
    }
    auto data = plat::readFile(argv[5]);
    if (!data) {
        std::fprintf(stderr, "posres: cannot read %s\n", argv[5]);
        return 1;
    }
    std::erase_if(file->entries, [&](const plat::ResourceEntry& e) { return e.type == type && e.id == id; });
    file->entries.push_back({type, id, 0, std::move(*data)});
    struct stat st {};
    const unsigned mode = ::stat(argv[2], &st) == 0 ? (st.st_mode & 0755) : 0755;
    if (!plat::writeFileAtomic(argv[6], plat::writeResourceFile(*file), mode)) {
        std::fprintf(stderr, "posres: cannot write %s\n", argv[6]);
        return 1;
    }
    return 0;
}
