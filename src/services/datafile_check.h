// The bytes of lorvenk.dat checked against the layout that Allegro's dat tool writes, before
// the library reads them: load_datafile believes every count and size it finds, and a cut or
// damaged file crashes it. Pure: no library calls, so it can be fed anything.
//
// The layout, all numbers big-endian:
//   "slh." (an unpacked file), "ALL.", the object count (32 bits), then each object:
//     properties: "prop", a 4-letter type, a 32-bit length and that many bytes of text;
//     the object's type, its size in the file and its unpacked size (the same when it is
//     not compressed), then its data:
//       "BMP ": depth (16 bits, signed), width and height (16 bits), then the pixels;
//       "FONT": 0 (16 bits), the number of ranges (16 bits), and for each range a 1 (mono),
//               its first and last character code (32 bits), and for each character its
//               width and height (16 bits) and ((width + 7) / 8) * height bytes of bits.
// The game's datafile holds nothing else: no packing, no nested datafiles, no other kinds
// of object, and only single-coloured fonts.
#pragma once

#include <cstddef>
#include <cstdint>

enum DatafileFault {
    DATAFILE_SOUND,
    DATAFILE_NOT_UNPACKED_DATAFILE, // no "slh.ALL." at the start
    DATAFILE_NO_OBJECTS,            // an object count that is missing, 0 or negative
    DATAFILE_CUT_SHORT,             // an object reaches past the end of the file
    DATAFILE_BAD_PROPERTY,          // a property that is not plain text
    DATAFILE_PACKED_OBJECT,         // a compressed object, or sizes that disagree
    DATAFILE_UNKNOWN_OBJECT,        // neither a picture nor a font
    DATAFILE_BAD_PICTURE,           // a depth, width or height that the pixels do not match
    DATAFILE_BAD_FONT,              // ranges or glyphs that the bytes do not match
    DATAFILE_EXTRA_BYTES,           // something after the last object
};

struct DatafileCheck {
    DatafileFault fault = DATAFILE_SOUND;
    int object = -1;          // the object at fault (0 = the first), -1 for the header
    int32_t object_count = 0; // as the header gives it
};

// Checks the whole file; `bytes` is read only within [bytes, bytes + size).
DatafileCheck check_datafile_bytes(const unsigned char* bytes, size_t size);

// What is wrong, for the player: "Object %d is cut short." and the like, with one %d for
// the object's index (ignored by the texts about the header).
const char* datafile_fault_text(DatafileFault fault);
