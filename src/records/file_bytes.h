// Little-endian fields and the safe replacement of a small file, for the game's two files.
#pragma once

#include <cstddef>
#include <cstdint>

void put_int32_le(unsigned char* bytes, int32_t value);
int32_t get_int32_le(const unsigned char* bytes);

// Reads up to `size` bytes from the start of the file at `path` and returns how many were
// read: 0 for a missing or unreadable file.
size_t read_file_start(const char* path, unsigned char* bytes, size_t size);

// Writes `bytes` to "<path>.tmp", flushes it to the disk and renames it over `path`. On any
// failure the old file stays as it was and the temporary is removed. Returns true on success.
bool replace_file(const char* path, const unsigned char* bytes, size_t size);
