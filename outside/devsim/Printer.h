// The simulated printer: a model description, live state, a command interpreter for the printer's
// command language, and rendering of what it prints. Used in-process by the port library's SIM
// ports and tests, and served over loopback by TcpServer / the devsim program.
//
// Thread safety: every member may be called from any thread. Listeners are called without the
// printer's lock held, on the thread that caused the change (receive, a state setter, or the
// printer's own restart thread).
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devsim {

// A picture in printer dots: one byte per dot, 1 = black, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots;
    std::uint8_t at(int x, int y) const { return dots[static_cast<size_t>(y) * width + x]; }
};

// A settings tree value.
struct SettingValue {
    std::string value;
    bool needsRestart = false;   // writing it restarts the printer
    // Kept plain; exchanged with hosts as a salted envelope (base64) under the pass phrase.
    bool sealed = false;
    // Taken from hosts but never sent to them (a pairing passkey).
    bool writeOnly = false;
};

// The identity and abilities of a model, as read from its model file (format: README.md).
struct Model {
    std::string name;                // model file stem and the name devsim --list-models prints
    std::string maker;               // "TALVO"
    std::string modelName;           // GS I 0x43 reply text
    std::string typeName;            // GS I 0x45 reply text
    std::string serialNumber;        // GS I 0x44 reply text
    std::string firmware;            // GS I 0x41 reply text
    std::uint8_t modelId = 0;        // GS I 1
    std::uint8_t typeId = 0;         // GS I 2
    std::uint8_t romVersionId = 0;   // GS I 3
    std::uint8_t id4 = 0;            // GS I 4
    std::uint16_t infoBits = 0;      // GS I 0x6F: the printer-information bits
    // The model byte the setting mode's FS | commands carry (the model id's low byte by default).
    std::uint8_t settingModelByte = 0;
    std::string languageFont;   // GS I 0x45 reply text
    // The block reply that ends a sounded buzzer pattern (then '0' and NUL): "7T", "7R" on the C13KP.
    std::string buzzerEndReply = "7T";
    int dpi = 203;
    int printableDots = 576;   // dots per line at the widest paper
    // Motion units of page-mode positions, per inch across and along the paper (0: dots).
    int motionX = 0, motionY = 0;
    std::vector<int> paperWidthsMm;
    // The loaded paper follows customize value 3 ("paperFromValue3"): 6 the widest paper, 3 59.5 mm
    // and 2 57.5 mm, at power-on and at each restart (WidePaper.cpp).
    bool paperFromValue3 = false;
    // The loaded paper follows customize value 117 ("paperFromValue117", the label models): the
    // width in millimetres, one of paperWidthsMm; 80 the full line, 58 420 dots and 40 280 dots at
    // 203 dpi (LabelPaper.cpp).
    bool paperFromValue117 = false;
    // An impact printer ("impact"): 80 x 72 dpi with text in 12 x 9 cells, the paper by customize
    // value 3 (5 76 mm, 4 69.5 mm, 2 57.5 mm), the extended status, only DLE commands while
    // offline, the loaded font by memory switch 2 (ImpactPrinter.cpp).
    bool impact = false;
    // The text cells of font A and B ("fontCells", 6 x 7 to 12 x 9 dots; 0 x 0: the font's own
    // cell, or 12 x 9 on an impact model): the glyphs drawn with the pages' font at that size.
    struct FontCell {
        int width = 0, height = 0;
    };
    std::array<FontCell, 2> fontCells{};
    // The slip's status bits ("slipStatusBits": "inkjet"): the inkjet slip family's layout, the
    // waiting and feeding flags and two path flags in the third automatic-status byte, the top and
    // bottom sensors in the fourth, each sensor's bit clear while it sees paper; the receipt's near
    // end and end in the third byte's bits 0 and 2 (InkjetSlip.cpp). Otherwise the station bits of
    // SlipStation.cpp.
    bool inkjetSlipBits = false;
    // "slipStatusBits": "fullslip": the slip's two path flags in the third automatic-status byte's
    // bits 5 and 6, its top and bottom sensors in the fourth's bits 0 and 1, each bit clear while
    // it sees paper; the receipt's bits as usual. A person lays a form in whenever the station
    // holds none; the slip's selection takes hold of it and FF feeds it out (SlipStation.cpp).
    bool fullSlipBits = false;
    // The same station with the slip's four bits in the fourth byte alone ("halfslip"): path flags
    // 0x20 and 0x40 (in the second drawer's place), top and bottom sensors 0x04 and 0x08.
    bool halfSlipBits = false;
    // "slipStatusBits": "legacy": the full-slip station, and the slip's four flags in the fourth
    // byte as the legacy services read them, each clear while it holds: 0x04 the top and 0x08 the
    // bottom sensor, 0x20 a form (or a check) at the entrance, 0x40 a MICR read under way. The
    // second drawer's bit is not sent.
    bool legacySlipBits = false;
    // A MICR reader in the slip path ("micrReader", MicrReader.h): checks a person offers, read by
    // FS a 0 n, their line sent back, ejected to the exit.
    bool micrReader = false;
    // "slipSecondSensors" (with "fullslip"): the fourth byte's 0x04 (the second top sensor) and 0x40
    // (path flag C) as well, clear while the form lies at the top sensor and in the path.
    bool slipSecondSensors = false;
    // "slipTakesForm" (with "fullslip"): the station takes hold of a form as it is laid in and
    // print goes to it, with no selection asked (the QV-814's).
    bool slipTakesForm = false;
    // The GS I 0x70 text ("capabilityText"; empty: the narrow-paper digit).
    std::string capabilityText;
    // The slip's faces in dots, front and back ("slipDots"; 0: printableDots).
    std::array<int, 2> slipDots{0, 0};
    std::vector<std::string> stations;       // "receipt", ...
    std::vector<std::string> capabilities;   // names, see README.md
    std::vector<std::string> fonts;          // "A", "B", ...
    std::vector<int> codePages;
    std::string interfaceKind;    // "USB", "NET", "SERIAL", ...
    DWORD restartMs = 3000;       // how long a restart takes the printer away
    DWORD stampMs = 500;          // how long the slip's stamp (ESC o) is reported under way
    DWORD buzzerPatternMs = 500;  // how long one buzzer pattern sounds (ESC ( A function 0x61)
    bool drawerOpenHigh = true;   // the drawers' sensor level while open ("drawerOpenLevel")
    // Graphics memories, in bytes of definition data: NV graphics (kept across restarts) and the
    // download area (emptied by a restart and ESC @).
    size_t nvGraphicsBytes = size_t{16} << 20;
    size_t downloadGraphicsBytes = size_t{128} << 10;
    // The key list request answers in blocks (37 70, 0x41 more / 0x40 last, pairs, NUL; the next
    // after an ACK); "nvKeyList": "plain" makes it one reply (37 72, pairs, NUL).
    bool nvKeyListBlocks = true;
    // Initial live values.
    std::map<int, std::uint8_t> memorySwitches;
    std::map<int, std::uint32_t> customizeValues;
    std::map<std::string, SettingValue> settings;
    // The fiscal security device on peripheral device 0: the model file's "tse" object as JSON
    // text (empty: none; Tse.cpp reads it).
    std::string tse;
    // Label paper ("paperLayout", the kind GS ( E 0x32 reports; 0: receipt paper, FS ( L not
    // taken) and the label and gap lengths in dots along the paper ("labels": [label, gap]).
    int paperLayout = 0;
    int labelDots = 0, gapDots = 0;
    // The mobile layout the paper carries from power-on ("layoutKind", 0 to 3 as FS ( L 0x21 sets
    // it; -1: none until the host sets one): the layout reply reports it and the feeds work. With
    // `peeler` and labels (1 or 2) the cut takes the finished label to the peeler (LabelPaper.cpp).
    int layoutKind = -1;
    // The fourth automatic-status byte's bit for a label waiting at the peeler ("labelWaitingBit").
    std::uint8_t labelWaitingBit = 0x04;
    // The GS I 0x70 text on paper of 58 mm or less ("narrowPaperText"; empty: '1').
    std::string narrowPaperText;
    // GS I 0x71 from a memory switch ("powerNoticeSwitch": [switch bank, switch 1 to 8]) instead
    // of the setting Setting/PowerOnNotify; 0: the setting.
    int noticeSwitchBank = 0, noticeSwitch = 0;
    // The customer display the model can have behind ESC = 2 beside the two-line character display
    // ("customerDisplay": {"kind": "graphic", "width": 800, "height": 480}; kind "text" or no entry:
    // only the character display). Options::graphicDisplay attaches the graphic one.
    struct CustomerDisplay {
        std::string kind = "text";
        int width = 0, height = 0;   // the glass in dots, landscape
        // "dots": [256, 64]: the character display's surface (LineDisplay.h), at least 256 x 64.
        int dotsWidth = 256, dotsHeight = 64;
        // "storedPictures": {"AA": {"width": 160, "height": 80, "colour": "#RRGGBB"}}: the
        // pictures the display holds by two-character key, each a block of one colour.
        struct StoredPicture {
            int width = 0, height = 0;
            std::uint32_t colour = 0;
        };
        std::map<std::string, StoredPicture> storedPictures;
    } customerDisplay;
    bool hasCapability(const std::string& c) const;
};

// Reads one model file; nullopt (with *error) when it is missing or malformed.
std::optional<Model> loadModelFile(const std::string& path, std::string* error = nullptr);

enum class Paper { Present, NearEnd, Empty };

// A character as the host selected it: kind 0 its byte under the ESC t table and the ESC R set;
// kind 1 a Kanji-mode character, code its JIS X 0208 row (high byte) and cell; kind 2 a character
// of UTF-8 text, code its code point (a byte that starts no character is kind 0).
struct PrintedChar {
    int codeTable = 0;
    int charSet = 0;
    std::uint32_t code = 0;
    int kind = 0;
};

// What went onto the paper in one step, for a renderer in the same process: a text line (LF, a
// full line, a feed that printed the line buffer) with its characters, or rows of a picture or a
// feed. rows of `page` from `top` on hold it (the page is the one being printed, 1 = black).
struct PrintedBand {
    bool textLine = false;
    std::vector<PrintedChar> chars;
    const Bitmap* page = nullptr;
    int top = 0;
    int rows = 0;
};

// Error states the status bytes report.
enum class PrinterError { None, AutoCutter, Unrecoverable, AutoRecoverable };

// One printed page (one per cut; what is pending is flushed by flushPage()).
struct Page {
    Bitmap picture;
    std::string pngPath;   // empty when the printer writes no files
};

// What a listener hears.
enum class Signal {
    DataAvailable,     // transmit() has bytes now
    WentAway,          // a restart began: the connection is gone
    CameBack,          // the printer is there again after a restart
    StateChanged,      // paper, cover, drawer, error or online state changed
    SettingsChanged,   // a value of the settings tree changed (an apply, or setSetting)
    MicrCheckAtExit,   // a read check was ejected and waits at the exit to be taken
};

struct Options {
    // Folder of model files; empty: <program folder>/devsim-models.
    std::string modelsFolder;
    // Folder that receives page-NNNN.png and commands.log; empty: keep everything in memory. Pages
    // are numbered on after the highest one there; the log is appended to.
    std::string outFolder;
    // Restart duration; 0 takes the model's.
    DWORD restartMs = 0;
    // Finished pages kept in memory (the oldest go first; files stay). 0 with no outFolder: none
    // is kept (a finished page is dropped undrawn).
    size_t keepPages = 32;
    // ... and at most this many bytes of their packed rows (a full 576 x 16384 page takes 1.2 MB);
    // the newest page always stays.
    size_t keepPageBytes = size_t{8} << 20;
    // Command log lines kept in memory.
    size_t keepLogLines = 10000;
    // Journal root: each receipt's bytes, through its cut, go to
    // JOURNAL/EJ/<model>/YYYYMMDD/[n]HHMMSSmmm.bin (n from 1, the first free name). Empty: none.
    std::string journalRoot;
    // The local calendar time (ms since 1970-01-01 00:00) that the platform clock's reading at
    // create() stands for; journal times move with the platform clock. 0: the local time at create().
    std::int64_t journalStartMs = 0;
    // Size at which commands.log stops, with a last line saying so (0: no limit).
    size_t logFileLimit = size_t{16} << 20;
    // Commands longer than this are not kept: their bytes are discarded as they arrive.
    size_t maxCommandBytes = (size_t{1} << 20) + 64;
    // A page longer than this many dot rows is cut short (16384: about two metres at 203 dpi).
    int maxPageRows = 16384;
    // Called for each band as it is printed, under the printer's lock: it must not call the
    // printer. Empty: none.
    std::function<void(const PrintedBand&)> bandObserver;
    // false: characters take their cells but print no dots (a renderer without its font).
    bool drawGlyphs = true;
    // The CJK font file the wide characters of UTF-8 text come from; empty: Debian's
    // fonts-wqy-microhei. Without it they print as empty boxes, and the switch to UTF-8 says so in
    // the log.
    std::string cjkFontFile;
    // The pass phrase of the password envelope the firmware opens (settings applies carry the
    // administrator password sealed with it). Empty: the firmware's own.
    std::string envelopePassPhrase;
    // A kicked drawer closes by itself this long after the kick (platform clock); 0: it stays open
    // until setDrawerOpen closes it.
    DWORD drawerCloseMs = 0;
    // The customer display behind ESC = 2 is the graphic display (GraphicDisplay.h) instead of the
    // two-line character display.
    bool graphicDisplay = false;
    // Beside display.png, each picture of the graphic display also as display-NNNN.png, numbered
    // on after the highest one in outFolder.
    bool displayFrames = false;
    // Each line of commands.log begins with "@N " (N: platform-clock milliseconds since create()),
    // so that a reader sees how far apart the commands came.
    bool logTimes = false;
};

class Printer {
public:
    // nullptr when the model is unknown or its file is malformed (*error says why).
    static std::unique_ptr<Printer> create(const std::string& modelName, const Options& options = {},
                                           std::string* error = nullptr);
    // A printer of a model built in code (tests, fuzzing).
    static std::unique_ptr<Printer> create(Model model, const Options& options = {},
                                           std::string* error = nullptr);
    // Model names in the folder (empty: the default one), sorted.
    static std::vector<std::string> listModels(const std::string& modelsFolder = "");
    // The model a name stands for, compared without letter case and without '-' ("rc-80t" finds
    // RC80T); nullopt when none, or more than one, answers to it.
    static std::optional<std::string> findModel(const std::string& name,
                                                const std::string& modelsFolder = "");
    static std::string defaultModelsFolder();

    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    const Model& model() const;

    // Host to printer. Dropped while the printer is away (restarting).
    void receive(const std::uint8_t* data, size_t n);
    // The same from the host of a channel (openChannel): the replies to these bytes go back on it.
    void receive(const std::uint8_t* data, size_t n, int channel);
    // The bytes the printer has received and carried out since it was created (not those dropped
    // while it was away), and a wait on the platform clock until they reach count (false after
    // timeoutMs).
    std::uint64_t bytesTaken() const;
    bool waitForBytesTaken(std::uint64_t count, DWORD timeoutMs) const;
    // Printer to host: waits up to timeoutMs on the platform clock for bytes; 0 on time-out or
    // while the printer is away.
    size_t transmit(std::uint8_t* buf, size_t max, DWORD timeoutMs);
    // The same for a channel: 0 at once when it is not open (or was closed during the wait).
    size_t transmit(std::uint8_t* buf, size_t max, DWORD timeoutMs, int channel);
    // Bytes waiting for transmit() (on a channel).
    size_t pending() const;
    size_t pending(int channel) const;
    // A way to a host of its own (the TCP server, the terminal): a reply goes on the channel whose
    // bytes it answers, what the printer sends unasked (automatic status, a drawer that closed) on
    // every open channel. The calls without a channel are channel 0, the in-process host's: while
    // other channels are open it gets only the replies to its own bytes. Ids are never reused;
    // closing drops what waits on the channel.
    int openChannel();
    void closeChannel(int channel);
    // Drops bytes waiting for transmit() (on every channel) and a half-received command.
    void purge();
    // What the interpreter holds of a command that is not complete: bytes kept, and bytes of an
    // oversized command still to be discarded as they arrive.
    struct InputState {
        size_t held = 0;
        std::uint64_t toDiscard = 0;
    };
    InputState inputState() const;
    // The host's connection ended (why, when not empty, goes to the log): a half-received
    // command is dropped, and logged, so that the next host's bytes are not taken as its rest.
    void endConnection(const std::string& why = "");
    // A manual-reset event, signalled while transmit() has bytes. Owned by the printer.
    HANDLE dataEvent() const;

    int addListener(std::function<void(Signal)> listener);
    void removeListener(int id);   // waits for a call in progress on another thread

    // Live state.
    bool present() const;   // false while restarting
    bool online() const;    // present, not offline, cover closed, paper there, no error
    void setPaper(Paper p);
    Paper paper() const;
    void setCoverOpen(bool open);
    // Drawer 1 hangs on kick pin 2 (its sensor is status byte 1 bit 0x04), drawer 2 on pin 5 (status
    // byte 4 bit 0x40); a sensor reads the model's open level while its drawer is open.
    void setDrawerOpen(int drawer, bool open);
    void setDrawerOpen(bool open) { setDrawerOpen(1, open); }
    bool drawerOpen(int drawer) const;
    void setError(PrinterError e);
    void setOffline(bool offline);   // e.g. feed button held
    void setFeedButton(bool pressed);
    // The five detail bytes after "7#" in the reply to DLE DC4 7 4 (offline causes in detail);
    // kept across restarts. Bit 6 is always set in the reply.
    void setOfflineDetail(const std::array<std::uint8_t, 5>& bytes);
    std::array<std::uint8_t, 5> offlineDetail() const;
    // The battery that DLE DC4 7 5 reports ("7E", the charger '0' or '1', the level '0' to '6',
    // NUL): level 0 (empty) to 6 (full), 6 and not charging at the start; kept across restarts. A
    // level outside 0 to 6 changes nothing and gives false.
    bool setBattery(int level, bool charging);
    // The two sensors that the fourth automatic-status byte carries in bits 2 (sensor 2) and 3
    // (sensor 3), clear until set; a change is sent as the paper group's. false for another number.
    bool setSensor(int sensor, bool on);
    // A person takes the label waiting at the peeler: the print held behind it goes on. false when
    // no label waits.
    bool takeLabel();
    // A person's form in the slip station (models with the "slip" station): inserted while the
    // station waits for one (GS ( G 0x50), else false; taken away once ejected, else false.
    bool insertSlip();
    // The same with the form's value, which GS r P reports ("7+" value NUL) while the form is in.
    bool insertSlip(const std::string& value);
    // removeSlip takes a MICR check instead while one is in the path (as takeMicrCheck).
    bool removeSlip();
    // A person's check at the MICR reader's entrance (models with "micrReader"): its MICR line as
    // text of printable characters, "?" for one the reader cannot make out. false while a check or
    // a form is in the path. takeMicrCheck takes it from the exit, or marks it to be taken as it
    // comes out when it is still inside (false without a check).
    bool offerMicrCheck(const std::string& line);
    bool takeMicrCheck();
    // The picture of the last form ejected with print on it (empty before).
    Bitmap lastSlipForm() const;
    // The ink cartridge of a station of the inkjet slip models ("slipStatusBits": "inkjet"), as its
    // sensors see it. The ink status (35 b1 40 00) carries what the stations report, joined, in b1:
    // bit 5 near end, bit 1 empty, bit 2 removed, bit 0 head cleaning; it is sent once the
    // automatic-status block switched it on and again at each change.
    enum class InkStation { Receipt, Slip };
    enum class Ink { Ok, NearEnd, Empty, Removed, Cleaning };
    void setInk(InkStation station, Ink ink);
    bool labelWaiting() const;
    int batteryLevel() const;
    bool batteryCharging() const;

    // Settings tree: "Setting/...", "PrinterSpec/...", "DeviceInfo/...".
    std::optional<std::string> setting(const std::string& path) const;
    // Writes a value (creating the key); a key marked as needing restart restarts the printer.
    void setSetting(const std::string& path, const std::string& value);
    std::map<std::string, SettingValue> settings() const;

    // Customize values and memory switches by number.
    std::optional<std::uint32_t> customizeValue(int number) const;
    void setCustomizeValue(int number, std::uint32_t value);
    std::uint8_t memorySwitch(int number) const;   // 8 bits, bit 0 = switch 1
    void setMemorySwitch(int number, std::uint8_t value);
    // These setters change the values at once, without a restart; the host's setting commands
    // (GS ( E) restart the printer when they leave the setting mode.

    // DIP switch banks 1 and 2 ("PrinterSpec/Device/DipSwitch<bank>", bit 0 = position 1), set
    // as a person sets them while the printer is off: at once, without a restart. false for a
    // bank the model does not have. dipSwitch is nullopt then too, or when its text is not eight
    // binary digits.
    bool setDipSwitch(int bank, std::uint8_t value);
    std::optional<std::uint8_t> dipSwitch(int bank) const;

    // Back to the printer as created: the model's settings and values, live state at its
    // defaults, nothing queued either way, no pages, an empty in-memory log, counters at zero.
    // The command-log file goes on. Listeners stay; they hear StateChanged.
    void factoryReset();

    // Takes the printer away for ms (0: the configured time) and brings it back on the clock.
    void requestRestart(DWORD ms = 0);
    // From the end of the next restart the printer takes nothing from the host and sends nothing
    // (its port still connects), as a printer whose interface in use was switched off by the
    // settings that restarted it; false makes it hear again at once.
    void setDeafAfterRestart(bool on);
    // While refused, GS a is taken and logged but switches no automatic status on, as a printer
    // whose status sending failed (the real-time queries are still answered).
    void setAutoStatusRefused(bool on);
    unsigned restarts() const;

    // Output: finished pages, the page being printed, and the command log.
    std::vector<Page> pages() const;
    Bitmap currentPage() const;
    void flushPage();   // ends the pending page as if cut
    std::vector<std::string> commandLog() const;
    // Waits up to timeoutMs on the platform clock until holds(command log) is true, checked at each
    // new line (a test that watches a program of its own print); whether it held. holds runs
    // under the printer's lock: it only reads the lines.
    bool waitForLog(const std::function<bool(const std::vector<std::string>&)>& holds, DWORD timeoutMs) const;
    // Adds a line of the caller's to the command log (the program's start line).
    void addLogLine(const std::string& line);
    unsigned unknownCommands() const;
    unsigned cuts() const;
    unsigned drawerPulses() const;
    unsigned buzzerPulses() const;

    // Graphics kept in NV memory: their key code pairs in order, and one defined from a picture
    // (1 = black) as GS 8 L function 0x43 defines it (one plane): false when the key codes are not
    // 0x20 to 0x7E, the picture is empty or larger than 8192 dots a side, or the memory lacks room.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> nvGraphicsKeys() const;
    bool defineNvGraphic(std::uint8_t keyCode1, std::uint8_t keyCode2, const Bitmap& picture);
    // Free bytes of NV graphics memory and of the download area, as the requests answer them.
    size_t nvGraphicsFree() const;
    size_t downloadGraphicsFree() const;

    struct Impl;   // inside devsim only
    // Runs f on the state under the printer's lock, then delivers what it raised (devsim's own
    // setters of simulated devices).
    void withState(const std::function<void(Impl&)>& f);

private:
    explicit Printer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

enum class Emphasis { Off, On };
enum class TextFont { A, B };

// UTF-8 text in Font A (12x24 dot cells at 1x) or Font B, drawn with the simulator's own font the
// way the printer prints it: widthMul/heightMul are the GS ! multipliers. The bitmap is exactly one
// line high and as wide as its characters. cellRows, when not 0, is the cell height the glyphs are
// drawn into (9 on the impact models).
Bitmap renderTextLine(const std::string& text, int widthMul = 1, int heightMul = 1,
                      Emphasis emphasis = Emphasis::Off, TextFont font = TextFont::A, int cellRows = 0);

// Writes a bitmap as a 1-bit PNG (atomically, mode 0644). false on error.
bool writePng(const Bitmap& bitmap, const std::string& path);
// Reads a PNG back as dots (any pixel darker than mid-grey is black); nullopt on error.
std::optional<Bitmap> readPng(const std::string& path);

}   // namespace devsim
