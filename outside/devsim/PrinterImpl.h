// Inside devsim: the printer's state, shared by the live part (Printer.cpp) and the command
// interpreter (Interpreter.cpp). Every member is guarded by `mutex` unless noted.
#pragma once

#include "outside/devsim/Barcodes.h"
#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/GraphicDisplay.h"
#include "outside/devsim/JournalStation.h"
#include "outside/devsim/LineDisplay.h"
#include "outside/devsim/MicrReader.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/PageMode.h"
#include "outside/devsim/Render.h"
#include "outside/devsim/SlipStation.h"
#include "outside/devsim/Tse.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"

#include <array>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace devsim {

struct Printer::Impl {
    Impl(Model m, Options o);

    Model model;
    Options options;

    mutable std::mutex mutex;
    std::condition_variable_any outCv;     // transmit() waiters
    std::condition_variable_any timerCv;   // the restart thread
    std::condition_variable_any logCv;     // waitForLog() waiters
    std::condition_variable_any takenCv;   // waitForBytesTaken() waiters
    std::uint64_t bytesTaken = 0;          // received and carried out, since creation
    unsigned takenWaiters = 0;             // waitForBytesTaken() calls under way
    std::deque<std::uint8_t> out;          // printer to host: channel 0
    std::map<int, std::deque<std::uint8_t>> channels;   // the other open channels
    int nextChannel = 1;
    int replyChannel = -1;   // the channel whose bytes are carried out now; -1: the printer speaks unasked
    std::vector<std::uint8_t> in;          // received, not yet interpreted
    size_t skip = 0;                       // bytes of an oversized command still to discard
    bool interpreting = false;             // `in` is being walked: a restart must not free it
    plat::UniqueHandle dataEvent;

    // Live state.
    Paper paper = Paper::Present;
    bool coverOpen = false;
    std::array<bool, 2> drawerOpen{};               // drawers 1 and 2
    std::array<std::uint64_t, 2> drawerCloseAt{};   // when a kicked drawer closes by itself (0: never)
    std::uint64_t buzzerEndAt = 0;                  // when the sounding pattern ends (0: none sounds)
    bool offline = false;
    bool feedButton = false;
    PrinterError error = PrinterError::None;
    // The five detail bytes of the DLE DC4 7 4 reply; 0x40 alone means no detailed cause.
    std::array<std::uint8_t, 5> offlineDetail{0x40, 0x40, 0x40, 0x40, 0x40};
    // The battery of the mobile models: level 0 (empty) to 6 (full), and whether it charges.
    int batteryLevel = 6;
    bool batteryCharging = false;
    // The sensors of the fourth automatic-status byte's bits 2 and 3 (setSensor), as those bits.
    std::uint8_t sensorBits = 0;
    // The mobile models' paper layout as FS ( L 0x21 set it (LabelPaper.cpp): the kind 0 to 3
    // (-1: none set), five layout values and the paper width in tenths of a millimetre.
    int layoutKind = -1;
    std::array<long, 6> layoutValues{};
    bool restarting = false;
    std::uint64_t backAtMs = 0;
    // Deaf to the host from the end of the next restart (setDeafAfterRestart), and deaf now.
    bool deafAfterRestart = false;
    bool deaf = false;
    unsigned restarts = 0;
    int paperWidthMm = 80;
    // A label fed to the peeler waits there to be taken (models with `peeler` and label paper);
    // meanwhile only real-time commands are taken from the input.
    bool labelWaiting = false;
    // The slip station of the receipt-and-slip models (SlipStation.cpp).
    detail::SlipStation slip;
    // The MICR reader in the slip path of the models with one (MicrReader.cpp).
    detail::MicrReader micr;
    // The journal station of the receipt-and-journal models (JournalStation.cpp).
    detail::JournalStation journal;
    // The counter the label models print (GS C, GS c; LabelPaper.cpp): its digits and alignment,
    // its range, step, repeat and value, and how often the value was printed.
    struct Counter {
        int digits = 0, alignment = 0;
        long low = 0, high = 65535, step = 1, repeat = 1, value = 0, printed = 0;
    } counter;
    std::map<std::string, SettingValue> settings;
    std::map<int, std::uint8_t> memorySwitches;
    std::map<int, std::uint32_t> customizeValues;

    // The inkjet slip models' ink cartridge per station (receipt, slip: the ink status bits each
    // reports), whether the ink status is sent, and the status byte sent last.
    std::array<std::uint8_t, 2> ink{};
    bool inkReportsOn = false;
    std::uint8_t lastInk = 0;

    // Interpreter state; initialise and restart reset it.
    bool selected = true;       // ESC =
    std::uint8_t asbMask = 0;   // GS a
    bool asbRefused = false;    // GS a taken without switching the automatic status on
    std::array<std::uint8_t, 4> lastAsb{};
    bool settingMode = false;   // GS ( E fn 1 .. fn 2
    // The extended status (FS ( e, impact models): on, and its two bytes sent last.
    bool extendedOn = false;
    std::array<std::uint8_t, 2> lastExtended{};
    // Switched on in its offline-execution form (n beyond 0x03): the receipt's offline state is
    // reported by the extended status alone, not by the automatic status's offline bit.
    bool extendedOffline = false;
    detail::TextStyle style;
    bool doubleStrike = false;
    int charColour = 1;   // GS ( N 2 0 0x30 n: 1 or 2 (the second colour is drawn black too)
    int lineSpacing = 30;   // dots
    // Motion units per inch across (x) and along (y) the paper (GS P; 0: dots).
    int motionX = 0, motionY = 0;
    UINT codePage = 437;
    std::uint8_t codeTable = 0;              // ESC t n that selected codePage
    std::uint8_t charSet = 0;                // ESC R: 0 USA .. 9 Norway
    bool kanjiMode = false;                  // FS & .. FS .
    bool shiftJis = false;                   // FS C 1 (0: JIS row and cell)
    // UTF-8 text (FS ( C 0x30, Utf8Text.cpp) and the font priorities FS ( C 0x3C keeps: ESC @
    // keeps them, a restart ends them.
    bool utf8 = false;
    std::array<std::uint8_t, 2> fontPriority{};
    // The CJK font's face (Render.h: addFontFace), looked up at the first use.
    static constexpr int kFaceNotLooked = -2;
    int cjkFace = kFaceNotLooked;
    std::array<char32_t, 128> highChars{};   // bytes 0x80-0xFF in highCharsPage
    UINT highCharsPage = 0;
    detail::PageComposer page;
    detail::SymbolState symbols;     // GS k, GS ( k (Barcodes.cpp)
    detail::PageMode pageMode;       // ESC L .. FF
    detail::EngineDevices devices;   // scanner, customer display, receipt enhancement, ...
    detail::Tse tse;                 // the fiscal security device on peripheral device 0 (Tse.cpp)
    detail::GraphicScreen graphic;   // the graphic customer display (Options::graphicDisplay)
    detail::LineScreen lineScreen;   // the character customer display (LineDisplay.h)

    // The firmware load (Firmware.cpp): the image so far, its size and firmware text, and a
    // loaded firmware text that the next restart takes.
    bool firmwareLoading = false;
    size_t firmwareExpected = 0;
    std::string firmwareImage, firmwareText, firmwarePending;

    // A finished page as 1-bit rows (eight dots a byte, leftmost in the high bit): a page of
    // 576 x 16384 dots keeps 1.2 MB instead of 9.4 MB.
    struct PackedPage {
        int width = 0, height = 0;
        std::vector<std::uint8_t> bits;
        std::string pngPath;
        static PackedPage pack(const Bitmap& b, std::string pngPath);
        Page unpack() const;
    };

    // Output records.
    std::deque<PackedPage> pages;
    size_t pageBytes = 0;   // the packed rows of pages
    unsigned pageNumber = 0;
    std::deque<std::string> log;
    std::FILE* logFile = nullptr;
    size_t logFileBytes = 0;   // written to logFile so far
    std::uint64_t logStartMs = plat::clock().nowMs();   // the "@N " times count from here
    unsigned unknown = 0, cuts = 0, drawerPulses = 0, buzzerPulses = 0;

    // The receipt being captured for the journal (Options::journalRoot), and the clock reading
    // that journalStartMs stands for.
    std::vector<std::uint8_t> receipt;
    bool receiptCut = false;
    std::uint64_t journalClockMs = 0;

    // Listeners; the recursive lock is held while they are called (not the state lock).
    std::recursive_mutex listenerMutex;
    std::map<int, std::function<void(Signal)>> listeners;
    int nextListener = 1;
    std::vector<Signal> pendingSignals;   // raised under the state lock, delivered after it

    std::thread timer;
    bool stopping = false;

    // All below: state lock held.
    bool away() const;
    bool isOnline() const;
    void comeBackIfDue();
    void beginRestart(DWORD ms);
    // The paper customize value 3 loads on models with paperFromValue3 (WidePaper.cpp): the paper
    // width and, while the page is blank, the page's width.
    void followPaperSetting();
    // The impact models (ImpactPrinter.cpp): the paper of customize value 3 (5, 4, 2; true on an
    // impact model), the extended status, the bytes held offline, the loaded font by memory switch
    // 2 and the user-memory record byte (0x40, + 0x02 power-on notification, + 0x01 58 mm).
    bool followImpactPaper();
    // The extended status's two bytes: byte 1 the slip's bits and, with a MICR reader, 0x01 while
    // it is out of MICR mode; byte 2 0x01 while the receipt is offline (each on 0x40).
    std::array<std::uint8_t, 2> extendedStatus() const;
    // Sends '9', the two bytes, NUL, and keeps them as the last sent.
    void sendExtendedStatus();
    void setExtendedStatus(const std::uint8_t* c, size_t len);
    void extendedStatusChanged();
    bool offlineInExtendedStatus() const { return extendedOn && extendedOffline; }
    bool holdsWhileOffline(std::uint8_t first) const;
    std::string loadedFont() const;
    std::uint8_t userRecord() const;
    void storeUserRecord(std::uint8_t r);
    void resetInterpreter();
    void send(const std::uint8_t* p, size_t n);
    // The queue of a channel, or nullptr when it is not open.
    std::deque<std::uint8_t>* channelQueue(int channel);
    const std::deque<std::uint8_t>* channelQueue(int channel) const
    {
        return const_cast<Impl*>(this)->channelQueue(channel);
    }
    // Drops what waits on every channel.
    void clearOutput();
    void send(std::initializer_list<std::uint8_t> bytes) { send(bytes.begin(), bytes.size()); }
    void sendText(std::uint8_t header, const std::string& text);   // header, text, NUL
    void stateChanged();
    std::array<std::uint8_t, 4> asbBytes() const;
    // The sensor level of drawer 0 or 1 (drawers 1 and 2).
    bool drawerLevel(int index) const
    {
        return drawerOpen[static_cast<size_t>(index)] == model.drawerOpenHigh;
    }
    // A kick on pin 2 (m = 0) or pin 5 (m = 1) opens that drawer.
    void kickDrawer(std::uint8_t m);
    void closeDueDrawers();
    // Answers the end of a buzzer pattern once its time has passed.
    void endDueBuzzer();
    void addLog(const std::string& line);
    void endPage();
    void captureReceipt(const std::uint8_t* p, size_t n);
    // Interprets as much of `in` as is complete.
    void interpret();
    // A printable byte of 0x80 or more in the selected code page.
    char32_t highChar(std::uint8_t b);
    // A text run in Kanji mode: the bytes taken (0: a first byte waits for its second).
    size_t kanjiText(const std::uint8_t* p, size_t run, bool mayContinue);
    // A text run in UTF-8: the bytes taken (0: a character waits for its rest).
    size_t utf8Text(const std::uint8_t* p, size_t run, bool mayContinue);
    std::string cjkFontFile() const;
    int cjkFontFace();
    // The style characters print in now: the selected one with double strike and the model's cells.
    detail::TextStyle textStyle() const;
    // One character onto the line, or into the page area in page mode.
    void putChar(char32_t ch, const detail::TextStyle& st, const PrintedChar& printed);
    // A text run as the log shows it.
    static std::string quotedText(const std::uint8_t* p, size_t n);
    // Distances in the motion units (GS P, or the model's), as dots across (x) or along (y) the paper.
    int motionToDotsX(int units) const;
    int motionToDotsY(int units) const;
    // One command at p (n bytes available): its length, or 0 when more bytes are needed.
    size_t interpretOne(const std::uint8_t* p, size_t n);

    // Status bytes from the live state: DLE EOT n, and GS r n (0 when n has no reply).
    std::uint8_t realTimeStatus(int n) const;
    std::uint8_t transmitStatus(int n) const;

    // Delivers signals; call with the state lock released.
    void deliver(std::vector<Signal> signals);
    // Takes what was raised under the lock.
    std::vector<Signal> takeSignals()
    {
        std::vector<Signal> s;
        s.swap(pendingSignals);
        return s;
    }
};

}   // namespace devsim
