// The graphic customer display behind the printer (Options::graphicDisplay, `--display graphic`):
// what ESC = 2 routes to when it is attached instead of the two-line character display. It keeps a
// text screen by screen layout, the display's own numbered windows (standard mode) or the one
// window redefined around each block (fixed row and column mode), the cursor, the character mode
// (code page or UTF-8 with a font order), colours, brightness and blinking. When the printer is
// selected again (ESC = 1) after a change, the log shows the screen; display.png shows the glass
// after every host write that changed it.
#pragma once

#include "outside/devsim/Printer.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace devsim {

namespace detail {

struct GraphicScreen {
    struct Rect {
        int left = 0, top = 0, width = 0, height = 0;
    };
    int layout = 20;
    int rows = 10, columns = 33;
    // One code point a cell (0: blank); a wide character's right half is kWideRight.
    std::vector<char32_t> cells;
    std::vector<std::uint32_t> colours;   // each cell's character colour, 0xRRGGBB
    std::map<int, Rect> windows;   // standard mode: the display's windows 1..4
    int current = 0;               // window 0: the whole screen
    Rect fixedWindow;              // fixed mode: the window of the block being shown
    bool fixedOpen = false;
    std::map<int, std::pair<int, int>> cursors;   // per window: row, column
    bool unicode = false;
    bool scrollMode = false;      // US 2: a line feed at a window's last row scrolls it up
    std::vector<int> fontOrder;   // US ( N 3C, the last five as sent (the last one has priority)
    int codeTable = 0, international = 0;
    bool japanese = false, chinese = false;   // US ( G 0x61 / 0x60: double-byte 932 / 936 text
    int brightness = 4, blinkRate = 0;
    bool cursorShown = true;       // US C n: the cursor shown (n 1) or not
    bool userCharacters = false;   // ESC % n: the user-defined characters selected (n bit 0)
    // ESC & y c1 c2: the user-defined characters by code, as columns of y bytes (top dot highest).
    struct UserGlyph {
        int width = 0, columnBytes = 0;
        std::vector<std::uint8_t> columns;
    };
    std::map<int, UserGlyph> userGlyphs;
    // US ( k: the QR symbol's settings and data, and where it is drawn (dots of the text area).
    struct Symbol {
        int module = 3;
        std::string data;
        bool shown = false;
        int x = 0, y = 0;
    };
    Symbol symbol;
    // US 8 L: the pictures downloaded, by key, decoded (0xRRGGBB, rows top first); US ( L 30 5B /
    // 4B: those shown in the other area (a stored one from the model file), in order.
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint32_t> rgb;
    };
    std::map<std::string, Picture> downloaded;
    struct Shown {
        std::string key;
        bool stored = false;
        int x = 0, y = 0, width = 0, height = 0;   // width, height 0: the picture's own
    };
    std::vector<Shown> shown;
    std::set<int> descriptors;   // US # 1 m: the descriptors lit (from 1)
    std::uint32_t characterColour = 0xFFFFFF;
    bool changed = false;          // since the screen was last logged
    bool layoutChanged = false;
    unsigned revision = 0;         // counts the changes of the glass
    unsigned drawnRevision = 0;    // the revision display.png shows
    unsigned pictures = 0;
    unsigned frameNumber = 0;      // the last display-NNNN.png written (Options::displayFrames)
};

// The length of the display command at p (n bytes there); 0 while it is incomplete.
size_t graphicDisplayInterpretOne(Printer::Impl& s, const std::uint8_t* p, size_t n);
// The printer is selected again: log the screen when it changed.
void graphicDisplayDeselected(Printer::Impl& s);
// A host write was taken: draw display.png (and a numbered frame) when the glass changed.
void graphicDisplayWritten(Printer::Impl& s);

}   // namespace detail
struct GraphicDisplayPicture;
namespace detail {
// DisplayPictures.cpp: US 8 L (its length, 0 while incomplete), US ( L (a whole command), US # n m.
size_t graphicDownloadPicture(Printer::Impl& s, const std::uint8_t* p, size_t n);
void graphicPictureCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);
size_t graphicDescriptor(Printer::Impl& s, const std::uint8_t* p, size_t n);
// The shown pictures in the layout's other area, and the lit descriptors along the top edge.
void drawGraphicPictures(const GraphicScreen& g, const Model::CustomerDisplay& glass, GraphicDisplayPicture& pic);
void drawGraphicDescriptors(const GraphicScreen& g, GraphicDisplayPicture& pic);

}   // namespace detail

// What the graphic display shows: its layout, and each text row as UTF-8 (blanks as spaces).
struct GraphicDisplayScreen {
    int layout = 0;
    int rows = 0, columns = 0;
    bool unicode = false;
    int brightness = 0, blinkRate = 0;
    std::vector<std::string> text;
};
GraphicDisplayScreen graphicDisplayScreen(Printer& printer);

// The glass as it shows: the model's customerDisplay size, 800 x 480 dots unless it names another
// (on its side, 480 x 800, for the portrait layouts 21 and 26 to 31), 24-bit
// 0xRRGGBB, black where nothing is lit. The text rows lie in the layout's text area divided by the
// grid (layout 20: cells 24 x 48); a fixed layout's cells are 800 / columns wide and twice as high,
// in a band at the top, bottom or middle. Each glyph fills its cell (a wide one two) in its colour at
// the brightness step's share (n / 4).
struct GraphicDisplayPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
GraphicDisplayPicture displayPicture(Printer& printer);

}   // namespace devsim
