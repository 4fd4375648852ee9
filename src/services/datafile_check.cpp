/*
 * Walks the bytes of an unpacked datafile once, front to back, and reports the first fault with
 * the object it belongs to. Two magic numbers and an object count come first; each object then has
 * optional properties, a type, two sizes and a body. All reading goes through a bounds-checked
 * cursor, and each body gets a cursor of its own, so a picture or font check cannot stray into the
 * next object and must use up its bytes exactly. The fault is later turned into a text that may
 * take the object's number.
 */
#include "datafile_check.h"

namespace {

// The first letter goes into the highest byte, to match the big-endian reads: 'B', 'M', 'P', ' '
// gives 0x424D5020. The casts keep a negative char from spreading its sign over the other bytes.
constexpr uint32_t id(char a, char b, char c, char d) {
    return uint32_t{static_cast<unsigned char>(a)} << 24 |
           uint32_t{static_cast<unsigned char>(b)} << 16 |
           uint32_t{static_cast<unsigned char>(c)} << 8 | uint32_t{static_cast<unsigned char>(d)};
}

constexpr uint32_t UNPACKED_MAGIC = id('s', 'l', 'h', '.');
constexpr uint32_t DATAFILE_MAGIC = id('A', 'L', 'L', '.');
constexpr uint32_t PROPERTY_ID = id('p', 'r', 'o', 'p');
constexpr uint32_t BITMAP_ID = id('B', 'M', 'P', ' ');
constexpr uint32_t FONT_ID = id('F', 'O', 'N', 'T');

constexpr int32_t LAST_CHARACTER_CODE = 0x10FFFF;
constexpr unsigned MONO_RANGE = 1;

bool is_plain_text(unsigned char c) {
    return c >= 0x20 && c <= 0x7E;
}

// Big-endian numbers from a stretch of bytes; every read checks that the bytes are there.
class Reader {
  public:
    // The bytes are borrowed, not copied, so they must outlive the reader and every part split
    // from it.
    Reader(const unsigned char* bytes, size_t size) : at_(bytes), left_(size) {}

    size_t left() const { return left_; }

    // Takes 1 to 4 bytes. The bytes 01 2C read as two give 1 * 256 + 44 = 300. On failure neither
    // `value` nor the position changes.
    bool number(int bytes, uint32_t& value) {
        if (left_ < static_cast<size_t>(bytes))
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | at_[i];
        skip(static_cast<size_t>(bytes));
        return true;
    }
    bool u8(uint32_t& value) { return number(1, value); }
    bool u16(uint32_t& value) { return number(2, value); }
    bool u32(uint32_t& value) { return number(4, value); }

    bool skip(uint64_t count) {
        // The count is compared in 64 bits before it is narrowed or added to the pointer, so an
        // oversized one cannot wrap round.
        if (count > left_)
            return false;
        at_ += count;
        left_ -= static_cast<size_t>(count);
        return true;
    }

    // Hands the next `count` bytes to a reader of their own.
    bool split(uint64_t count, Reader& part) {
        if (count > left_)
            return false;
        // Built before the skip, while `at_` still points at the start of the part.
        part = Reader(at_, static_cast<size_t>(count));
        return skip(count);
    }

    // Whether the next `count` bytes are all printable ASCII.
    bool plain_text(size_t count) const {
        // This only looks; the caller has to skip the bytes itself.
        if (count > left_)
            return false;
        for (size_t i = 0; i < count; ++i)
            if (!is_plain_text(at_[i]))
                return false;
        return true;
    }

  private:
    const unsigned char* at_;
    size_t left_;
};

int32_t as_signed(uint32_t bits, int width) {
    // Example with width 16: 0xFFE0 ^ 0x8000 = 0x7FE0, and subtracting 0x8000 gives 0xFFFFFFE0,
    // which is -32.
    const uint32_t sign = uint32_t{1} << (width - 1);
    return static_cast<int32_t>((bits ^ sign) - sign); // sign extension without overflow
}

// Bytes per pixel for each depth dat stores; 0 for a depth it never writes. 24 and 32 bits
// are stored as red, green, blue; -32 adds alpha.
uint64_t bytes_per_pixel(int32_t depth) {
    switch (depth) {
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
    case 32:
        return 3;
    case -32:
        return 4;
    default:
        return 0;
    }
}

// The reader is passed by value, so the caller's own copy does not move.
bool picture_sound(Reader data) {
    uint32_t depth, width, height;
    if (!data.u16(depth) || !data.u16(width) || !data.u16(height))
        return false;
    // The depth is stored as a signed 16-bit number, which is how -32 can occur.
    const uint64_t pixel_size = bytes_per_pixel(as_signed(depth, 16));
    // The pixels must fill the rest of the body exactly: 20 x 22 at 16 bits needs 880 bytes. The
    // product is taken in 64 bits because two 16-bit sides and four bytes a pixel can exceed 32.
    return pixel_size > 0 && width > 0 && height > 0 &&
           data.left() == uint64_t{width} * height * pixel_size;
}

bool font_sound(Reader data) {
    uint32_t old_style_size, ranges;
    if (!data.u16(old_style_size) || old_style_size != 0 || !data.u16(ranges) || ranges == 0)
        return false;
    for (uint32_t range = 0; range < ranges; ++range) {
        uint32_t kind, first_bits, last_bits;
        if (!data.u8(kind) || kind != MONO_RANGE || !data.u32(first_bits) || !data.u32(last_bits))
            return false;
        const int32_t first = as_signed(first_bits, 32);
        const int32_t last = as_signed(last_bits, 32);
        // Refuses negative codes and reversed ranges. The upper bound also keeps `++code` below
        // from overflowing.
        if (first < 0 || last < first || last > LAST_CHARACTER_CODE)
            return false;
        // Each character has its width, its height and rows of one bit per pixel padded to whole
        // bytes: 10 x 8 takes 2 * 8 = 16 bytes. Even a huge range ends soon, since each character
        // needs at least its four size bytes.
        for (int32_t code = first; code <= last; ++code) {
            uint32_t width, height;
            if (!data.u16(width) || !data.u16(height) ||
                !data.skip(uint64_t{(width + 7) / 8} * height))
                return false;
        }
    }
    return data.left() == 0;
}

// A property's type is four letters, like "NAME".
bool is_plain_id(uint32_t bits) {
    for (int shift = 0; shift < 32; shift += 8)
        if (!is_plain_text(static_cast<unsigned char>(bits >> shift)))
            return false;
    return true;
}

DatafileCheck fault_at(DatafileFault fault, int object, int32_t count) {
    return DatafileCheck{fault, object, count};
}

} // namespace

DatafileCheck check_datafile_bytes(const unsigned char* bytes, size_t size) {
    Reader file(bytes, size);
    uint32_t magic, datafile_magic, count_bits;
    // Each read stands before the comparison that uses it, so a number that could not be read is
    // not examined.
    if (!file.u32(magic) || magic != UNPACKED_MAGIC || !file.u32(datafile_magic) ||
        datafile_magic != DATAFILE_MAGIC)
        return fault_at(DATAFILE_NOT_UNPACKED_DATAFILE, -1, 0);
    if (!file.u32(count_bits) || as_signed(count_bits, 32) <= 0)
        return fault_at(DATAFILE_NO_OBJECTS, -1, 0);
    const int32_t count = as_signed(count_bits, 32);

    // A count far too large does little harm: the loop ends at the first object whose bytes are
    // not there.
    for (int32_t object = 0; object < count; ++object) {
        uint32_t type;
        // Properties come before the object they describe, so this loop runs until a type that is
        // not a property is left in `type`.
        for (;;) {
            if (!file.u32(type))
                return fault_at(DATAFILE_CUT_SHORT, object, count);
            if (type != PROPERTY_ID)
                break;
            // The library turns a property from UTF-8 into the game's 8-bit text and can read
            // past the end of a broken sequence; dat writes plain names, so only those pass.
            uint32_t property_type, length;
            if (!file.u32(property_type) || !file.u32(length))
                return fault_at(DATAFILE_CUT_SHORT, object, count);
            // Tested before the text, so a length running past the end is reported as cut short
            // and not as a bad property.
            if (length > file.left())
                return fault_at(DATAFILE_CUT_SHORT, object, count);
            if (!is_plain_id(property_type) || !file.plain_text(length))
                return fault_at(DATAFILE_BAD_PROPERTY, object, count);
            // Cannot fail, because the length was compared with what is left above.
            file.skip(length);
        }

        uint32_t stored_size, unpacked_size;
        if (!file.u32(stored_size) || !file.u32(unpacked_size))
            return fault_at(DATAFILE_CUT_SHORT, object, count);
        // Two equal sizes mean that the body is stored as it is; a set sign bit is refused as
        // well.
        if (stored_size != unpacked_size || as_signed(unpacked_size, 32) < 0)
            return fault_at(DATAFILE_PACKED_OBJECT, object, count);
        // An empty reader for split to replace; the file's own position then moves past the body,
        // whatever the checks below read of it.
        Reader data(nullptr, 0);
        if (!file.split(stored_size, data))
            return fault_at(DATAFILE_CUT_SHORT, object, count);

        if (type == BITMAP_ID) {
            if (!picture_sound(data))
                return fault_at(DATAFILE_BAD_PICTURE, object, count);
        } else if (type == FONT_ID) {
            if (!font_sound(data))
                return fault_at(DATAFILE_BAD_FONT, object, count);
        } else {
            return fault_at(DATAFILE_UNKNOWN_OBJECT, object, count);
        }
    }

    // Bytes left over belong to no object, so -1 is reported in place of an object number.
    if (file.left() != 0)
        return fault_at(DATAFILE_EXTRA_BYTES, -1, count);
    return fault_at(DATAFILE_SOUND, -1, count);
}

// The texts are used as printf formats with the object number as the one argument, so a new text
// may hold at most one %d.
const char* datafile_fault_text(DatafileFault fault) {
    switch (fault) {
    case DATAFILE_SOUND:
        return "It is sound.";
    case DATAFILE_NOT_UNPACKED_DATAFILE:
        return "It is not an unpacked Allegro datafile.";
    case DATAFILE_NO_OBJECTS:
        return "Its object count is damaged.";
    case DATAFILE_CUT_SHORT:
        return "Object %d is cut short: the file is truncated or damaged.";
    case DATAFILE_BAD_PROPERTY:
        return "Object %d has a damaged property.";
    case DATAFILE_PACKED_OBJECT:
        return "Object %d is compressed or has damaged sizes.";
    case DATAFILE_UNKNOWN_OBJECT:
        return "Object %d is neither a picture nor a font.";
    case DATAFILE_BAD_PICTURE:
        return "Object %d is a damaged picture.";
    case DATAFILE_BAD_FONT:
        return "Object %d is a damaged font.";
    case DATAFILE_EXTRA_BYTES:
        return "It has bytes after its last object.";
    }
    // Reached only by a value outside the cases above.
    return "It is damaged.";
}
