/*
 * Gets the printer models to offer from a sealed block in the connected printer.
 * ReadSupportPrinterInfo enters the printer's mode, has readBlock find, fetch and decipher the
 * block, and leaves the mode again. OfferedModels later parses the block's JSON for one area,
 * which GetAreaCode derives from the printer's language, and falls back to the built-in list if
 * that yields nothing. Reading and parsing share only the block, which the caller holds.
 */
#include "pages/NetPrinterPage/SupportPrinterList.h"

#include "platform/base/Clock.h"
#include "utility/include/IEngineManagerFaces.h"

#include <picojson.h>

#include <algorithm>
#include <charconv>

namespace netprinter {

namespace {

constexpr int kModeInTries = 10;
constexpr DWORD kBlockInfoPauseMs = 500;
constexpr unsigned kMaxBlocks = 99;   // block numbers have at most two digits

bool parseUnsigned(const std::string& text, unsigned long long& out)
{
    out = 0;
    if (text.empty()) return false;
    // from_chars takes no blanks or plus sign and reports overflow, and the end check refuses
    // trailing text: "12" passes, "12x" does not. After a failure out may still hold the digits
    // read, so the return value has to be checked.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string infoKey(unsigned j, const char* leaf)
{
    // For 2 and "Size" this gives "BlockData/Intelligent/2/Size".
    return std::string("BlockData/") + kBlockGroup + "/" + std::to_string(j) + "/" + leaf;
}

// Reads the named block into the block when it can; the caller leaves the mode.
void readBlock(IDeviceInfoManager* manager, pagekit::Bytes& block)
{
    Sleep(kBlockInfoPauseMs);
    IDeviceJsonParser* info = nullptr;
    if (manager->GetBlockDataInfo(&info) != pagekit::util::Ok || !info) return;
    std::string text;
    unsigned long long count = 0;
    if (pagekit::ParserGetText(info, std::string("BlockData/") + kBlockGroup + "/RegistrationNumber", text) !=
            pagekit::util::Ok ||
        !parseUnsigned(text, count))
        return;
    // Block numbers start at 1. A block with another or unreadable name is passed over; the first
    // with the wanted name ends the search, whatever comes of it.
    for (unsigned j = 1; j <= std::min<unsigned long long>(count, kMaxBlocks); ++j) {
        if (pagekit::ParserGetText(info, infoKey(j, "Name"), text) != pagekit::util::Ok || text != kBlockName)
            continue;
        unsigned long long size = 0;
        if (pagekit::ParserGetText(info, infoKey(j, "Size"), text) != pagekit::util::Ok ||
            !parseUnsigned(text, size) || size == 0)
            return;
        // Leaves a tenth more than the named size, up to 1048576 bytes: 1000 gives a buffer of
        // 1100.
        const unsigned long long room = std::min<unsigned long long>(size + size / 10, kMaxBlockBuffer);
        pagekit::Bytes buffer(static_cast<size_t>(room));
        DWORD actual = 0;
        if (manager->GetBlockData(kBlockGroup, kBlockName, buffer.data(), DWORD(buffer.size()), &actual, 1) !=
                pagekit::util::Ok ||
            actual > buffer.size())
            return;
        // Cut to the bytes delivered, so that the unused rest of the buffer is not deciphered with
        // them.
        buffer.resize(actual);
        pagekit::Bytes plain;
        // The caller's block is replaced only here, after deciphering has succeeded, so a failure
        // before this leaves it alone.
        if (pagekit::DecryptWithBuiltInPassPhrase(buffer, plain)) block = std::move(plain);
        return;
    }
}

}   // namespace

const std::vector<std::string>& BuiltInModels()
{
    static const std::vector<std::string> models = {
        "QV-V13",   "QV-q35", "QV-q64",   "QV-F47",   "QV-F25II", "QV-F17",   "QV-C47",
        "QV-C47II", "QV-C38", "QV-C38II", "QV-C53II", "QV-C61II", "QV-C46IV", "QV-C46V",
        "QV-C46VI", "QV-C13", "QV-C13II", "QV-C13KP", "QV-N613",
    };
    return models;
}

std::string AreaCodeOf(const std::string& language)
{
    static const std::pair<const char*, const char*> table[] = {
        {"KANJI JAPANESE", "JP"}, {"CHINA GB18030", "SC"}, {"CHINA GB2312", "SC"},
        {"TAIWAN BIG-5", "TC"},   {"THAI 1 PASS", "SA"},   {"KOREA C-5601C", "KO"},
    };
    // The comparison is exact, including case: "kanji japanese" gives "WW".
    for (const auto& [text, area] : table)
        if (language == text) return area;
    return "WW";
}

std::string GetAreaCode(IDeviceInfoManager* manager)
{
    std::string language;
    if (pagekit::GetDeviceJsonText(manager, "PrinterSpec/Spec/Language", language) != pagekit::util::Ok)
        return "WW";
    return AreaCodeOf(language);
}

bool ReadSupportPrinterInfo(IDeviceInfoManager* manager, int maximum, pagekit::Bytes& block)
{
    // These cases return before the printer is touched, so ModeOut is not called for them either.
    if (!manager || maximum == 1 || !block.empty()) return false;
    bool in = false;
    for (int i = 0; i < kModeInTries && !in; ++i) in = manager->ModeIn() == pagekit::util::Ok;
    if (in) readBlock(manager, block);
    // Runs even if none of the ten tries succeeded. The result tells whether the mode was entered,
    // not whether the block was filled; for that the caller looks at the block.
    manager->ModeOut();
    return in;
}

bool ParseSupportPrinterList(const pagekit::Bytes& block, const std::string& area,
                             std::vector<std::string>& models)
{
    models.clear();
    if (block.empty()) return false;
    picojson::value root;
    const std::string json(block.begin(), block.end());
    const std::string error = picojson::parse(root, json);
    if (!error.empty() || !root.is<picojson::object>()) return false;
    const picojson::object& object = root.get<picojson::object>();
    const auto list = object.find("SupportPrinterList");
    // JSON without the array still counts as parsed, with no models; OfferedModels treats both
    // outcomes alike.
    if (list == object.end() || !list->second.is<picojson::array>()) return true;
    // Gives an empty text for a missing member, a member that is no string and an element that is
    // no object, so the loop needs one test for all three.
    auto text = [](const picojson::value& element, const char* member) -> std::string {
        if (!element.is<picojson::object>()) return {};
        const picojson::object& o = element.get<picojson::object>();
        const auto it = o.find(member);
        return it != o.end() && it->second.is<std::string>() ? it->second.get<std::string>() : std::string();
    };
    for (const picojson::value& element : list->second.get<picojson::array>()) {
        const std::string elementArea = text(element, "Area");
        if (elementArea.empty()) break;
        // The area is compared before the model name is read, so an element of another area
        // without a name does not end the list.
        if (elementArea != area) continue;
        const std::string model = text(element, "ModelName");
        if (model.empty()) break;
        if (model.find("KD-Q") != std::string::npos) continue;   // a customer display
        // A repeated model keeps the place of its first appearance.
        if (std::find(models.begin(), models.end(), model) == models.end()) models.push_back(model);
    }
    return true;
}

std::vector<std::string> OfferedModels(const pagekit::Bytes& block, const std::string& area)
{
    std::vector<std::string> models;
    // The second condition matters for an area that the block does not mention: parsing succeeds
    // there with an empty list.
    if (ParseSupportPrinterList(block, area, models) && !models.empty()) return models;
    return BuiltInModels();
}

}   // namespace netprinter
