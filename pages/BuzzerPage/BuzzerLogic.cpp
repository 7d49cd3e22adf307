#include "pages/BuzzerPage/BuzzerLogic.h"

#include "pages/BuzzerPage/BuzzerKeys.h"
#include "pages/BuzzerPage/BuzzerView.h"

#include "pagekit/FrameworkUtil.h"
#include "utility/include/IEngineManagerFaces.h"

#include <algorithm>
#include <string>

namespace buzzer {

namespace {

namespace B = JSONKey::Setting::Buzzer;

struct KeyOfField {
    int field;
    const JSONKey::ISetting& key;
};

// The keys of the events' fields in the order they are read and written.
const std::vector<KeyOfField>& eventKeys()
{
    static const B::ErrorPattern errorPattern;
    static const B::ErrorCount errorCount;
    static const B::AutoCutPattern autoCutPattern;
    static const B::AutoCutCount autoCutCount;
    static const B::PulseCommand1Pattern drawer1Pattern;
    static const B::PulseCommand1Count drawer1Count;
    static const B::PulseCommand2Pattern drawer2Pattern;
    static const B::PulseCommand2Count drawer2Count;
    static const B::PaperEndPattern paperEndPattern;
    static const B::PaperEndCount paperEndCount;
    static const B::BatteryCount batteryCount;
    static const B::WaitPaperRemovalPattern waitPattern;
    static const B::WaitPaperRemovalCount waitCount;
    static const B::PowerOnPattern powerOnPattern;
    static const B::PowerOnCount powerOnCount;
    static const std::vector<KeyOfField> keys = {
        {ErrorPattern, errorPattern},         {ErrorCount, errorCount},
        {AutoCutPattern, autoCutPattern},     {AutoCutCount, autoCutCount},
        {Drawer1Pattern, drawer1Pattern},     {Drawer1Count, drawer1Count},
        {Drawer2Pattern, drawer2Pattern},     {Drawer2Count, drawer2Count},
        {PaperEndPattern, paperEndPattern},   {PaperEndCount, paperEndCount},
        {BatteryCount, batteryCount},         {WaitRemovalPattern, waitPattern},
        {WaitRemovalCount, waitCount},        {PowerOnPattern, powerOnPattern},
        {PowerOnCount, powerOnCount},
    };
    return keys;
}

bool read(IDeviceJsonParser* parser, const std::string& key, std::string& text)
{
    return pagekit::ParserGetText(parser, key, text) == 1;
}

void write(IDeviceJsonParser* parser, const std::string& key, const std::string& text)
{
    if (parser->WriteKey(key.data(), DWORD(key.size()), text.data(), DWORD(text.size())) == 1) return;
    parser->AddKey(key.data(), DWORD(key.size()), text.data(), DWORD(text.size()));
}

}   // namespace

BuzzerSettings NewSettings()
{
    BuzzerSettings s;
    s.f.fill(-1);
    s[InternalPresent] = 0;
    return s;
}

std::vector<BuzzerRow> InitialRows()
{
    using namespace buzzerpage;
    const auto row = [](const char* event, int label, int countCombo, int countId, int countField, int patternCombo,
                        int patternId, int patternField) {
        return BuzzerRow{event,
                         label,
                         {{countCombo, countId, countField, {}}, {patternCombo, patternId, patternField, {}}},
                         {},
                         {}};
    };
    return {
        row("ErrorOccurrence", IDC_ERROR_LABEL, IDC_ERROR_COUNT, 120, ErrorCount, IDC_ERROR_PATTERN, 190, ErrorPattern),
        row("PaperEnd", IDC_PAPER_END_LABEL, IDC_PAPER_END_COUNT, 191, PaperEndCount, IDC_PAPER_END_PATTERN, 192,
            PaperEndPattern),
        row("AutoCut", IDC_AUTO_CUT_LABEL, IDC_AUTO_CUT_COUNT, 122, AutoCutCount, IDC_AUTO_CUT_PATTERN, 121,
            AutoCutPattern),
        row("Drawer1", IDC_DRAWER1_LABEL, IDC_DRAWER1_COUNT, 124, Drawer1Count, IDC_DRAWER1_PATTERN, 123,
            Drawer1Pattern),
        row("Drawer2", IDC_DRAWER2_LABEL, IDC_DRAWER2_COUNT, 126, Drawer2Count, IDC_DRAWER2_PATTERN, 125,
            Drawer2Pattern),
        row("PowerOn", IDC_POWER_ON_LABEL, IDC_POWER_ON_COUNT, 194, PowerOnCount, IDC_POWER_ON_PATTERN, 193,
            PowerOnPattern),
        row("WaitPaperRemoval", IDC_WAIT_LABEL, IDC_WAIT_COUNT, 197, WaitRemovalCount, IDC_WAIT_PATTERN, 196,
            WaitRemovalPattern),
        row("BatteryLow", IDC_BATTERY_LABEL, IDC_BATTERY_COUNT, 200, BatteryCount, IDC_BATTERY_PATTERN, 200,
            BatteryCount),
    };
}

int LoadBuzzerSettings(IDeviceJsonParser* parser, BuzzerSettings& record)
{
    if (!parser) return 1;
    std::string text, path;
    if (read(parser, "PrinterSpec/Device/InternalBuzzer", text)) record[InternalPresent] = 1;
    const B::Select select;
    select.GetKeyPath(path);
    record[Select] = read(parser, path, text) ? select.FromText(text) : -1;
    for (const KeyOfField& k : eventKeys()) {
        k.key.GetKeyPath(path);
        if (read(parser, path, text)) record[k.field] = k.key.FromText(text);
    }
    if (read(parser, B::Drawer2PinPath(), text)) record[Pin2] = B::PinFromText(text);
    if (read(parser, B::Drawer5PinPath(), text)) record[Pin5] = B::PinFromText(text);
    if (record[InternalPresent] == 1) {
        if (record[Pin2] == 1 || record[Pin5] == 1) record[Select] = 2;
        if (record[Select] == -1) record[Select] = 2;
    }
    return 1;
}

int StoreBuzzerSettings(IDeviceJsonParser* parser, const BuzzerSettings& record)
{
    if (!parser) return 1;
    std::string text, path;
    // The internal buzzer on a drawer pin is the pin's setting; the printer's choice is then none.
    const bool onPin = record[Pin2] == 1 || record[Pin5] == 1;
    const B::Select select;
    select.GetKeyPath(path);
    select.ToText(record[Select] == 2 && onPin ? 0 : record[Select], text);
    write(parser, path, text);
    if (record[Select] != 0)
        for (const KeyOfField& k : eventKeys()) {
            if (record[k.field] == -1) continue;
            k.key.GetKeyPath(path);
            k.key.ToText(record[k.field], text);
            write(parser, path, text);
        }
    if (record[Pin2] != -1 && record[Pin5] != -1) {
        B::PinToText(record[Pin2], text);
        write(parser, B::Drawer2PinPath(), text);
        B::PinToText(record[Pin5], text);
        write(parser, B::Drawer5PinPath(), text);
    }
    return 1;
}

bool Differ(const BuzzerSettings& a, const BuzzerSettings& b)
{
    if (a[Select] != b[Select]) return true;
    if (a[Select] == 0) return false;
    for (int f = Select; f < kFieldCount; ++f)
        if (a[f] != b[f]) return true;
    return false;
}

std::vector<std::vector<CustomizeItem>> CustomizeGroups(const BuzzerSettings& record,
                                                        const std::vector<BuzzerRow>& rows)
{
    const auto item = [](int id, int value) {
        return CustomizeItem{static_cast<BYTE>(id), 0, static_cast<WORD>(value & 0xFFFF)};
    };
    std::vector<std::vector<CustomizeItem>> groups;
    groups.emplace_back();
    if (record[Select] != -1) groups.back().push_back(item(kSelectCustomizeId, record[Select]));
    for (const BuzzerRow& row : rows) {
        std::vector<CustomizeItem> group;
        for (const BuzzerColumn& c : row.columns) {
            if (record[c.field] == -1) continue;
            if (std::any_of(group.begin(), group.end(), [&](const CustomizeItem& i) { return i.number == c.customizeId; }))
                continue;
            group.push_back(item(c.customizeId, record[c.field]));
        }
        if (!group.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

}   // namespace buzzer
