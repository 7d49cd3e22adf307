#include "portmonitor/CoInstallerLists.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shell.h"
#include "platform/spooler/Winspool.h"
#include "portmonitor/Log.h"
#include "portmonitor/PortMonitor.h"
#include "portmonitor/QueueSetup.h"

#include <algorithm>
#include <fstream>

namespace portmonitor {

namespace {

bool endsWithNoCase(const std::string& name, std::string_view ext)
{
    return name.size() >= ext.size() && plat::equalsNoCase(std::string_view(name).substr(name.size() - ext.size()), ext);
}

}   // namespace

bool RegisterCoInstaller()
{
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCoInstallersKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
        ERROR_SUCCESS)
        return false;
    std::u16string strings;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(k, kPrinterClassGuid, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
        std::vector<BYTE> data(size);
        if (RegQueryValueExW(k, kPrinterClassGuid, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
            RegCloseKey(k);
            return false;
        }
        const auto* p = reinterpret_cast<const char16_t*>(data.data());
        const size_t chars = size / sizeof(char16_t);
        for (size_t at = 0; at < chars && p[at];) {
            const size_t len = std::u16string_view(p + at, chars - at).find(u'\0');
            const std::u16string_view entry(p + at, len == std::u16string_view::npos ? chars - at : len);
            if (entry == kCoInstallerEntry) {
                RegCloseKey(k);
                return true;
            }
            strings.append(entry).push_back(u'\0');
            at += entry.size() + 1;
        }
    }
    strings.append(kCoInstallerEntry).push_back(u'\0');
    strings.push_back(u'\0');
    const LSTATUS rc = RegSetValueExW(k, kPrinterClassGuid, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(strings.data()),
                                      static_cast<DWORD>(strings.size() * sizeof(char16_t)));
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

std::u16string DriverFolder()
{
    const auto base = plat::shellFolder(CSIDL_PROGRAM_FILESX86);
    if (!base) return {};
    return plat::toUtf16(plat::joinPath(*base, "TALVO/TALVO Zone Raster Writer 6/DriverPack/Driver")) + u"/";
}

bool CreateDriverList(std::vector<std::u16string>* names)
{
    names->clear();
    const std::u16string folder = DriverPackFolder();
    bool any = false;
    for (const auto& file : plat::listDirectory(plat::toUtf8(folder))) {
        if (!endsWithNoCase(file, ".ini")) continue;
        char16_t value[260] = {};
        GetPrivateProfileStringW(u"QVPTR_MAIN", u"DriverNames", u"", value, 260, (folder + plat::toUtf16(file)).c_str());
        const std::u16string text = value;
        if (text.empty()) continue;
        any = true;
        size_t start = 0;
        for (;;) {
            const size_t comma = text.find(u',', start);
            names->push_back(text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start));
            if (comma == std::u16string::npos) break;
            start = comma + 1;
        }
    }
    std::sort(names->begin(), names->end());
    names->erase(std::unique(names->begin(), names->end()), names->end());
    return any;
}

bool CreateDeviceIDList(std::vector<std::u16string>* ids)
{
    ids->clear();
    const std::string folder = plat::toUtf8(DriverFolder());
    for (const auto& model : plat::listDirectory(folder)) {
        const std::string dir = plat::joinPath(folder, model);
        for (const auto& file : plat::listDirectory(dir)) {
            if (!endsWithNoCase(file, ".INF")) continue;
            std::ifstream in(plat::joinPath(dir, file), std::ios::binary);
            std::string line;
            bool inSection = false;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.size() > 259) line.resize(259);
                if (!inSection) {
                    inSection = line == "[TALVO_DRV]";
                    continue;
                }
                if (line == "[TALVO_DRV.NTamd64]") break;
                const size_t first = line.find(',');
                if (line.empty() || first == std::string::npos) continue;   // one character: its line end
                const size_t second = line.find(',', first + 1);
                if (second == std::string::npos) {
                    ids->push_back(plat::toUtf16(line.substr(first + 1)));
                } else {
                    ids->push_back(plat::toUtf16(line.substr(first + 1, second - first - 1)));
                    ids->push_back(plat::toUtf16(line.substr(second + 1)));
                }
            }
        }
    }
    ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    return !ids->empty();
}

bool GetPrinterPortName(const std::u16string& printer, std::u16string* port)
{
    std::u16string name = printer;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    HANDLE h = nullptr;
    if (!OpenPrinterW(name.data(), &h, &defaults)) return false;
    DWORD needed = 0;
    GetPrinterW(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    const bool ok = needed >= sizeof(PRINTER_INFO_2W) && GetPrinterW(h, 2, info.data(), needed, &needed);
    if (ok) {
        const auto* p = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
        *port = p->pPortName ? p->pPortName : u"";
    }
    ClosePrinter(h);
    return ok;
}

bool DeleteQueue(const std::u16string& printer)
{
    CLogFlusher flusher;
    std::u16string name = printer;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    if (!OpenPrinterW(name.data(), &h, &defaults)) {
        LogPrint(5, u"Info,:0,,PnP:Delete queue, OpenPrinter failure %s(%d)", printer.c_str(), GetLastError());
        return false;
    }
    const bool deleted = DeletePrinter(h) != FALSE;
    if (deleted)
        LogPrint(5, u"Info,:0,,PnP:Delete queue, %s", printer.c_str());
    else
        LogPrint(5, u"Info,:0,,PnP:Delete queue, DeletePrinter failure %s(%d)", printer.c_str(), GetLastError());
    ClosePrinter(h);
    return deleted;
}

}   // namespace portmonitor
