// Image_Kept_Qt.h: the image editor and its dialogs are made at first use and kept for the
// run, so that they keep their values between uses; each goes when the application does,
// before its widgets are torn down.
#pragma once
#include <QCoreApplication>

namespace vorge {

template <class TWindow> TWindow& IMAGE_KEPTWINDOW()
{
    static TWindow* made = nullptr;
    if (!made) {
        made = new TWindow;
        qAddPostRoutine([] {
            delete made;
            made = nullptr;
        });
    }
    return *made;
}

}  // namespace vorge
