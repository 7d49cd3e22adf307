#include "printerkit/barcode/BarcodeImageLibrary.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "printerkit/parts/TrustedLibrary.h"

#include <map>
#include <mutex>

namespace printerkit::barcodelib {

namespace {

constexpr const char* kLibrary = "BarcodeImageLib.so";

std::mutex& lock()
{
    static std::mutex m;
    return m;
}
std::string& testFolder()
{
    static std::string f;
    return f;
}

}   // namespace

std::string Folder()
{
    std::lock_guard<std::mutex> l(lock());
    if (!testFolder().empty()) return testFolder();
    return plat::moduleFolder(reinterpret_cast<const void*>(&Entry));
}

void SetFolderForTesting(const std::string& folder)
{
    std::lock_guard<std::mutex> l(lock());
    testFolder() = folder;
}

MakeBarcodeFn Entry()
{
    const std::string folder = Folder();
    std::lock_guard<std::mutex> l(lock());
    // One load per folder for the life of the process. Like the other outside libraries, only a
    // regular file that neither group nor others may write is loaded; a refused one counts as
    // missing.
    static std::map<std::string, MakeBarcodeFn> loaded;
    if (auto it = loaded.find(folder); it != loaded.end()) return it->second;
    HMODULE m = LoadTrustedLibrary(folder, kLibrary);
    if (!m) return nullptr;
    auto fn = plat::symbol<MakeBarcodeFn>(m, "MakeBarcode");
    if (!fn) {
        FreeLibrary(m);
        return nullptr;
    }
    loaded.emplace(folder, fn);
    return fn;
}

}   // namespace printerkit::barcodelib
