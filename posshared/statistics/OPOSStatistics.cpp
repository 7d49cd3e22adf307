/*
 * Keeps the statistics file as a libxml2 tree in memory and writes it back whole. Open loads or
 * creates the tree; GetStatistic and SetValues look up the root and its "Event" again and then
 * walk the entries, while the equipment calls work on the "Equipment" element. Changes set
 * m_unsaved and go through SaveOrDefer, which saves at once or leaves it to the last
 * EndDeferredSaves. Retrieve builds a second, short-lived document from the first. Public
 * operations hold m_lock and call one another, so the lock must be recursive; cached node pointers
 * are valid only until Close.
 */
#include "posshared/statistics/OPOSStatistics.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/WallClock.h"
#include "posshared/COposMisc.h"
#include "posshared/statistics/StatisticsIds.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sys/stat.h>

namespace posshared {

const char kSchemaInstanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
const char kStatisticsNamespace[] = "http://www.nrf-arts.org/UnifiedPOS/namespace/";
const char kStatisticsSchemaFile[] = "UPOSStat.xsd";
const char kStatisticsVersion[] = "1.11.0";

namespace {

// Octal: owner and group may read and write.
constexpr unsigned kFileMode = 0660;
// Indexed by the kind, so a kind other than 0 or 1 must be turned away before it gets here.
constexpr const char* kEntryElements[] = {"Parameter", "ManufacturerSpecific"};

const xmlChar* x(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The service's texts are in the "ANSI" page; the document holds UTF-8.
std::string toDocument(const std::string& text) { return plat::toUtf8(plat::decode(CP_ACP, text)); }
std::string fromDocument(const xmlChar* text)
{
    // libxml2 gives null for an attribute that is not there; it reads as an empty text.
    if (!text) return {};
    return plat::encode(CP_ACP, plat::toUtf16(reinterpret_cast<const char*>(text)));
}

bool isElement(const xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE &&
        std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

xmlNode* firstElementChild(xmlNode* parent, const char* name)
{
    // A null parent is accepted so that lookups can be nested, as FindEquipmentElement does.
    if (!parent) return nullptr;
    for (xmlNode* child = parent->children; child; child = child->next)
        if (isElement(child, name)) return child;
    return nullptr;
}

bool hasElementChildren(const xmlNode* parent)
{
    // Only elements count: an "Event" holding nothing but text or comments is still without
    // entries.
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) return true;
    return false;
}

std::string textOf(xmlNode* node)
{
    // The content is a copy that belongs to the caller and goes back through xmlFree.
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = fromDocument(content);
    xmlFree(content);
    return text;
}

// The node's children replaced by one text node (the text taken as it is, not as markup).
void setTextOf(xmlNode* node, const std::string& documentText)
{
    while (xmlNode* child = node->children) {
        // Unlinked before it is freed; otherwise node->children would still point to the freed
        // node on the next turn.
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
    xmlAddChild(node, xmlNewDocText(node->doc, x(documentText.c_str())));
}

std::string qualifiedName(const xmlNode* node, const xmlNs* ns)
{
    std::string name;
    // Gives "xsi:schemaLocation" for a prefixed namespace and the bare name for the default one.
    if (ns && ns->prefix) name = std::string(reinterpret_cast<const char*>(ns->prefix)) + ":";
    return name + reinterpret_cast<const char*>(node->name);
}

// libxml2's own writer puts every namespace declaration in front of the attributes; the root's
// attributes must keep their order ("version", the two declarations, "xsi:schemaLocation"), also
// after a load and save. So elements are written here: attributes without a namespace, then the
// declarations, then the qualified attributes.
bool writeElement(xmlTextWriterPtr writer, xmlNode* node)
{
    if (xmlTextWriterStartElement(writer, x(qualifiedName(node, node->ns).c_str())) < 0) return false;
    auto writeAttribute = [&](xmlAttr* attribute) {
        // Null for an attribute with an empty value, which is then written as "" and not dropped.
        xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
        // The cast holds because xmlAttr and xmlNode begin with the same fields, the name among
        // them.
        const std::string name = qualifiedName(reinterpret_cast<xmlNode*>(attribute), attribute->ns);
        const int written = xmlTextWriterWriteAttribute(writer, x(name.c_str()), value ? value : x(""));
        xmlFree(value);
        return written >= 0;
    };
    for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
        if (!attribute->ns && !writeAttribute(attribute)) return false;
    for (xmlNs* ns = node->nsDef; ns; ns = ns->next) {
        // The default namespace has no prefix and is written as "xmlns", the other as "xmlns:xsi".
        std::string name = "xmlns";
        if (ns->prefix) name += std::string(":") + reinterpret_cast<const char*>(ns->prefix);
        if (xmlTextWriterWriteAttribute(writer, x(name.c_str()), ns->href ? ns->href : x("")) < 0)
            return false;
    }
    for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
        if (attribute->ns && !writeAttribute(attribute)) return false;
    for (xmlNode* child = node->children; child; child = child->next) {
        int written = 0;
        switch (child->type) {
        case XML_ELEMENT_NODE:
            if (!writeElement(writer, child)) return false;
            break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            // The writer escapes the text itself, so the raw content is passed. A CDATA section
            // comes out as ordinary escaped text.
            written = xmlTextWriterWriteString(writer, child->content ? child->content : x(""));
            break;
        case XML_COMMENT_NODE:
            written = xmlTextWriterWriteComment(writer, child->content ? child->content : x(""));
            break;
        // Other nodes, such as processing instructions, are left out, and written stays 0.
        default: break;
        }
        if (written < 0) return false;
    }
    return xmlTextWriterEndElement(writer) >= 0;
}

bool serialize(xmlDoc* doc, std::string& out)
{
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root) return false;
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) return false;
    xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
    bool ok = writer != nullptr;
    if (ok) {
        xmlTextWriterSetIndent(writer, 1);
        xmlTextWriterSetIndentString(writer, x("  "));
        ok = xmlTextWriterStartDocument(writer, "1.0", "UTF-8", nullptr) >= 0 && writeElement(writer, root) &&
            xmlTextWriterEndDocument(writer) >= 0;
        // Freeing the writer flushes what it still holds into the buffer, so this comes before the
        // buffer is read, and before the buffer itself is freed.
        xmlFreeTextWriter(writer);
    }
    // The caller's text is replaced only on success.
    if (ok) out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return ok;
}

std::string todayText()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    // The remainders hold the fields to four, two and two digits, so the ten characters and the
    // NUL fit into 16 bytes.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned(now.wYear) % 10000u,
                  unsigned(now.wMonth) % 100u, unsigned(now.wDay) % 100u);
    return text;
}

// The folder must take a new file: one made exclusively under an unpredictable name and removed.
bool folderIsWritable(const std::string& folder)
{
    auto probe = plat::createTempFile("OposTemp", ".tmp", folder);
    if (!probe) return false;
    plat::removeFile(*probe);
    return true;
}

void initLibrary()
{
    // libxml2's global setup runs once per process, before the first document, whichever thread
    // gets here first.
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

}   // namespace

OPOSStatistics::OPOSStatistics() { initLibrary(); }

OPOSStatistics::~OPOSStatistics() { Close(); }

LONG OPOSStatistics::Open(const std::string& path, const std::string& category)
{
    std::lock_guard guard(m_lock);
    // The former document goes first, so an Open that fails leaves no document and an empty path.
    // Changes not yet saved are dropped with it.
    Close();
    if (path.empty() || !folderIsWritable(plat::parentPath(path))) return kFailed;

    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // Anything but a regular file is refused unread; reading a pipe, for example, could block.
        auto bytes = S_ISREG(st.st_mode) ? plat::readFile(path) : std::nullopt;
        if (!bytes) return kFailed;
        // Blank nodes are dropped so that the writer can indent afresh at each save. Nothing is
        // fetched from the network, and a malformed file simply gives null.
        m_fileDoc =
            xmlReadMemory(bytes->data(), static_cast<int>(bytes->size()), path.c_str(), nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        // A statistics file has no document type; one with its own entities is no file of ours.
        if (m_fileDoc && (m_fileDoc->intSubset || m_fileDoc->extSubset)) Close();
        // Reached for a parse failure and for the document closed just above. The file on disk
        // stays as it was; it is not replaced by a new one.
        if (!m_fileDoc) return kFailed;
        m_path = path;
        return kOk;
    }
    // Only a missing file is made anew; a folder that is gone or closed fails.
    if (errno != ENOENT || !plat::directoryExists(plat::parentPath(path))) return kFailed;
    m_fileDoc = xmlNewDoc(x("1.0"));
    // The first save runs while m_path is still empty; SaveFile takes that case as the document's
    // own file.
    if (!m_fileDoc || CreateDocument(kFileDocument, category) != kOk || SaveFile(path) != kOk) {
        Close();
        return kFailed;
    }
    COposMisc::SetEveryoneAccess(path);
    // Set only after everything has worked, since later saves go to this path.
    m_path = path;
    return kCreated;
}

LONG OPOSStatistics::CreateDocument(LONG documentKind, const std::string& category)
{
    xmlDoc* doc = document(documentKind);
    if (!doc) return kFailed;
    xmlNode* top = xmlNewDocNode(doc, nullptr, x("UPOSStat"), nullptr);
    if (!top) return kFailed;
    // From here the document owns the element, so a failure further down needs no clean-up of it:
    // freeing the document frees the tree.
    xmlDocSetRootElement(doc, top);
    xmlNewProp(top, x("version"), x(kStatisticsVersion));
    // The order of these two declarations is the order in which writeElement puts them out.
    xmlNs* xsi = xmlNewNs(top, x(kSchemaInstanceNamespace), x("xsi"));
    xmlNs* statistics = xmlNewNs(top, x(kStatisticsNamespace), nullptr);
    if (!xsi || !statistics) return kFailed;
    xmlSetNs(top, statistics);
    // A schema location is a pair: the namespace, a space, and the file that describes it.
    const std::string location = std::string(kStatisticsNamespace) + " " + kStatisticsSchemaFile;
    xmlNewNsProp(top, xsi, x("schemaLocation"), x(location.c_str()));
    // Must be set before the first CreateElementNS, which searches the namespace from the root;
    // without it the elements would carry none.
    root(documentKind) = top;

    xmlNode* event = CreateElementNS(documentKind, "Event");
    if (!event || !xmlAddChild(top, event)) return kFailed;
    // The retrieval document stops here: Retrieve copies the file's "Equipment" into it after the
    // entries.
    if (documentKind != kFileDocument) return kOk;
    xmlNode* equipment = CreateElementNS(documentKind, "Equipment");
    if (!equipment || !xmlAddChild(top, equipment)) return kFailed;
    for (const char* name : stats::kEquipmentNames) {
        xmlNode* item = CreateElementNS(documentKind, name);
        if (!item || !xmlAddChild(equipment, item)) return kFailed;
        if (std::strcmp(name, "DeviceCategory") == 0)
            xmlNewProp(item, x("UPOS"), x(toDocument(category).c_str()));
        else if (std::strcmp(name, "InstallationDate") == 0)
            setTextOf(item, todayText());
    }
    return kOk;
}

LONG OPOSStatistics::GetRootElement(LONG documentKind)
{
    // Looked up again at each operation, and the cached root is set to null when there is no
    // document.
    xmlDoc* doc = document(documentKind);
    xmlNode* top = doc ? xmlDocGetRootElement(doc) : nullptr;
    root(documentKind) = top;
    return top ? kOk : kFailed;
}

xmlNode* OPOSStatistics::FindEventNode(LONG documentKind)
{
    return firstElementChild(root(documentKind), "Event");
}

xmlNode* OPOSStatistics::CreateElementNS(LONG documentKind, const char* name)
{
    xmlDoc* doc = document(documentKind);
    xmlNode* top = root(documentKind);
    if (!doc) return nullptr;
    // Finds the namespace declared on the root, so the new element shares it and repeats no
    // declaration. The element returned is not linked yet: the caller adds it to the tree or frees
    // it.
    xmlNs* ns = top ? xmlSearchNsByHref(doc, top, x(kStatisticsNamespace)) : nullptr;
    return xmlNewDocNode(doc, ns, x(name), nullptr);
}

xmlNode* OPOSStatistics::AddTextElement(LONG documentKind, const char* name, const std::string& text,
                                        xmlNode* parent)
{
    xmlNode* element = CreateElementNS(documentKind, name);
    if (!element) return nullptr;
    setTextOf(element, toDocument(text));
    if (!xmlAddChild(parent, element)) {
        // Not linked to a parent, the element would belong to nobody.
        xmlFreeNode(element);
        return nullptr;
    }
    return element;
}

LONG OPOSStatistics::SetStatistic(const std::string& name, const std::string& value, const std::string& unit,
                                  LONG kind)
{
    // The caller has checked the kind and set m_fileEvent.
    const char* entryName = kEntryElements[kind];
    if (!hasElementChildren(m_fileEvent)) {
        // An empty entry of each kind, taken by the first statistic of its kind.
        xmlNode* parameter = CreateElementNS(kFileDocument, "Parameter");
        xmlNode* maker = CreateElementNS(kFileDocument, "ManufacturerSpecific");
        if (!parameter || !maker) {
            // One of the two may be null, which xmlFreeNode accepts.
            xmlFreeNode(parameter);
            xmlFreeNode(maker);
            return kFailed;
        }
        xmlAddChild(m_fileEvent, parameter);
        xmlAddChild(m_fileEvent, maker);
        m_firstMaker = maker;
    }
    for (xmlNode* child = m_fileEvent->children; child; child = child->next) {
        if (!m_firstMaker && isElement(child, "ManufacturerSpecific")) m_firstMaker = child;
        // WriteEntry answers 2 for an entry of another name, and the walk goes on. An entry
        // without a name takes this statistic, which is how the empty ones are used up.
        if (isElement(child, entryName) && WriteEntry(name, value, unit, child) == kOk) return kOk;
    }
    xmlNode* entry = CreateElementNS(kFileDocument, entryName);
    if (!entry) return kFailed;
    // Standard entries go in front of the first maker entry, so the two groups stay apart: with A
    // in the first "Parameter", a new B gives A, B and then the maker's entries.
    if (kind == 0 && m_firstMaker)
        xmlAddPrevSibling(m_firstMaker, entry);
    else
        xmlAddChild(m_fileEvent, entry);
    return WriteEntry(name, value, unit, entry);
}

LONG OPOSStatistics::WriteEntry(const std::string& name, const std::string& value, const std::string& unit,
                                xmlNode* entry)
{
    // A child is found by its name, or made holding the text when the entry lacks it.
    auto child = [&](const char* element, const std::string& text, bool& made) -> xmlNode* {
        made = false;
        if (xmlNode* found = firstElementChild(entry, element)) return found;
        made = true;
        return AddTextElement(kFileDocument, element, text, entry);
    };
    bool made = false;
    // In an empty entry the name is made here, so the comparison below then holds.
    xmlNode* nameNode = child("Name", name, made);
    if (!nameNode) return kFailed;
    // The entry belongs to another statistic; nothing in it has been changed.
    if (textOf(nameNode) != name) return 2;
    xmlNode* valueNode = child("Value", value, made);
    if (!valueNode) return kFailed;
    // A child made just now already holds the text.
    if (!made) setTextOf(valueNode, toDocument(value));
    // An empty unit means none was given: a unit already in the entry stays.
    if (!unit.empty()) {
        xmlNode* unitNode = child("unitofmeasure", unit, made);
        if (!unitNode) return kFailed;
        if (!made) setTextOf(unitNode, toDocument(unit));
    }
    return kOk;
}

std::string OPOSStatistics::ReadEntry(const std::string& name, xmlNode* entry, std::string& unit)
{
    xmlNode* nameNode = firstElementChild(entry, "Name");
    // An empty result stands for another name, a missing value and an empty value alike. The unit
    // is touched only when the name matches and a value element exists.
    if (!nameNode || textOf(nameNode) != name) return {};
    xmlNode* valueNode = firstElementChild(entry, "Value");
    if (!valueNode) return {};
    if (xmlNode* unitNode = firstElementChild(entry, "unitofmeasure")) unit = textOf(unitNode);
    return textOf(valueNode);
}

void OPOSStatistics::FindStatistic(const std::string& name, std::string& value, std::string& unit, LONG kind)
{
    // Without any entry both texts are emptied; with entries but no match they keep what the
    // caller passed in. Retrieve has to allow for both.
    if (!hasElementChildren(m_fileEvent)) {
        value.clear();
        unit.clear();
        return;
    }
    // The last matching entry with a value wins.
    for (xmlNode* child = m_fileEvent->children; child; child = child->next) {
        if (!isElement(child, kEntryElements[kind])) continue;
        std::string found = ReadEntry(name, child, unit);
        if (!found.empty()) value = std::move(found);
    }
}

LONG OPOSStatistics::GetStatistic(const std::string& name, std::string& value, std::string& unit, LONG kind)
{
    std::lock_guard guard(m_lock);
    if (GetRootElement(kFileDocument) != kOk || !(m_fileEvent = FindEventNode(kFileDocument))) return kFailed;
    // Checked before FindStatistic, which uses the kind as an index.
    if (kind != 0 && kind != 1) return kFailed;
    FindStatistic(name, value, unit, kind);
    return kOk;
}

LONG OPOSStatistics::SetValues(const std::vector<std::string>& names, const std::vector<std::string>& values,
                               const std::vector<std::string>& units, LONG kind)
{
    std::lock_guard guard(m_lock);
    if (GetRootElement(kFileDocument) != kOk || !(m_fileEvent = FindEventNode(kFileDocument))) return kFailed;
    // The three lists are read side by side, so they must be of equal length; nothing is changed
    // otherwise.
    if ((kind != 0 && kind != 1) || names.size() != values.size() || names.size() != units.size())
        return kFailed;
    // One entry that fails does not stop the rest: the others are still set and saved, and the
    // failure is reported at the end.
    LONG result = kOk;
    for (size_t i = 0; i < names.size(); ++i)
        if (SetStatistic(names[i], values[i], units[i], kind) == kFailed) result = kFailed;
    m_unsaved = true;
    return SaveOrDefer() == kOk ? result : kFailed;
}

LONG OPOSStatistics::Retrieve(const std::vector<std::string>& standardNames,
                              const std::vector<std::string>& makerNames, std::string& xmlText)
{
    std::lock_guard guard(m_lock);
    ReleaseRetrieval();
    m_retrievalDoc = xmlNewDoc(x("1.0"));
    LONG result = kFailed;
    if (m_retrievalDoc && CreateDocument(kRetrievalDocument, "") == kOk &&
        GetRootElement(kRetrievalDocument) == kOk && GetRootElement(kFileDocument) == kOk &&
        (m_fileEvent = FindEventNode(kFileDocument)) &&
        (m_retrievalEvent = FindEventNode(kRetrievalDocument))) {
        bool built = true;
        auto addEntries = [&](const std::vector<std::string>& names, LONG kind) {
            for (const std::string& name : names) {
                // Each name starts from "0" without a unit, so a name the file lacks never shows
                // the previous name's value.
                std::string value = "0", unit;
                FindStatistic(name, value, unit, kind);
                // Needed although the value began as "0": FindStatistic empties it when the file
                // has no entries at all.
                if (value.empty()) value = "0";
                // A negative standard counter is shown as an empty value, "-1" as "". Text that is
                // no number reads as 0 here and stays as it is.
                if (kind == 0 && std::strtol(value.c_str(), nullptr, 10) < 0) value.clear();
                xmlNode* entry = CreateElementNS(kRetrievalDocument, kEntryElements[kind]);
                if (!entry || !xmlAddChild(m_retrievalEvent, entry) ||
                    !AddTextElement(kRetrievalDocument, "Name", name, entry) ||
                    !AddTextElement(kRetrievalDocument, "Value", value, entry) ||
                    (!unit.empty() && !AddTextElement(kRetrievalDocument, "unitofmeasure", unit, entry)))
                    built = false;
            }
        };
        addEntries(standardNames, 0);
        addEntries(makerNames, 1);
        xmlNode* equipment = firstElementChild(m_fileRoot, "Equipment");
        // The equipment is copied last, so it follows "Event" as in the file. The caller's text is
        // set only when every step before has worked.
        if (built && equipment && CopyInto(equipment, m_retrievalRoot) && serialize(m_retrievalDoc, xmlText))
            result = kOk;
    }
    ReleaseRetrieval();
    return result;
}

bool OPOSStatistics::CopyInto(xmlNode* source, xmlNode* parent)
{
    // Made anew in the retrieval document, so the copy is in its namespace and declares none.
    xmlNode* copy = CreateElementNS(kRetrievalDocument, reinterpret_cast<const char*>(source->name));
    // Linked before its children are made, so a failure deeper down leaves a part of the tree that
    // the retrieval document still frees.
    if (!copy || !xmlAddChild(parent, copy)) {
        xmlFreeNode(copy);
        return false;
    }
    for (xmlAttr* attribute = source->properties; attribute; attribute = attribute->next) {
        xmlChar* value = xmlNodeListGetString(source->doc, attribute->children, 1);
        // The attribute is made without a namespace; its text is already UTF-8 and needs no
        // conversion.
        xmlNewProp(copy, attribute->name, value ? value : x(""));
        xmlFree(value);
    }
    for (xmlNode* child = source->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            if (!CopyInto(child, copy)) return false;
        } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            // Text goes over unconverted for the same reason. Comments and other nodes are not
            // copied.
            xmlAddChild(copy, xmlNewDocText(m_retrievalDoc, child->content));
        }
    }
    return true;
}

xmlNode* OPOSStatistics::FindEquipmentElement(const std::string& name)
{
    if (!m_fileDoc) return nullptr;
    // Opening an existing file does not set the cached root, so an equipment call that comes first
    // fetches it here.
    if (!m_fileRoot) m_fileRoot = xmlDocGetRootElement(m_fileDoc);
    return firstElementChild(firstElementChild(m_fileRoot, "Equipment"), name.c_str());
}

LONG OPOSStatistics::GetEquipmentValue(const std::string& name, std::string& value)
{
    std::lock_guard guard(m_lock);
    xmlNode* element = FindEquipmentElement(name);
    if (!element) return kFailed;
    // The category is kept in the element's "UPOS" attribute, not in its text as for the other
    // items.
    if (name == "DeviceCategory") {
        xmlChar* category = xmlGetProp(element, x("UPOS"));
        value = fromDocument(category);
        xmlFree(category);
    } else {
        value = textOf(element);
    }
    return kOk;
}

LONG OPOSStatistics::SetEquipmentValue(const std::string& name, const std::string& value)
{
    std::lock_guard guard(m_lock);
    xmlNode* element = FindEquipmentElement(name);
    if (!element) return kFailed;
    if (name == "DeviceCategory") {
        if (xmlHasProp(element, x("UPOS"))) xmlSetProp(element, x("UPOS"), x(toDocument(value).c_str()));
    } else {
        setTextOf(element, toDocument(value));
    }
    m_unsaved = true;
    return SaveOrDefer();
}

LONG OPOSStatistics::SaveFile(const std::string& path)
{
    std::lock_guard guard(m_lock);
    std::string text;
    // The whole text is made before the file is touched, so a tree that cannot be written leaves
    // the file alone.
    if (!m_fileDoc || path.empty() || !serialize(m_fileDoc, text)) return kFailed;
    if (!plat::writeFileAtomic(path, text, kFileMode)) return kFailed;
    // A copy saved under another path leaves the changes marked unsaved for the document's own
    // file.
    if (path == m_path || m_path.empty()) m_unsaved = false;
    return kOk;
}

LONG OPOSStatistics::SaveOrDefer()
{
    // Success here means only that the save is put off; its real result comes from
    // EndDeferredSaves.
    if (m_deferDepth > 0) return kOk;
    return SaveFile(m_path);
}

void OPOSStatistics::BeginDeferredSaves()
{
    std::lock_guard guard(m_lock);
    // Deferrals nest: at depth 2 the first end saves nothing, and the second saves once for all
    // changes.
    ++m_deferDepth;
}

LONG OPOSStatistics::EndDeferredSaves()
{
    std::lock_guard guard(m_lock);
    // An end without a beginning leaves the depth at 0.
    if (m_deferDepth > 0) --m_deferDepth;
    // After a failed save m_unsaved is still set, so a later end tries again.
    if (m_deferDepth > 0 || !m_unsaved || !m_fileDoc) return kOk;
    return SaveFile(m_path);
}

std::string OPOSStatistics::SerializeFile()
{
    std::lock_guard guard(m_lock);
    std::string text;
    // Without a document the text stays empty.
    serialize(m_fileDoc, text);
    return text;
}

void OPOSStatistics::ReleaseRetrieval()
{
    // Both point into the document that is freed next.
    m_retrievalEvent = nullptr;
    m_retrievalRoot = nullptr;
    if (m_retrievalDoc) xmlFreeDoc(m_retrievalDoc);
    m_retrievalDoc = nullptr;
}

LONG OPOSStatistics::Close()
{
    std::lock_guard guard(m_lock);
    // The cached nodes belong to the tree freed below. m_deferDepth is left as it is, because the
    // matching EndDeferredSaves calls are still to come.
    m_firstMaker = nullptr;
    m_fileEvent = nullptr;
    m_fileRoot = nullptr;
    if (m_fileDoc) xmlFreeDoc(m_fileDoc);
    m_fileDoc = nullptr;
    ReleaseRetrieval();
    m_path.clear();
    m_unsaved = false;
    return kOk;
}

}   // namespace posshared
