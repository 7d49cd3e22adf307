// What the statistics unit's tests share: a statistics document read back with libxml2, its
// check against the test schema with xmllint, the root's start tag, and the registry values of a
// logical device and of the kit key.
#pragma once

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

namespace statstest {

// This key lies one level below kKitRootKey. The folder test puts "TemporaryDir", "Statistics",
// "EnableStatistics" and "OposDir" here, but "StatisticsInfo" in the root key, so the two can't be
// swapped.
constexpr const char16_t* kKitKey = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";
constexpr const char16_t* kKitRootKey = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK";

// The path includes the device class: "POSPrinter\LP1" gives
// "SOFTWARE\OLEforRetail\ServiceOPOS\POSPrinter\LP1".
inline std::u16string deviceKey(const std::string& keyPath)
{
    return u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\" + plat::toUtf16(keyPath);
}
// A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on.
inline void setString(const std::u16string& key, const char16_t* name, const std::string& value)
{
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key.c_str(), name, plat::toUtf16(value).c_str()),
              ERROR_SUCCESS);
}
inline void setDword(const std::u16string& key, const std::string& name, DWORD value)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key.c_str(), plat::toUtf16(name).c_str(), value),
              ERROR_SUCCESS);
}

// A document read back, and what the tests ask of it.
class Xml {
public:
    explicit Xml(const std::string& text)
        : m_doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "stats.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                xmlFreeDoc)
    {}
    bool ok() const { return m_doc != nullptr; }
    // The nodes belong to the document held here and are valid only as long as this object lives.
    xmlNode* root() const { return m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr; }

    // Text and comment nodes are skipped, and a null parent gives an empty list, which lets calls
    // be nested without checks.
    static std::vector<xmlNode*> elements(xmlNode* parent)
    {
        std::vector<xmlNode*> out;
        for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) out.push_back(c);
        return out;
    }
    static std::string name(xmlNode* node) { return node ? reinterpret_cast<const char*>(node->name) : ""; }
    static std::vector<std::string> names(xmlNode* parent)
    {
        std::vector<std::string> out;
        for (xmlNode* c : elements(parent)) out.push_back(name(c));
        return out;
    }
    // The first match wins, so later elements of the same name go unseen.
    static xmlNode* child(xmlNode* parent, const std::string& wanted)
    {
        for (xmlNode* c : elements(parent))
            if (name(c) == wanted) return c;
        return nullptr;
    }
    static std::string text(xmlNode* node)
    {
        if (!node) return "<none>";
        xmlChar* t = xmlNodeGetContent(node);
        std::string s = t ? reinterpret_cast<const char*>(t) : "";
        xmlFree(t);
        return s;
    }
    static std::string attribute(xmlNode* node, const char* name)
    {
        xmlChar* t = node ? xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)) : nullptr;
        std::string s = t ? reinterpret_cast<const char*>(t) : "<none>";
        xmlFree(t);
        return s;
    }
    static std::string ns(xmlNode* node)
    {
        return node && node->ns && node->ns->href ? reinterpret_cast<const char*>(node->ns->href) : "";
    }
    // An entry as "Kind Name=Value[unit]" ("Kind" alone for an empty one).
    static std::string entry(xmlNode* e)
    {
        std::string s = name(e);
        if (elements(e).empty()) return s;
        s += " " + text(child(e, "Name")) + "=" + text(child(e, "Value"));
        if (xmlNode* unit = child(e, "unitofmeasure")) s += "[" + text(unit) + "]";
        return s;
    }
    // The entries come in document order, so comparing them with an expected list checks their
    // order and number too.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (xmlNode* e : elements(child(root(), "Event"))) out.push_back(entry(e));
        return out;
    }

private:
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> m_doc;
};

// The root element's start tag as written.
inline std::string rootStartTag(const std::string& text)
{
    const size_t start = text.find("<UPOSStat");
    return start == std::string::npos ? std::string() : text.substr(start, text.find('>', start) - start + 1);
}

// Compared as text, so attribute order, quotes and spacing all have to match, which a parsed tree
// wouldn't show.
inline std::string expectedRootStartTag()
{
    return "<UPOSStat version=\"1.11.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns=\"http://www.nrf-arts.org/UnifiedPOS/namespace/\" "
           "xsi:schemaLocation=\"http://www.nrf-arts.org/UnifiedPOS/namespace/ UPOSStat.xsd\">";
}

// xmllint's verdict on a document against the test schema.
inline ::testing::AssertionResult matchesSchema(const std::string& text)
{
    outtest::TempFolder folder("possuite-stats-schema");
    const std::string file = folder.at("doc.xml");
    if (!plat::writeFileAtomic(file, text, 0600))
        return ::testing::AssertionFailure() << "cannot write " << file;
    const std::string schema = std::string(POS_SOURCE_DIR) + "/posshared/statistics/tests/UPOSStat-test.xsd";
    std::string out;
    plat::ProcessOptions options;
    options.captureOutput = true;
    const auto code = plat::runProcess("/usr/bin/xmllint", {"--noout", "--nonet", "--schema", schema, file},
                                       30000, &out, options);
    // Only an exit code of 0 passes; a run that yields no code counts as a failure. The message
    // carries both xmllint's output and the document, since the temporary folder doesn't outlast
    // the call.
    if (code && *code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xmllint: " << out << "\n" << text;
}

}   // namespace statstest
