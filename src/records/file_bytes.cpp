#include "file_bytes.h"

#include <cstdio>
#include <string>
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

size_t read_file_start(const char* path, unsigned char* bytes, size_t size) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return 0;
    const size_t count = std::fread(bytes, 1, size, file);
    std::fclose(file);
    return count;
}

bool replace_file(const char* path, const unsigned char* bytes, size_t size) {
    const std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false; // nothing of ours to remove: whatever stands there is left alone

    bool written = std::fwrite(bytes, 1, size, file) == size;
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path) == 0)
        return true;

    std::remove(temporary.c_str());
    return false;
}
