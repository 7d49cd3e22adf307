// The statistics document on an arbitrary file: opening never crashes; when the file is taken,
// the entry and equipment operations work on whatever tree it holds, what is saved opens again,
// and the retrieval text is a well-formed document with the root's attributes in their order.
#include "fuzz/FuzzCheck.h"
#include "platform/base/Path.h"
#include "posshared/statistics/CStatisticsXmlFile.h"

#include <libxml/parser.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string& folder()
{
    static const std::string made = [] {
        auto f = plat::createTempFolder("statsfile-fuzz");
        if (!f) std::abort();
        return *f;
    }();
    return made;
}

bool wellFormed(const std::string& text)
{
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "x.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlFreeDoc(doc);
    return doc != nullptr;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = plat::joinPath(folder(), "LP1.xml");
    if (!plat::writeFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size), 0600))
        std::abort();

    posshared::CStatisticsXmlFile file;
    if (file.Open(path, "POSPrinter") != posshared::OPOSStatistics::kOk) return 0;
    file.BeginDeferredSaves();
    std::string value, unit;
    const bool hasEvent = file.GetValue("PaperCutCount", value, unit, 0) == 0;
    file.GetValue("CutterCount", value, unit, 1);
    const LONG set = file.SetValues({"PaperCutCount", "HoursPoweredCount"}, {"12", "3"}, {"", "hours"}, 0);
    file.SetValues({"CutterCount_Reset"}, {"1250"}, {""}, 1);
    check(hasEvent == (set == 0));
    for (LONG item = 0; item < 10; ++item) {
        posshared::CStringEx text;
        if (file.GetEquipment(item, text) == 0) file.SetEquipment(item, text);
    }
    std::string xml;
    if (file.Retrieve({"PaperCutCount", "MissingCount"}, {"CutterCount_Reset"}, xml) == 0) {
        check(wellFormed(xml));
        check(xml.find("<UPOSStat version=\"1.11.0\" xmlns:xsi=") != std::string::npos);
    }
    check(file.EndDeferredSaves() == 0);

    posshared::CStatisticsXmlFile again;
    check(again.Open(path, "POSPrinter") == posshared::OPOSStatistics::kOk);
    if (hasEvent) {
        check(again.GetValue("HoursPoweredCount", value, unit, 0) == 0);
    }
    return 0;
}
