// Debug_Form_Qt.h: the debug window of a debug run, a window of its own beside the game's:
// the figures of the running game, Pause, Step and Go on, the watch list with the fields
// that add a watch, and the run's errors. It shows a CDebugSession and hands the user's
// commands to it; the game's main loop gives it its turn once a frame.
#pragma once
#include <QMainWindow>

#include <cstddef>

#include "Debug/Debug_Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace quon {

class TDebugForm final : public QMainWindow, public IDebugView {
public:
    explicit TDebugForm(CDebugSession& session);
    ~TDebugForm() override;

    // Shown beside the game's window on the first call; then the toolkit's events wait
    // for no one: what the user did is done, and the window shows the session.
    void refresh() override;
    // Waits in the toolkit's event loop, so that the window answers at once.
    void waitFrame(std::int64_t microseconds) override;

    // Its parts, for the tests that work it.
    QLabel* fpsLabel() const { return fps; }
    QLabel* roomLabel() const { return room; }
    QLabel* instancesLabel() const { return instances; }
    QPushButton* pauseButton() const { return pauseKey; }
    QPushButton* stepButton() const { return stepKey; }
    QPushButton* goOnButton() const { return goOnKey; }
    QLineEdit* expressionField() const { return expression; }
    QComboBox* scopeField() const { return scope; }
    QPushButton* addButton() const { return addKey; }
    QPushButton* removeButton() const { return removeKey; }
    QTreeWidget* watchList() const { return watches; }
    QPlainTextEdit* errorText() const { return errors; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Puts the session's figures, watches, state and new errors on the window.
    void showSession();
    // Beside the game's window, as DEBUG_PLACES places the two.
    void placeBesideGame();
    void addWatch();
    void removeWatch();

    CDebugSession& session;
    QLabel* fps = nullptr;
    QLabel* room = nullptr;
    QLabel* instances = nullptr;
    QPushButton* pauseKey = nullptr;
    QPushButton* stepKey = nullptr;
    QPushButton* goOnKey = nullptr;
    QLineEdit* expression = nullptr;
    QComboBox* scope = nullptr;
    QPushButton* addKey = nullptr;
    QPushButton* removeKey = nullptr;
    QTreeWidget* watches = nullptr;
    QPlainTextEdit* errors = nullptr;
    std::size_t errorsShown = 0;
    bool placed = false;
};

}  // namespace quon
