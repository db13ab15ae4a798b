// Support_EditorDialog.cpp: the current editor dialogs and machine, and their plain forms.
#include "Support/Support_EditorDialog.h"

#include "Support/Support_Desktop.h"

#include <chrono>
#include <filesystem>
#include <random>

namespace vorge {

namespace {

// The one installed implementation of an interface; none means the plain one.
template <class T> std::unique_ptr<T>& installed()
{
    // One slot per interface type, empty until a setter fills it.
    static std::unique_ptr<T> current;
    return current;
}

template <class T> std::unique_ptr<T> replace(std::unique_ptr<T> next)
{
    // Moved out before the assignment, which would otherwise destroy the old implementation
    // instead of handing it to the caller.
    std::unique_ptr<T> previous = std::move(installed<T>());
    installed<T>() = std::move(next);
    return previous;
}

template <class T, class Plain> T& current()
{
    static Plain plain;
    // Looked up anew on each call, so a replacement counts from the next call; a reference kept
    // from before lasts only as long as the replaced object.
    T* installedOne = installed<T>().get();
    return installedOne ? *installedOne : plain;
}

}  // namespace

IEditorDialogs& EDITORDIALOGS()
{
    return current<IEditorDialogs, CSilentEditorDialogs>();
}

std::unique_ptr<IEditorDialogs> EDITORDIALOGS_SET(std::unique_ptr<IEditorDialogs> dialogs)
{
    // A null pointer brings the silent dialogs back.
    return replace(std::move(dialogs));
}

std::string IEditorSystem::defaultProgram(const std::string& mimeType) { return DESKTOP_DEFAULTPROGRAM(mimeType); }

double IEditorSystem::now()
{
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    // Day 25569 is 1 January 1970, so noon UTC that day gives 43200 / 86400 + 25569 = 25569.5.
    return seconds / 86400.0 + 25569.0;
}

int CPlainEditorSystem::random(int n)
{
    // The distribution below needs an upper bound of at least 0.
    if (n < 1) return 0;
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

std::string CPlainEditorSystem::programFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    return exe.parent_path().string() + "/";
}

IEditorSystem& EDITORSYSTEM()
{
    return current<IEditorSystem, CPlainEditorSystem>();
}

std::unique_ptr<IEditorSystem> EDITORSYSTEM_SET(std::unique_ptr<IEditorSystem> system)
{
    return replace(std::move(system));
}

std::string RUNNER_BUNDLE(std::string_view programFolder)
{
    // Needs the trailing separator: "/a/b/c/d/" leads to "/a/Quon70.app".
    return std::string(programFolder) + "../../../Quon70.app";
}

}  // namespace vorge
