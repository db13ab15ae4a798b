// Script_Form_Qt.h: the script window: one per open script, a sub-window of the main
// window's area, editing the script's name and text in place while it keeps a copy to
// go back to; and how the script list opens a script, in it or in the external editor.
#pragma once
#include <QWidget>
#include <cstdint>
#include <memory>

#include "Forms/Code/Code_Window_Qt.h"
#include "Resource/Resource_Kinds.h"

class QLineEdit;

namespace vorge {

class TScriptForm final : public QWidget {
public:
    explicit TScriptForm(std::int32_t index);

    TCodeWindow& body() { return *window; }
    QLineEdit* nameEdit() const { return name; }
    // The script's name and text into the window.
    void FILLINFORM();
    // Selects the whole line (from 1) and shows it.
    void showLine(std::int32_t line);
    // Closes as the OK button does: nothing is asked.
    void closeWithOk();
    // The list lets the window go: it closes without asking and without telling the list.
    void release();

    CScript* THESCRIPT;
    CPropertiesKeeper<RScriptKind> keeper;
    std::int32_t INDEX;
    bool UPDATING = false;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void nameChanged();
    void timerTick();
    void openResourceAtCaret();

    TCodeWindow* window;
    QLineEdit* name;
    bool closedWithOk = false;
    bool released = false;
};

// Makes, fills and shows the window of script INDEX.
TScriptForm* SCRIPT_SHOWFORM(std::int32_t INDEX);
// The script list's form maker: the external code editor when the preferences choose one
// that exists (no window: a changed text is stored and marks the scripts changed), else
// the script window.
std::unique_ptr<IResourceForm> SCRIPT_FORMMAKER(std::int32_t id);
// Opens the script and, in the script window, selects line LINE (from 1) when above 0.
void SCRIPT_PROPERTIES_SHOWLINE(std::int32_t id, std::int32_t line);
// The script's open window, if any.
TScriptForm* SCRIPT_FORM(std::int32_t id);

}  // namespace vorge
