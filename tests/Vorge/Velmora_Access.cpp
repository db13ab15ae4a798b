// Velmora_Access.cpp: the editor's controls read from the accessibility bus.
#include "Vorge/Velmora_Access.h"

#include <atspi/atspi.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "support/ScratchFolder.h"

namespace testing_support {

namespace {

// The session bus of the test program: started once, ended with the program.
class CSessionBus {
public:
    // Starts dbus-daemon in a child and blocks until its address has come through a pipe. When the
    // pipe, the fork or the exec fails, address stays empty, and startAccessBus takes that as
    // having no bus.
    CSessionBus()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        const std::string addressFd = "--print-address=" + std::to_string(fds[1]);
        pid = fork();
        if (pid == 0) {
            // The bus ends with the test program, whatever way that ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The daemon's own input and output go to /dev/null, so nothing it prints mixes with
            // the output of the tests; the address has its own descriptor.
            const int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            // pipe2 marked both ends close-on-exec. Only the writing end loses that mark, so the
            // daemon inherits it under the very number given in --print-address, while the reading
            // end closes at the exec.
            fcntl(fds[1], F_SETFD, 0);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", addressFd.c_str(),
                   static_cast<char*>(nullptr));
            // Reached only when the exec fails. _exit skips the exit handlers and the buffered
            // output copied from the parent by the fork. The child's end of the pipe closes with
            // it, so the parent reads end of file instead of waiting.
            _exit(127);
        }
        ::close(fds[1]);
        // pid is -1 here, so the destructor has no process to end.
        if (pid < 0) {
            ::close(fds[0]);
            return;
        }
        // The daemon writes its address once it takes connections.
        char buffer[512];
        std::size_t used = 0;
        // One read may bring only part of the line, so reading goes on to the newline, the end of
        // file or 511 bytes. The parent has closed its own writing end above; if it still held it,
        // a daemon that died early would leave this read waiting for good.
        while (used < sizeof buffer - 1) {
            const ssize_t n = read(fds[0], buffer + used, sizeof buffer - 1 - used);
            if (n <= 0) break;
            used += static_cast<std::size_t>(n);
            if (buffer[used - 1] == '\n') break;
        }
        ::close(fds[0]);
        address.assign(buffer, used);
        while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
    }
    ~CSessionBus()
    {
        // The wait after the signal reaps the child, so no zombie is left. A child whose exec
        // failed is reaped here too, as its pid is still positive.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // A copy would end the same process twice, the second time under a number that may belong to
    // another process by then.
    CSessionBus(const CSessionBus&) = delete;
    CSessionBus& operator=(const CSessionBus&) = delete;

    std::string address;

private:
    // Only a positive value is ever signalled: kill with -1 would reach every process the user may
    // signal.
    pid_t pid = -1;
};

// Asks the session bus for the accessibility bus, which starts it; its address, or empty.
std::string accessibilityBus(const std::string& session)
{
    // The connection is opened for this one question and dropped again. The message bus flag makes
    // GDBus say Hello to the daemon, which a bus wants before it passes on any call.
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        session.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection == nullptr) {
        g_clear_error(&error);
        return {};
    }
    std::string address;
    // Waits at most 10000 ms for the answer. A reply of another shape than one string counts as an
    // error, so the g_variant_get below can rely on the type.
    GVariant* reply = g_dbus_connection_call_sync(connection, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                  "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    if (reply != nullptr) {
        const gchar* text = nullptr;
        // "&s" lends a pointer into the reply instead of copying, so the text must be in address
        // before the reply is dropped.
        g_variant_get(reply, "(&s)", &text);
        if (text != nullptr) address = text;
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_object_unref(connection);
    return address;
}

// Takes over a string the library allocated and frees it. Null, which the getters give on failure,
// becomes an empty string, so a failed question and an empty name look alike to the callers.
std::string takeText(gchar* text)
{
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

// A control that no longer answers has no state set and counts as not having the state.
bool hasState(AtspiAccessible* node, AtspiStateType state)
{
    AtspiStateSet* states = atspi_accessible_get_state_set(node);
    if (states == nullptr) return false;
    const bool has = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return has;
}

// Copies what the reader needs into a plain value that holds no reference, so it stays usable
// after the control is gone. The error is cleared after each question because a GLib call must be
// given an empty one; a failed question leaves its field empty or as RControl starts out, and the
// others are still asked.
RControl readControl(AtspiAccessible* node)
{
    RControl control;
    GError* error = nullptr;
    control.role = takeText(atspi_accessible_get_role_name(node, &error));
    g_clear_error(&error);
    control.name = takeText(atspi_accessible_get_name(node, &error));
    g_clear_error(&error);
    if (AtspiComponent* component = atspi_accessible_get_component_iface(node)) {
        if (AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error)) {
            control.x = rect->x;
            control.y = rect->y;
            control.width = rect->width;
            control.height = rect->height;
            g_free(rect);
        }
        g_clear_error(&error);
        g_object_unref(component);
    }
    control.enabled = hasState(node, ATSPI_STATE_ENABLED);
    return control;
}

bool isWindow(AtspiAccessible* node)
{
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(node, &error);
    g_clear_error(&error);
    return role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_DIALOG || role == ATSPI_ROLE_ALERT ||
           role == ATSPI_ROLE_WINDOW || role == ATSPI_ROLE_FILE_CHOOSER || role == ATSPI_ROLE_INTERNAL_FRAME;
}

// Inner windows of the main window do not say that they show; a window with an area does.
bool hasArea(AtspiAccessible* node)
{
    // Both sides must be above zero: bounds of 0 x 300 are no area. A control without a component
    // interface or without an answer has none either.
    AtspiComponent* component = atspi_accessible_get_component_iface(node);
    if (component == nullptr) return false;
    GError* error = nullptr;
    AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    g_clear_error(&error);
    g_object_unref(component);
    const bool area = rect != nullptr && rect->width > 0 && rect->height > 0;
    g_free(rect);
    return area;
}

// The children of NODE that are showing, each with a reference the caller drops.
std::vector<AtspiAccessible*> showingChildren(AtspiAccessible* node)
{
    std::vector<AtspiAccessible*> children;
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(node, &error);
    g_clear_error(&error);
    // The program goes on running during the look, so a child counted a moment ago may be gone by
    // now; it comes back null and is passed over.
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
        g_clear_error(&error);
        if (child == nullptr) continue;
        // The state is asked first, so the further questions about role and bounds go only to
        // children that do not say they show. The reference either moves into the list or is
        // dropped here.
        if (hasState(child, ATSPI_STATE_SHOWING) || (isWindow(child) && hasArea(child)))
            children.push_back(child);
        else
            g_object_unref(child);
    }
    return children;
}


// Whether windows may lie inside a control of that kind: not inside the long lists of
// items, menus and texts, which are the slow part of a look.
bool mayHoldWindows(AtspiAccessible* node)
{
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(node, &error);
    g_clear_error(&error);
    // Kinds not listed are looked into, so a new kind of container costs time rather than hiding a
    // window. collect still takes a listed control itself and only leaves out what lies below it.
    switch (role) {
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_BOX:
    case ATSPI_ROLE_TREE:
    case ATSPI_ROLE_TREE_TABLE:
    case ATSPI_ROLE_TABLE:
    case ATSPI_ROLE_COMBO_BOX:
    case ATSPI_ROLE_MENU:
    case ATSPI_ROLE_MENU_BAR:
    case ATSPI_ROLE_TOOL_BAR:
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_PUSH_BUTTON:
    case ATSPI_ROLE_PAGE_TAB_LIST:
        return false;
    default:
        return true;
    }
}

// Every showing descendant of NODE, NODE first, each with a reference the caller drops;
// only those that may hold windows when WINDOWSONLY.
void collect(AtspiAccessible* node, std::vector<AtspiAccessible*>& into, int depth = 0, bool windowsOnly = false)
{
    // The list gets a reference of its own; the one the caller holds on NODE stays the caller's to
    // drop.
    into.push_back(static_cast<AtspiAccessible*>(g_object_ref(node)));
    // The depth bound ends the walk on a tree that leads back into itself. Children of a node at
    // depth 40 are still taken, at depth 41, and nothing below them is.
    if (depth > 40 || (windowsOnly && !mayHoldWindows(node))) return;
    for (AtspiAccessible* child : showingChildren(node)) {
        collect(child, into, depth + 1, windowsOnly);
        g_object_unref(child);
    }
}

// The list is emptied as well, so no pointer stays behind whose reference is gone.
void release(std::vector<AtspiAccessible*>& nodes)
{
    for (AtspiAccessible* node : nodes) g_object_unref(node);
    nodes.clear();
}

}  // namespace

// A popup menu that said something (showed, took the focus) is kept to be looked at.
void notePopup(CScreenReader& reader, AtspiAccessible* source)
{
    // Climbs from the source through at most three parents, since the event often comes from an
    // item inside the menu: for an item lying directly in a popup the second pass finds it. The
    // reference held on the menu moves into reader.popups, or is dropped when the menu is already
    // there; the destructor of the reader drops the kept ones.
    GError* error = nullptr;
    AtspiAccessible* node = static_cast<AtspiAccessible*>(g_object_ref(source));
    for (int depth = 0; depth < 4 && node != nullptr; ++depth) {
        const AtspiRole role = atspi_accessible_get_role(node, &error);
        g_clear_error(&error);
        if (role == ATSPI_ROLE_POPUP_MENU) {
            if (std::find(reader.popups.begin(), reader.popups.end(), node) == reader.popups.end())
                reader.popups.push_back(node);
            else
                g_object_unref(node);
            return;
        }
        AtspiAccessible* parent = atspi_accessible_get_parent(node, &error);
        g_clear_error(&error);
        g_object_unref(node);
        node = parent;
    }
    // Holds the fourth parent when the climb ran out without meeting a popup; null when the top
    // came first.
    if (node != nullptr) g_object_unref(node);
}

namespace {

// Only a control that showed or took the focus can tell of a popup. Each look at a source
// asks the program a few questions and waits for each answer, so looking at every event
// (names, bounds, children changing) puts the reader tens of seconds behind the program
// on a busy machine, past the limit of every wait.
bool mayTellOfPopup(const char* type)
{
    // A null type becomes an empty text, which none of the prefixes fits. Prefixes are compared
    // because a type may carry more detail at its end: "object:state-changed:focused" is looked
    // at, "object:bounds-changed" is not.
    const std::string_view kind = type != nullptr ? type : "";
    for (const std::string_view prefix : {"focus:", "window:", "object:state-changed:showing",
                                          "object:state-changed:visible", "object:state-changed:focused"})
        if (kind.starts_with(prefix)) return true;
    return false;
}

// Runs from the main loop for each event the listener registered for. Each is reported to the
// reader, but only the kinds that may tell of a popup cost questions to the program. The event
// belongs to this function, which must free it on every path.
void countChange(AtspiEvent* event, void* data)
{
    auto* reader = static_cast<CScreenReader*>(data);
    reader->changed();
    if (event->source != nullptr && mayTellOfPopup(event->type)) notePopup(*reader, event->source);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

}  // namespace

bool startAccessBus()
{
    // A static, so the start is tried once and later calls get the same answer, a failure too. The
    // folder is made before the bus and so is destroyed after it: at exit the daemon ends while
    // its folder still exists.
    static const bool started = [] {
        // The accessibility bus keeps its socket in the runtime folder under the display's
        // number; a folder of this program's own keeps it apart from any other bus.
        static const CScratchFolder runtime;
        // Must come before the bus starts, as the daemon, and what the daemon starts, inherit the
        // environment of that moment.
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        static CSessionBus bus;
        if (bus.address.empty()) return false;
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
        const std::string accessibility = accessibilityBus(bus.address);
        if (accessibility.empty()) return false;
        // This program's reader connects to that bus straight away. The programs started
        // from here find it through the session bus, as Qt programs must: given the address
        // in their environment they stay off it. They turn their accessibility on without a
        // screen reader running.
        setenv("AT_SPI_BUS_ADDRESS", accessibility.c_str(), 1);
        // atspi_init gives 0 for a first start and 1 when it was already started, so only a
        // negative value is a failure.
        const bool connected = atspi_init() >= 0;
        // The desktop is asked for and dropped at once, while the address is still in the
        // environment for the library to use.
        if (connected) g_object_unref(atspi_get_desktop(0));
        unsetenv("AT_SPI_BUS_ADDRESS");
        setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        return connected;
    }();
    return started;
}

// The listener is given this object's address, so the reader must stay in place until its
// destructor deregisters. All object events are registered for, not just those about popups,
// because waitUntil looks again when something has changed. Without a bus there is no listener.
CScreenReader::CScreenReader(CProgramPlay& program) : program(program)
{
    if (!startAccessBus()) return;
    listener = atspi_event_listener_new(countChange, this, nullptr);
    for (const char* kind : {"object:", "window:", "focus:"})
        atspi_event_listener_register(listener, kind, nullptr);
}

// Drops the references the reader keeps between looks: the popups, the program and the last
// window. The listener is deregistered for the same three kinds the constructor registered, so
// that no later event reaches a reader that is gone.
CScreenReader::~CScreenReader()
{
    for (AtspiAccessible* popup : popups) g_object_unref(popup);
    if (found != nullptr) g_object_unref(found);
    if (lastWindow != nullptr) g_object_unref(lastWindow);
    if (listener != nullptr) {
        for (const char* kind : {"object:", "window:", "focus:"})
            atspi_event_listener_deregister(listener, kind, nullptr);
        g_object_unref(listener);
    }
}

// Gives the program's own entry on the bus, or null while it has none. The pointer is lent: found
// keeps the reference and callers must not drop it, unlike the result of window(). The kept entry
// serves only while it answers with the current process id, so a program started anew is searched
// for again.
AtspiAccessible* CScreenReader::application()
{
    if (found != nullptr) {
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(found, &error);
        const bool alive = error == nullptr && static_cast<pid_t>(pid) == program.processId();
        g_clear_error(&error);
        if (alive) return found;
        g_object_unref(found);
        found = nullptr;
    }
    AtspiAccessible* desktop = atspi_get_desktop(0);
    // The desktop's list of programs is kept from the last look; the program may be new.
    atspi_accessible_clear_cache(desktop);
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(desktop, &error);
    g_clear_error(&error);
    for (int i = 0; i < count && found == nullptr; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        g_clear_error(&error);
        if (app == nullptr) continue;
        // The process id tells the program from others on the bus, also from a second copy of the
        // same name. A failed question is checked for separately, as the number returned with it
        // means nothing.
        const guint pid = atspi_accessible_get_process_id(app, &error);
        if (error == nullptr && static_cast<pid_t>(pid) == program.processId())
            found = app;
        else
            g_object_unref(app);
        g_clear_error(&error);
    }
    g_object_unref(desktop);
    return found;
}

// Finds windows at any depth whose name begins with the given text: "Vel" fits "Velmora", and an
// empty text fits every window. Each match comes with a reference the caller drops.
std::vector<AtspiAccessible*> CScreenReader::windows(std::string_view window)
{
    std::vector<AtspiAccessible*> matches;
    AtspiAccessible* app = application();
    if (app == nullptr) return matches;
    std::vector<AtspiAccessible*> all;
    for (AtspiAccessible* top : showingChildren(app)) {
        collect(top, all, 0, true);
        g_object_unref(top);
    }
    // Nulling the entry, through the reference to it, hands its bus reference over to matches; the
    // loop below then drops only the entries left.
    for (AtspiAccessible*& node : all) {
        if (!isWindow(node)) continue;
        GError* error = nullptr;
        const std::string name = takeText(atspi_accessible_get_name(node, &error));
        g_clear_error(&error);
        if (name.starts_with(window)) {
            matches.push_back(node);
            node = nullptr;
        }
    }
    for (AtspiAccessible* node : all)
        if (node != nullptr) g_object_unref(node);
    return matches;
}

// Gives the first window whose name begins with CAPTION, with a reference the caller drops, or
// null. lastWindow keeps a separate reference, so a caller dropping its own does not harm the next
// look. Keeping it saves walking the whole tree for each question about the same window.
AtspiAccessible* CScreenReader::window(std::string_view caption)
{
    // The window of the last look serves again while it shows under that caption.
    if (lastWindow != nullptr && lastCaption == caption) {
        GError* error = nullptr;
        const std::string name = takeText(atspi_accessible_get_name(lastWindow, &error));
        // The name is asked again because a window can change its title while it stays open; the
        // rule is the same beginning-of-name one as in windows().
        const bool same = error == nullptr && name.starts_with(caption) && hasArea(lastWindow);
        g_clear_error(&error);
        if (same) return static_cast<AtspiAccessible*>(g_object_ref(lastWindow));
    }
    if (lastWindow != nullptr) g_object_unref(lastWindow);
    lastWindow = nullptr;
    // This local list hides the member of the same name, so the release below drops the matches
    // and leaves the kept program entry alone.
    std::vector<AtspiAccessible*> found = windows(caption);
    if (!found.empty()) {
        lastWindow = static_cast<AtspiAccessible*>(g_object_ref(found.front()));
        lastCaption = caption;
    }
    release(found);
    return lastWindow == nullptr ? nullptr : static_cast<AtspiAccessible*>(g_object_ref(lastWindow));
}

// Adds the popups kept by notePopup to the program's showing children. They stay in the list after
// closing, so each is asked whether it shows now. The caller releases the result.
std::vector<AtspiAccessible*> CScreenReader::topLevels()
{
    AtspiAccessible* app = application();
    if (app == nullptr) return {};
    std::vector<AtspiAccessible*> tops = showingChildren(app);
    for (AtspiAccessible* popup : popups)
        if (hasState(popup, ATSPI_STATE_SHOWING)) tops.push_back(static_cast<AtspiAccessible*>(g_object_ref(popup)));
    return tops;
}

std::vector<RControl> CScreenReader::topWindows()
{
    std::vector<RControl> result;
    std::vector<AtspiAccessible*> tops = topLevels();
    for (AtspiAccessible* top : tops) result.push_back(readControl(top));
    release(tops);
    return result;
}

// Gives a flat list in which a control comes before those inside it. An empty caption takes in all
// top-level windows and popups; otherwise only the first window that fits is read, and none
// fitting gives an empty list.
std::vector<RControl> CScreenReader::controls(std::string_view caption)
{
    std::vector<RControl> result;
    if (caption.empty()) {
        // Every window the program shows, each top-level one with all it holds.
        std::vector<AtspiAccessible*> tops = topLevels();
        for (AtspiAccessible* top : tops) {
            std::vector<AtspiAccessible*> nodes;
            collect(top, nodes);
            for (AtspiAccessible* node : nodes) result.push_back(readControl(node));
            release(nodes);
        }
        release(tops);
        return result;
    }
    if (AtspiAccessible* top = window(caption)) {
        std::vector<AtspiAccessible*> nodes;
        collect(top, nodes);
        for (AtspiAccessible* node : nodes) result.push_back(readControl(node));
        release(nodes);
        g_object_unref(top);
    }
    return result;
}

// Finds the innermost control at a screen position by asking each control for the one inside it at
// that point, until it names itself or nothing. The 40 steps bound a program whose answers go
// round in circles.
std::optional<RControl> CScreenReader::at(std::string_view caption, int x, int y)
{
    AtspiAccessible* node = window(caption);
    if (node == nullptr) return std::nullopt;
    for (int depth = 0; depth < 40; ++depth) {
        AtspiComponent* component = atspi_accessible_get_component_iface(node);
        if (component == nullptr) break;
        GError* error = nullptr;
        AtspiAccessible* inner = atspi_component_get_accessible_at_point(component, x, y, ATSPI_COORD_TYPE_SCREEN, &error);
        g_clear_error(&error);
        g_object_unref(component);
        // A control naming itself comes with a second reference, which is dropped here; the first
        // is still needed for readControl after the loop.
        if (inner == nullptr || inner == node) {
            if (inner != nullptr) g_object_unref(inner);
            break;
        }
        g_object_unref(node);
        node = inner;
    }
    const RControl control = readControl(node);
    g_object_unref(node);
    return control;
}

// Reads all that lies below the first control with exactly this role and name, leaving out that
// control itself. The search for it covers only showing controls, even when HIDDENTOO lets hidden
// ones below it in.
std::vector<RControl> CScreenReader::below(std::string_view caption, std::string_view role, std::string_view name,
                                          bool hiddenToo)
{
    std::vector<RControl> result;
    AtspiAccessible* top = window(caption);
    if (top == nullptr) return result;
    std::vector<AtspiAccessible*> nodes;
    collect(top, nodes);
    g_object_unref(top);
    for (AtspiAccessible* candidate : nodes) {
        const RControl c = readControl(candidate);
        if (c.role != role || c.name != name) continue;
        // Every child, showing or not, and theirs.
        std::vector<AtspiAccessible*> pending = {static_cast<AtspiAccessible*>(g_object_ref(candidate))};
        // The last entry is taken first, so a node's children come together but the last child's
        // own children come before the first's: A holding A1 and B holding B1 give A, B, B1, A1.
        while (!pending.empty()) {
            AtspiAccessible* at = pending.back();
            pending.pop_back();
            GError* error = nullptr;
            const int count = atspi_accessible_get_child_count(at, &error);
            g_clear_error(&error);
            for (int i = 0; i < count; ++i) {
                AtspiAccessible* child = atspi_accessible_get_child_at_index(at, i, &error);
                g_clear_error(&error);
                if (child == nullptr) continue;
                // A child left out is not put in pending, so everything under it is left out too.
                // For one taken in, the reference moves to pending and is dropped once its
                // children are read.
                if (hiddenToo || hasState(child, ATSPI_STATE_SHOWING)) {
                    result.push_back(readControl(child));
                    pending.push_back(child);
                } else {
                    g_object_unref(child);
                }
            }
            g_object_unref(at);
        }
        break;
    }
    release(nodes);
    return result;
}

// An RControl holds no link to the bus, so the control is found again by role, name and exact
// bounds. One that moved, changed size or was renamed since it was read gives null; of two alike
// the first is taken. The caller drops the reference.
AtspiAccessible* CScreenReader::node(std::string_view caption, const RControl& control)
{
    AtspiAccessible* top = window(caption);
    if (top == nullptr) return nullptr;
    std::vector<AtspiAccessible*> nodes;
    collect(top, nodes);
    g_object_unref(top);
    AtspiAccessible* match = nullptr;
    for (AtspiAccessible* candidate : nodes) {
        const RControl c = readControl(candidate);
        if (c.role == control.role && c.name == control.name && c.x == control.x && c.y == control.y &&
            c.width == control.width && c.height == control.height) {
            match = static_cast<AtspiAccessible*>(g_object_ref(candidate));
            break;
        }
    }
    release(nodes);
    return match;
}

// Gives the least and greatest value, or nothing when the control is not found again or has no
// value interface.
std::optional<std::pair<double, double>> CScreenReader::range(std::string_view caption, const RControl& control)
{
    AtspiAccessible* at = node(caption, control);
    if (at == nullptr) return std::nullopt;
    std::optional<std::pair<double, double>> result;
    if (AtspiValue* value = atspi_accessible_get_value_iface(at)) {
        GError* error = nullptr;
        const double least = atspi_value_get_minimum_value(value, &error);
        const double most = atspi_value_get_maximum_value(value, &error);
        if (error == nullptr) result = std::make_pair(least, most);
        g_clear_error(&error);
        g_object_unref(value);
    }
    g_object_unref(at);
    return result;
}

std::string CScreenReader::captionNow(std::string_view caption, const RControl& control)
{
    AtspiAccessible* at = node(caption, control);
    if (at == nullptr) return {};
    // The name kept by the library is dropped once the control is found, so the question below
    // goes to the program itself.
    atspi_accessible_clear_cache(at);
    GError* error = nullptr;
    std::string name = takeText(atspi_accessible_get_name(at, &error));
    g_clear_error(&error);
    g_object_unref(at);
    return name;
}

std::optional<double> CScreenReader::valueNow(std::string_view caption, const RControl& control)
{
    AtspiAccessible* at = node(caption, control);
    if (at == nullptr) return std::nullopt;
    std::optional<double> result;
    if (AtspiValue* value = atspi_accessible_get_value_iface(at)) {
        GError* error = nullptr;
        const double now = atspi_value_get_current_value(value, &error);
        if (error == nullptr) result = now;
        g_clear_error(&error);
        g_object_unref(value);
    }
    g_object_unref(at);
    return result;
}

// True means the program accepted the call. The value is not read back; valueNow can tell what it
// became.
bool CScreenReader::setValue(std::string_view caption, const RControl& control, double to)
{
    AtspiAccessible* at = node(caption, control);
    if (at == nullptr) return false;
    bool done = false;
    if (AtspiValue* value = atspi_accessible_get_value_iface(at)) {
        GError* error = nullptr;
        done = atspi_value_set_current_value(value, to, &error) && error == nullptr;
        g_clear_error(&error);
        g_object_unref(value);
    }
    g_object_unref(at);
    return done;
}

// Role and name must fit exactly, while the window is chosen by the beginning of its caption. Each
// call reads the whole window anew, so the answer is never older than the call.
std::optional<RControl> CScreenReader::find(std::string_view window, std::string_view role, std::string_view name)
{
    for (const RControl& control : controls(window))
        if (control.role == role && control.name == name) return control;
    return std::nullopt;
}

// Looks with DONE, then sleeps in the main loop until there is reason to look again. DONE is
// tested before the end and the limit, so it is asked at least once, and once more after the
// program closed its output or the time ran out.
bool CScreenReader::waitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + CProgramPlay::kLimit;
    GMainContext* context = g_main_context_default();
    bool ended = false;
    const int pipe = program.outputPipe();
    // The pipe's callback gets the address of this local, so its source must be gone from the main
    // loop before the function returns.
    struct RWake {
        CProgramPlay* program;
        bool* ended;
    } wake{&program, &ended};
    const guint pipeSource = pipe < 0 ? 0
                                      : g_unix_fd_add(
                                            pipe, G_IO_IN,
                                            [](int, GIOCondition, gpointer data) -> gboolean {
                                                auto* w = static_cast<RWake*>(data);
                                                // No more output means the program has closed its
                                                // end. The source removes itself then, and ended
                                                // keeps the removal after the loop from naming a
                                                // source that no longer exists.
                                                if (!w->program->takeOutput()) {
                                                    *w->ended = true;
                                                    return G_SOURCE_REMOVE;
                                                }
                                                return G_SOURCE_CONTINUE;
                                            },
                                            &wake);
    bool result = false;
    for (;;) {
        if (done()) {
            result = true;
            break;
        }
        if (ended || std::chrono::steady_clock::now() >= deadline) break;
        // Sleeps until the program says something changed (or writes, or the limit passes),
        // then takes the rest of that burst before looking again.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        bool timedOut = false;
        // The timer is what wakes the blocking main loop when nothing happens. Less than a
        // millisecond left is cut to 0, and a moment past the deadline is negative, which would
        // turn into a huge unsigned wait; both become 1.
        const guint timer = g_timeout_add(
            static_cast<guint>(std::max<long long>(1, left.count())),
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &timedOut);
        const int before = changes;
        while (changes == before && !ended && !timedOut) g_main_context_iteration(context, TRUE);
        while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
        // A timer that fired has already removed itself, so only one still waiting is removed.
        if (!timedOut) g_source_remove(timer);
    }
    if (pipeSource != 0 && !ended) g_source_remove(pipeSource);
    return result;
}

// Each look overwrites control, so after the limit it holds the last failed look and the result is
// empty.
std::optional<RControl> CScreenReader::waitFor(std::string_view window, std::string_view role, std::string_view name)
{
    std::optional<RControl> control;
    waitUntil([&] {
        control = find(window, role, name);
        return control.has_value();
    });
    return control;
}

// Puts the window's controls into text, one a line, such as "push button 'OK' 10,20 80x24
// disabled". When the program is not on the bus a line first says so, with the number of programs
// that are, which tells a missing program from a missing control.
std::string CScreenReader::describe(std::string_view window)
{
    std::ostringstream text;
    if (application() == nullptr) {
        AtspiAccessible* desktop = atspi_get_desktop(0);
        GError* error = nullptr;
        text << "the program (process " << program.processId() << ") is not on the accessibility bus; there are "
             << atspi_accessible_get_child_count(desktop, &error) << " programs\n";
        g_clear_error(&error);
        g_object_unref(desktop);
    }
    for (const RControl& c : controls(window))
        text << c.role << " '" << c.name << "' " << c.x << ',' << c.y << ' ' << c.width << 'x' << c.height
             << (c.enabled ? "" : " disabled") << '\n';
    return text.str();
}

}  // namespace testing_support
