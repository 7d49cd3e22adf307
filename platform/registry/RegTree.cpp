#include "platform/registry/RegTree.h"

#include <atomic>

namespace plat::reg {

namespace {

std::atomic<std::uint64_t> g_keyListEdits{0};

char16_t foldChar(char16_t c)
{
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    // Latin-1 lower-case letters, except the division sign and y-diaeresis (no upper form here).
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    return c;
}

// The folded form of a name looked up, in a buffer each thread reuses.
const std::u16string& foldedForLookup(std::u16string_view name)
{
    thread_local std::u16string folded;
    folded.assign(name);
    for (auto& c : folded) c = foldChar(c);
    return folded;
}

}   // namespace

std::uint64_t keyListEdits() { return g_keyListEdits.load(std::memory_order_acquire); }

void noteKeyListEdit() { g_keyListEdits.fetch_add(1, std::memory_order_acq_rel); }

std::u16string foldName(std::u16string_view name)
{
    std::u16string out(name);
    for (auto& c : out) c = foldChar(c);
    return out;
}

bool sameName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && foldChar(a[i]) != foldChar(b[i])) return false;
    return true;
}

std::vector<std::u16string> splitPath(std::u16string_view p)
{
    std::vector<std::u16string> out;
    size_t start = 0;
    while (start <= p.size()) {
        size_t bs = p.find(u'\\', start);
        std::u16string_view part =
            p.substr(start, bs == std::u16string_view::npos ? std::u16string_view::npos : bs - start);
        if (!part.empty()) out.emplace_back(part);
        if (bs == std::u16string_view::npos) break;
        start = bs + 1;
    }
    return out;
}

RegNode* RegNode::child(std::u16string_view n) const
{
    auto it = children.find(foldedForLookup(n));
    return it == children.end() ? nullptr : it->second.get();
}

RegNode* RegNode::childOrCreate(std::u16string_view n, bool* created)
{
    const std::u16string& key = foldedForLookup(n);
    // One search finds the key or the place it goes.
    auto it = children.lower_bound(key);
    if (it != children.end() && it->first == key) {
        if (created) *created = false;
        return it->second.get();
    }
    auto node = std::make_unique<RegNode>();
    node->name = std::u16string(n);
    RegNode* raw = node.get();
    children.emplace_hint(it, key, std::move(node));
    noteKeyListEdit();
    if (created) *created = true;
    return raw;
}

bool RegNode::removeChild(std::u16string_view n)
{
    noteKeyListEdit();
    return children.erase(foldName(n)) > 0;
}

void RegNode::clearChildren()
{
    noteKeyListEdit();
    children.clear();
}

size_t RegNode::placeOf(std::u16string_view n)
{
    if (!m_valueIndex && values.size() >= kIndexedFrom) {
        m_valueIndex = std::make_unique<std::unordered_map<std::u16string, size_t>>();
        m_valueIndex->reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) m_valueIndex->emplace(foldName(values[i].name), i);
    }
    if (m_valueIndex) {
        auto it = m_valueIndex->find(foldedForLookup(n));
        return it == m_valueIndex->end() ? values.size() : it->second;
    }
    for (size_t i = 0; i < values.size(); ++i)
        if (sameName(values[i].name, n)) return i;
    return values.size();
}

RegValue* RegNode::value(std::u16string_view n)
{
    const size_t at = placeOf(n);
    return at < values.size() ? &values[at] : nullptr;
}

void RegNode::setValue(std::u16string_view n, DWORD type, std::vector<BYTE> data)
{
    if (RegValue* v = value(n)) {
        v->type = type;
        v->data = std::move(data);
        return;
    }
    values.push_back(RegValue{std::u16string(n), type, std::move(data)});
    if (m_valueIndex) m_valueIndex->emplace(foldName(n), values.size() - 1);
}

bool RegNode::removeValue(std::u16string_view n)
{
    const size_t at = placeOf(n);
    if (at >= values.size()) return false;
    values.erase(values.begin() + static_cast<long>(at));
    m_valueIndex.reset();   // the places after it moved; made again when next needed
    return true;
}

void RegNode::clearValues()
{
    values.clear();
    m_valueIndex.reset();
}

RegNode* RegNode::find(const std::vector<std::u16string>& path, size_t count) const
{
    const RegNode* n = this;
    for (size_t i = 0; i < count && n; ++i) n = n->child(path[i]);
    return const_cast<RegNode*>(n);
}

}   // namespace plat::reg
