// The statistics engine of the legacy services: the attributes of each statistic (from the
// logical device's registry key), the stored values (the statistics file), the pending counts
// (in memory until merged) and the values the printer keeps itself (asked over a port of the
// engine's own). A device class adds its statistics (ids from 0x20002) by overriding the id and
// name lookups and InitEvent.
//
// One re-entrant lock serialises the public operations; the port callbacks do not take it.
// Every public operation that changes the file saves it once, at its end.
#pragma once

#include "outside/ServiceBaseL/include/SoPort.h"
#include "platform/base/Sync.h"
#include "platform/base/Types.h"
#include "posshared/CStringEx.h"
#include "posshared/statistics/CBaseStatistics.h"
#include "posshared/statistics/CStatisticsXmlFile.h"
#include "posshared/statistics/StatisticsIds.h"

#include <memory>
#include <string>
#include <vector>

namespace posshared {

class CStatisticsCommand;
class CStatisticsReplies;

class CCommonStatistics : public CBaseStatistics, public CPortEvents {
public:
    // The kit key below "SOFTWARE\OLEforRetail" that names the statistics folder.
    static constexpr const char* kKitKey = "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";
    static constexpr const char* kKitRootKey = "\\ServiceInfo\\TALVO OPOS RXK";

    // deviceKeyPath: the device category, a backslash and the logical device name.
    explicit CCommonStatistics(const std::string& deviceKeyPath);
    ~CCommonStatistics() override;
    CCommonStatistics(const CCommonStatistics&) = delete;
    CCommonStatistics& operator=(const CCommonStatistics&) = delete;

    LONG InitStatistics(LONG& ext) override;
    LONG ExitStatistics(LONG& ext) override;
    LONG ResetStatistics(const std::string& list, LONG& ext) override;
    LONG RetrieveStatistics(std::string& buffer, LONG& ext) override;
    LONG UpdateStatistics(const std::string& list, LONG& ext) override;
    void SetValue(LONG id, const std::string& text) override;
    void SetValue(LONG id, LONG count) override;
    LONG InitInstance() override;
    void SetAttribute(LONG id, LONG attribute) override;
    LONG GetAttribute(LONG id) override;
    LONG GetClaimedDevice() override { return 0; }

    // Merges every pending count into the file and saves it.
    virtual LONG StoreStatistics(LONG& ext);
    virtual void MemoryClear();

    // Equipment information, powered time and the file's place (CCommonStatisticsEquipment.cpp).
    virtual void ExtractDeviceName();
    virtual LONG UpdateEquipmentInfo();
    virtual LONG GetValueFromXMLInfoEquipment(LONG id, CStringEx& value);
    virtual LONG SetValueToXMLInfoEquipment(LONG id, const CStringEx& value);
    virtual void GenerateEquipmentInfo(LONG id, const char* defaultText);
    virtual LONG ProcHoursPoweredCountReset(LONG& ext);
    virtual LONG ProcHoursPoweredCountUpdate(LONG hours, LONG& ext);
    virtual LONG ProcHoursPoweredCountRetrieve(LONG& ext);
    virtual void ProcHoursPoweredCountEnd();
    virtual void ProcHoursPoweredCountStart();
    // 0 an existing file, 3 a new one, 1 failure.
    virtual LONG OpenInfoFile();

    virtual LONG UpdateStatisticsImpl(DWORD id, const CStringEx& value, LONG& ext);
    virtual LONG CheckValue(const std::vector<std::string>& items, LONG mode, std::vector<DWORD>& ids,
                            std::vector<CStringEx>& values, LONG& ext);
    virtual void SegmentStatistics(const std::vector<DWORD>& ids, std::vector<std::string>& standardNames,
                                   std::vector<std::string>& makerNames);
    virtual LONG IDToStatistics(LONG id, std::string& name, LONG& ext);
    virtual LONG SetValueToXMLInfo(const std::string& name, const CStringEx& value, LONG kind);
    virtual LONG SetValueToXMLInfo(LONG id, const CStringEx& value);
    virtual LONG GetValueFromXMLInfo(const std::string& name, CStringEx& value, LONG kind);
    virtual LONG GetValueFromXMLInfo(LONG id, CStringEx& value);
    virtual LONG RetrieveStatisticsImpl(LONG id, LONG& ext);

    // The engine's own port (CCommonStatisticsPort.cpp).
    virtual void SetSerialInfo(SERIAL_INIT_INFO* info);
    virtual void SetOtherInfo(PORT_INIT_INFO* info);
    // The set-up record for the port (a SERIAL_INIT_INFO when the name holds "COM"); null for null.
    virtual PORT_INIT_INFO* SetPortInfo(const char* port);
    // The engine sets up nothing: 0.
    virtual LONG PortSetup();
    virtual LONG Output(const CStringEx& data, LONG length, int first, int second);
    // One printer request and its reply text: 0; 106/10007 not claimed or no reply in time; 111 no
    // request could be built; or the output's failure.
    virtual LONG InquireDevice(LONG kind, LONG number, CStringEx& reply, LONG& ext);
    void DataEvent(const BYTE* data, LONG length) override;
    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override;

    virtual LONG CheckAttribute(const std::vector<std::string>& names, LONG mode, LONG& ext);
    virtual LONG CheckAttribute(LONG id, LONG mode, LONG& ext);
    virtual LONG CheckParam(const std::vector<std::string>& names, LONG mode, std::vector<DWORD>& ids,
                            LONG& ext);
    virtual void DevideParam(const std::string& list, std::vector<std::string>& names);
    virtual LONG DevideValue(const std::string& item, std::string& name, std::string& value, LONG& ext);
    virtual LONG GetRegValueName(LONG id, std::string& name);
    virtual LONG InitVariables();
    virtual void InitEquipment();
    virtual void InitEvent();
    virtual void LoadAttribute();
    virtual LONG ResetStatisticsImpl(LONG id, LONG& ext);
    virtual LONG StatisticsToID(const std::string& name, LONG& id, LONG& ext);

    // Read-only views for the device classes and the tests.
    const std::string& DeviceKeyPath() const { return m_deviceKeyPath; }
    const std::string& StatisticsFilePath() const { return m_statisticsFilePath; }
    const std::string& ModelName() const { return m_modelName; }
    bool IsStarted() const { return m_started != 0; }
    CStatisticsXmlFile* StatisticsFile() { return m_statisticsFile.get(); }

protected:
    // Whether a category (the empty name, "U_", "M_") walks statistic `index`; device classes
    // narrow it to the calling kind's statistics.
    virtual bool IsInCategoryWalk(size_t index) const;
    // Appends a statistic (InitEvent of the device classes): pending count 0, attribute 1.
    void AddStatistic() { m_attributes.push_back(stats::kDefaultAttribute), m_pendingCounts.push_back(0); }
    size_t StatisticCount() const { return m_pendingCounts.size(); }

    // The port side's objects (CCommonStatisticsPort.cpp): made by InitInstance and InitVariables
    // (0, or 111 when one cannot be made), gone with the engine.
    LONG CreatePortObjects();
    void DestroyPortObjects();

    // The equipment texts InitStatistics starts from, the "Port" value giving "Interface".
    void FillEquipment(const std::string& port);
    // The logical device name: the device key path after its first backslash.
    std::string LogicalDeviceName() const;
    // The statistics folder the kit key names (a drive path); 1 when the statistics are switched
    // off or no folder is named.
    LONG FindStatisticsFolder(std::string& folder);
    // Opens the file `fileName` (made safe) in the kit key's folder (OpenInfoFile's common steps).
    LONG OpenInfoFileNamed(const std::string& fileName);
    // Powered seconds up to now (the stored ones and the running period's) and the entry's name.
    LONG PoweredSeconds(unsigned long long& seconds, std::string& secondsName, LONG& ext);
    // The stored powered seconds replaced; the period starts again now.
    LONG SetPoweredSeconds(unsigned long long seconds, LONG& ext);
    // The attribute word of an equipment item or a known statistic, else null.
    DWORD* AttributeOf(LONG id);
    // A printer-kept value: its second part ("0" unless asked and answered) and its present count
    // (empty when the printer failed in this call, now or before).
    void AskPrinter(LONG id, DWORD attribute, CStringEx& expanded, CStringEx& present);

    LONG m_portClaimed = 0;
    CSoPort* m_port = nullptr;
    CStatisticsReplies* m_replyParser = nullptr;
    std::unique_ptr<CStatisticsXmlFile> m_statisticsFile;
    CStatisticsCommand* m_command = nullptr;
    HANDLE m_outputComplete = nullptr;
    HANDLE m_replyReady = nullptr;
    HANDLE m_requestPending = nullptr;
    LONG m_lastOutputResult = 0;
    LONG m_outputId = 0;
    CStringEx m_replyBuffer;
    std::string m_deviceKeyPath;
    std::string m_statisticsFilePath;
    std::vector<DWORD> m_attributes;
    std::vector<LONG> m_pendingCounts;
    std::vector<DWORD> m_equipmentAttributes;
    std::vector<CStringEx> m_equipment;
    DWORD m_periodStart = 0;
    std::string m_modelName;
    LONG m_started = 0;
    plat::CriticalSection m_lock;
    LONG m_printerFailed = 0;
};

}   // namespace posshared
