// A fresh directory per test for the game's two files, and byte-level file helpers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Bytes = std::vector<unsigned char>;

// Shifting the unsigned copy gives the same bytes on any host, lowest first: -2 is appended as FE
// FF FF FF.
inline void append_int32_le(Bytes& bytes, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(bits >> shift));
}

inline void write_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty result, just like an empty file.
inline Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RecordsDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kalevrin-records-XXXXXX";
        // mkdtemp writes the unique name over the X's, so pattern must be a writable array and is
        // copied only afterwards. A failure here ends SetUp, and googletest then skips the test
        // body.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const char* name) const { return dir + "/" + name; }

    // Lists bare names without descending into subdirectories; the set makes comparisons
    // independent of directory order.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string dir;
};
