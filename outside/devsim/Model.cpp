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

}   // namespace

std::optional<Model> loadModelFile(const std::string& path, std::string* error)
{
    std::string err;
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
    Reader r{root.get<picojson::object>(), err};
    int dpi = m.dpi, dots = m.printableDots, modelId = 0, typeId = 0, rom = 0, id4 = 0, infoBits = 0, settingByte = -1;
    long restart = m.restartMs;
    long stamp = m.stampMs;
    long buzzerPattern = m.buzzerPatternMs;
    std::vector<int> motion, labels;
    std::string drawerLevel = "high", keyList = "blocks";
    double nvBytes = static_cast<double>(m.nvGraphicsBytes),
           downloadBytes = static_cast<double>(m.downloadGraphicsBytes);
    bool ok = r.text("maker", m.maker, true) && r.text("modelName", m.modelName, true) &&
        r.text("typeName", m.typeName, false) && r.text("serialNumber", m.serialNumber, true) &&
        r.text("firmware", m.firmware, true) && r.text("languageFont", m.languageFont, false) && r.text("buzzerEndReply", m.buzzerEndReply, false) &&
        r.text("interface", m.interfaceKind, false) && r.text("drawerOpenLevel", drawerLevel, false) &&
        r.text("nvKeyList", keyList, false) && r.number("nvGraphicsBytes", nvBytes, 0, 1 << 30) &&
        r.number("downloadGraphicsBytes", downloadBytes, 0, 1 << 30)
        // Identity bytes travel in replies whose bits 4 and 7 must stay clear; a model id with
        // them set is answered through the extended model-id request.
        && r.number("modelId", modelId, 0, 255) && r.number("typeId", typeId, 0, 0x6F) &&
        r.number("romVersionId", rom, 0, 0x6F) && r.number("id4", id4, 0, 255) && r.number("infoBits", infoBits, 0, 0xFFFF) &&
        r.number("settingModelByte", settingByte, 0, 255) && r.number("dpi", dpi, 60, 600) &&
        r.number("printableDots", dots, 64, 4096) && r.number("restartMs", restart, 0, 600000) &&
        r.numbers("paperWidthsMm", m.paperWidthsMm) && r.texts("stations", m.stations) &&
        r.texts("capabilities", m.capabilities) && r.texts("fonts", m.fonts) &&
        r.numbers("codePages", m.codePages) && r.numberTable("memorySwitches", m.memorySwitches, 255) &&
        r.numberTable("customizeValues", m.customizeValues, 65535) && r.settings(m.settings) &&
        r.numbers("motionUnits", motion) && r.number("paperLayout", m.paperLayout, 0, 255) &&
        r.numbers("labels", labels);
    std::string slipBits;
    std::vector<int> slipDots, fontCells, noticeSwitch;
    int waitingBit = m.labelWaitingBit;
    ok = ok && r.number("layoutKind", m.layoutKind, -1, 3) && r.number("labelWaitingBit", waitingBit, 1, 0x80) &&
         r.text("narrowPaperText", m.narrowPaperText, false) && r.numbers("powerNoticeSwitch", noticeSwitch);
    ok = ok && r.numbers("fontCells", fontCells) && r.number("stampMs", stamp, 0, 600000) && r.number("buzzerPatternMs", buzzerPattern, 0, 60000) &&
         r.text("slipStatusBits", slipBits, false) && r.text("capabilityText", m.capabilityText, false) &&
         r.numbers("slipDots", slipDots);
    if (!ok) return fail(err);
    m.labelWaitingBit = static_cast<std::uint8_t>(waitingBit);
    if (!noticeSwitch.empty()) {
        if (noticeSwitch.size() != 2 || noticeSwitch[0] < 1 || noticeSwitch[0] > 255 || noticeSwitch[1] < 1 ||
            noticeSwitch[1] > 8)
            return fail("powerNoticeSwitch must be [switch bank 1 to 255, switch 1 to 8]");
        m.noticeSwitchBank = noticeSwitch[0];
        m.noticeSwitch = noticeSwitch[1];
    }
    if (!labels.empty()) {
        if (labels.size() != 2 || labels[0] < 1 || labels[1] < 0 || labels[0] > 16384 || labels[1] > 16384)
            return fail("labels must be a label length from 1 and a gap from 0 dots, at most 16384");
        m.labelDots = labels[0];
        m.gapDots = labels[1];
    }
    if (const picojson::value* tse = r.find("tse")) {
        if (!tse->is<picojson::object>()) return fail("\"tse\" must be an object");
        m.tse = tse->serialize();
    }
    if (const picojson::value* v = r.find("customerDisplay")) {
        if (!v->is<picojson::object>()) return fail("\"customerDisplay\" must be an object");
        std::string why;
        Reader d{v->get<picojson::object>(), why};
        Model::CustomerDisplay& c = m.customerDisplay;
        if (!d.text("kind", c.kind, true) || !d.number("width", c.width, 64, 4096) ||
            !d.number("height", c.height, 64, 4096))
            return fail("customerDisplay: " + why);
        if (const picojson::value* dots = d.find("dots")) {
            const auto inRange = [](const picojson::value& v, int low) {
                return v.is<double>() && v.get<double>() >= low && v.get<double>() <= 4096 &&
                       v.get<double>() == static_cast<int>(v.get<double>());
            };
            if (!dots->is<picojson::array>() || dots->get<picojson::array>().size() != 2 ||
                !inRange(dots->get<picojson::array>()[0], 256) || !inRange(dots->get<picojson::array>()[1], 64))
                return fail("customerDisplay dots must be [width, height], at least [256, 64]");
            c.dotsWidth = static_cast<int>(dots->get<picojson::array>()[0].get<double>());
            c.dotsHeight = static_cast<int>(dots->get<picojson::array>()[1].get<double>());
        }
        if (c.kind != "text" && c.kind != "graphic")
            return fail("customerDisplay kind must be \"text\" or \"graphic\"");
        if (c.kind == "graphic" && (c.width == 0 || c.height == 0))
            return fail("a graphic customerDisplay needs its width and height in dots");
        if (const picojson::value* stored = d.find("storedPictures")) {
            if (!stored->is<picojson::object>()) return fail("customerDisplay storedPictures must be an object");
            for (const auto& [key, entry] : stored->get<picojson::object>()) {
                if (key.size() != 2 || !entry.is<picojson::object>())
                    return fail("customerDisplay storedPictures: a two-character key and an object each");
                Reader e{entry.get<picojson::object>(), why};
                Model::CustomerDisplay::StoredPicture& picture = c.storedPictures[key];
                std::string colour;
                if (!e.number("width", picture.width, 1, 4096) || !e.number("height", picture.height, 1, 4096) ||
                    !e.text("colour", colour, true))
                    return fail("customerDisplay storedPictures " + key + ": " + why);
                char* end = nullptr;
                const unsigned long rgb = colour.size() == 7 && colour[0] == '#'
                                              ? std::strtoul(colour.c_str() + 1, &end, 16)
                                              : 0;
                if (!end || *end || picture.width == 0 || picture.height == 0)
                    return fail("customerDisplay storedPictures " + key + ": width, height and \"#RRGGBB\"");
                picture.colour = static_cast<std::uint32_t>(rgb);
            }
        }
    }
    // The true/false keys: an absent one keeps its default.
    const std::pair<const char*, bool*> flags[] = {
        {"paperFromValue3", &m.paperFromValue3}, {"paperFromValue117", &m.paperFromValue117}, {"impact", &m.impact},
        {"micrReader", &m.micrReader},           {"slipSecondSensors", &m.slipSecondSensors}, {"slipTakesForm", &m.slipTakesForm},
    };
    for (const auto& [key, target] : flags) {
        const picojson::value* v = r.find(key);
        if (!v) continue;
        if (!v->is<bool>()) return fail(std::string("\"") + key + "\" must be true or false");
        *target = v->get<bool>();
    }
    if (!slipBits.empty() && slipBits != "inkjet" && slipBits != "fullslip" && slipBits != "halfslip" &&
        slipBits != "legacy")
        return fail("slipStatusBits must be \"inkjet\", \"fullslip\", \"halfslip\" or \"legacy\" when given");
    m.inkjetSlipBits = slipBits == "inkjet";
    m.fullSlipBits = slipBits == "fullslip" || slipBits == "halfslip" || slipBits == "legacy";
    m.halfSlipBits = slipBits == "halfslip";
    m.legacySlipBits = slipBits == "legacy";
    if (!slipDots.empty()) {
        if (slipDots.size() != 2 || slipDots[0] < 64 || slipDots[1] < 64 || slipDots[0] > 4096 || slipDots[1] > 4096)
            return fail("slipDots must be the front's and the back's width, 64 to 4096 dots each");
        m.slipDots = {slipDots[0], slipDots[1]};
    }
    if (!fontCells.empty()) {
        if (fontCells.size() != 2 && fontCells.size() != 4)
            return fail("fontCells must be a width and a height for font A, and for font B");
        for (size_t i = 0; i < fontCells.size(); i += 2) {
            if (fontCells[i] < 6 || fontCells[i] > 12 || fontCells[i + 1] < 7 || fontCells[i + 1] > 9)
                return fail("fontCells: each cell 6 to 12 dots wide and 7 to 9 high");
            m.fontCells[i / 2] = {fontCells[i], fontCells[i + 1]};
        }
    }
    if (m.buzzerEndReply.size() != 2) return fail("buzzerEndReply must be two characters");
    if (drawerLevel != "high" && drawerLevel != "low")
        return fail("drawerOpenLevel must be \"high\" or \"low\"");
    m.drawerOpenHigh = drawerLevel == "high";
    if (keyList != "plain" && keyList != "blocks") return fail("nvKeyList must be \"plain\" or \"blocks\"");
    m.nvKeyListBlocks = keyList == "blocks";
    m.nvGraphicsBytes = static_cast<size_t>(nvBytes);
    m.downloadGraphicsBytes = static_cast<size_t>(downloadBytes);
    if (!motion.empty()) {
        if (motion.size() != 2 || motion[0] < 1 || motion[1] < 1 || motion[0] > 4800 || motion[1] > 4800)
            return fail("motionUnits must be two numbers from 1 to 4800");
        m.motionX = motion[0];
        m.motionY = motion[1];
    }
    if ((typeId & 0x90) || (rom & 0x90)) return fail("identity bytes must have bits 4 and 7 clear");
    m.modelId = static_cast<std::uint8_t>(modelId);
    m.settingModelByte = static_cast<std::uint8_t>(settingByte >= 0 ? settingByte : modelId & 0xFF);
    m.typeId = static_cast<std::uint8_t>(typeId);
    m.romVersionId = static_cast<std::uint8_t>(rom);
    m.id4 = static_cast<std::uint8_t>(id4);
    m.infoBits = static_cast<std::uint16_t>(infoBits);
    m.dpi = dpi;
    m.printableDots = dots;
    m.restartMs = static_cast<DWORD>(restart);
    m.stampMs = static_cast<DWORD>(stamp);
    m.buzzerPatternMs = static_cast<DWORD>(buzzerPattern);
    // Identity texts go out NUL-terminated: a NUL inside would cut the reply short.
    for (const std::string* t : {&m.maker, &m.modelName, &m.serialNumber, &m.firmware, &m.languageFont, &m.capabilityText, &m.narrowPaperText})
        if (t->find('\0') != std::string::npos) return fail("identity texts must not contain NUL");
    // The pages read the identity from the settings tree as well.
    m.settings.try_emplace("PrinterSpec/Product/ProductName", SettingValue{m.modelName, false});
    m.settings.try_emplace("PrinterSpec/Product/TypeName", SettingValue{m.typeName, false});
    m.settings.try_emplace("PrinterSpec/Product/SerialNo", SettingValue{m.serialNumber, false});
    m.settings.try_emplace("PrinterSpec/Product/Maker", SettingValue{m.maker, false});
    m.settings.try_emplace("PrinterSpec/Product/FirmwareVersion", SettingValue{m.firmware, false});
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
