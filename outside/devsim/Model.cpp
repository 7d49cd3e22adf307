// Model files: one JSON object per simulated model.
#include "outside/devsim/Printer.h"

#include "platform/base/Path.h"

#include <picojson.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace devsim {

bool Model::hasCapability(const std::string& c) const
{
    return std::find(capabilities.begin(), capabilities.end(), c) != capabilities.end();
}

namespace {

struct Reader {
    const picojson::object& obj;
    std::string& error;

    const picojson::value* find(const char* key) const
    {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &it->second;
    }
    bool text(const char* key, std::string& out, bool required)
    {
        const picojson::value* v = find(key);
        if (!v) {
            if (required) error = std::string("missing \"") + key + "\"";
            return !required;
        }
        if (!v->is<std::string>()) {
            error = std::string("\"") + key + "\" must be a text";
            return false;
        }
        out = v->get<std::string>();
        return true;
    }
    template <typename T> bool number(const char* key, T& out, double lo, double hi)
    {
        const picojson::value* v = find(key);
        if (!v) return true;
        if (!v->is<double>() || v->get<double>() < lo || v->get<double>() > hi ||
            std::floor(v->get<double>()) != v->get<double>()) {
            error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(long(lo)) +
                " to " + std::to_string(long(hi));
            return false;
        }
        out = static_cast<T>(v->get<double>());
        return true;
    }
    bool texts(const char* key, std::vector<std::string>& out)
    {
        const picojson::value* v = find(key);
        if (!v) return true;
        if (!v->is<picojson::array>()) {
            error = std::string("\"") + key + "\" must be a list";
            return false;
        }
        for (const auto& e : v->get<picojson::array>()) {
            if (!e.is<std::string>()) {
                error = std::string("\"") + key + "\" must hold texts";
                return false;
            }
            out.push_back(e.get<std::string>());
        }
        return true;
    }
    bool numbers(const char* key, std::vector<int>& out)
    {
        const picojson::value* v = find(key);
        if (!v) return true;
        if (!v->is<picojson::array>()) {
            error = std::string("\"") + key + "\" must be a list";
            return false;
        }
        for (const auto& e : v->get<picojson::array>()) {
            if (!e.is<double>()) {
                error = std::string("\"") + key + "\" must hold numbers";
                return false;
            }
            out.push_back(static_cast<int>(e.get<double>()));
        }
        return true;
    }
    // {"number": value} with number 1..255 and value up to max.
    template <typename T> bool numberTable(const char* key, std::map<int, T>& out, double max)
    {
        const picojson::value* v = find(key);
        if (!v) return true;
        if (!v->is<picojson::object>()) {
            error = std::string("\"") + key + "\" must be an object";
            return false;
        }
        for (const auto& entry : v->get<picojson::object>()) {
            const std::string& k = entry.first;
            const picojson::value& e = entry.second;
            char* end = nullptr;
            long n = std::strtol(k.c_str(), &end, 10);
            bool ok = !k.empty() && !*end && n >= 1 && n <= 255 && e.is<double>();
            double d = ok ? e.get<double>() : -1;
            if (!ok || d < 0 || d > max || std::floor(d) != d) {
                error = std::string("\"") + key + "\": bad entry \"" + k + "\"";
                return false;
            }
            out[static_cast<int>(n)] = static_cast<T>(d);
        }
        return true;
    }
    bool fail(std::string why)
    {
        error = std::move(why);
        return false;
    }
    bool settings(std::map<std::string, SettingValue>& out)
    {
        const picojson::value* v = find("settings");
        if (!v) return true;
        if (!v->is<picojson::object>()) {
            error = "\"settings\" must be an object";
            return false;
        }
        for (const auto& [k, e] : v->get<picojson::object>()) {
            SettingValue sv;
            if (e.is<std::string>()) {
                sv.value = e.get<std::string>();
            } else if (e.is<picojson::object>()) {
                const auto& o = e.get<picojson::object>();
                auto val = o.find("value");
                auto rs = o.find("restart");
                auto sl = o.find("sealed");
                auto wo = o.find("writeOnly");
                auto flag = [&](const picojson::object::const_iterator& f) {
                    return f == o.end() || f->second.is<bool>();
                };
                if (val == o.end() || !val->second.is<std::string>() || !flag(rs) || !flag(sl) || !flag(wo)) {
                    error = "\"settings\": bad entry \"" + k + "\"";
                    return false;
                }
                sv.value = val->second.get<std::string>();
                sv.needsRestart = rs != o.end() && rs->second.get<bool>();
                sv.sealed = sl != o.end() && sl->second.get<bool>();
                sv.writeOnly = wo != o.end() && wo->second.get<bool>();
            } else {
                error = "\"settings\": bad entry \"" + k + "\"";
                return false;
            }
            out[k] = sv;
        }
        return true;
    }
};

// The maker's and the model's names and numbers, as the identity requests answer them. Identity
// bytes travel in replies whose bits 4 and 7 must stay clear; a model id with them set is answered
// through the extended model-id request.
bool loadIdentity(Reader& r, Model& m)
{
    int settingByte = -1;
    if (!r.text("maker", m.maker, true) || !r.text("modelName", m.modelName, true) ||
        !r.text("typeName", m.typeName, false) || !r.text("serialNumber", m.serialNumber, true) ||
        !r.text("firmware", m.firmware, true) || !r.text("languageFont", m.languageFont, false) ||
        !r.text("interface", m.interfaceKind, false) || !r.text("capabilityText", m.capabilityText, false) ||
        !r.text("narrowPaperText", m.narrowPaperText, false) || !r.number("modelId", m.modelId, 0, 255) ||
        !r.number("typeId", m.typeId, 0, 0x6F) || !r.number("romVersionId", m.romVersionId, 0, 0x6F) ||
        !r.number("id4", m.id4, 0, 255) || !r.number("infoBits", m.infoBits, 0, 0xFFFF) ||
        !r.number("settingModelByte", settingByte, 0, 255))
        return false;
    if ((m.typeId & 0x90) || (m.romVersionId & 0x90))
        return r.fail("identity bytes must have bits 4 and 7 clear");
    m.settingModelByte = static_cast<std::uint8_t>(settingByte >= 0 ? settingByte : m.modelId);
    // Identity texts go out NUL-terminated: a NUL inside would cut the reply short.
    for (const std::string* t : {&m.maker, &m.modelName, &m.serialNumber, &m.firmware, &m.languageFont,
                                 &m.capabilityText, &m.narrowPaperText})
        if (t->find('\0') != std::string::npos) return r.fail("identity texts must not contain NUL");
    return true;
}

// The print head, its fonts and code pages, and the stations and capabilities the model has.
bool loadPrinting(Reader& r, Model& m)
{
    std::vector<int> motion, fontCells;
    if (!r.number("dpi", m.dpi, 60, 600) || !r.number("printableDots", m.printableDots, 64, 4096) ||
        !r.numbers("motionUnits", motion) || !r.numbers("fontCells", fontCells) ||
        !r.texts("fonts", m.fonts) || !r.numbers("codePages", m.codePages) ||
        !r.texts("stations", m.stations) || !r.texts("capabilities", m.capabilities))
        return false;
    if (!motion.empty()) {
        if (motion.size() != 2 || motion[0] < 1 || motion[1] < 1 || motion[0] > 4800 || motion[1] > 4800)
            return r.fail("motionUnits must be two numbers from 1 to 4800");
        m.motionX = motion[0];
        m.motionY = motion[1];
    }
    if (fontCells.empty()) return true;
    if (fontCells.size() != 2 && fontCells.size() != 4)
        return r.fail("fontCells must be a width and a height for font A, and for font B");
    for (size_t i = 0; i < fontCells.size(); i += 2) {
        if (fontCells[i] < 6 || fontCells[i] > 12 || fontCells[i + 1] < 7 || fontCells[i + 1] > 9)
            return r.fail("fontCells: each cell 6 to 12 dots wide and 7 to 9 high");
        m.fontCells[i / 2] = {fontCells[i], fontCells[i + 1]};
    }
    return true;
}

// The receipt paper: its widths, and labels with their layout.
bool loadPaper(Reader& r, Model& m)
{
    std::vector<int> labels;
    if (!r.numbers("paperWidthsMm", m.paperWidthsMm) || !r.number("paperLayout", m.paperLayout, 0, 255) ||
        !r.numbers("labels", labels) || !r.number("layoutKind", m.layoutKind, -1, 3) ||
        !r.number("labelWaitingBit", m.labelWaitingBit, 1, 0x80))
        return false;
    if (labels.empty()) return true;
    if (labels.size() != 2 || labels[0] < 1 || labels[1] < 0 || labels[0] > 16384 || labels[1] > 16384)
        return r.fail("labels must be a label length from 1 and a gap from 0 dots, at most 16384");
    m.labelDots = labels[0];
    m.gapDots = labels[1];
    return true;
}

// The slip station's status bits and its faces.
bool loadSlip(Reader& r, Model& m)
{
    std::string slipBits;
    std::vector<int> slipDots;
    if (!r.text("slipStatusBits", slipBits, false) || !r.numbers("slipDots", slipDots)) return false;
    if (!slipBits.empty() && slipBits != "inkjet" && slipBits != "fullslip" && slipBits != "halfslip" &&
        slipBits != "legacy")
        return r.fail(
            "slipStatusBits must be \"inkjet\", \"fullslip\", \"halfslip\" or \"legacy\" when given");
    m.inkjetSlipBits = slipBits == "inkjet";
    m.fullSlipBits = slipBits == "fullslip" || slipBits == "halfslip" || slipBits == "legacy";
    m.halfSlipBits = slipBits == "halfslip";
    m.legacySlipBits = slipBits == "legacy";
    if (slipDots.empty()) return true;
    if (slipDots.size() != 2 || slipDots[0] < 64 || slipDots[1] < 64 || slipDots[0] > 4096 ||
        slipDots[1] > 4096)
        return r.fail("slipDots must be the front's and the back's width, 64 to 4096 dots each");
    m.slipDots = {slipDots[0], slipDots[1]};
    return true;
}

// The times of a restart, the slip's stamp and a buzzer pattern, the buzzer's end reply, the
// drawers' sensor level and the memory switch of the power-on notice.
bool loadTimesAndSignals(Reader& r, Model& m)
{
    std::string drawerLevel = "high";
    std::vector<int> noticeSwitch;
    if (!r.number("restartMs", m.restartMs, 0, 600000) || !r.number("stampMs", m.stampMs, 0, 600000) ||
        !r.number("buzzerPatternMs", m.buzzerPatternMs, 0, 60000) ||
        !r.text("buzzerEndReply", m.buzzerEndReply, false) ||
        !r.text("drawerOpenLevel", drawerLevel, false) || !r.numbers("powerNoticeSwitch", noticeSwitch))
        return false;
    if (!noticeSwitch.empty()) {
        if (noticeSwitch.size() != 2 || noticeSwitch[0] < 1 || noticeSwitch[0] > 255 || noticeSwitch[1] < 1 ||
            noticeSwitch[1] > 8)
            return r.fail("powerNoticeSwitch must be [switch bank 1 to 255, switch 1 to 8]");
        m.noticeSwitchBank = noticeSwitch[0];
        m.noticeSwitch = noticeSwitch[1];
    }
    if (m.buzzerEndReply.size() != 2) return r.fail("buzzerEndReply must be two characters");
    if (drawerLevel != "high" && drawerLevel != "low")
        return r.fail("drawerOpenLevel must be \"high\" or \"low\"");
    m.drawerOpenHigh = drawerLevel == "high";
    return true;
}

// The graphics memories and the form of the key list.
bool loadGraphicsMemory(Reader& r, Model& m)
{
    std::string keyList = "blocks";
    if (!r.text("nvKeyList", keyList, false) || !r.number("nvGraphicsBytes", m.nvGraphicsBytes, 0, 1 << 30) ||
        !r.number("downloadGraphicsBytes", m.downloadGraphicsBytes, 0, 1 << 30))
        return false;
    if (keyList != "plain" && keyList != "blocks") return r.fail("nvKeyList must be \"plain\" or \"blocks\"");
    m.nvKeyListBlocks = keyList == "blocks";
    return true;
}

// The true/false keys: an absent one keeps its default.
bool loadFlags(Reader& r, Model& m)
{
    const std::pair<const char*, bool*> flags[] = {
        {"paperFromValue3", &m.paperFromValue3}, {"paperFromValue117", &m.paperFromValue117}, {"impact", &m.impact},
        {"micrReader", &m.micrReader},           {"slipSecondSensors", &m.slipSecondSensors}, {"slipTakesForm", &m.slipTakesForm},
    };
    for (const auto& [key, target] : flags) {
        const picojson::value* v = r.find(key);
        if (!v) continue;
        if (!v->is<bool>()) return r.fail(std::string("\"") + key + "\" must be true or false");
        *target = v->get<bool>();
    }
    return true;
}

// The live values at power-on: memory switches, customize values and the settings tree, which the
// pages read the identity from as well.
bool loadLiveValues(Reader& r, Model& m)
{
    if (!r.numberTable("memorySwitches", m.memorySwitches, 255) ||
        !r.numberTable("customizeValues", m.customizeValues, 65535) || !r.settings(m.settings))
        return false;
    m.settings.try_emplace("PrinterSpec/Product/ProductName", SettingValue{m.modelName, false});
    m.settings.try_emplace("PrinterSpec/Product/TypeName", SettingValue{m.typeName, false});
    m.settings.try_emplace("PrinterSpec/Product/SerialNo", SettingValue{m.serialNumber, false});
    m.settings.try_emplace("PrinterSpec/Product/Maker", SettingValue{m.maker, false});
    m.settings.try_emplace("PrinterSpec/Product/FirmwareVersion", SettingValue{m.firmware, false});
    return true;
}

bool loadTse(Reader& r, Model& m)
{
    const picojson::value* tse = r.find("tse");
    if (!tse) return true;
    if (!tse->is<picojson::object>()) return r.fail("\"tse\" must be an object");
    m.tse = tse->serialize();
    return true;
}

// The customer display's stored pictures, each a block of one colour by its two-character key.
bool loadStoredPictures(Reader& r, const picojson::value& stored, Model::CustomerDisplay& c)
{
    if (!stored.is<picojson::object>()) return r.fail("customerDisplay storedPictures must be an object");
    for (const auto& [key, entry] : stored.get<picojson::object>()) {
        if (key.size() != 2 || !entry.is<picojson::object>())
            return r.fail("customerDisplay storedPictures: a two-character key and an object each");
        std::string why;
        Reader e{entry.get<picojson::object>(), why};
        Model::CustomerDisplay::StoredPicture& picture = c.storedPictures[key];
        std::string colour;
        if (!e.number("width", picture.width, 1, 4096) || !e.number("height", picture.height, 1, 4096) ||
            !e.text("colour", colour, true))
            return r.fail("customerDisplay storedPictures " + key + ": " + why);
        char* end = nullptr;
        const unsigned long rgb =
            colour.size() == 7 && colour[0] == '#' ? std::strtoul(colour.c_str() + 1, &end, 16) : 0;
        if (!end || *end || picture.width == 0 || picture.height == 0)
            return r.fail("customerDisplay storedPictures " + key + ": width, height and \"#RRGGBB\"");
        picture.colour = static_cast<std::uint32_t>(rgb);
    }
    return true;
}

bool loadCustomerDisplay(Reader& r, Model& m)
{
    const picojson::value* v = r.find("customerDisplay");
    if (!v) return true;
    if (!v->is<picojson::object>()) return r.fail("\"customerDisplay\" must be an object");
    std::string why;
    Reader d{v->get<picojson::object>(), why};
    Model::CustomerDisplay& c = m.customerDisplay;
    if (!d.text("kind", c.kind, true) || !d.number("width", c.width, 64, 4096) ||
        !d.number("height", c.height, 64, 4096))
        return r.fail("customerDisplay: " + why);
    if (const picojson::value* dots = d.find("dots")) {
        const auto inRange = [](const picojson::value& v, int low) {
            return v.is<double>() && v.get<double>() >= low && v.get<double>() <= 4096 &&
                v.get<double>() == static_cast<int>(v.get<double>());
        };
        if (!dots->is<picojson::array>() || dots->get<picojson::array>().size() != 2 ||
            !inRange(dots->get<picojson::array>()[0], 256) || !inRange(dots->get<picojson::array>()[1], 64))
            return r.fail("customerDisplay dots must be [width, height], at least [256, 64]");
        c.dotsWidth = static_cast<int>(dots->get<picojson::array>()[0].get<double>());
        c.dotsHeight = static_cast<int>(dots->get<picojson::array>()[1].get<double>());
    }
    if (c.kind != "text" && c.kind != "graphic")
        return r.fail("customerDisplay kind must be \"text\" or \"graphic\"");
    if (c.kind == "graphic" && (c.width == 0 || c.height == 0))
        return r.fail("a graphic customerDisplay needs its width and height in dots");
    const picojson::value* stored = d.find("storedPictures");
    return !stored || loadStoredPictures(r, *stored, c);
}

// The sections of a model file, loaded in this order; the live values come after the identity,
// whose texts they hold too.
using SectionLoader = bool (*)(Reader& r, Model& m);

const SectionLoader kSections[] = {
    loadIdentity,       loadPrinting, loadPaper,      loadSlip, loadTimesAndSignals,
    loadGraphicsMemory, loadFlags,    loadLiveValues, loadTse,  loadCustomerDisplay,
};

}   // namespace

std::optional<Model> loadModelFile(const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<Model> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    auto bytes = plat::readFile(path);
    if (!bytes) return fail("cannot be read");
    picojson::value root;
    std::string perr = picojson::parse(root, *bytes);
    if (!perr.empty()) return fail(perr);
    if (!root.is<picojson::object>()) return fail("not a JSON object");

    Model m;
    m.name = plat::stem(path);
    std::string why;
    Reader r{root.get<picojson::object>(), why};
    for (SectionLoader load : kSections)
        if (!load(r, m)) return fail(why);
    return m;
}

std::string Printer::defaultModelsFolder()
{
    std::string beside = plat::joinPath(plat::programFolder(), "devsim-models");
    if (plat::directoryExists(beside)) return beside;
    // Test programs run from bin/tests, one below the programs.
    std::string above = plat::joinPath(plat::parentPath(plat::programFolder()), "devsim-models");
    if (plat::directoryExists(above)) return above;
    return beside;
}

namespace {

// A model name as a person may write it: letter case and '-' do not count ("rc-80t" is RC80T).
std::string modelKey(std::string_view name)
{
    std::string key;
    for (char c : name)
        if (c != '-') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

}   // namespace

std::optional<std::string> Printer::findModel(const std::string& name, const std::string& modelsFolder)
{
    const std::vector<std::string> names = listModels(modelsFolder);
    if (std::find(names.begin(), names.end(), name) != names.end()) return name;
    std::optional<std::string> found;
    for (const std::string& n : names) {
        if (modelKey(n) != modelKey(name)) continue;
        if (found) return std::nullopt;   // two files answer to it: neither is meant more than the other
        found = n;
    }
    return found;
}

std::vector<std::string> Printer::listModels(const std::string& modelsFolder)
{
    std::string folder = modelsFolder.empty() ? defaultModelsFolder() : modelsFolder;
    std::vector<std::string> names;
    for (const std::string& f : plat::listDirectory(folder))
        if (plat::extension(f) == ".json" && plat::isSafeName(f)) names.push_back(plat::stem(f));
    std::sort(names.begin(), names.end());
    return names;
}

}   // namespace devsim
