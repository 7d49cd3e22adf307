// The plug-in data store: every page's data block, the per-printer settings file
// ("<device>_Setting.DAT", "PSD" head and the blocks) and the printer list ("PrinterSetting.INI").
#pragma once

#include "utility/include/IPluginDataMgr.h"

#include <memory>
#include <string>
#include <vector>

// The head of the settings file; the blocks follow it. Little-endian on disk.
struct PluginSettingFileHead {
    char signature[4];      // "PSD" and a zero byte
    DWORD format1;          // 0x00010000
    DWORD format2;          // 0x00010000
    DWORD count;            // blocks that follow
    char utilityName[32];   // informational, UTF-8
    char maker[5];          // "TALVO", no terminator
    BYTE zero[27];
    char modelName[56];   // informational, UTF-8, zero-padded
};
static_assert(sizeof(PluginSettingFileHead) == 136);
static_assert(offsetof(PluginSettingFileHead, format1) == 4 && offsetof(PluginSettingFileHead, format2) == 8);
static_assert(offsetof(PluginSettingFileHead, count) == 12 &&
              offsetof(PluginSettingFileHead, utilityName) == 16);
static_assert(offsetof(PluginSettingFileHead, maker) == 48 &&
              offsetof(PluginSettingFileHead, modelName) == 80);

class CPluginDataMgr : public IPluginDataMgr {
public:
    static constexpr DWORD kFormatWord = 0x00010000;
    static constexpr const char16_t* kPrinterSettingIni = u"PrinterSetting.INI";

    struct PrinterEntry {
        std::u16string deviceName;
        std::u16string portName;
        std::u16string dir;           // relative to the data folder
        std::u16string settingFile;   // empty when the entry gives no safe path
    };

    CPluginDataMgr() = default;
    ~CPluginDataMgr() override = default;

    int Register(const PluginDataEntry* entry) override;
    int RegisterInfo(const PluginInfo* info) override;
    int Find(DWORD id0) override;
    int SetData(DWORD id0, BYTE* block, DWORD size) override;
    int GetData(DWORD id0, BYTE* buffer, DWORD size) override;
    int GetCount() override;
    bool SettingFileExists(const char16_t* deviceName, const char16_t* portName) override;

    // 0; -2 missing or unreadable; -3 bad head or block head; -4 short file; -5 or -7 from
    // registration. Any failure leaves the store empty. A block of size 0 (registered but never
    // written, as earlier saves left it) is passed over.
    int LoadSettingFile(const std::u16string& path);
    // The same from the file's bytes.
    int LoadSettingData(const std::string& bytes);
    // False, and nothing written, while saving is off; false and no file when writing failed. Every
    // block goes out with its size in its head, a block never written as its zeros.
    bool SaveSettingFile(const std::u16string& path, DWORD format1, DWORD format2, const char* modelName);
    // Returns the number of entries in the list.
    int LoadPrinterSettingIni(const std::u16string& iniFolder, const std::u16string& dataFolder);
    int SavePrinterSettingIni(const std::u16string& iniFolder);
    void AddPrinterEntry(const std::u16string& dataFolder, const std::u16string& deviceName,
                         const std::u16string& portName);
    std::u16string GetSettingFilePath(const std::u16string& deviceName, const std::u16string& portName) const;

    void SetSaveSwitch(int value) { m_saveSwitch = value; }
    void SetUtilityName(const std::u16string& name) { m_utilityName = name; }
    void RemoveAll() { m_blocks.clear(); }
    const std::vector<PrinterEntry>& Printers() const { return m_printers; }

    // "<data folder>/<dir>/<device>_Setting.DAT", the device name with every character other than
    // letters, digits, '.', '_' and '-' made '_'; empty when dir is not a safe name.
    static std::u16string BuildSettingFilePath(const std::u16string& dataFolder, const std::u16string& dir,
                                               const std::u16string& deviceName);

private:
    struct Block {
        DWORD id0 = 0;
        DWORD id1 = 0;
        DWORD reserved = 0;
        DWORD size = 0;
        std::vector<BYTE> memory;   // grows; only the first size bytes count
    };
    Block* FindBlock(DWORD id0);
    const PrinterEntry* FindPrinter(const std::u16string& deviceName, const std::u16string& portName) const;
    int LoadBlocks(const std::string& bytes);

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::vector<PrinterEntry> m_printers;
    int m_saveSwitch = 0;
    std::u16string m_utilityName;
};
