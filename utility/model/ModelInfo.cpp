#include "utility/model/ModelInfo.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstring>

#include <sys/stat.h>

namespace {

constexpr const char kFilePrefix[] = "ModelInfo_";
constexpr const char kFileExtension[] = ".json";

const char* widthName(DWORD low)
{
    switch (low) {
    case 2: return "58mm";
    case 4: return "69_5mm";
    case 5: return "76mm";
    case 6: return "80mm";
    case 100: return "Slip";
    case 101: return "Validation";
    case 102: return "Endorsement";
    default: return nullptr;
    }
}

const char* stationName(DWORD low)
{
    static const char* const names[] = {nullptr,       "Recipt", "Slip",  "Validation",
                                        "Endorsement", "MICR",   "Check", "Card"};
    return low < std::size(names) ? names[low] : nullptr;
}

bool paperPath(DWORD low, DWORD b2, const CJSONParser* doc, std::string& path)
{
    std::string width;
    if (const char* w = widthName(low))
        width = w;
    else if (!doc || doc->GetString("PaperWidth/Default/val", width) != CJSONParser::kOk || width.empty())
        return false;
    if (b2 > 1) return false;
    path = "PaperWidth/" + width + (b2 == 0 ? "/Standard" : "/Emulation");
    return true;
}

std::string modelFileName(const std::string& modelName) { return kFilePrefix + modelName + kFileExtension; }

// A text into a caller's buffer: only when it is shorter than the buffer, else the buffer stays empty.
template <typename Char> bool copyOut(const std::basic_string<Char>& text, Char* buffer, DWORD size)
{
    if (!buffer || size == 0) return false;
    buffer[0] = 0;
    if (text.size() >= size) return false;
    std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
    buffer[text.size()] = 0;
    return true;
}

template <typename Char> void clearOut(Char* buffer, DWORD size)
{
    if (buffer && size) buffer[0] = 0;
}

bool statFile(const std::string& path, std::int64_t& size, std::int64_t& mtimeNs)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = st.st_size;
    mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

}   // namespace

bool BuildModelKeyPath(DWORD key, const CJSONParser* doc, std::string& path)
{
    path.clear();
    const DWORD low = key & 0xFF;
    const DWORD group = (key >> 8) & 0xFF;
    const DWORD high = key >> 16;
    const DWORD b2 = (key >> 16) & 0xFF;
    const DWORD b3 = key >> 24;
    const DWORD kind = group ? group * 256 : (low ? low : high);

    switch (kind) {
    case 1: path = high == 1 ? "ModelName/DLE_DC4" : "ModelName"; return true;
    case 2: path = "DeviceId"; return true;
    case 3: path = "DPI"; return true;
    case 4:
        if (high > 1) return false;
        path = high == 0 ? "NVSize/Graphics" : "NVSize/Iamge";
        return true;
    case 0x100:
        if (!paperPath(low, b2, doc, path)) return false;
        path += "/PrintableArea";
        return true;
    case 0x200:
        if (b3 > 1 || !paperPath(low, b2, doc, path)) {
            path.clear();
            return false;
        }
        path += b3 == 0 ? "/Column/FontA" : "/Column/FontB";
        return true;
    case 0x300:
        if (high == 0xF001)
            path = "DeviceInfo/Support";
        else if (high == 0xF002)
            path = "DeviceInfo/CheckCommand";
        else
            return false;
        return true;
    case 0x400: {
        const char* station = stationName(low);
        if (!station) return false;
        // Without a counter number the station's own entry is meant, not an empty component.
        path = std::string("MaintenanceCounter/") + station;
        if (b2 == 1) path += "/" + std::to_string(b3);
        return true;
    }
    case 0x500:
        path = "QV-i/Vexa-Print";
        if (low == 1) path += "/DRNX";
        if (high == 0xF001) path += "/Support";
        return true;
    case 0x600:
        path = "QV-i/NetworkPrinter";
        if (high == 0xF001)
            path += "/Support";
        else if (b2 == 1)
            path += "/Count";
        return true;
    case 0xF001: path = "Support"; return true;
    default: return false;
    }
}

// ---- CModelInfo ----

bool CModelInfo::Load(const std::u16string& folder, const std::string& modelName)
{
    if (modelName.empty()) return false;
    // The name comes from configuration or from the printer: it must stay a plain file name.
    std::string file = modelFileName(modelName);
    auto path = plat::safeChild(plat::toUtf8(folder), file);
    if (!path) return false;
    if (!m_parser.LoadFile(plat::toUtf16(*path))) return false;
    m_modelName = modelName;
    std::string name;
    GetById(modelkey::ModelName, name, &m_baseModelName);
    return true;
}

bool CModelInfo::GetByPath(const std::string& path, std::string& value, std::string* option) const
{
    value.clear();
    if (option) option->clear();
    if (path.empty() || m_parser.GetString(path + "/val", value) != CJSONParser::kOk) return false;
    if (option) m_parser.GetString(path + "/opt", *option);
    return true;
}

bool CModelInfo::GetById(DWORD key, std::string& value, std::string* option) const
{
    value.clear();
    if (option) option->clear();
    std::string path;
    if (!BuildModelKeyPath(key, &m_parser, path)) return false;
    return GetByPath(path, value, option);
}

// ---- CModelInfoManager ----

template <typename Query> bool CModelInfoManager::AskChain(Query&& ask) const
{
    std::string name = m_currentModel;
    for (size_t step = 0; step < m_models.size(); ++step) {
        auto it = m_models.find(name);
        if (it == m_models.end()) break;
        if (ask(*it->second)) return true;
        name = it->second->BaseModelName();
    }
    return false;
}

bool CModelInfoManager::GetByPath(const std::string& path, std::string& value, std::string* option)
{
    value.clear();
    if (option) option->clear();
    return AskChain([&](const CModelInfo& m) { return m.GetByPath(path, value, option); });
}

bool CModelInfoManager::GetById(DWORD key, std::string& value, std::string* option)
{
    value.clear();
    if (option) option->clear();
    return AskChain([&](const CModelInfo& m) { return m.GetById(key, value, option); });
}

bool CModelInfoManager::GetByPathA(const char* path, char* value, DWORD size, char* option, DWORD optionSize)
{
    clearOut(value, size);
    clearOut(option, optionSize);
    if (!value || size == 0 || !path) return false;
    std::string v, o;
    if (!GetByPath(path, v, option ? &o : nullptr)) return false;
    bool ok = copyOut(v, value, size);
    if (option) ok = copyOut(o, option, optionSize) && ok;
    return ok;
}

bool CModelInfoManager::GetInt(DWORD key, int* out, char* option, DWORD optionSize)
{
    clearOut(option, optionSize);
    if (!out) return false;
    *out = 0;
    std::string v, o;
    if (!GetById(key, v, option ? &o : nullptr)) return false;
    *out = static_cast<int>(std::strtol(v.c_str(), nullptr, 10));
    return option ? copyOut(o, option, optionSize) : true;
}

bool CModelInfoManager::GetStringW(DWORD key, char16_t* value, DWORD size, char16_t* option, DWORD optionSize)
{
    clearOut(value, size);
    clearOut(option, optionSize);
    if (!value || size == 0) return false;
    std::string v, o;
    if (!GetById(key, v, option ? &o : nullptr)) return false;
    bool ok = copyOut(plat::toUtf16(v), value, size);
    if (option) ok = copyOut(plat::toUtf16(o), option, optionSize) && ok;
    return ok;
}

bool CModelInfoManager::GetStringA(DWORD key, char* value, DWORD size, char* option, DWORD optionSize)
{
    clearOut(value, size);
    clearOut(option, optionSize);
    if (!value || size == 0) return false;
    std::string v, o;
    if (!GetById(key, v, option ? &o : nullptr)) return false;
    bool ok = copyOut(v, value, size);
    if (option) ok = copyOut(o, option, optionSize) && ok;
    return ok;
}

bool CModelInfoManager::IsSupported(DWORD key)
{
    std::string v;
    if (GetById((key & 0xFFFF) | 0xF0010000, v, nullptr)) return v == "1";
    return GetById(key, v, nullptr);
}

bool CModelInfoManager::Exists(const char* path)
{
    if (!path || !*path) return false;
    std::string s;
    for (const auto& [name, model] : m_models) {
        int r = model->Parser().GetString(path, s);
        if (r == CJSONParser::kOk || r == CJSONParser::kWrongType) return true;
    }
    return false;
}

bool CModelInfoManager::Load(const std::u16string& modelName)
{
    if (modelName.empty()) return false;
    return LoadFile(plat::toUtf8(modelName));
}

void CModelInfoManager::SetFolder(const std::u16string& folder)
{
    if (folder != m_folder) m_cache.clear();
    m_folder = folder;
}

std::shared_ptr<const CModelInfo> CModelInfoManager::LoadModel(const std::string& modelName)
{
    std::string file = modelFileName(modelName);
    if (!plat::isSafeName(file)) return nullptr;
    auto found = plat::resolveNoCase(plat::joinPath(plat::toUtf8(m_folder), file));
    std::int64_t size = 0, mtime = 0;
    if (!found || !statFile(*found, size, mtime)) {
        m_cache.erase(file);
        return nullptr;
    }
    auto it = m_cache.find(file);
    if (it != m_cache.end() && it->second.size == size && it->second.mtimeNs == mtime)
        return it->second.model;

    auto model = std::make_shared<CModelInfo>();
    ++m_parseCount;
    CacheEntry entry{size, mtime, nullptr};
    if (model->Load(m_folder, modelName)) entry.model = std::move(model);
    m_cache[file] = entry;
    return entry.model;
}

bool CModelInfoManager::LoadFile(const std::string& modelName)
{
    m_models.clear();
    m_currentModel.clear();
    if (modelName.empty()) return false;
    std::string name = modelName;
    // Each step adds a model or stops, so a chain that loops ends when it comes back.
    while (m_models.find(name) == m_models.end()) {
        auto model = LoadModel(name);
        if (!model) {
            m_models.clear();
            return false;
        }
        m_models[name] = model;
        name = model->BaseModelName();
        if (name.empty()) break;
    }
    m_currentModel = modelName;
    return true;
}

bool CModelInfoManager::GetModelList(std::vector<std::string>& out)
{
    out.clear();
    std::string folder = plat::toUtf8(m_folder);
    if (folder.empty() || !plat::directoryExists(folder)) return false;
    const size_t prefix = std::strlen(kFilePrefix);
    const size_t ext = std::strlen(kFileExtension);
    for (const std::string& file : plat::listDirectory(folder)) {
        if (file.size() <= prefix + ext || file.compare(0, prefix, kFilePrefix) != 0 ||
            plat::extension(file) != kFileExtension)
            continue;
        std::string name = file.substr(prefix, file.size() - prefix - ext);
        auto model = LoadModel(name);
        if (!model) continue;
        std::string support;
        if (model->GetById(modelkey::Support, support, nullptr) && support == "0") continue;
        out.push_back(name);
    }
    return true;
}

bool CModelInfoManager::IsModelAvailable(const char16_t* modelName)
{
    if (!modelName) return false;
    std::vector<std::string> list;
    GetModelList(list);
    std::u16string_view wanted(modelName);
    for (const std::string& name : list)
        if (plat::toUtf16(name) == wanted) return true;
    return false;
}
