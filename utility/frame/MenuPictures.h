// The pictures of the menu tree: the pane's background and the selected and pressed items' bars
// from the menu file's files, else the program's own bitmaps 132, 134 and 136; the hot item's bar
// (133) and the two states of a group's marker (180 closed, 181 open) always the program's own.
#pragma once

#include "utility/frame/MenuFile.h"

#include "platform/gdi/Image.h"

#include <optional>
#include <string>

namespace menupic {
constexpr int kBarWidth = 200;   // the program's bars are as wide as the menu pane
constexpr UINT kBackground = 132;
constexpr UINT kHot = 133;
constexpr UINT kSelected = 134;
constexpr UINT kSelecting = 136;
constexpr UINT kGroupClosed = 180;
constexpr UINT kGroupOpen = 181;

// The program's bitmap of that id, drawn here; nullopt for another id.
std::optional<plat::gdi::Dib> ResourcePicture(UINT id);
// The picture file a menu file names: a plain file name is taken from the program folder, an
// absolute path as written; any other name, or a file that is no picture, gives nullopt.
std::optional<plat::gdi::Dib> FilePicture(const std::u16string& name, const std::string& programFolder);
}   // namespace menupic

// One picture of the tree, with its bitmap for the blits.
class MenuPicture {
public:
    MenuPicture() = default;
    explicit MenuPicture(plat::gdi::Dib dib, bool fromFile = false);
    ~MenuPicture();
    MenuPicture(MenuPicture&& other) noexcept;
    MenuPicture& operator=(MenuPicture&& other) noexcept;
    MenuPicture(const MenuPicture&) = delete;
    MenuPicture& operator=(const MenuPicture&) = delete;

    int Width() const { return m_dib.width; }
    int Height() const { return m_dib.height; }
    bool FromFile() const { return m_fromFile; }
    const plat::gdi::Dib& Dib() const { return m_dib; }
    // At (x, y) in w x h (stretched when that differs from its size); transparent leaves out
    // every pixel of the colour of its pixel (1, 1).
    void Draw(HDC dc, int x, int y, int w, int h, bool transparent) const;

private:
    plat::gdi::Dib m_dib;
    HBITMAP m_bitmap = nullptr;
    bool m_fromFile = false;
};

struct MenuPictures {
    MenuPicture background, selected, selecting, hot, groupClosed, groupOpen;
    static MenuPictures Load(const MenuSettings& settings, const std::string& programFolder);
};
