// Vorge_Application_Qt.h: the editor's application object. Every command the user gives
// reaches the editor through its event dispatch, which is where a command that runs out of
// memory is stopped and reported, the editor and its game staying open; and the toolkit's
// painting goes on where the system makes no more threads.
#pragma once
#include <QApplication>

namespace vorge {

// Said in a box, on standard error and in the log when a command ran out of memory.
inline constexpr const char* kOutOfMemoryText =
    "There is not enough memory for this command. It was stopped; the game is still open.";
// Said after it, in the log and on standard error, when the box itself found no memory.
inline constexpr const char* kNoBoxText = "There was not enough memory to show this in a box.";

class TEditorApplication final : public QApplication {
public:
    // Makes the threads the toolkit paints with, all of them and for good (see the .cpp).
    TEditorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vorge
