// The test-print engine: a print buffer of test blocks, the complete character test, the printer's
// own test print, buzzer, drawer and reset. It only writes, and never reads a reply.
#pragma once

#include "utility/include/EngineObjects.h"
#include "utility/include/IQVComm.h"

#include <ctime>
#include <vector>

namespace engines {

class CSelfTestEngine final : public ISelfTestEngine {
public:
    using Bytes = std::vector<BYTE>;
    using LocalTime = std::tm (*)();

    explicit CSelfTestEngine(IQVCommEx* context) : m_context(context) {}

    int RegisterCallback(EngineCallback callback, void* userData) override;
    int UnregisterCallback() override;
    void ClearBuffer() override { m_buffer.clear(); }
    int PrintBuffer(int trailer) override;
    void AppendBytes(const BYTE* data, DWORD length) override;
    void AddDateTime(int date, int time) override;
    void AddRollingPattern(int type, int width, int lines) override;
    void AddCharacterTable(int font) override;
    void AddGraphicPattern(int width, int height) override;
    void AddBarcodeSample() override;
    void AddSwitchCommand(int on) override;
    int SendTestPrint(int n, int m) override;
    int PrintCharacterTest(int fontA, int fontB) override;
    int SoundBuzzer(int a, int b) override;
    int ResetStep(int phase) override;
    int KickDrawer(int pin) override;

    const Bytes& buffer() const { return m_buffer; }
    // Where AddDateTime takes the local date and time from.
    void setLocalTimeSource(LocalTime source) { m_localTime = source; }
    static Bytes CharacterTable();

    static constexpr DWORD kResetPauseMs = 500;

private:
    enum class Flow { Normal, Forced };
    int SendRaw(const Bytes& bytes, Flow flow);
    void report(int percent) const;
    void append(const Bytes& bytes) { m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end()); }
    void appendCharacterTable(int font);
    static std::tm now();

    IQVCommEx* m_context;
    Bytes m_buffer;
    EngineCallback m_callback = nullptr;
    void* m_userData = nullptr;
    LocalTime m_localTime = &CSelfTestEngine::now;
};

}   // namespace engines
