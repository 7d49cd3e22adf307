// What the command engines of the suite meet behind the printer: a scanner on the peripheral-device
// port (FS ( P), a customer display (ESC = 2 ... ESC = 1, US commands), the receipt-enhancement
// settings (FS ( E), the real-time requests and status queries the engines send, the printer's own
// test page (GS ( A) and stored raster graphics (GS ( L); barcodes are Barcodes.cpp's.
#pragma once

#include "outside/devsim/LineDisplay.h"
#include "outside/devsim/Printer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace devsim {

namespace detail {

// Guarded by the printer's state lock, like the rest of its state.
struct EngineDevices {
    // Peripheral device 1, a scanner.
    bool scannerNotices = false;
    std::uint8_t scannerReady = '0';
    std::deque<std::vector<std::uint8_t>> scans;            // scanned, not yet read
    std::deque<std::vector<std::uint8_t>> blocksAfterAck;   // reply blocks sent one per ACK
    bool noticeAfterBlocks = false;                         // the reader's notice follows them

    // The customer display (its screen: LineDisplay.h): busy (DLE EOT 0x12 2 answers bit 0x04 while
    // it is), selected by ESC = 2, in setting mode (US ( E) with the memory switches written there.
    bool displayBusy = false;
    bool displaySelected = false;
    bool displaySettingMode = false;
    std::map<int, std::vector<std::uint8_t>> displaySwitches;

    // Receipt enhancement: per selector '0' and '1' the state, two raw bytes, option and value;
    // the five extended items' states.
    struct Enhancement {
        std::uint8_t state = '1';
        std::uint8_t raw1 = 0, raw2 = 0, option = '0', value = 0;
        bool hasData = false;
    };
    std::map<std::uint8_t, Enhancement> enhancements;
    std::array<std::uint8_t, 5> extended{'0', '0', '0', '0', '0'};

    // DLE DC4 6 answers this digit.
    std::uint8_t readyDigit = '0';

    // GS ( L stored raster and the GS w / GS h barcode settings.
    std::vector<std::uint8_t> storedGraphic;
    int storedWidth = 0, storedHeight = 0, storedXMul = 1, storedYMul = 1;
    int barcodeModule = 3, barcodeHeight = 162;

    // The print buffer of GS 8 L functions 0x70 / 0x71 (BufferedGraphics.cpp): the planes stored,
    // ORed as raster rows, and how many planes of colour 1 and 2 were stored.
    struct PrintBuffer {
        int width = 0, height = 0, xMul = 1, yMul = 1;
        std::vector<std::uint8_t> dots;
    };
    PrintBuffer printBuffer;
    std::array<unsigned, 2> bufferedPlanes{};

    // Graphics kept under two key codes (NvGraphics.cpp): one level a dot, 0 white to 15 black,
    // packed as the definition holds them (a bit a dot for two tones, set dots 15; four bits a dot
    // for sixteen), so a graphic takes about what its definition takes of the memory: `bytes`.
    // NV graphics survive restarts and connections; the download area (its graphics and the GS *
    // image) is emptied by a restart and ESC @.
    struct NvGraphic {
        int width = 0, height = 0, tones = 2;
        std::vector<std::uint8_t> packed;
        size_t bytes = 0;

        void clear()
        {
            const size_t dots = static_cast<size_t>(width) * static_cast<size_t>(height);
            packed.assign(tones == 2 ? (dots + 7) / 8 : (dots + 1) / 2, 0);
        }
        std::uint8_t level(size_t dot) const
        {
            if (tones == 2) return (packed[dot / 8] & (0x80 >> (dot % 8))) ? 15 : 0;
            return static_cast<std::uint8_t>(dot % 2 ? packed[dot / 2] & 0x0F : packed[dot / 2] >> 4);
        }
        void setLevel(size_t dot, std::uint8_t level)
        {
            if (tones == 2) {
                if (level)
                    packed[dot / 8] |= static_cast<std::uint8_t>(0x80 >> (dot % 8));
                else
                    packed[dot / 8] &= static_cast<std::uint8_t>(~(0x80 >> (dot % 8)));
                return;
            }
            std::uint8_t& b = packed[dot / 2];
            b = dot % 2 ? static_cast<std::uint8_t>((b & 0xF0) | (level & 0x0F))
                        : static_cast<std::uint8_t>((b & 0x0F) | (level & 0x0F) << 4);
        }
    };
    std::map<std::pair<std::uint8_t, std::uint8_t>, NvGraphic> nvGraphics;
    std::map<std::pair<std::uint8_t, std::uint8_t>, NvGraphic> downloadGraphics;
    // The GS * image as raster rows of (width + 7) / 8 bytes (width 0: none).
    struct DownloadImage {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rows;
    };
    DownloadImage downloadImage;
    // The NV bit images of FS q, numbered from 1, in the same form; kept across restarts.
    std::vector<DownloadImage> nvBitImages;
    // Key list blocks still to send, one per ACK; a CAN drops them.
    std::deque<std::vector<std::uint8_t>> keyListBlocks;
};

}   // namespace detail

// Handlers of the interpreter's command table (state lock held).
void peripheralCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);       // FS ( P
void receiptEnhanceCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);   // FS ( E
void selectDisplay(Printer::Impl& s, const std::uint8_t* c, size_t len);           // ESC = 2
void readyRequest(Printer::Impl& s, const std::uint8_t* c, size_t len);            // DLE DC4 6
void typeNameRequest(Printer::Impl& s, const std::uint8_t* c, size_t len);         // DLE DC4 0x12
void restartRequest(Printer::Impl& s, const std::uint8_t* c, size_t len);          // DLE DC4 0x14
void statusWithParameter(Printer::Impl& s, const std::uint8_t* c, size_t len);     // DLE EOT 0 / 0x12
void testPageCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);         // GS ( A
void graphicsCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);         // GS ( L
void largeGraphicsCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);    // GS 8 L
// The key-code functions of GS ( L / GS 8 L: NV define 0x43 / 0x44, list 0x40, delete 0x41 /
// 0x42, print 0x45, free room 0x33; download define 0x53 / 0x54, delete 0x51 / 0x52, print 0x55,
// free room 0x34. false for another function. d: the bytes after fn.
bool nvGraphicsFunction(Printer::Impl& s, std::uint8_t fn, const std::uint8_t* d, size_t n);
void defineDownloadImage(Printer::Impl& s, const std::uint8_t* c, size_t len);   // GS * x y
void printDownloadImage(Printer::Impl& s, const std::uint8_t* c, size_t len);    // GS / m
// FS q n [xL xH yL yH columns]...: the length of the whole command, or 0 while bytes are missing.
size_t lenNvBitImages(const std::uint8_t* p, size_t n);
void defineNvBitImages(Printer::Impl& s, const std::uint8_t* c, size_t len);   // FS q
void printNvBitImage(Printer::Impl& s, const std::uint8_t* c, size_t len);     // FS p n m
// CAN: the key list blocks still waiting are dropped.
void cancelKeyList(Printer::Impl& s);
// ESC @ and a restart: the download area is emptied.
void clearDownloadArea(Printer::Impl& s);
// The reply body of the settings exchange's graphic read-back, or empty when no such graphic.
std::string nvGraphicJson(const Printer::Impl& s, std::uint8_t keyCode1, std::uint8_t keyCode2);
void barcodeModule(Printer::Impl& s, const std::uint8_t* c, size_t len);   // GS w
void barcodeHeight(Printer::Impl& s, const std::uint8_t* c, size_t len);   // GS h
// ACK (0x06): the next waiting reply block goes out.
void acknowledge(Printer::Impl& s);
// While the display is selected every byte but the real-time commands goes to it (LineDisplay.cpp,
// or the graphic display's): the length of what it took, or 0 when more bytes are needed.
size_t displayInterpretOne(Printer::Impl& s, const std::uint8_t* p, size_t n);

// Test setters and readers.
// A scan of the scanner: kept until read; with notices on, the reader's status says that data
// waits (0x43), and once it is read that it is connected with nothing waiting (0x42).
void scanPeripheral(Printer& printer, const std::vector<std::uint8_t>& data);
// The digit of the scanner's ready reply ('0' ready); with notices on, a change to or from ready
// is noticed (0x42 or 0x40 with nothing waiting).
void setPeripheralReady(Printer& printer, char digit);
// The digit DLE DC4 6 answers ('0': ready).
void setReadyDigit(Printer& printer, char digit);

}   // namespace devsim
