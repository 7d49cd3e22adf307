#include "portmonitor/CModelSetting.h"

#include "platform/base/Strings.h"
#include "platform/spooler/Winspool.h"
#include "portmonitor/CPrinterHandle.h"

#include <libxml/xmlreader.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace portmonitor {

const char16_t kBuiltInModelSettings[] =
    u"<?xml version=\"1.0\" encoding=\"utf-8\"?><xmlroot>"
    u"<menu>"
    u"<param id=\"FeedCut\" value=\"enable\"/>"
    u"<param id=\"Peripheral\" value=\"enable\"/>"
    u"<param id=\"Tool\" value=\"enable\"/>"
    u"<param id=\"Version\" value=\"enable\"/>"
    u"<param id=\"Language\" value=\"enable\"/></menu>"
    u"<PrinterSpec>"
    u"<param id=\"command_Move_x\" value=\"I1\"/>"
    u"<param id=\"command_Move_x_unit\" value=\"I203\"/>"
    u"<param id=\"command_Move_x_unit_42\" value=\"I203\"/>"
    u"<param id=\"command_Move_y\" value=\"I1\"/>"
    u"<param id=\"command_Move_y_unit\" value=\"I406\"/>"
    u"<param id=\"command_Move_y_unit_42\" value=\"I406\"/>"
    u"<param id=\"command_Image\" value=\"I5\"/>"
    u"<param id=\"command_Image_height\" value=\"I256\"/>"
    u"<param id=\"command_Image_WVN_IMGCMDCTL_FRACTION_ADD_TOP\" value=\"true\"/>"
    u"<param id=\"command_Speed\" value=\"I5\"/>"
    u"<param id=\"command_Speed_max\" value=\"I13\"/>"
    u"<param id=\"command_cut_0\" value=\"B\"/>"
    u"<param id=\"command_cut_1\" value=\"B1D5600\"/>"
    u"<param id=\"command_cut_16\" value=\"B1B4AFF1B4AC1\"/>"
    u"<param id=\"command_cut_17\" value=\"B1D564100\"/>"
    u"<param id=\"dk_support\" value=\"I2\"/>"
    u"<param id=\"command_dk_0\" value=\"B\"/>"
    u"<param id=\"command_dk_1\" value=\"B1B703032C8\"/>"
    u"<param id=\"command_dk_2\" value=\"B1B703132C8\"/>"
    u"<param id=\"command_dk_3\" value=\"B1B703032C81B703132C8\"/>"
    u"<param id=\"command_dk_256\" value=\"B1B7031FA64\"/>"
    u"<param id=\"command_dk_257\" value=\"B1B7031FA641B70300A64\"/>"
    u"<param id=\"command_dk_258\" value=\"B1B7030FA641B70310A64\"/>"
    u"<param id=\"command_dk_512\" value=\"B1B284103006101\"/>"
    u"<param id=\"command_dk_513\" value=\"B1B284103006102\"/>"
    u"<param id=\"command_dk_514\" value=\"B1B284103006103\"/>"
    u"<param id=\"command_dk_515\" value=\"B1B284103006104\"/>"
    u"<param id=\"command_dk_516\" value=\"B1B284103006105\"/>"
    u"<param id=\"layout_PrintableWidth_max\" value=\"I576\"/>"
    u"<param id=\"layout_PrintableWidth_max_42\" value=\"I546\"/>"
    u"<param id=\"layout_PrintableWidth_58_42\" value=\"I378\"/>"
    u"<param id=\"layout_PrintableWidth_58\" value=\"I420\"/>"
    u"<param id=\"resolution_1_x\" value=\"I203\"/>"
    u"<param id=\"resolution_1_y\" value=\"I203\"/>"
    u"<param id=\"codepage_list\" value=\"437,932,850,860,863,865,851,853,857,737,150,1252,866,852,858,120,121,126,130,131,"
    u"720,775,855,861,862,864,869,151,152,1098,153,154,1125,1250,1251,1253,1254,1255,1256,1257,1258,155\"/>"
    u"<param id=\"international_list\" value=\"13,17\"/></PrinterSpec></xmlroot>";

namespace {

struct ReaderFree {
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};
using Reader = std::unique_ptr<xmlTextReader, ReaderFree>;

// The reader's complaints are not ours to print: a broken document just ends the reading.
void quiet(void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}

std::u16string text(const xmlChar* s) { return s ? plat::toUtf16(reinterpret_cast<const char*>(s)) : std::u16string(); }

// An attribute of the current element; false when it is absent.
bool attribute(xmlTextReader* r, const char* name, std::u16string* value)
{
    xmlChar* v = xmlTextReaderGetAttribute(r, reinterpret_cast<const xmlChar*>(name));
    if (!v) return false;
    *value = text(v);
    xmlFree(v);
    return true;
}

enum Next { kStart = 0, kEnd = 1, kError = -1 };

// Reads to the next start or end tag (an element closed in its own tag gives only a start tag).
Next NextElement(xmlTextReader* r, std::u16string* name)
{
    for (;;) {
        const int rc = xmlTextReaderRead(r);
        if (rc == 0) return kEnd;
        if (rc < 0) return kError;
        const int type = xmlTextReaderNodeType(r);
        if (type != XML_READER_TYPE_ELEMENT && type != XML_READER_TYPE_END_ELEMENT) continue;
        const xmlChar* local = xmlTextReaderConstLocalName(r);
        if (!local) return kError;
        *name = text(local);
        return type == XML_READER_TYPE_ELEMENT ? kStart : kEnd;
    }
}

bool ReadParamAttributes(xmlTextReader* r, std::u16string* id, std::u16string* value, std::u16string* info)
{
    if (!attribute(r, "id", id) || !attribute(r, "value", value)) return false;
    info->clear();
    attribute(r, "info", info);
    return true;
}

void ParseParamList(xmlTextReader* r, CModelSetting::ParamMap* params)
{
    std::u16string name, id, value, info;
    while (NextElement(r, &name) == kStart && name == u"param")
        if (ReadParamAttributes(r, &id, &value, &info)) params->emplace(id, std::make_pair(value, info));
}

void ParseGroupContent(xmlTextReader* r, CModelSetting::ListMap* lists)
{
    CModelSetting::ParamMap direct;
    std::u16string name, id, value, info;
    Next next;
    while ((next = NextElement(r, &name)) == kStart) {
        if (name == u"param") {
            if (ReadParamAttributes(r, &id, &value, &info)) direct.emplace(id, std::make_pair(value, info));
        } else {
            CModelSetting::ParamMap list;
            ParseParamList(r, &list);
            lists->emplace(name, std::move(list));
        }
    }
    if (next != kError) lists->emplace(kParamSetting, std::move(direct));
}

void ParseGroup(xmlTextReader* r, CModelSetting::GroupMap* groups)
{
    std::u16string name;
    while (NextElement(r, &name) == kStart) {
        std::u16string key;
        if (!attribute(r, "id", &key) || key.empty()) key = name;
        CModelSetting::ListMap lists;
        ParseGroupContent(r, &lists);
        groups->emplace(key, std::move(lists));
    }
}

bool ParseDocument(xmlTextReader* r, const std::string& input, CModelSetting::GroupMap* groups)
{
    // The first node (the declaration) is passed over. This reader does not show a declaration as
    // a node, so only a document without one gives up its first node here.
    std::string_view head(input);
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    if (head.substr(0, 5) != "<?xml" && xmlTextReaderRead(r) != 1) return false;
    std::u16string name;
    while (NextElement(r, &name) == kStart) ParseGroup(r, groups);
    return true;
}

// The text of printer data: UTF-16 up to the first NUL or the end.
std::u16string dataText(const std::vector<BYTE>& data)
{
    std::u16string s(data.size() / sizeof(char16_t), u'\0');
    if (!s.empty()) std::memcpy(s.data(), data.data(), s.size() * sizeof(char16_t));
    if (const size_t nul = s.find(u'\0'); nul != std::u16string::npos) s.resize(nul);
    return s;
}

}   // namespace

int CModelSetting::LoadUtf8(const std::string& input)
{
    Reader r(xmlReaderForMemory(input.data(), static_cast<int>(input.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!r) return kModelNotLoaded;
    xmlTextReaderSetErrorHandler(r.get(), quiet, nullptr);
    GroupMap groups;
    if (!ParseDocument(r.get(), input, &groups)) return kModelNotLoaded;
    m_maps.push_back(std::move(groups));
    return kModelLoaded;
}

int CModelSetting::LoadFromFile(const std::u16string& path)
{
    m_maps.clear();
    std::ifstream in(plat::toUtf8(path), std::ios::binary);
    if (!in) return kModelNotLoaded;
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadUtf8(input);
}

int CModelSetting::LoadFromPrinter(const std::u16string& printerName, const std::u16string& valueName)
{
    m_maps.clear();
    CPrinterHandle printer(printerName);
    if (!printer.GetHandle()) return kModelNotLoaded;
    return LoadFromPrinterHandle(printer.GetHandle(), valueName);
}

int CModelSetting::LoadFromPrinterHandle(HANDLE printer, const std::u16string& valueName)
{
    m_maps.clear();
    DWORD type = 0, needed = 0;
    GetPrinterDataExW(printer, kDriverDataKey, valueName.c_str(), &type, nullptr, 0, &needed);
    if (needed == 0) return kModelNotLoaded;
    std::vector<BYTE> data(needed);
    if (GetPrinterDataExW(printer, kDriverDataKey, valueName.c_str(), &type, data.data(), needed, &needed) !=
        ERROR_SUCCESS)
        return kModelNotLoaded;
    const std::u16string xml = dataText(data);
    if (xml.empty()) return kModelNotLoaded;
    return LoadUtf8(plat::toUtf8(xml));
}

int CModelSetting::LoadFromText(std::u16string_view xml)
{
    m_maps.clear();
    return LoadUtf8(plat::toUtf8(xml));
}

const CModelSetting::ListMap* CModelSetting::FindList(const std::u16string& group, int* result) const
{
    if (m_maps.empty()) {
        *result = kModelNoDocument;
        return nullptr;
    }
    auto g = m_maps.front().find(group);
    if (g == m_maps.front().end()) {
        *result = kModelMissing;
        return nullptr;
    }
    return &g->second;
}

int CModelSetting::GetParam(const std::u16string& group, const std::u16string&, const std::u16string& list,
                            const std::u16string& id, std::u16string* value, std::u16string* info)
{
    int result = kModelLoaded;
    const ListMap* lists = FindList(group, &result);
    if (!lists) return result;
    auto l = lists->find(list);
    if (l == lists->end()) return kModelMissing;
    value->clear();
    info->clear();
    auto p = l->second.find(id);
    if (p == l->second.end()) return kModelMissing;
    *value = p->second.first;
    *info = p->second.second;
    return kModelLoaded;
}

int CModelSetting::GetRange(const std::u16string& group, const std::u16string&, const std::u16string& list,
                            long* minimum, long* maximum)
{
    int result = kModelLoaded;
    const ListMap* lists = FindList(group, &result);
    if (!lists) return result;
    auto l = lists->find(list);
    if (l == lists->end()) return kModelMissing;
    *minimum = 0;
    auto number = [](const std::u16string& s) {
        long n = 0;
        for (char16_t c : s) {
            if (c < u'0' || c > u'9') break;
            if (n > 100000000L) break;   // far past any range a model has; no overflow
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    auto lo = l->second.find(u"min");
    auto hi = l->second.find(u"max");
    if (lo == l->second.end() || hi == l->second.end()) return kModelMissing;
    *minimum = number(lo->second.first);
    *maximum = number(hi->second.first);
    return kModelLoaded;
}

}   // namespace portmonitor
