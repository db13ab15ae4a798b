// Velmora: the editor's process entry. Names the application, makes the widget toolkit's
// application and its dialogs, builds the editor and runs it until its main window closes;
// the editor's shut-down runs before the toolkit goes.
#include <QApplication>
#include <string>
#include <vector>

#include "Forms/Resource/Resource_Tree_Qt.h"
#include "Support/Support_Dialog_Qt.h"
#include "Support/Support_EditorDialog_Qt.h"
#include "Main/Vorge_Main_Qt.h"

int main(int argc, char** argv)
{
    // Not the display name: the window system would add it to every window's title.
    QApplication::setApplicationName("Velmora for Mac");
    QApplication app(argc, argv);
    common::DIALOGS_USEQT();
    vorge::EDITORDIALOGS_USEQT(vorge::RESOURCETREE_ICON);
    // The toolkit took its own options out of the command line.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = 0;
    {
        vorge::CEditor editor(std::move(arguments));
        if (editor.start()) status = QApplication::exec();
    }
    return status;
}
