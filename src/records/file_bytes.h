// Little-endian fields, and reading and replacing the game's small files safely, whatever
// stands in the working directory under their names.
#pragma once

#include <cstddef>
#include <cstdint>

void put_int32_le(unsigned char* bytes, int32_t value);
int32_t get_int32_le(const unsigned char* bytes);

// Opens the file at `path` for reading, following symbolic links, but only when it is a
// regular file: a FIFO, a device or a folder is refused at once, without waiting for a
// writer. Returns the descriptor, or -1.
int open_regular_file(const char* path);

// Reads up to `size` bytes from the start of the file at `path` and returns how many were
// read: 0 for a missing or unreadable file, or anything that is not a regular file.
size_t read_file_start(const char* path, unsigned char* bytes, size_t size);

// Reads up to `size` bytes from the open file `fd`, from where it stands, and returns how
// many were read; a read that fails stops it with errno set.
size_t read_open_file(int fd, unsigned char* bytes, size_t size);

// Replaces the file at `path` with `bytes`, so that a reader (or the next run, after a crash
// or a power cut) finds either the old file or the new one, whole:
// - a symbolic link is followed and its target is written, the link stays;
// - a file the player has write-protected, or anything but a regular file, is left alone;
// - the bytes go to a temporary of a unique name beside the target, ".<name>.XXXXXX", which
//   is synced to the disk and then renamed over the target, and the folder is synced;
// - only when no temporary can be made there (a read-only folder) is an existing, writable
//   file overwritten in place.
// Our own temporaries that an earlier run left behind (killed in the middle of a save) are
// removed once they are an hour old. Returns true when the new bytes are in place; a failure
// leaves the old file as it was and no temporary behind, and errno says why: the system's
// reason, or EACCES for a write-protected file, EISDIR for a folder, EINVAL for anything else
// that is not a regular file, ELOOP for a loop of links.
bool replace_file(const char* path, const unsigned char* bytes, size_t size);

// replace_file, and when it fails a line on standard error that names the file (from the
// working directory) and the reason: "KALEVRIN couldn't save /home/ana/melhores.lvk: No space
// left on device." The game's saves go through it. errno says why, as for replace_file.
bool save_game_file(const char* path, const unsigned char* bytes, size_t size);

// How old a leftover temporary must be before a save removes it. A save holds its own for
// milliseconds, so a younger one may belong to another copy of the game saving right now.
constexpr long STALE_TEMPORARY_SECONDS = 3600;
