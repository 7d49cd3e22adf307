#include "packagestub/CarriedResources.h"

#include "packagestub/PackageFolder.h"

#include "platform/base/Path.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace packagestub {

std::vector<CarriedResource> missingResources(const std::vector<CarriedResource>& needed)
{
    std::vector<CarriedResource> missing;
    for (const CarriedResource& r : needed) {
        bool carried = false;
        for (int id : r.ids) carried = carried || zipResource(id).data() != nullptr;
        if (!carried) missing.push_back(r);
    }
    return missing;
}

namespace {

bool isFile(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

// Where a person finds a file of the suite, by its absolute path: beside this program, for a
// program on PATH, or in the folder the suite was built into (a copy made elsewhere still finds
// the tools it names); the bare name when none holds it.
std::string suiteFile(const std::string& programFolder, const char* name, bool program)
{
    if (const std::string beside = plat::joinPath(programFolder, name); isFile(beside)) return beside;
    if (program)
        if (const char* path = std::getenv("PATH"))
            for (std::string_view rest = path; !rest.empty();) {
                const size_t colon = rest.find(':');
                const std::string folder(rest.substr(0, colon));
                rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
                if (folder.empty() || !plat::isAbsolutePath(folder)) continue;
                if (const std::string there = plat::joinPath(folder, name); ::access(there.c_str(), X_OK) == 0)
                    return there;
            }
    if (const std::string built = plat::joinPath(POS_SUITE_BIN_DIR, name); isFile(built)) return built;
    return name;
}

}   // namespace

void explainMissing(const char* program, const std::vector<CarriedResource>& missing)
{
    bool package = false;
    for (const CarriedResource& r : missing) package = package || r.package;
    std::fprintf(stderr, package ? "%s: this copy carries no driver package to install; it lacks\n"
                                 : "%s: this copy cannot unpack the driver package it carries; it lacks\n",
                 program);
    for (const CarriedResource& r : missing)
        std::fprintf(stderr, "  resource ZIP %d: %s\n", r.ids.front(), r.what);
    const std::string folder = plat::programFolder();
    const std::string posres = suiteFile(folder, "posres", true);
    std::fprintf(stderr, "Make a copy that carries them with posres, one resource at a time:\n");
    // From this copy itself, whatever its file is called: what it carries already stays.
    std::string from = plat::modulePath(nullptr);
    for (size_t i = 0; i < missing.size(); ++i) {
        const std::string to = i + 1 == missing.size() ? std::string(program) + "-package"
                                                       : std::string(program) + "." + std::to_string(i + 1);
        std::fprintf(stderr, "  %s add %s ZIP %d %s %s\n", posres.c_str(), from.c_str(), missing[i].ids.front(),
                     suiteFile(folder, missing[i].file, false).c_str(), to.c_str());
        from = to;
    }
    std::fprintf(stderr, "and run ./%s (%s --help tells its switches).\n", from.c_str(), program);
}

}   // namespace packagestub
