// Vorge_Application_Qt.cpp: commands that run out of memory end with a box, not the editor.
#include "Main/Vorge_Application_Qt.h"

#include <new>

#include "SDL/SDL_Logger.h"
#include "Support/Support_Dialog.h"

namespace vorge {

bool TEditorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // What the command had built went with the unwinding, and the memory it held is free
        // again: enough for the line and the box.
        common::LOGERROR(kOutOfMemoryText, "Memory");
        common::SHOWMESSAGE(kOutOfMemoryText, common::TDialogKind::Error);
        return false;
    }
}

}  // namespace vorge
