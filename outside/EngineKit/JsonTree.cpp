/*
 * Keeps one JSON object in memory and reads, writes and lists its values by slash-separated paths
 * such as "items/1/name". The public calls check their arguments, take the mutex and leave the
 * walking to the helpers, which do no locking themselves. Text results are copied out of the tree
 * under the lock and then go through copyText, which handles the caller's buffer size. Loading
 * parses into a separate value first, so a failed load leaves the tree as it was.
 */
#include "outside/EngineKit/JsonTree.h"
#include "outside/EngineKit/JsonText.h"

#include <stdexcept>

#include <cstring>

namespace enginekit {

// The root stays a JSON object through every change; empty() relies on that when it reads it as
// one without asking.
struct JsonTree::Node {
    picojson::value value{picojson::object()};
};

namespace {

using engineabi::kBadArgument;
using engineabi::kNoSuchItem;
using engineabi::kOk;

std::string asText(const char* p, DWORD n) { return p ? std::string(p, n) : std::string(); }

// Keeps empty parts, so "a//b" gives "a", "" and "b", and an empty path gives one empty part.
// validPath depends on this.
std::vector<std::string> split(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Refuses "", "/a", "a/" and "a//b", since each yields an empty part.
bool validPath(const std::string& path)
{
    if (path.empty()) return false;
    for (const auto& p : split(path))
        if (p.empty()) return false;
    return true;
}

std::optional<size_t> indexOf(const std::string& part)
{
    // Nine digits reach at most 999999999, which fits a 32-bit size_t, so the sum below cannot
    // overflow.
    if (part.empty() || part.size() > 9) return std::nullopt;
    size_t v = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + size_t(c - '0');
    }
    return v;
}

// The result points into the tree, so it holds only while the caller keeps the lock and changes
// nothing above it. A part is a key in an object and a decimal index in an array; a scalar with
// parts still to go gives null.
const picojson::value* find(const picojson::value& root, const std::string& path)
{
    const picojson::value* v = &root;
    for (const auto& part : split(path)) {
        if (v->is<picojson::object>()) {
            const auto& o = v->get<picojson::object>();
            auto it = o.find(part);
            if (it == o.end()) return nullptr;
            v = &it->second;
        } else if (v->is<picojson::array>()) {
            auto i = indexOf(part);
            const auto& a = v->get<picojson::array>();
            if (!i || *i >= a.size()) return nullptr;
            v = &a[*i];
        } else {
            return nullptr;
        }
    }
    return v;
}

picojson::value* findMutable(picojson::value& root, const std::string& path)
{
    // Casting const away is allowed here because the root came in as non-const.
    return const_cast<picojson::value*>(find(root, path));
}

// A string comes back without quotes; anything else comes back as its JSON text, such as true or a
// whole object.
std::string leafText(const picojson::value& v)
{
    return v.is<std::string>() ? v.get<std::string>() : v.serialize();
}

// Creates the objects on the way; a leaf in the way becomes an object.
void setPath(picojson::value& root, const std::string& path, const std::string& value)
{
    picojson::value* v = &root;
    auto parts = split(path);
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (v->is<picojson::array>()) {
            auto idx = indexOf(parts[i]);
            auto& a = v->get<picojson::array>();
            // In an array of three, 0 to 2 pick an element and 3 appends one. Index 4, a name, or
            // 4096 and above falls through, and an object replaces the array.
            if (idx && *idx <= a.size() && *idx < 4096) {
                if (*idx == a.size()) a.emplace_back(picojson::object());
                v = &a[*idx];
                if (last) *v = picojson::value(value);
                continue;
            }
            *v = picojson::value(picojson::object());
        }
        if (!v->is<picojson::object>()) *v = picojson::value(picojson::object());
        // A missing key is created here as null, which the next round turns into an object if more
        // parts follow.
        picojson::value& child = v->get<picojson::object>()[parts[i]];
        if (last) child = picojson::value(value);
        v = &child;
    }
}

// Flattens the tree: {"a":{"b":["x"]}} gives "a/b/0" = "x". Empty objects and arrays leave no
// entry.
void collect(const picojson::value& v, const std::string& prefix, std::map<std::string, std::string>& out)
{
    if (v.is<picojson::object>()) {
        for (const auto& [k, c] : v.get<picojson::object>())
            collect(c, prefix.empty() ? k : prefix + "/" + k, out);
    } else if (v.is<picojson::array>()) {
        const auto& a = v.get<picojson::array>();
        for (size_t i = 0; i < a.size(); ++i) collect(a[i], prefix + "/" + std::to_string(i), out);
    } else if (!prefix.empty()) {
        out[prefix] = leafText(v);
    }
}

}   // namespace

// The text "abc" needs 4 bytes with its terminator: a size of 3 gives kNeedSize, sets needed to 4
// and leaves the buffer untouched.
int copyText(const std::string& text, char* buffer, DWORD size, DWORD* needed)
{
    const size_t need = text.size() + 1;
    if (needed) *needed = static_cast<DWORD>(need);
    if (!buffer || size < need) return engineabi::kNeedSize;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return kOk;
}

JsonTree::JsonTree() : m_root(std::make_unique<Node>()) {}
// Defined here, where Node is complete, because the unique_ptr must be able to delete it.
JsonTree::~JsonTree() = default;

int JsonTree::Clear()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_root->value = picojson::value(picojson::object());
    return kOk;
}

int JsonTree::LoadText(const char* text, DWORD length)
{
    if (!text) return kBadArgument;
    return load(std::string(text, length)) ? kOk : kBadArgument;
}

bool parseJsonObject(const std::string& text, picojson::value& out)
{
    picojson::value v;
    std::string err;
    std::string::const_iterator end;
    try {
        end = picojson::parse(v, text.begin(), text.end(), &err);
    } catch (const std::exception&) {
        // A number beyond the range of a double.
        return false;
    }
    // Nothing but spaces may follow the object.
    while (end != text.end() && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')) ++end;
    // "{} x" fails on the text left over and "[1]" on its type. The output is assigned only after
    // all three checks pass.
    if (!err.empty() || end != text.end() || !v.is<picojson::object>()) return false;
    out = std::move(v);
    return true;
}

bool JsonTree::load(const std::string& text)
{
    picojson::value v;
    // Parsed before the lock is taken, so a long text does not block other callers.
    if (!parseJsonObject(text, v)) return false;
    std::lock_guard<std::mutex> l(m_mutex);
    m_root->value = std::move(v);
    return true;
}

std::string JsonTree::text() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_root->value.serialize();
}

bool JsonTree::empty() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_root->value.get<picojson::object>().empty();
}

int JsonTree::GetText(char* buffer, DWORD size, DWORD* needed)
{
    // Works on a snapshot. The tree can grow between a size query and the next call, so the caller
    // must check the second result too.
    return copyText(text(), buffer, size, needed);
}

std::optional<std::string> JsonTree::get(const std::string& path) const
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (!validPath(path)) return std::nullopt;
    const picojson::value* v = find(m_root->value, path);
    if (!v) return std::nullopt;
    return leafText(*v);
}

// An invalid path is ignored without a sign, which is why AddKey checks it beforehand.
void JsonTree::set(const std::string& path, const std::string& value)
{
    if (!validPath(path)) return;
    std::lock_guard<std::mutex> l(m_mutex);
    setPath(m_root->value, path, value);
}

std::map<std::string, std::string> JsonTree::leaves() const
{
    std::map<std::string, std::string> out;
    std::lock_guard<std::mutex> l(m_mutex);
    collect(m_root->value, "", out);
    return out;
}

// A missing key and a malformed path both give kNoSuchItem with needed at 0, unlike a short
// buffer, which reports the size.
int JsonTree::ReadKey(const char* key, DWORD keyLength, char* buffer, DWORD size, DWORD* needed)
{
    if (!key) return kBadArgument;
    auto v = get(asText(key, keyLength));
    if (!v) {
        if (needed) *needed = 0;
        return kNoSuchItem;
    }
    return copyText(*v, buffer, size, needed);
}

int JsonTree::GetArrayCount(const char* name, DWORD nameLength, DWORD* count)
{
    if (!name || !count) return kBadArgument;
    std::lock_guard<std::mutex> l(m_mutex);
    const picojson::value* v = find(m_root->value, asText(name, nameLength));
    if (!v || !v->is<picojson::array>()) {
        *count = 0;
        return kNoSuchItem;
    }
    *count = static_cast<DWORD>(v->get<picojson::array>().size());
    return kOk;
}

int JsonTree::GetArrayMember(const char* name, DWORD nameLength, DWORD index, const char* member,
                             DWORD memberLength, char* buffer, DWORD size, DWORD* needed)
{
    if (!name || !member) return kBadArgument;
    std::string path =
        asText(name, nameLength) + "/" + std::to_string(index) + "/" + asText(member, memberLength);
    std::string value;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        const picojson::value* arr = find(m_root->value, asText(name, nameLength));
        // The array check matters: without it, an object holding a key named "1" would answer for
        // index 1.
        const picojson::value* v = arr && arr->is<picojson::array>() ? find(m_root->value, path) : nullptr;
        if (!v) {
            if (needed) *needed = 0;
            return kNoSuchItem;
        }
        value = leafText(*v);
    }
    return copyText(value, buffer, size, needed);
}

// Replaces existing leaves only and creates nothing. The new value is stored as a string, so
// writing 5 over a number leaves "5". A null value with length 0 writes an empty string.
int JsonTree::WriteKey(const char* key, DWORD keyLength, const char* value, DWORD valueLength)
{
    if (!key || (!value && valueLength)) return kBadArgument;
    std::string path = asText(key, keyLength);
    std::lock_guard<std::mutex> l(m_mutex);
    if (!validPath(path)) return kBadArgument;
    picojson::value* v = findMutable(m_root->value, path);
    if (!v || v->is<picojson::object>() || v->is<picojson::array>()) return kNoSuchItem;
    *v = picojson::value(asText(value, valueLength));
    return kOk;
}

// Creates whatever is missing on the way and overwrites what is there. The mutex is not recursive
// and set() takes it, so it must not be held here.
int JsonTree::AddKey(const char* key, DWORD keyLength, const char* value, DWORD valueLength)
{
    if (!key || (!value && valueLength)) return kBadArgument;
    std::string path = asText(key, keyLength);
    if (!validPath(path)) return kBadArgument;
    set(path, asText(value, valueLength));
    return kOk;
}

int JsonTree::DeleteKey(const char* key, DWORD keyLength)
{
    if (!key) return kBadArgument;
    std::string path = asText(key, keyLength);
    if (!validPath(path)) return kBadArgument;
    std::lock_guard<std::mutex> l(m_mutex);
    size_t slash = path.rfind('/');
    // For "a/b/c" the parent is "a/b" and the key "c"; a path without a slash is erased from the
    // root.
    picojson::value* parent =
        slash == std::string::npos ? &m_root->value : findMutable(m_root->value, path.substr(0, slash));
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // Array elements cannot be deleted, as the parent has to be an object.
    if (!parent || !parent->is<picojson::object>()) return kNoSuchItem;
    return parent->get<picojson::object>().erase(last) ? kOk : kNoSuchItem;
}

}   // namespace enginekit
