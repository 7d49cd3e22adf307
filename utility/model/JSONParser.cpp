#include "utility/model/JSONParser.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <exception>

namespace {

// Larger model files than this are not ours.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

void splitHead(const std::string& path, std::string& head, std::string& rest)
{
    size_t slash = path.find('/');
    if (slash == std::string::npos) {
        head = path;
        rest.clear();
    } else {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
}

// The nested objects that hold value under the remaining components of path.
picojson::value nest(const std::string& path, const std::string& value)
{
    std::string head, rest;
    splitHead(path, head, rest);
    picojson::object o;
    o[head] = rest.empty() ? picojson::value(value) : nest(rest, value);
    return picojson::value(o);
}

// A trailing "/" ends the path like none (the walk takes an empty rest as the end).
bool hasEmptyComponent(const std::string& path)
{
    return path.empty() || path.front() == '/' || path.find("//") != std::string::npos;
}

}   // namespace

bool CJSONParser::LoadFile(const std::u16string& path)
{
    if (path.empty()) return false;
    auto found = plat::resolveNoCase(plat::toUtf8(path));
    if (!found) return false;
    auto bytes = plat::readFile(*found);
    if (!bytes || bytes->empty() || bytes->size() > kMaxFileBytes) return false;
    std::vector<BYTE> text(bytes->begin(), bytes->end());
    return Parse(text) == kOk;
}

int CJSONParser::Parse(const std::vector<BYTE>& text)
{
    m_root.clear();
    if (text.empty()) return kBadPath;
    picojson::value v;
    std::string error;
    const char* begin = reinterpret_cast<const char*>(text.data());
    const char* end = begin + text.size();
    const char* stop = nullptr;
    try {
        stop = picojson::parse(v, begin, end, &error);
    } catch (const std::exception&) {
        // picojson throws for a number out of range (1e999) and when memory runs out.
        return kBadPath;
    }
    if (!error.empty()) return kBadPath;
    // Text after the document means the file is not what it claims to be.
    for (; stop != end; ++stop)
        if (*stop != ' ' && *stop != '\t' && *stop != '\r' && *stop != '\n') return kBadPath;
    // A top level other than an object is no document of ours.
    if (!v.is<picojson::object>()) return kBadPath;
    m_root = std::move(v.get<picojson::object>());
    return kOk;
}

int CJSONParser::Serialize(std::vector<BYTE>& out) const
{
    out.clear();
    if (m_root.empty()) return kNoDocument;
    std::string s = picojson::value(m_root).serialize();
    out.assign(s.begin(), s.end());
    return kOk;
}

int CJSONParser::Walk(const picojson::object& start, const std::string& path, const picojson::object** holder,
                      std::string* key) const
{
    const picojson::object* cur = &start;
    std::string rest = path;
    for (;;) {
        std::string head, next;
        splitHead(rest, head, next);
        if (head.empty()) return kNotFound;
        auto it = cur->find(head);
        if (it == cur->end()) return kNotFound;
        if (next.empty()) {
            *holder = cur;
            *key = head;
            return kOk;
        }
        if (!it->second.is<picojson::object>()) return kNotFound;
        cur = &it->second.get<picojson::object>();
        rest = std::move(next);
    }
}

int CJSONParser::Find(const std::string& path, const picojson::value** out) const
{
    *out = nullptr;
    if (m_root.empty()) return kNoDocument;
    if (path.empty()) return kBadPath;
    const picojson::object* holder = nullptr;
    std::string key;
    int r = Walk(m_root, path, &holder, &key);
    if (r != kOk) return r;
    *out = &holder->find(key)->second;
    return kOk;
}

int CJSONParser::GetString(const std::string& path, std::string& out) const
{
    out.clear();
    const picojson::value* v = nullptr;
    int r = Find(path, &v);
    if (r != kOk) return r;
    if (!v->is<std::string>()) return kWrongType;
    out = v->get<std::string>();
    return kOk;
}

int CJSONParser::GetArraySize(const std::string& path, int* count) const
{
    if (count) *count = 0;
    const picojson::value* v = nullptr;
    int r = Find(path, &v);
    if (r != kOk) return r;
    if (!v->is<picojson::array>()) return kWrongType;
    if (count) *count = static_cast<int>(v->get<picojson::array>().size());
    return kOk;
}

int CJSONParser::GetArrayString(const std::string& path, unsigned index, const std::string& subpath,
                                std::string& out) const
{
    out.clear();
    const picojson::value* v = nullptr;
    int r = Find(path, &v);
    if (r != kOk) return r;
    if (!v->is<picojson::array>()) return kWrongType;
    const auto& a = v->get<picojson::array>();
    if (index >= a.size()) return kNotFound;
    if (!a[index].is<picojson::object>()) return kWrongType;
    if (subpath.empty()) return kBadPath;
    const picojson::object* holder = nullptr;
    std::string key;
    r = Walk(a[index].get<picojson::object>(), subpath, &holder, &key);
    if (r != kOk) return r;
    const picojson::value& target = holder->find(key)->second;
    if (!target.is<std::string>()) return kWrongType;
    out = target.get<std::string>();
    return kOk;
}

int CJSONParser::SetString(const std::string& path, const std::string& value)
{
    const picojson::value* v = nullptr;
    int r = Find(path, &v);
    if (r != kOk) return r;
    if (!v->is<std::string>()) return kWrongType;
    // Find hands out a read-only view into our own tree.
    const_cast<picojson::value*>(v)->get<std::string>() = value;
    return kOk;
}

int CJSONParser::AddString(const std::string& path, const std::string& value)
{
    if (m_root.empty()) return kNoDocument;
    if (path.empty()) return kBadPath;
    // An empty component would become a key that no path can reach.
    if (hasEmptyComponent(path)) return kNotFound;
    picojson::object* cur = &m_root;
    std::string rest = path;
    for (;;) {
        std::string head, next;
        splitHead(rest, head, next);
        auto it = cur->find(head);
        if (it == cur->end()) {
            (*cur)[head] = next.empty() ? picojson::value(value) : nest(next, value);
            return kOk;
        }
        if (next.empty() || !it->second.is<picojson::object>()) return kNotFound;
        cur = &it->second.get<picojson::object>();
        rest = std::move(next);
    }
}

int CJSONParser::Remove(const std::string& path)
{
    if (m_root.empty()) return kNoDocument;
    if (path.empty()) return kBadPath;
    const picojson::object* holder = nullptr;
    std::string key;
    int r = Walk(m_root, path, &holder, &key);
    if (r != kOk) return r;
    const_cast<picojson::object*>(holder)->erase(key);
    return kRemoved;
}
