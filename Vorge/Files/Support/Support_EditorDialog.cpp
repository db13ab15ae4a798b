// Support_EditorDialog.cpp: the current editor dialogs and machine, and their plain forms.
#include "Support/Support_EditorDialog.h"

#include <filesystem>
#include <random>

namespace vorge {

namespace {

std::unique_ptr<IEditorDialogs>& installedDialogs()
{
    static std::unique_ptr<IEditorDialogs> current;
    return current;
}

std::unique_ptr<IEditorSystem>& installedSystem()
{
    static std::unique_ptr<IEditorSystem> current;
    return current;
}

}  // namespace

IEditorDialogs& EDITORDIALOGS()
{
    static CSilentEditorDialogs fallback;
    IEditorDialogs* current = installedDialogs().get();
    return current ? *current : fallback;
}

std::unique_ptr<IEditorDialogs> EDITORDIALOGS_SET(std::unique_ptr<IEditorDialogs> dialogs)
{
    std::unique_ptr<IEditorDialogs> previous = std::move(installedDialogs());
    installedDialogs() = std::move(dialogs);
    return previous;
}

int CPlainEditorSystem::random(int n)
{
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
    static CPlainEditorSystem fallback;
    IEditorSystem* current = installedSystem().get();
    return current ? *current : fallback;
}

std::unique_ptr<IEditorSystem> EDITORSYSTEM_SET(std::unique_ptr<IEditorSystem> system)
{
    std::unique_ptr<IEditorSystem> previous = std::move(installedSystem());
    installedSystem() = std::move(system);
    return previous;
}

std::string RUNNER_BUNDLE(std::string_view programFolder)
{
    return std::string(programFolder) + "../../../Quon70.app";
}

}  // namespace vorge
