// Statistics kept per device and written as the UnifiedPOS statistics XML.
#include "outside/IoCoreCommon/Statistics.h"

#include "platform/base/Clock.h"
#include "platform/base/FileStamp.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace iocore {

using namespace plat::opos;

namespace {

// Device information texts by id 0..7.
constexpr const char* kInfo[] = {"DeviceCategory",   "ManufacturerName", "ModelName",
                                 "SerialNumber",     "FirmwareRevision", "Interface",
                                 "InstallationDate", "UnifiedPOSVersion"};
constexpr size_t kInfoCount = std::size(kInfo);

// Empty items are kept, so an item's position matches the place in the caller's list that an
// extended code reports: "a,,b" gives three items, and an empty string gives one empty item.
std::vector<std::string> splitList(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos) comma = s.size();
        std::string item = plat::trim(std::string_view(s).substr(start, comma - start));
        out.push_back(item);
        start = comma + 1;
    }
    return out;
}

bool allRequested(const std::string& list)
{
    std::string t = plat::trim(list);
    return t.empty() || t == "U_";
}

}   // namespace

struct StatisticsEngine::Data {
    std::mutex mutex;
    std::string coreFolder;
    std::u16string deviceKey;
    // Not owned: the name table must outlive the engine and its copies.
    std::span<const char* const> names;
    std::string category;
    // Runs parallel to names, one counter per name. Counter 0 also receives the powered hours.
    std::vector<LONG> counters;
    std::array<std::string, kInfoCount> info{};
    // 0 while the port is closed.
    std::uint64_t openSinceMs = 0;
    std::uint64_t poweredMs = 0;   // below one hour, not yet counted
    LONG claimed = 0;
    bool loaded = false;
    // The file as this engine last read or wrote it, while the counters still hold what it holds
    // (a count since then clears it): reading it again would change nothing.
    std::optional<plat::FileStamp> held;

    // The path of the device's file, made from its key: both slashes become dots and characters
    // beyond ASCII underscores. An empty result tells init() and save() to refuse.
    std::string file() const
    {
        std::string name;
        for (char16_t c : deviceKey)
            name += (c == u'\\' || c == u'/') ? '.' : static_cast<char>(c < 128 ? c : '_');
        std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                            plat::joinPath(coreFolder, "Statistics"));
        auto p = plat::safeChild(folder, name + ".xml");
        // A folder that cannot be made (something else in its place) keeps the counters from
        // starting, as their saving would fail.
        if (!p || !plat::createDirectories(folder, 0750)) return {};
        return *p;
    }

    // Writes the counters in the order of which, repeating one that is listed twice. The indexes
    // are used unchecked, so callers pass only those from counterIndex() or from a loop over
    // names.
    std::string xml(const std::vector<int>& which, bool withInfo) const
    {
        xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
        xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "UPOSStat");
        xmlNewProp(root, BAD_CAST "version", BAD_CAST "1.14.1");
        xmlDocSetRootElement(doc, root);
        if (withInfo) {
            xmlNodePtr eq = xmlNewChild(root, nullptr, BAD_CAST "Equipment", nullptr);
            // xmlNewTextChild escapes characters such as & in the text, which xmlNewChild would
            // not do.
            xmlNewTextChild(eq, nullptr, BAD_CAST "UnifiedPOSVersion",
                            BAD_CAST(info[7].empty() ? "1.14.1" : info[7].c_str()));
            xmlNodePtr cat = xmlNewChild(eq, nullptr, BAD_CAST "DeviceCategory", nullptr);
            xmlNewProp(cat, BAD_CAST "UPOS", BAD_CAST(info[0].empty() ? category.c_str() : info[0].c_str()));
            for (size_t i = 1; i < 7; ++i)
                xmlNewTextChild(eq, nullptr, BAD_CAST kInfo[i], BAD_CAST info[i].c_str());
        }
        for (int i : which) {
            xmlNodePtr p = xmlNewChild(root, nullptr, BAD_CAST "Parameter", nullptr);
            xmlNewTextChild(p, nullptr, BAD_CAST "Name", BAD_CAST names[static_cast<size_t>(i)]);
            xmlNewTextChild(p, nullptr, BAD_CAST "Value",
                            BAD_CAST std::to_string(counters[static_cast<size_t>(i)]).c_str());
        }
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
        std::string out(reinterpret_cast<const char*>(text), size > 0 ? static_cast<size_t>(size) : 0);
        xmlFree(text);
        // Frees the nodes too, as they all hang from the root of the document.
        xmlFreeDoc(doc);
        return out;
    }

    // Names match without regard to case; -1 means unknown.
    int counterIndex(const std::string& name) const
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (plat::equalsNoCase(name, names[i])) return static_cast<int>(i);
        return -1;
    }

    // Reads the kept file: counters by name, device texts from the equipment block.
    void parse(const std::string& bytes)
    {
        // Bytes that are not well-formed XML give no document, and the counters stay as they are.
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "stat.xml", nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!doc) return;
        xmlNodePtr root = xmlDocGetRootElement(doc);
        for (xmlNodePtr n = root ? root->children : nullptr; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, BAD_CAST "Parameter") != 0) continue;
            std::string name, value;
            for (xmlNodePtr c = n->children; c; c = c->next) {
                if (c->type != XML_ELEMENT_NODE) continue;
                // The content is a copy that has to be freed for each child.
                xmlChar* t = xmlNodeGetContent(c);
                if (xmlStrcmp(c->name, BAD_CAST "Name") == 0) name = t ? reinterpret_cast<char*>(t) : "";
                if (xmlStrcmp(c->name, BAD_CAST "Value") == 0) value = t ? reinterpret_cast<char*>(t) : "";
                xmlFree(t);
            }
            int i = counterIndex(name);
            // Unknown names are skipped, and counters the file does not name keep their value. A
            // value without digits reads as 0.
            if (i >= 0)
                counters[static_cast<size_t>(i)] = static_cast<LONG>(std::strtol(value.c_str(), nullptr, 10));
        }
        xmlFreeDoc(doc);
    }

    // Writes every counter and the device texts, whatever the caller changed. The caller holds the
    // mutex.
    LONG save()
    {
        std::string f = file();
        if (f.empty()) return OPOS_E_ILLEGAL;
        std::vector<int> all(names.size());
        for (size_t i = 0; i < names.size(); ++i) all[i] = static_cast<int>(i);
        if (!plat::writeFileAtomic(f, xml(all, true), 0640)) {
            held.reset();
            return OPOS_E_FAILURE;
        }
        // The file now matches the counters, so an init() that finds the same stamp need not read
        // it.
        held = plat::fileStamp(f);
        return OPOS_SUCCESS;
    }

    // Moves the open time so far into counter 0 in whole hours and keeps the rest: 5,400,000 ms
    // adds 1 and leaves 1,800,000. The caller holds the mutex.
    void countPowered()
    {
        held.reset();
        if (!openSinceMs) return;
        std::uint64_t now = plat::clock().nowMs();
        poweredMs += now - openSinceMs;
        // The next call counts from here, so no stretch of time is counted twice.
        openSinceMs = now;
        if (!counters.empty()) counters[0] += static_cast<LONG>(poweredMs / 3600000);
        poweredMs %= 3600000;
    }
};

StatisticsEngine::StatisticsEngine(std::string coreFolder, std::u16string deviceKey,
                                   std::span<const char* const> counters, std::string category)
    : m_d(std::make_unique<Data>())
{
    m_d->coreFolder = std::move(coreFolder);
    m_d->deviceKey = std::move(deviceKey);
    m_d->names = counters;
    m_d->category = std::move(category);
    m_d->counters.assign(counters.size(), 0);
}
StatisticsEngine::~StatisticsEngine() = default;
StatisticsEngine::StatisticsEngine(const StatisticsEngine& o) : m_d(std::make_unique<Data>()) { *this = o; }
StatisticsEngine& StatisticsEngine::operator=(const StatisticsEngine& o)
{
    if (this == &o) return *this;
    // Takes both mutexes without deadlock even when two engines are assigned to each other at
    // once. Self-assignment has returned above, as it would lock one mutex twice.
    std::scoped_lock lock(m_d->mutex, o.m_d->mutex);
    m_d->coreFolder = o.m_d->coreFolder;
    m_d->deviceKey = o.m_d->deviceKey;
    m_d->names = o.m_d->names;
    m_d->category = o.m_d->category;
    m_d->counters = o.m_d->counters;
    m_d->info = o.m_d->info;
    m_d->loaded = o.m_d->loaded;
    // The copy has not read or written the file itself, so its next init() reads it. The claim and
    // the open time are not copied either.
    m_d->held.reset();
    return *this;
}

LONG StatisticsEngine::init()
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    std::string f = m_d->file();
    if (f.empty()) return OPOS_E_ILLEGAL;
    // Stamped before the read: a write in between is read again next time.
    const std::optional<plat::FileStamp> stamp = plat::fileStamp(f);
    // Skips the read when the file is still the one this engine last read or wrote. Without a file
    // the counters stay as they are.
    if (!stamp || stamp != m_d->held) {
        if (auto bytes = plat::readFile(f)) m_d->parse(*bytes);
        m_d->held = stamp;
    }
    m_d->loaded = true;
    m_d->claimed = 1;
    return OPOS_SUCCESS;
}

// Counts the open time before saving, so that it reaches the file. The claim ends even when saving
// fails, which the result then tells.
LONG StatisticsEngine::exit()
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->countPowered();
    m_d->claimed = 0;
    return m_d->save();
}

LONG StatisticsEngine::reset(const std::u16string& names, LONG* extended)
{
    if (extended) *extended = 0;
    std::lock_guard<std::mutex> lock(m_d->mutex);
    std::string list = plat::toUtf8(names);
    if (allRequested(list) || plat::trim(list) == "M_") {
        std::fill(m_d->counters.begin(), m_d->counters.end(), 0);
        return m_d->save();
    }
    auto items = splitList(list);
    // All names are checked before any counter is cleared, so a refused list changes nothing. The
    // extended code adds the item's position from 0: a bad second name gives OPOS_EX_BAD_ARGUMENT
    // + 1.
    for (size_t k = 0; k < items.size(); ++k) {
        if (m_d->counterIndex(items[k]) < 0) {
            if (extended) *extended = OPOS_EX_BAD_ARGUMENT + static_cast<LONG>(k);
            return OPOS_E_ILLEGAL;
        }
    }
    for (auto& n : items) m_d->counters[static_cast<size_t>(m_d->counterIndex(n))] = 0;
    return m_d->save();
}

// The argument carries the list of names in and the XML out; a refused list leaves it unchanged.
LONG StatisticsEngine::retrieve(std::u16string& xml, LONG* extended)
{
    if (extended) *extended = 0;
    std::lock_guard<std::mutex> lock(m_d->mutex);
    // Brings the powered hours up to date for a port that is still open.
    m_d->countPowered();
    std::string list = plat::toUtf8(xml);
    std::vector<int> which;
    if (allRequested(list)) {
        for (size_t i = 0; i < m_d->names.size(); ++i) which.push_back(static_cast<int>(i));
    } else {
        auto items = splitList(list);
        for (size_t k = 0; k < items.size(); ++k) {
            int i = m_d->counterIndex(items[k]);
            if (i < 0) {
                if (extended) *extended = OPOS_EX_BAD_ARGUMENT + static_cast<LONG>(k);
                return OPOS_E_ILLEGAL;
            }
            which.push_back(i);
        }
    }
    xml = plat::toUtf16(m_d->xml(which, true));
    return OPOS_SUCCESS;
}

// Takes a list of name=value items and applies it whole or not at all: with "A=3,B=x", where both
// names are known, item 1 is refused and A keeps its value. For a repeated name the last value
// stands.
LONG StatisticsEngine::update(const std::u16string& settings, LONG* extended)
{
    if (extended) *extended = 0;
    std::lock_guard<std::mutex> lock(m_d->mutex);
    auto items = splitList(plat::toUtf8(settings));
    std::vector<std::pair<int, LONG>> changes;
    for (size_t k = 0; k < items.size(); ++k) {
        auto eq = items[k].find('=');
        int i = eq == std::string::npos
            ? -1
            : m_d->counterIndex(plat::trim(std::string_view(items[k]).substr(0, eq)));
        char* end = nullptr;
        long v = i < 0 ? 0 : std::strtol(items[k].c_str() + eq + 1, &end, 10);
        // An end still at the start of the value means that no number was found. An unknown name
        // or a missing equals sign has already given -1.
        if (i < 0 || end == items[k].c_str() + eq + 1 || v < 0) {
            if (extended) *extended = OPOS_EX_BAD_ARGUMENT + static_cast<LONG>(k);
            return OPOS_E_ILLEGAL;
        }
        changes.emplace_back(i, static_cast<LONG>(v));
    }
    for (auto [i, v] : changes) m_d->counters[static_cast<size_t>(i)] = v;
    return m_d->save();
}

// Changes only the text in memory; the next save writes it.
LONG StatisticsEngine::setText(LONG id, const std::u16string& text)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    if (id < 0 || id >= static_cast<LONG>(kInfoCount)) return OPOS_E_ILLEGAL;
    m_d->info[static_cast<size_t>(id)] = plat::toUtf8(text);
    return OPOS_SUCCESS;
}

// Ids count up from kFirstCounter. The sum stays in memory until a save, and held is cleared
// because the file no longer matches.
LONG StatisticsEngine::add(LONG id, LONG count)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    LONG i = id - kFirstCounter;
    if (i < 0 || i >= static_cast<LONG>(m_d->names.size())) return OPOS_E_ILLEGAL;
    m_d->counters[static_cast<size_t>(i)] += count;
    m_d->held.reset();
    return OPOS_SUCCESS;
}

// Takes no lock itself, since setText() locks the same mutex and it cannot be locked twice by one
// thread.
LONG StatisticsEngine::setDeviceInfo(const std::u16string& name, const std::u16string& value)
{
    std::string n = plat::toUtf8(name);
    for (size_t i = 0; i < kInfoCount; ++i)
        if (plat::equalsNoCase(n, kInfo[i])) return setText(static_cast<LONG>(i), value);
    return OPOS_E_ILLEGAL;
}

void StatisticsEngine::portOpen()
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    // A second open without a close keeps the first start time.
    if (!m_d->openSinceMs) m_d->openSinceMs = plat::clock().nowMs();
}

// The part below an hour stays in poweredMs, so short openings add up: two of 40 minutes count one
// hour and leave 20 minutes.
void StatisticsEngine::portClose()
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->countPowered();
    m_d->openSinceMs = 0;
}

// An id out of range gives 0, the same as a counter that stands at 0.
LONG StatisticsEngine::value(LONG id) const
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    LONG i = id - kFirstCounter;
    return (i >= 0 && i < static_cast<LONG>(m_d->names.size())) ? m_d->counters[static_cast<size_t>(i)] : 0;
}

LONG StatisticsEngine::claimed() const
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    return m_d->claimed;
}

// An id out of range gives an empty name.
std::string StatisticsEngine::nameOf(LONG id) const
{
    LONG i = id - kFirstCounter;
    return (i >= 0 && i < static_cast<LONG>(m_d->names.size())) ? m_d->names[static_cast<size_t>(i)]
                                                                : std::string();
}

}   // namespace iocore
