// Script_Info_Qt.h: the script information window: one of the lists of Script_Info in a
// text area with a tool bar (close, save, print, refresh) and a status line; a click on a
// line opens what it names. One window per list kind, a new one per search; the main
// window's Scripts menu opens them.
#pragma once
#include <QWidget>
#include <cstdint>
#include <string>

#include "Forms/Script/Script_Info.h"

class QAction;
class QPlainTextEdit;
class QStatusBar;

namespace vorge {

class TScriptInfoForm final : public QWidget {
public:
    enum class TButton { Close, Save, Print, Refresh };

    TScriptInfoForm(const std::string& caption, const std::string& status);

    CScriptInfo info;

    // The list made anew and shown.
    void COMPUTEINFO();
    // Opens what the item of the line names; nothing for a line outside the list.
    void FIREITEM(std::int32_t lineIndex);
    // Asks for a file and writes the lines to it.
    void saveToFile();

    QPlainTextEdit* INFOLIST() const { return list; }
    QStatusBar* statusBar() const { return status; }
    QAction* button(TButton which) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void print();

    QPlainTextEdit* list;
    QStatusBar* status;
    QAction* buttons[4] = {};
};

// The windows of the Scripts menu: every list but the search has one window, made on the
// first request and recomputed by later ones.
TScriptInfoForm* SCRIPTINFO_SHOWNAMESSORTED();
TScriptInfoForm* SCRIPTINFO_SHOWNAMESERRORS();
TScriptInfoForm* SCRIPTINFO_SHOWSCRIPTSERRORS();
// Always a new window.
TScriptInfoForm* SCRIPTINFO_SHOWSCRIPTSFIND(const std::string& text);
TScriptInfoForm* SCRIPTINFO_SHOWALLVARIABLES();
TScriptInfoForm* SCRIPTINFO_SHOWALLFUNCTIONS();
TScriptInfoForm* SCRIPTINFO_SHOWALLCONSTANTS();
TScriptInfoForm* SCRIPTINFO_SHOWEXTENSIONFUNCTIONS();
// The open window of a list kind other than the search, or none.
TScriptInfoForm* SCRIPTINFO_FORM(std::int32_t infoType);

}  // namespace vorge
