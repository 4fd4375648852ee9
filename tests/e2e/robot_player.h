// A robot player for the real window: it reads the board from the screen the way a person
// does, plays the moves that the numbers prove (by simple rules, or by the game's own
// solver), guesses only when nothing is proved, and starts a new game with F2 after a loss,
// until it sees the game won.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game_screen.h"
#include "x_session.h"

namespace e2e {

// The picture each board cell shows, in the order of BoardScreen::cells().
using BoardReading = std::vector<int>;

struct RobotMove {
    Cell cell;
    bool flag; // a right click that flags it; otherwise a left click that uncovers it
    friend bool operator==(const RobotMove&, const RobotMove&) = default;
};

// The moves that the shown numbers and flags prove, each cell once, in the order found:
// - a number whose covered neighbours and flags together make its count: flag them all;
// - a number with as many flags as its count: uncover its other covered neighbours;
// - two numbers whose covered neighbours nest: the difference holds the difference of their
//   counts still to find, so it is all mines or all clear when that is 0 or its size;
// - all mines flagged: uncover the rest; as many covered cells as mines left: flag them.
// Flags already on the board are taken as proved mines (the robot never flags by guess).
std::vector<RobotMove> proven_moves(const BoardScreen& board, const BoardReading& reading,
                                    int mine_count);

// The moves the game's own solver proves from the reading, with the flags taken as proved
// mines and the board's mine count: every deduction the numbers and the count allow. Only
// clear cells to uncover: the mines it proves on the way are kept in mind, not flagged.
std::vector<RobotMove> solver_moves(const BoardScreen& board, const BoardReading& reading,
                                    int mine_count);

// The covered cell least likely to hold a mine on a simple estimate: next to a number, the
// largest share of that number's missing mines among its covered neighbours; elsewhere, the
// mines not flagged spread over every covered cell. The first of the least risky ones; nothing
// when no cell is covered.
std::optional<Cell> least_risky_cell(const BoardScreen& board, const BoardReading& reading,
                                     int mine_count);

// Whether a reading could be a finished frame: every cell readable, no hint faces, and no empty
// open cell beside a covered one (a cell still pressed, or a flood drawn only in part).
bool is_settled_picture(const BoardScreen& board, const BoardReading& reading);

// Which moves the robot takes as proved: those of proven_moves, or those of solver_moves.
enum class RobotRules { SIMPLE, SOLVER };

class RobotPlayer {
  public:
    // Plays the board of `side` with `mine_count` mines in the session's game window.
    RobotPlayer(XSession& x, int side, int mine_count, RobotRules rules = RobotRules::SIMPLE);

    // Plays until `won` holds for a window grab (the game's own sign of a win, checked after
    // every move) or `bound` has passed; true when the win was seen. The board must be on the
    // screen, every cell covered, before the first call.
    bool play_until_won(const std::function<bool(const Picture&)>& won,
                        std::chrono::milliseconds bound);

    // Plays until a settled board of a game not lost satisfies `enough`, or `bound` has
    // passed; true when such a board was seen. The robot then stops with that board on the
    // screen. The board must be on the screen, every cell covered, before the first call.
    bool play_until(const std::function<bool(const BoardReading&)>& enough,
                    std::chrono::milliseconds bound);

    // Reads every cell from a window grab; nothing when some cell shows no known picture.
    std::optional<BoardReading> read(const Picture& window) const;

    int games() const { return games_; }
    int losses() const { return losses_; }
    // Clicks on a board whose every cell was covered: the first click, never a mine.
    int first_clicks() const { return first_clicks_; }
    // Clicks on a cell that nothing proved clear, every other time.
    int guesses() const { return guesses_; }
    // A line for each game, loss and guess, for failure messages.
    const std::string& log() const { return log_; }

  private:
    enum class Look { WON, READ, TIMED_OUT };
    // Plays until `won` holds for a window grab (true), or a settled board of a game not lost
    // satisfies `enough` (true), or `bound` has passed (false).
    bool play(const std::function<bool(const Picture&)>& won,
              const std::function<bool(const BoardReading&)>& enough,
              std::chrono::milliseconds bound);
    // Waits until `won` holds, or until a settled reading that satisfies `wanted` has stayed the
    // same for a while (stored in `reading`).
    Look look(const std::function<bool(const Picture&)>& won,
              const std::function<bool(const BoardReading&)>& wanted, BoardReading& reading,
              std::chrono::milliseconds timeout);
    bool click(Cell cell, int button);
    void note(const std::string& line);

    XSession& x_;
    BoardScreen board_;
    int mine_count_;
    RobotRules rules_;
    int games_ = 0;
    int losses_ = 0;
    int first_clicks_ = 0;
    int guesses_ = 0;
    std::string log_;
};

} // namespace e2e
