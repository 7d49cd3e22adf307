#include "portmonitor/DeviceReplace.h"

#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "portmonitor/Log.h"
#include "portmonitor/PortMonitor.h"
#include "portmonitor/QueueSetup.h"

#include <optional>

namespace portmonitor {

namespace {

int romanValue(char16_t c)
{
    switch (c) {
    case u'I':
    case u'i': return 1;
    case u'V':
    case u'v': return 5;
    case u'X':
    case u'x': return 10;
    default: return 0;
    }
}

// The family prefix of a model: "QV-", else "KD-"; npos when neither.
size_t familyPrefix(const std::u16string& s)
{
    const size_t qv = s.find(u"QV-");
    return qv != std::u16string::npos ? qv : s.find(u"KD-");
}

bool holdsOtherFamily(const std::u16string& s)
{
    return s.find(u"ZY-") != std::u16string::npos || s.find(u"JQ-") != std::u16string::npos ||
        s.find(u"ZY/JQ") != std::u16string::npos;
}

struct ModelParts {
    char16_t series = 0;
    long number = 0;
    std::u16string suffix;
    int numeral = 0;
    std::u16string rest;   // after the numeral
};

std::optional<ModelParts> partsOf(const std::u16string& s)
{
    const size_t at = familyPrefix(s);
    if (at == std::u16string::npos || at + 3 >= s.size()) return std::nullopt;
    ModelParts m;
    m.series = s[at + 3];
    size_t i = at + 4;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        if (m.number < 100000000L) m.number = m.number * 10 + (s[i] - u'0');
    const size_t stop = s.find_first_of(u" -IVX", i);
    m.suffix = s.substr(i, stop == std::u16string::npos ? std::u16string::npos : stop - i);
    const std::u16string tail = stop == std::u16string::npos ? std::u16string() : s.substr(stop);
    const char16_t* p = tail.c_str();
    m.numeral = ReadRomanNumeral(&p);
    m.rest = p;
    return m;
}

std::optional<std::u16string> readText(HKEY k, const char16_t* name)
{
    BYTE data[520] = {};
    DWORD type = 0, size = sizeof(data);
    if (RegQueryValueExW(k, name, nullptr, &type, data, &size) != ERROR_SUCCESS) return std::nullopt;
    std::u16string s(reinterpret_cast<const char16_t*>(data), size / sizeof(char16_t));
    if (const size_t nul = s.find(u'\0'); nul != std::u16string::npos) s.resize(nul);
    return s;
}

LSTATUS writeText(HKEY k, const char16_t* name, const std::u16string& value)
{
    return RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}

bool listsModel(const std::u16string& real, const std::u16string& model)
{
    if (real.empty()) return false;
    if (real.find(u',') == std::u16string::npos) return real == model;
    size_t start = 0;
    for (;;) {
        const size_t comma = real.find(u',', start);
        if (comma == std::u16string::npos) return real.substr(start) == model;
        const std::u16string entry = real.substr(start, comma - start);
        if (model.compare(0, entry.size(), entry) == 0) return true;
        start = comma + 1;
    }
}

}   // namespace

int ReadRomanNumeral(const char16_t** p)
{
    int previousRun = 5000, previousDigit = 5000, sum = 0;
    while (const int value = romanValue(**p)) {
        const char16_t* run = *p;
        int length = 0;
        while (romanValue(*run) == value) {
            ++run;
            ++length;
        }
        const int runValue = value * length;
        if (runValue > previousRun) {
            if (previousDigit < previousRun) break;
            sum += runValue - 2 * previousRun;
        } else {
            sum += runValue;
        }
        *p = run;
        previousRun = runValue;
        previousDigit = value;
    }
    return sum;
}

bool IsReplaceableModel(const std::u16string& recorded, const std::u16string& model)
{
    if (familyPrefix(recorded) == std::u16string::npos) return holdsOtherFamily(recorded) && holdsOtherFamily(model);
    const auto v = partsOf(recorded);
    const auto m = partsOf(model);
    if (!v || !m || v->series != m->series) return false;
    if (v->series == u'J' && (v->number - m->number == 100 || m->number - v->number == 100)) return true;
    if (v->number != m->number || v->suffix != m->suffix) return false;
    if (v->numeral <= m->numeral) return true;
    return v->rest.find(u"Series") != std::u16string::npos || m->rest.find(u"Series") != std::u16string::npos;
}

bool DeviceReplace(const std::vector<std::u16string>& ports, const std::u16string& deviceKey,
                   const std::u16string& model, const std::vector<std::u16string>& presentPaths,
                   std::u16string* port)
{
    CLogFlusher flusher;
    for (int pass = 1; pass <= 2; ++pass) {
        for (const auto& name : ports) {
            const std::u16string key = std::u16string(kMonitorKeyPath) + u"\\Ports\\" + name;
            HKEY k = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) continue;
            const auto close = [&] { RegCloseKey(k); };
            auto sl = readText(k, u"SL");
            DWORD replaced = 0, type = 0, size = sizeof(replaced);
            if (RegQueryValueExW(k, u"Replaced", nullptr, &type, reinterpret_cast<BYTE*>(&replaced), &size) !=
                ERROR_SUCCESS)
                replaced = 0;
            if (!sl || replaced) {
                close();
                continue;
            }
            std::u16string s = *sl;
            if (s.size() >= 3 &&
                (plat::equalsNoCase(std::u16string_view(s).substr(s.size() - 3), u"\\QV") ||
                 plat::equalsNoCase(std::u16string_view(s).substr(s.size() - 3), u"\\KD")))
                s.resize(s.size() - 3);
            bool skip = pass == 1 ? !s.empty() : false;
            if (pass == 2)
                for (const auto& present : presentPaths) skip = skip || plat::equalsNoCase(present, s);
            if (skip) {
                close();
                continue;
            }
            const auto vendor = readText(k, u"Vendor");
            if (!vendor) {
                close();
                continue;
            }
            LogPrint(5, u"--,:0,,DeviceReplace,Vendor=%s", vendor->c_str());
            bool listed = false;
            if (*vendor == kAnyModel) {
                if (const auto ini = readText(k, u"IniFileName")) {
                    char16_t real[260] = {};
                    const std::u16string path = DriverPackFolder() + *ini;
                    GetPrivateProfileStringW(u"QVPTR_MAIN", u"RealModelName", u"", real, 260, path.c_str());
                    listed = listsModel(real, model);
                }
            }
            bool handed = false;
            if (IsReplaceableModel(*vendor, model))
                handed = writeText(k, u"SL", deviceKey) == ERROR_SUCCESS;
            else if (listed)
                handed = writeText(k, u"SL", deviceKey) == ERROR_SUCCESS && writeText(k, u"Vendor", model) == ERROR_SUCCESS;
            close();
            if (!handed) continue;
            if (port) *port = name;
            LogPrint(5, u"--,:0,,DeviceReplace,%s,%d,%s,%d,%s", u"(none)", 0, s.c_str(), 0, name.c_str());
            return true;
        }
    }
    return false;
}

}   // namespace portmonitor
