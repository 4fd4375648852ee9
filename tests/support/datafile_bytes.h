// Datafiles made for tests: the built lorvenk.dat cut into its objects, put back together
// in another order or number, damaged in the ways a disk or a download damages a file, and
// single objects written from scratch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_datafile {

using Bytes = std::vector<unsigned char>;

inline Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t get_be32(const Bytes& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | uint32_t{bytes[at + 3]};
}

inline void put_be(Bytes& bytes, uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

inline void put_text(Bytes& bytes, const std::string& text) {
    for (const char c : text) // (an insert of the range sets off a false alarm in GCC 12)
        bytes.push_back(static_cast<unsigned char>(c));
}

constexpr size_t HEADER_SIZE = 12;              // "slh.", "ALL.", the object count
constexpr uint32_t PROPERTY_MAGIC = 0x70726F70; // "prop"

// The objects of a sound, unpacked datafile: each from its first property to the end of its
// data. Empty when the file is not laid out as expected.
inline std::vector<Bytes> split_objects(const Bytes& file) {
    std::vector<Bytes> objects;
    if (file.size() < HEADER_SIZE)
        return {};
    const uint32_t count = get_be32(file, 8);
    size_t at = HEADER_SIZE;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t start = at;
        while (at + 12 <= file.size() && get_be32(file, at) == PROPERTY_MAGIC)
            at += 12 + get_be32(file, at + 8);
        if (at + 12 > file.size())
            return {};
        at += 12 + get_be32(file, at + 4);
        if (at > file.size())
            return {};
        objects.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(start),
                             file.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return objects;
}

// An unpacked datafile holding `objects` in this order.
inline Bytes join_objects(const std::vector<Bytes>& objects) {
    Bytes file;
    put_text(file, "slh.ALL.");
    put_be(file, static_cast<uint32_t>(objects.size()), 4);
    for (const Bytes& object : objects)
        file.insert(file.end(), object.begin(), object.end());
    return file;
}

// One object: a NAME property, the type, both sizes equal (not compressed), the data.
inline Bytes make_object(const std::string& type, const Bytes& data,
                         const std::string& name = "OBJECT") {
    Bytes object;
    put_text(object, "propNAME");
    put_be(object, static_cast<uint32_t>(name.size()), 4);
    put_text(object, name);
    put_text(object, type);
    put_be(object, static_cast<uint32_t>(data.size()), 4);
    put_be(object, static_cast<uint32_t>(data.size()), 4);
    object.insert(object.end(), data.begin(), data.end());
    return object;
}

// A picture's data: depth, width, height, then `pixel_bytes` bytes of pixels.
inline Bytes picture_data(int depth, int width, int height, size_t pixel_bytes) {
    Bytes data;
    put_be(data, static_cast<uint32_t>(depth), 2);
    put_be(data, static_cast<uint32_t>(width), 2);
    put_be(data, static_cast<uint32_t>(height), 2);
    data.resize(data.size() + pixel_bytes, 0x5A);
    return data;
}

// A single-range font's data with glyphs of `width` x `height` from `first` to `last`.
inline Bytes font_data(int range_kind, int32_t first, int32_t last, int width, int height) {
    Bytes data;
    put_be(data, 0, 2); // new-style font
    put_be(data, 1, 2); // one range
    data.push_back(static_cast<unsigned char>(range_kind));
    put_be(data, static_cast<uint32_t>(first), 4);
    put_be(data, static_cast<uint32_t>(last), 4);
    for (int32_t code = first; code <= last; ++code) {
        put_be(data, static_cast<uint32_t>(width), 2);
        put_be(data, static_cast<uint32_t>(height), 2);
        data.resize(data.size() + static_cast<size_t>((width + 7) / 8 * height), 0xA5);
    }
    return data;
}

// The same file with every `step`th byte inverted (bytes step - 1, 2 * step - 1, ...).
inline Bytes with_every_byte_flipped(Bytes file, size_t step) {
    for (size_t at = step - 1; at < file.size(); at += step)
        file[at] = static_cast<unsigned char>(~file[at]);
    return file;
}

// The first `size` bytes of the file.
inline Bytes cut(const Bytes& file, size_t size) {
    return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
}

// The header, then as many bytes of noise as the rest of the file had.
inline Bytes header_then_garbage(const Bytes& file) {
    Bytes damaged = cut(file, HEADER_SIZE);
    uint32_t noise = 12345;
    while (damaged.size() < file.size()) {
        noise = noise * 1103515245u + 12345u;
        damaged.push_back(static_cast<unsigned char>(noise >> 16));
    }
    return damaged;
}

} // namespace test_datafile
