// Object_Info_Qt.h: the object information window: the report of Object_Info in a text
// area with a tool bar (close, save, print). There is one such window; it is rebuilt a
// moment after it becomes the active window, so it follows changes made elsewhere.
#pragma once
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "Forms/Object/Object_Info.h"
#include "Support/Support_Change.h"

class QAction;
class QPlainTextEdit;

namespace vorge {

class TObjectInformationForm final : public QWidget {
public:
    enum class TButton { Close, Save, Print };

    TObjectInformationForm();

    CObjectInfo info;

    // The report of INFO into the text area and the caption.
    void showReport();
    // Asks for a file and writes the lines to it.
    void saveToFile();
    // The timer's end: the last request again.
    void REFRESHTIMERTIMER();

    QPlainTextEdit* TEXTOBJ() const { return text; }
    QTimer& REFRESHTIMER() { return refreshTimer; }
    QAction* button(TButton which) const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void print();

    QPlainTextEdit* text;
    QTimer refreshTimer;
    QAction* buttons[3] = {};
    // Any change of the game rebuilds the report a moment later.
    CChangeNotice::CListening listening;
};

// The one window, made when there is none, reporting on object INDEX, or on every object.
TObjectInformationForm* OBJECT_SHOWINFORMATION(std::int32_t index);
TObjectInformationForm* OBJECT_SHOWALLINFORMATION();
// The window, or none.
TObjectInformationForm* OBJECTINFORMATIONFORM();

}  // namespace vorge
