/*
 * Keeps one picojson document and reads or changes it by paths that are split at the slashes. The
 * getters share Find, which walks existing members and never creates one; the setters share Set,
 * which follows the existing part of a path and builds the rest. Both rest on IsLoaded, for which
 * an object without members is not a document yet. Texts are overwritten before they are dropped
 * by Wipe or replaced by Set, since they may be secrets.
 */
#include "pages/FiscalDePage/JsonManager.h"

#include "platform/base/Path.h"
#include "platform/crypto/Crypto.h"

#include <fstream>
#include <vector>

namespace fiscaldepage {

namespace {

// "input/pin" gives "input" and "pin". A closing slash or two in a row give an empty name, which
// is kept as a part, so the result has at least one part.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto slash = path.find('/', start);
        if (slash == std::string::npos) {
            parts.push_back(path.substr(start));
            return parts;
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

// Goes down through objects and arrays and overwrites each text in place; get returns a reference,
// so this reaches the stored characters and not a copy. Member names, numbers and booleans are
// left.
void WipeValue(picojson::value& v)
{
    if (v.is<std::string>()) {
        auto& s = v.get<std::string>();
        plat::crypto::wipe(s.data(), s.size());
    } else if (v.is<picojson::object>()) {
        for (auto& [name, member] : v.get<picojson::object>()) WipeValue(member);
    } else if (v.is<picojson::array>()) {
        for (auto& item : v.get<picojson::array>()) WipeValue(item);
    }
}

}   // namespace

CJsonManager::~CJsonManager() { Wipe(); }

void CJsonManager::Wipe()
{
    // Must come before the assignment, which would free the texts with their characters still in
    // memory.
    WipeValue(m_document);
    m_document = picojson::value();
}

bool CJsonManager::IsLoaded() const
{
    // False also right after Reset, so Serialize yields nothing until a first member is set.
    return m_document.is<picojson::object>() && !m_document.get<picojson::object>().empty();
}

void CJsonManager::Reset() { m_document = picojson::value(picojson::object()); }

bool CJsonManager::Parse(const std::string& text)
{
    // An empty text leaves the document as it was.
    if (text.empty()) return false;
    std::string error;
    picojson::parse(m_document, text.begin(), text.end(), &error);
    return error.empty();
}

bool CJsonManager::Serialize(std::string& out) const
{
    out.clear();
    if (!IsLoaded()) return false;
    m_document.serialize(std::back_inserter(out), false);
    return true;
}

const picojson::value* CJsonManager::Find(const std::string& path, int& result) const
{
    if (!IsLoaded()) {
        result = jsonresult::NotLoaded;
        return nullptr;
    }
    if (path.empty()) {
        result = jsonresult::WrongType;
        return nullptr;
    }
    // The returned pointer leads into m_document and holds only until the document is next
    // changed.
    const picojson::value* current = &m_document;
    for (const auto& name : SplitPath(path)) {
        if (!current->is<picojson::object>()) {
            result = jsonresult::WrongType;
            return nullptr;
        }
        const auto& members = current->get<picojson::object>();
        const auto it = members.find(name);
        if (it == members.end()) {
            result = jsonresult::Missing;
            return nullptr;
        }
        current = &it->second;
    }
    result = jsonresult::Ok;
    return current;
}

// Leaves out untouched unless the result is Ok, so a caller's default survives; GetBool does the
// same, whereas GetString clears out first.
int CJsonManager::GetNumber(const std::string& path, double& out) const
{
    int result = 0;
    const auto* v = Find(path, result);
    if (!v) return result;
    if (!v->is<double>()) return jsonresult::WrongType;
    out = v->get<double>();
    return jsonresult::Ok;
}

int CJsonManager::GetBool(const std::string& path, bool& out) const
{
    int result = 0;
    const auto* v = Find(path, result);
    if (!v) return result;
    if (!v->is<bool>()) return jsonresult::WrongType;
    out = v->get<bool>();
    return jsonresult::Ok;
}

int CJsonManager::GetString(const std::string& path, std::string& out) const
{
    out.clear();
    int result = 0;
    const auto* v = Find(path, result);
    if (!v) return result;
    if (!v->is<std::string>()) return jsonresult::WrongType;
    out = v->get<std::string>();
    return jsonresult::Ok;
}

int CJsonManager::Set(const std::string& path, picojson::value value)
{
    if (path.empty()) return jsonresult::WrongType;
    // Anything that is not an object with members, such as null or an array, is discarded here for
    // a new object.
    if (!IsLoaded()) Reset();
    const auto parts = SplitPath(path);
    picojson::value* current = &m_document;
    size_t i = 0;
    for (; i < parts.size(); ++i) {
        if (!current->is<picojson::object>()) return jsonresult::WrongType;
        auto& members = current->get<picojson::object>();
        const auto it = members.find(parts[i]);
        // From here current is the deepest existing object and parts[i] the first name it lacks.
        // For "input/userId" in a document without "input", i is 0.
        if (it == members.end()) break;
        current = &it->second;
    }
    if (i == parts.size()) {
        // Only a text is ever replaced, by a value of any type.
        if (!current->is<std::string>()) return jsonresult::WrongType;
        // The old text may be a secret, so it is overwritten before the assignment frees it.
        WipeValue(*current);
        *current = std::move(value);
        return jsonresult::Ok;
    }
    // Creates the missing objects up to, but not including, the last name. In the example it adds
    // "input", and the line after the loop stores "userId" in it.
    for (; i + 1 < parts.size(); ++i) {
        auto& members = current->get<picojson::object>();
        current = &(members[parts[i]] = picojson::value(picojson::object()));
    }
    current->get<picojson::object>()[parts.back()] = std::move(value);
    return jsonresult::Ok;
}

int CJsonManager::SetNumber(const std::string& path, double value)
{
    return Set(path, picojson::value(value));
}

int CJsonManager::SetBool(const std::string& path, bool value) { return Set(path, picojson::value(value)); }

int CJsonManager::SetString(const std::string& path, const std::string& value)
{
    return Set(path, picojson::value(value));
}

void CJsonManager::SaveToFile(const std::string& folder, const std::string& name) const
{
    std::string text;
    if (!Serialize(text)) return;
    // Binary mode keeps the bytes as serialized, with no change of line ends.
    std::ofstream file(plat::joinPath(folder, name.empty() ? std::string("jsonData.json") : name),
                       std::ios::binary | std::ios::trunc);
    if (!file) return;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}   // namespace fiscaldepage
