// OtherUser.h: faults the system holds only for others than root (permission bits, a limit
// on threads or processes). A test run as root meets them as user nobody, who reaches only
// what is given to it: a folder of the test's own with all it holds and, for a program the
// test starts as that user, a copy of the program's bundle in that folder, since the build
// may lie where no other user reaches (a clone in root's home). What cannot be given is
// said in a sentence, so that the test skips at once instead of waiting for a program that
// could never start.
#pragma once
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace testing_support {

inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// Whether the test meets the faults as the other user: only root has to.
inline bool OTHERUSER_NEEDED() { return ::geteuid() == 0; }

// Makes the calling process the other user for good, without root's groups, whose bits
// would count for it otherwise; false when the system refuses. For a child process only.
inline bool OTHERUSER_BECOME()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
}

// The words before a program in a shell command that start it as the other user.
inline constexpr const char* kOtherUserWords = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// Why the other user may not use PATH as MODE asks (access's R_OK, W_OK, X_OK): asked as
// that user in a child; "" when it may.
inline std::string OTHERUSER_REFUSES(const std::filesystem::path& path, int mode)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(!OTHERUSER_BECOME() ? 255 : ::access(path.c_str(), mode) == 0 ? 0 : errno & 0xff);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "no child could ask for user nobody whether it may use " + path.string();
    const int error = WEXITSTATUS(status);
    if (error == 0) return {};
    if (error == 255) return "the system does not let a child become user nobody";
    return "user nobody may not use " + path.string() + " (" + std::strerror(error) + ")";
}

// Gives FOLDER, and all it holds, to the other user; why it could not, or "". That user
// must also be able to pass through the folders above it, which cannot be given.
inline std::string OTHERUSER_GIVE(const std::filesystem::path& folder)
{
    const std::string above = OTHERUSER_REFUSES(folder.parent_path(), X_OK);
    if (!above.empty()) return "the test's folder cannot be given to user nobody: " + above;
    std::error_code error;
    if (::lchown(folder.c_str(), kOtherUser, kOtherGroup) != 0)
        return "cannot give " + folder.string() + " to user nobody (" + std::strerror(errno) + ")";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (::lchown(entry.path().c_str(), kOtherUser, kOtherGroup) != 0)
            return "cannot give " + entry.path().string() + " to user nobody (" + std::strerror(errno) + ")";
    if (error) return "cannot go through " + folder.string() + " (" + error.message() + ")";
    return {};
}

// The bundle ("Name.app") that holds PROGRAM ("Name.app/Contents/MacOS/Name").
inline std::filesystem::path bundleOf(const std::filesystem::path& program)
{
    return program.parent_path().parent_path().parent_path();
}

// A copy of BUNDLE in FOLDER under the same name, made once; why it could not be, or "".
inline std::string copyBundle(const std::filesystem::path& bundle, const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path copy = folder / bundle.filename();
    if (std::filesystem::exists(copy, error)) return {};
    std::filesystem::create_directories(folder, error);
    if (!error)
        std::filesystem::copy(bundle, copy,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                              error);
    if (error) return "cannot copy " + bundle.string() + " into " + folder.string() + " (" + error.message() + ")";
    return {};
}

}  // namespace testing_support
