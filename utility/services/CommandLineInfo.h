// The command-line reader: switches beginning with "/" or "-", the run mode and the texts they carry.
#pragma once

#include "platform/ui/App.h"
#include "utility/include/ICommandLineInfo.h"

#include <string>
#include <vector>

class CExtCommandLineInfo : public CCommandLineInfo, public ICommandLineInfo {
public:
    bool GetValue(int id, char16_t* buffer, unsigned* length) override;
    int GetMode() override { return m_nRunMode; }

    // One argument as the class library's ParseCommandLine hands it: without its "/" or "-" when
    // isFlag. Arguments that are not switches, and the library's own switches, are ignored.
    void ParseParam(LPCWSTR param, BOOL isFlag, BOOL isLast) override;
    // Every argument after the program's name, as ParseCommandLine does it.
    void ParseArguments(const std::vector<std::u16string>& args);

    int GetLaunchSource() const { return m_nLaunchSource; }
    bool IsNoSingleInstance() const { return m_bNoSingleInstance != 0; }
    const std::u16string& GetPortText() const { return m_strPort; }
    const std::u16string& GetQueueText() const { return m_strQueue; }
    const std::u16string& GetRemotePortText() const { return m_strRemotePort; }
    const std::u16string& GetModeFilePath() const { return m_strModeFile; }
    const std::u16string& GetModeCText() const { return m_strModeC; }
    const std::u16string& GetModelNameText() const { return m_strModelName; }

    // Longest values the fixed fields hold; a longer value is refused and its switch ignored.
    static constexpr size_t kMaxText = 258;
    static constexpr size_t kMaxModeFilePath = 257;

private:
    void parseMode(const std::u16string& value);

    int m_nRunMode = 0;
    std::u16string m_strPort;
    std::u16string m_strQueue;
    std::u16string m_strRemotePort;
    std::u16string m_strModeFile;
    int m_nLaunchSource = 0;
    std::u16string m_strModeC;
    int m_bNoSingleInstance = 0;
    std::u16string m_strModelName;
};
