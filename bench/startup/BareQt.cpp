// BareQt.cpp: the least a Qt Widgets program does to show a window, for the start-up
// benchmark to set the editor's start against.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare Qt Widgets");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
