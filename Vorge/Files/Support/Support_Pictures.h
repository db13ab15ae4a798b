// Support_Pictures.h: the editor's own pictures, drawn when the editor is built: the
// built-in resource icons, the event icons, the tool bar images, the motion dialog's
// directions and the logo, each as rows of 0xAARRGGBB words from the top.
#pragma once
#include <cstdint>

namespace vorge {

struct RPictureData {
    int width;
    int height;
    const std::uint32_t* argb;
};

inline constexpr int PICTURES_RESOURCECOUNT = 21;
inline constexpr int PICTURES_EVENTCOUNT = 11;
inline constexpr int PICTURES_TOOLBARCOUNT = 98;
inline constexpr int PICTURES_MOTIONCOUNT = 9;

// By the built-in icon index of the resource icons.
extern const RPictureData PICTURES_RESOURCE[PICTURES_RESOURCECOUNT];
// By event type.
extern const RPictureData PICTURES_EVENT[PICTURES_EVENTCOUNT];
extern const RPictureData PICTURES_TOOLBAR[PICTURES_TOOLBARCOUNT];
// The motion dialog's directions by keypad digit - 1 (7 8 9 on top, 5 no motion), as they
// show not pressed and pressed.
extern const RPictureData PICTURES_MOTION[PICTURES_MOTIONCOUNT];
extern const RPictureData PICTURES_MOTIONPRESSED[PICTURES_MOTIONCOUNT];
extern const RPictureData PICTURES_LOGO;

// What the tool bar images show. The main window's buttons use fixed places; the rest
// serve the tool bars of the editor's other windows. Places without a name are empty.
enum : int {
    TOOLBAR_NEW = 0,
    TOOLBAR_OPEN = 1,
    TOOLBAR_SAVE = 2,
    TOOLBAR_OK = 3,
    TOOLBAR_UNDO = 4,
    TOOLBAR_CUT = 5,
    TOOLBAR_COPY = 6,
    TOOLBAR_PASTE = 7,
    TOOLBAR_HELP = 8,
    TOOLBAR_RUN = 9,
    TOOLBAR_RUNDEBUG = 10,
    TOOLBAR_OBJECT = 11,
    TOOLBAR_ROOM = 12,
    TOOLBAR_SPRITE = 13,
    TOOLBAR_SOUND = 14,
    TOOLBAR_BACKGROUND = 15,
    TOOLBAR_SCRIPT = 16,
    TOOLBAR_REDO = 17,
    TOOLBAR_FIND = 18,
    TOOLBAR_REPLACE = 19,
    TOOLBAR_PRINT = 20,
    TOOLBAR_CHECK = 21,
    TOOLBAR_GOTOLINE = 22,
    TOOLBAR_CLOSE = 23,
    TOOLBAR_REFRESH = 24,
    TOOLBAR_PLAY = 25,
    TOOLBAR_STOP = 26,
    TOOLBAR_CLEAR = 27,
    TOOLBAR_REVERSE = 28,
    TOOLBAR_SHIFT = 29,
    TOOLBAR_MIRROR = 30,
    TOOLBAR_FLIP = 31,
    TOOLBAR_ROTATE = 32,
    TOOLBAR_SCALE = 33,
    TOOLBAR_GRID = 34,
    TOOLBAR_FONT = 35,
    TOOLBAR_ZOOMIN = 36,
    TOOLBAR_PATH = 37,
    TOOLBAR_INFORMATION = 38,
    TOOLBAR_SETTINGS = 39,
    TOOLBAR_LEFT = 40,
    TOOLBAR_RIGHT = 41,
    TOOLBAR_UP = 42,
    TOOLBAR_DOWN = 43,
    TOOLBAR_CENTER = 44,
    TOOLBAR_ZOOMOUT = 45,
    TOOLBAR_IMPORT = 46,
    TOOLBAR_EXPORT = 47,
    TOOLBAR_DELETE = 48,
    TOOLBAR_ADD = 49,
    TOOLBAR_EDIT = 50,
    TOOLBAR_COLOR = 51,
    TOOLBAR_EXECUTABLE = 52,
    TOOLBAR_PREVIOUS = 53,
    TOOLBAR_NEXT = 54,
    TOOLBAR_TIMELINE = 59,
    TOOLBAR_EXTENSIONS = 94,
    TOOLBAR_PUBLISH = 95,
};

}  // namespace vorge
