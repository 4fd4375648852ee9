#include "emblems.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Language emblems: 26 x 16 flags, the area the language buttons show.

constexpr int EMBLEM_W = 26;
constexpr int EMBLEM_H = 16;

Picture slovak_emblem() {
    constexpr Rgb WHITE{250, 250, 250};
    constexpr Rgb BLUE{11, 78, 162};
    constexpr Rgb RED{226, 30, 40};
    Picture pic(EMBLEM_W, EMBLEM_H, WHITE);
    for (int y = 0; y < EMBLEM_H; y++)
        for (int x = 0; x < EMBLEM_W; x++)
            pic.set(x, y, y < 5 ? WHITE : y < 11 ? BLUE : RED);
    // The shield: white double cross on red above three blue hills, with a white border.
    static const std::vector<const char*> shield = {
        "WWWWWWWWW", "WRRRWRRRW", "WRRWWWRRW", "WRRRWRRRW", "WRWWWWWRW", "WRRRWRRRW",
        "WRRRWRRRW", "WRBRBBRBW", "WBBBBBBBW", ".WBBBBBW.", "..WWWWW..",
    };
    for (size_t y = 0; y < shield.size(); y++)
        for (size_t x = 0; shield[y][x] != '\0'; x++) {
            const char c = shield[y][x];
            if (c != '.')
                pic.set(4 + static_cast<int>(x), 2 + static_cast<int>(y),
                        c == 'W'   ? WHITE
                        : c == 'R' ? RED
                                   : BLUE);
        }
    return pic;
}

// The union flag at a point of the 26 x 16 field: 0 blue, 1 white, 2 red.
int union_flag_at(double px, double py) {
    // St George's cross, red with a white border, over everything else.
    if ((px >= 11.0 && px < 15.0) || (py >= 6.0 && py < 10.0))
        return 2;
    if ((px >= 10.0 && px < 16.0) || (py >= 5.0 && py < 11.0))
        return 1;
    const double length = std::sqrt(double(EMBLEM_W * EMBLEM_W + EMBLEM_H * EMBLEM_H));
    // Signed distances from the two diagonals: positive above-right of the falling one,
    // below-right of the rising one.
    const double falling = (EMBLEM_H * px - EMBLEM_W * py) / length;
    const double rising = (EMBLEM_H * px + EMBLEM_W * py - EMBLEM_W * EMBLEM_H) / length;
    // The red saltire is counterchanged: it runs beside the centre line, on the clockwise
    // side of each arm.
    const bool hoist = px < EMBLEM_W / 2.0;
    const double falling_red = hoist ? -falling : falling;
    const double rising_red = hoist ? rising : -rising;
    constexpr double WHITE_HALF = 1.4;
    constexpr double RED_WIDTH = 1.0;
    if ((falling_red > 0.0 && falling_red <= RED_WIDTH) ||
        (rising_red > 0.0 && rising_red <= RED_WIDTH))
        return 2;
    if ((falling >= -WHITE_HALF && falling <= WHITE_HALF) ||
        (rising >= -WHITE_HALF && rising <= WHITE_HALF))
        return 1;
    return 0;
}

Picture english_emblem() {
    constexpr Rgb COLOURS[3] = {{1, 33, 105}, {250, 250, 250}, {200, 16, 46}};
    Picture pic(EMBLEM_W, EMBLEM_H, COLOURS[0]);
    // Each pixel takes the colour that covers most of it, sampled 4 x 4.
    for (int y = 0; y < EMBLEM_H; y++)
        for (int x = 0; x < EMBLEM_W; x++) {
            int votes[3] = {0, 0, 0};
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++)
                    votes[union_flag_at(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)]++;
            int best = 0;
            for (int c = 1; c < 3; c++)
                if (votes[c] > votes[best])
                    best = c;
            pic.set(x, y, COLOURS[best]);
        }
    return pic;
}

Picture portuguese_emblem() {
    constexpr Rgb GREEN{0, 102, 0};
    constexpr Rgb RED{218, 20, 20};
    constexpr Rgb YELLOW{255, 222, 0};
    constexpr Rgb WHITE{250, 250, 250};
    constexpr Rgb BLUE{0, 40, 140};
    Picture pic(EMBLEM_W, EMBLEM_H, RED);
    for (int y = 0; y < EMBLEM_H; y++)
        for (int x = 0; x < 10; x++)
            pic.set(x, y, GREEN);
    // The armillary sphere around (10.5, 8): a ring, the equator and a slanted band.
    for (int y = 0; y < EMBLEM_H; y++)
        for (int x = 0; x < EMBLEM_W; x++) {
            const double dx = x + 0.5 - 10.5;
            const double dy = y + 0.5 - 8.0;
            const double d2 = dx * dx + dy * dy;
            const bool ring = d2 >= 3.9 * 3.9 && d2 <= 5.4 * 5.4;
            const bool band = d2 < 3.9 * 3.9 && (y == 8 || (x - 10 == 7 - y));
            if (ring || band)
                pic.set(x, y, YELLOW);
        }
    // The shield: red border, white field, five blue shields in a cross.
    paint_rows(pic, 8, 5, {"#####", "#...#", "#...#", "#...#", "#...#", ".###."}, RED);
    paint_rows(pic, 9, 6, {"###", "###", "###", "###"}, WHITE);
    paint_rows(pic, 9, 6, {".#.", "###", ".#.", "..."}, BLUE);
    return pic;
}

// The stopwatch behind the clock. Drawn at (342, 2); the clock's text goes to (348, 44), that
// is (6, 42) here, 91 x 22 pixels on an opaque black box.

constexpr int WATCH_W = 103;
constexpr int WATCH_H = 76;

// Signed distance from a rounded rectangle (negative inside), and its outward normal.
struct Distance {
    double d;
    double nx;
    double ny;
};

Distance round_rect(double px, double py, double left, double top, double right, double bottom,
                    double radius) {
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double hx = (right - left) / 2.0 - radius;
    const double hy = (bottom - top) / 2.0 - radius;
    const double ax = px - cx;
    const double ay = py - cy;
    const double qx = (ax < 0 ? -ax : ax) - hx;
    const double qy = (ay < 0 ? -ay : ay) - hy;
    const double sx = ax < 0 ? -1.0 : 1.0;
    const double sy = ay < 0 ? -1.0 : 1.0;
    if (qx > 0 && qy > 0) {
        const double len = std::sqrt(qx * qx + qy * qy);
        return {len - radius, sx * qx / len, sy * qy / len};
    }
    if (qx > qy)
        return {qx - radius, sx, 0.0};
    return {qy - radius, 0.0, sy};
}

// Shades a bevelled metal part: outline, a bevel lit from the upper left, then the face.
Rgb metal(const Distance& dist, Rgb face, int bevel) {
    constexpr Rgb OUTLINE{34, 38, 46};
    constexpr Rgb LIGHT{236, 240, 244};
    constexpr Rgb DARK{84, 90, 102};
    const double depth = -dist.d;
    if (depth < 1.0)
        return OUTLINE;
    if (depth >= 1.0 + bevel)
        return face;
    // Light falls along (1, 1) / sqrt 2: facing (-1, -1) is fully lit.
    const double facing = -(dist.nx + dist.ny) * 0.70710678;
    const int amount = static_cast<int>(std::fabs(facing) * 100.0 + 0.5);
    return facing >= 0 ? mix(face, LIGHT, amount) : mix(face, DARK, amount);
}

Picture clock_frame() {
    constexpr Rgb BODY{172, 178, 188};
    constexpr Rgb KNOB{150, 156, 166};
    constexpr Rgb WINDOW_DARK{70, 74, 84};
    constexpr Rgb WINDOW_LIGHT{226, 230, 236};
    constexpr Rgb LCD{0, 0, 0};
    Picture pic(WATCH_W, WATCH_H, MASK);
    // Pushers at ten and two o'clock, the crown on top, then the body over their feet.
    for (int y = 0; y < WATCH_H; y++)
        for (int x = 0; x < WATCH_W; x++) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            for (int side = -1; side <= 1; side += 2) {
                // A short rounded bar tilted 30 degrees out from the vertical.
                const double cx = 51.5 + side * 30.0;
                const double cy = 30.0;
                const double ux = side * 0.5;
                const double uy = -0.8660254;
                const double along = (px - cx) * ux + (py - cy) * uy;
                const double across = (px - cx) * -uy + (py - cy) * ux;
                const Distance d = round_rect(across, along, -4.0, -6.0, 4.0, 6.0, 2.5);
                if (d.d <= 0.0) {
                    // Back to picture directions for the shading.
                    const Distance turned{d.d, d.nx * -uy + d.ny * ux, d.nx * ux + d.ny * uy};
                    pic.set(x, y, metal(turned, KNOB, 1));
                }
            }
            const Distance stem = round_rect(px, py, 45.0, 14.0, 58.0, 34.0, 1.0);
            if (stem.d <= 0.0)
                pic.set(x, y, metal(stem, BODY, 2));
            const Distance knob = round_rect(px, py, 39.0, 4.0, 64.0, 15.0, 3.0);
            if (knob.d <= 0.0) {
                Rgb c = metal(knob, KNOB, 1);
                if (c == KNOB && x % 3 == 0) // knurled grip
                    c = mix(KNOB, Rgb{84, 90, 102}, 45);
                pic.set(x, y, c);
            }
            const Distance body = round_rect(px, py, 0.0, 30.0, 103.0, 76.0, 9.0);
            if (body.d <= 0.0)
                pic.set(x, y, metal(body, BODY, 2));
        }
    // The display window: a sunken rim around black glass.
    for (int y = 37; y <= 68; y++)
        for (int x = 4; x <= 98; x++) {
            const bool rim = y == 37 || y == 68 || x == 4 || x == 98;
            if (!rim)
                pic.set(x, y, LCD);
            else if (y == 37 || x == 4)
                pic.set(x, y, WINDOW_DARK);
            else
                pic.set(x, y, WINDOW_LIGHT);
        }
    return pic;
}
