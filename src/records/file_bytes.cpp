#include "file_bytes.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

void put_int32_le(unsigned char* bytes, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    bytes[0] = static_cast<unsigned char>(bits);
    bytes[1] = static_cast<unsigned char>(bits >> 8);
    bytes[2] = static_cast<unsigned char>(bits >> 16);
    bytes[3] = static_cast<unsigned char>(bits >> 24);
}

int32_t get_int32_le(const unsigned char* bytes) {
    const uint32_t bits = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                          uint32_t{bytes[3]} << 24;
    return static_cast<int32_t>(bits); // two's complement wrap, well defined since C++20
}

int open_regular_file(const char* path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return -1;
    }
    // A regular file reads the same either way; plain blocking reads from here on.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

size_t read_file_start(const char* path, unsigned char* bytes, size_t size) {
    const int fd = open_regular_file(path);
    if (fd < 0)
        return 0;
    const size_t count = read_open_file(fd, bytes, size);
    close(fd);
    return count;
}

size_t read_open_file(int fd, unsigned char* bytes, size_t size) {
    size_t count = 0;
    while (count < size) {
        const ssize_t got = read(fd, bytes + count, size - count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        count += static_cast<size_t>(got);
    }
    return count;
}

namespace {

constexpr int MAX_LINK_HOPS = 40; // as many as the kernel follows in one path

// "dir/sub/" of "dir/sub/name", or "" for a plain name.
std::string folder_part(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_part(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links until `path` names a file, a folder, anything but a link, or
// nothing at all (a dangling link's target is created, as fopen would). False for a loop of
// links or a path that cannot be looked at.
bool resolve_links(std::string& path) {
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(status.st_mode))
            return true;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof target) {
            if (length >= 0)
                errno = ENAMETOOLONG;
            return false;
        }
        const std::string link_target(target, static_cast<size_t>(length));
        path = link_target[0] == '/' ? link_target : folder_part(path) + link_target;
    }
    errno = ELOOP;
    return false;
}

// Returns false with errno set to `reason`, for the caller to pass on.
bool fail_with(int reason) {
    errno = reason;
    return false;
}

// The reason of the first of a row of steps that failed: what a later step (closing,
// removing the temporary) says is no reason.
struct FirstFailure {
    int reason = 0;
    bool of(bool succeeded) {
        if (!succeeded && reason == 0)
            reason = errno != 0 ? errno : EIO;
        return succeeded;
    }
};

bool write_all(int fd, const unsigned char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t written = write(fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0)
            return fail_with(ENOSPC);
        done += static_cast<size_t>(written);
    }
    return true;
}

mode_t current_umask() {
    // Linux tells the mask in the process's status, near the top ("Umask:\t0022"). Setting
    // it to read it is the fallback only: two saves in two threads (the game's, and the one
    // a lost display makes) could each read the other's 0 and leave it so.
    unsigned char status[256];
    const size_t count = read_file_start("/proc/self/status", status, sizeof status - 1);
    status[count] = 0;
    if (const char* line = std::strstr(reinterpret_cast<const char*>(status), "\nUmask:")) {
        char* end = nullptr;
        const unsigned long found = std::strtoul(line + 7, &end, 8);
        if (end != line + 7 && found <= 0777)
            return static_cast<mode_t>(found);
    }
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// After a rename the new name lives in the folder: sync it too, or a power cut right after
// the save can bring back the old file.
void sync_folder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// ".<name>.XXXXXX", the X's being letters or digits: the temporaries replace_file makes.
bool is_temporary_name(const char* entry, const std::string& name) {
    const size_t length = name.size();
    if (std::strlen(entry) != length + 8 || entry[0] != '.' ||
        name.compare(0, length, entry + 1, length) != 0 || entry[length + 1] != '.')
        return false;
    for (size_t i = length + 2; i < length + 8; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

// A save killed between making its temporary and renaming it leaves the temporary behind.
// Such leftovers are removed here, but only our own, only regular files no larger than the
// file itself, and only when they are old: another copy of the game may be saving into the
// same folder right now, and its temporary must live until its rename.
void remove_stale_temporaries(const std::string& folder, const std::string& name,
                              size_t file_size) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        if (!is_temporary_name(entry->d_name, name))
            continue;
        struct stat status;
        if (fstatat(dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
            static_cast<size_t>(status.st_size) <= file_size &&
            now - status.st_mtime >= STALE_TEMPORARY_SECONDS)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// The last resort, for a folder where no temporary can be made: the file is rewritten where
// it stands. A crash, a power cut or a full disk in the middle of it can leave a file that is
// half old, half new, or short; the loaders then take what they can and default the rest.
bool overwrite_in_place(const std::string& target, const unsigned char* bytes, size_t size) {
    const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    FirstFailure first;
    bool done = first.of(fstat(fd, &status) == 0) &&
                first.of(S_ISREG(status.st_mode) || !fail_with(EINVAL));
    done = done && first.of(write_all(fd, bytes, size));
    done = done && first.of(ftruncate(fd, static_cast<off_t>(size)) == 0);
    done = done && first.of(fsync(fd) == 0);
    done = first.of(close(fd) == 0) && done;
    return done || fail_with(first.reason);
}

} // namespace

bool replace_file(const char* path, const unsigned char* bytes, size_t size) {
    std::string target = path;
    if (!resolve_links(target))
        return false;

    struct stat old_file;
    const bool exists = lstat(target.c_str(), &old_file) == 0;
    if (exists) {
        // A folder, a FIFO, a device: not ours to replace.
        if (!S_ISREG(old_file.st_mode))
            return fail_with(S_ISDIR(old_file.st_mode) ? EISDIR : EINVAL);
        // A file the player has made read-only stays as it is. Root may write anything, so
        // the permission bits are asked as well: no write bit at all means hands off.
        if ((old_file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return fail_with(EACCES);
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }

    const std::string folder = folder_part(target);
    const std::string name = name_part(target);
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return exists && overwrite_in_place(target, bytes, size);

    // The new file gets the old one's owner and permissions, so that a save run as root
    // leaves the player's file the player's; a new file gets what fopen would give it.
    if (exists && (old_file.st_uid != geteuid() || old_file.st_gid != getegid()) &&
        fchown(fd, old_file.st_uid, old_file.st_gid) != 0) {
        // Only root may give a file away: anyone else's new file simply stays theirs.
    }
    const mode_t mode = exists ? old_file.st_mode & 07777 : 0666 & ~current_umask();

    FirstFailure first;
    bool written = first.of(fchmod(fd, mode) == 0);
    written = written && first.of(write_all(fd, bytes, size));
    written = written && first.of(fsync(fd) == 0);
    written = first.of(close(fd) == 0) && written;
    written = written && first.of(rename(temporary.c_str(), target.c_str()) == 0);
    if (!written) {
        unlink(temporary.c_str());
        return fail_with(first.reason);
    }
    sync_folder(folder);
    remove_stale_temporaries(folder, name, size);
    return true;
}

bool save_game_file(const char* path, const unsigned char* bytes, size_t size) {
    if (replace_file(path, bytes, size))
        return true;
    const int reason = errno;
    // The player's folder, which the installed game runs in, is named in full.
    std::string shown = path;
    char folder[PATH_MAX];
    if (path[0] != '/' && getcwd(folder, sizeof folder) != nullptr)
        shown = std::string(folder) + "/" + path;
    std::fprintf(stderr, "KALEVRIN couldn't save %s: %s.\n", shown.c_str(), std::strerror(reason));
    std::fflush(stderr);
    errno = reason;
    return false;
}
