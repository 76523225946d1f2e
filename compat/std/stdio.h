/* <stdio.h> with Linux's renameat2 for a C library that lacks it (Emscripten's musl). In the
   browser the file system is the page's own and single-threaded, so RENAME_NOREPLACE can be
   kept exactly by looking before renaming; other flags are refused with EINVAL. */
#pragma once
#include_next <stdio.h>

#if defined(__EMSCRIPTEN__) && defined(__cplusplus) && !defined(RENAME_NOREPLACE)
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#define RENAME_NOREPLACE (1 << 0)

inline int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    if ((flags & ~static_cast<unsigned int>(RENAME_NOREPLACE)) != 0) {
        errno = EINVAL;
        return -1;
    }
    struct stat existing;
    if ((flags & RENAME_NOREPLACE) && fstatat(toFolder, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(fromFolder, from, toFolder, to);
}
#endif
