#include "packagestub/CarriedResources.h"

#include "packagestub/PackageFolder.h"

#include "platform/base/Path.h"

#include <cstdio>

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

// A file of the program's folder by its absolute path, else by the name given.
std::string besideProgram(const std::string& folder, const char* name)
{
    const std::string path = plat::joinPath(folder, name);
    return plat::fileExists(path) ? path : name;
}

}   // namespace

void explainMissing(const char* program, const std::vector<CarriedResource>& missing,
                    const std::vector<CarriedResource>& needed)
{
    std::fprintf(stderr, "%s: this copy carries no driver package to install; it lacks\n", program);
    for (const CarriedResource& r : missing)
        std::fprintf(stderr, "  resource ZIP %d: %s\n", r.ids.front(), r.what);
    const std::string folder = plat::programFolder();
    const std::string posres = besideProgram(folder, "posres");
    std::fprintf(stderr, "Make a copy that carries them with posres, one resource at a time:\n");
    // This copy itself, whatever its file is called.
    std::string from = plat::modulePath(nullptr);
    for (size_t i = 0; i < needed.size(); ++i) {
        const std::string to = i + 1 == needed.size() ? std::string(program) + "-package"
                                                      : std::string(program) + "." + std::to_string(i + 1);
        std::fprintf(stderr, "  %s add %s ZIP %d %s %s\n", posres.c_str(), from.c_str(),
                     needed[i].ids.front(), besideProgram(folder, needed[i].file).c_str(), to.c_str());
        from = to;
    }
    std::fprintf(stderr, "and run ./%s (%s --help tells its switches).\n", from.c_str(), program);
}

}   // namespace packagestub
