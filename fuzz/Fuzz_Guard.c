/* Fuzz_Guard.c: every call that creates, changes or removes a file, made while a fuzz
   input runs, is checked against the target's private folder; one outside it stops the
   run with the path. The calls are made here as system calls (fopen through the C
   library's own), so nothing else needs to be found at start-up. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Fuzz_Guard.h"

/* Takes the place of C library calls that create, change or remove files by defining functions of
   the same names. A call that may change something hands its path to check() and then does its
   work by a direct system call, or, for the stdio calls, through the next definition dlsym finds.
   check() makes the path absolute, resolves its links and compares it with two stored roots.
   fuzz_guard_set has to store those roots before fuzz_guard_arm turns the checking on. */
static int armed = 0;
static char folder[PATH_MAX];
static char allowed[PATH_MAX];

void fuzz_guard_set(const char* privateFolder, const char* artifactFolder)
{
    /* Kept in resolved form because check() compares it with resolved paths; if realpath fails,
       the path is kept as given. */
    if (realpath(privateFolder, folder) == NULL) snprintf(folder, sizeof folder, "%s", privateFolder);
    /* An empty string means there is no second root, which is what a null or empty artifactFolder
       leaves. */
    allowed[0] = 0;
    if (artifactFolder != NULL && artifactFolder[0] != 0 && realpath(artifactFolder, allowed) == NULL)
        snprintf(allowed, sizeof allowed, "%s", artifactFolder);
}

void fuzz_guard_arm(int on) { armed = on; }

/* PATH made absolute against DIRFD and with "." and ".." taken out, written to OUT. */
static void absolutePath(int dirfd, const char* path, char* out)
{
    char base[PATH_MAX] = "/";
    if (path[0] != '/') {
        if (dirfd == AT_FDCWD) {
            if (getcwd(base, sizeof base) == NULL) strcpy(base, "/");
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            /* readlink writes no terminating zero, so one byte is held back and the zero is put at
               n; a failed call leaves base empty. */
            const ssize_t n = readlink(link, base, sizeof base - 1);
            base[n > 0 ? n : 0] = 0;
        }
    }
    /* Room for two full paths, the slash between them and the terminating zero. */
    char joined[2 * PATH_MAX + 2];
    snprintf(joined, sizeof joined, "%s/%s", path[0] == '/' ? "" : base, path);
    /* Components one by one: ".." drops the last one kept. */
    size_t length = 0;
    out[0] = 0;
    for (char* part = strtok(joined, "/"); part != NULL; part = strtok(NULL, "/")) {
        if (strcmp(part, ".") == 0) continue;
        /* Cuts OUT back to before its last slash. For "/a/b/../c", OUT is "/a/b" when ".." comes;
           it shrinks to "/a" and then grows to "/a/c". At the root, length is already 0 and stays
           so. */
        if (strcmp(part, "..") == 0) {
            while (length > 0 && out[length - 1] != '/') --length;
            if (length > 0) --length;
            out[length] = 0;
            continue;
        }
        /* The 2 stands for the slash before the part and the zero after it. */
        if (length + strlen(part) + 2 >= PATH_MAX) break;
        out[length++] = '/';
        strcpy(out + length, part);
        length += strlen(part);
    }
    if (length == 0) strcpy(out, "/");
}

/* The path with links resolved as far as it exists: a link inside the folder that points
   out of it is found out. */
static void resolvedPath(const char* absolute, char* out)
{
    char head[PATH_MAX];
    snprintf(head, sizeof head, "%s", absolute);
    char* cut = NULL;
    /* Shortens head by one component at a time until realpath finds something that exists, since a
       file about to be created does not exist yet. With only "/a" there, "/a/b/c" is tried, then
       "/a/b", then "/a"; cut then marks where "/b/c" begins, and that rest is added to the
       resolved "/a". */
    for (;;) {
        char real[PATH_MAX];
        if (realpath(head, real) != NULL) {
            /* When the existing part resolves to "/", it is left out, so that the rest, which
               starts with a slash, does not give "//". */
            snprintf(out, PATH_MAX, "%s%s", strcmp(real, "/") == 0 && cut ? "" : real,
                     cut ? absolute + (cut - head) : "");
            return;
        }
        char* slash = strrchr(head, '/');
        if (slash == NULL || slash == head) break;
        /* Puts back the slash cut in the round before, so head differs from absolute at one place
           only and cut - head is a valid offset into both. */
        if (cut) *cut = '/';
        *slash = 0;
        cut = slash;
    }
    snprintf(out, PATH_MAX, "%s", absolute);
}

static int inside(const char* path, const char* root)
{
    const size_t n = strlen(root);
    /* The character after the root must end the path or be a slash: "/tmp/ab" is not inside
       "/tmp/a", though it starts with it. An empty root holds nothing. */
    return n > 0 && strncmp(path, root, n) == 0 && (path[n] == 0 || path[n] == '/');
}

static void check(int dirfd, const char* path)
{
    /* freopen may be given a null path to change the mode of an open stream; there is no path to
       check then. */
    if (!armed || path == NULL) return;
    char absolute[PATH_MAX], real[PATH_MAX];
    absolutePath(dirfd, path, absolute);
    resolvedPath(absolute, real);
    if (inside(real, folder) || (allowed[0] != 0 && inside(real, allowed)) || strcmp(real, "/dev/null") == 0) return;
    /* Disarmed first, so that files written while the process goes down, such as the fuzzer's own
       report, do not come back here. */
    armed = 0;
    fprintf(stderr, "==FUZZ== a file written outside the private folder %s: %s\n", folder, real);
    abort();
}

/* O_RDONLY has no bit of its own, so a plain read is recognised by the absence of all these flags. */
static int writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }

/* The open calls: the mode follows the flags only when a file may be made. */
static int guardedOpen(int dirfd, const char* path, int flags, va_list ap)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
    if (writes(flags)) check(dirfd, path);
    return (int)syscall(SYS_openat, dirfd, path, flags, mode);
}

/* A macro, because va_start has to stand in the variadic function itself. "flags" names its last
   fixed parameter, while "call" is the value passed on, which the 64-bit forms extend with
   O_LARGEFILE. */
#define GUARDED_OPEN(call, dirfd, path, flags)             \
    va_list ap;                                            \
    va_start(ap, flags);                                   \
    const int fd = guardedOpen(dirfd, path, call, ap);     \
    va_end(ap);                                            \
    return fd

int open(const char* path, int flags, ...) { GUARDED_OPEN(flags, AT_FDCWD, path, flags); }
int open64(const char* path, int flags, ...) { GUARDED_OPEN(flags | O_LARGEFILE, AT_FDCWD, path, flags); }
int openat(int dirfd, const char* path, int flags, ...) { GUARDED_OPEN(flags, dirfd, path, flags); }
int openat64(int dirfd, const char* path, int flags, ...) { GUARDED_OPEN(flags | O_LARGEFILE, dirfd, path, flags); }

/* Checked inside open, which also reads the mode because O_CREAT is set. */
int creat(const char* path, mode_t mode) { return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }
int creat64(const char* path, mode_t mode) { return open64(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

/* "r+" counts as writing through its plus sign; "r" and "rb" do not. */
static int modeWrites(const char* mode) { return mode != NULL && strpbrk(mode, "wa+") != NULL; }

typedef FILE* (*TOpen)(const char*, const char*);
typedef FILE* (*TReopen)(const char*, const char*, FILE*);

FILE* fopen(const char* path, const char* mode)
{
    static TOpen real = NULL;
    /* RTLD_NEXT looks past this definition, which would otherwise find itself; the result is kept
       for later calls. */
    if (real == NULL) real = (TOpen)dlsym(RTLD_NEXT, "fopen");
    if (modeWrites(mode)) check(AT_FDCWD, path);
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static TOpen real = NULL;
    if (real == NULL) real = (TOpen)dlsym(RTLD_NEXT, "fopen64");
    if (modeWrites(mode)) check(AT_FDCWD, path);
    return real(path, mode);
}

FILE* freopen(const char* path, const char* mode, FILE* stream)
{
    static TReopen real = NULL;
    if (real == NULL) real = (TReopen)dlsym(RTLD_NEXT, "freopen");
    if (modeWrites(mode)) check(AT_FDCWD, path);
    return real(path, mode, stream);
}

int rename(const char* from, const char* to)
{
    /* Both ends are checked, since the old name disappears as well as the new one appearing. */
    check(AT_FDCWD, from);
    check(AT_FDCWD, to);
    return (int)syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0);
}

int renameat(int fromfd, const char* from, int tofd, const char* to)
{
    check(fromfd, from);
    check(tofd, to);
    return (int)syscall(SYS_renameat2, fromfd, from, tofd, to, 0);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned int flags)
{
    check(fromfd, from);
    check(tofd, to);
    return (int)syscall(SYS_renameat2, fromfd, from, tofd, to, flags);
}

int mkdir(const char* path, mode_t mode)
{
    check(AT_FDCWD, path);
    return (int)syscall(SYS_mkdirat, AT_FDCWD, path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode)
{
    check(dirfd, path);
    return (int)syscall(SYS_mkdirat, dirfd, path, mode);
}

int unlink(const char* path)
{
    check(AT_FDCWD, path);
    return (int)syscall(SYS_unlinkat, AT_FDCWD, path, 0);
}

int unlinkat(int dirfd, const char* path, int flags)
{
    check(dirfd, path);
    return (int)syscall(SYS_unlinkat, dirfd, path, flags);
}

int rmdir(const char* path)
{
    check(AT_FDCWD, path);
    return (int)syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR);
}

int remove(const char* path)
{
    check(AT_FDCWD, path);
    const int gone = (int)syscall(SYS_unlinkat, AT_FDCWD, path, 0);
    /* unlinkat without a flag refuses a directory with EISDIR or EPERM; only then is it tried
       again as a directory. Other errors go back with errno untouched. */
    if (gone == 0 || (errno != EISDIR && errno != EPERM)) return gone;
    return (int)syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR);
}

int link(const char* from, const char* to)
{
    /* Only the new name is checked; the existing file's name and contents stay as they are. */
    check(AT_FDCWD, to);
    return (int)syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0);
}

int symlink(const char* target, const char* path)
{
    /* The target is just text stored in the link, so only the place of the link itself is checked. */
    check(AT_FDCWD, path);
    return (int)syscall(SYS_symlinkat, target, AT_FDCWD, path);
}

int truncate(const char* path, off_t length)
{
    check(AT_FDCWD, path);
    return (int)syscall(SYS_truncate, path, length);
}
