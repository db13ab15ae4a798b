// Velmora_BoxWithoutMemory.cpp: loaded into the editor by a program test (LD_PRELOAD), for
// the message box that the memory left cannot hold. While the editor's address space is
// limited (its soft limit below its hard one, as the test sets it), the toolkit's message
// box cannot be built: its constructor throws std::bad_alloc, as the toolkit's own does when
// an allocation in it fails. Where the allocations of a box fail depends on what the heap
// still holds, which no test can set: this makes the box fail every time the limit stands.
// Without the limit, the toolkit's own constructor builds the box.
#include <dlfcn.h>
#include <sys/resource.h>

#include <new>

class QString;
class QWidget;

namespace {

// The constructor the editor calls: QMessageBox(Icon, const QString& title, const QString&
// text, StandardButtons, QWidget* parent, Qt::WindowFlags). The flags pass as their int.
#define BOX_CONSTRUCTOR "_ZN11QMessageBoxC1ENS_4IconERK7QStringS3_6QFlagsINS_14StandardButtonEEP7QWidgetS4_IN2Qt10WindowTypeEE"
using TConstructor = void (*)(void* box, int icon, const QString& title, const QString& text, int buttons,
                              QWidget* parent, int flags);

bool addressSpaceLimited()
{
    rlimit now{};
    return ::getrlimit(RLIMIT_AS, &now) == 0 && now.rlim_cur < now.rlim_max;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void boxConstructor(void* box, int icon, const QString& title,
                                                                     const QString& text, int buttons, QWidget* parent,
                                                                     int flags) __asm__(BOX_CONSTRUCTOR);

extern "C" void boxConstructor(void* box, int icon, const QString& title, const QString& text, int buttons,
                               QWidget* parent, int flags)
{
    if (addressSpaceLimited()) throw std::bad_alloc();
    static const auto toolkits = reinterpret_cast<TConstructor>(::dlvsym(RTLD_NEXT, BOX_CONSTRUCTOR, "Qt_6"));
    toolkits(box, icon, title, text, buttons, parent, flags);
}
