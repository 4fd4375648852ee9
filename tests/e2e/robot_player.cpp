/*
 * Plays a minefield board by looking at grabs of the window and clicking in it, keeping no board
 * state of its own between looks. A grab becomes a reading, one picture number per cell in the
 * order of cells(), and that shared index ties the move finders, the risk estimate and the check
 * after each click together. The play loop waits for a steady reading, deals with a win or a loss
 * first, then asks for proved moves and falls back on a guess. Each click is followed by another
 * wait, so the next move is judged on what the window then shows. Waits are cut to the time left
 * before the caller's bound.
 */
#include "robot_player.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <thread>

#include "board/board_cells.h"
#include "board/mine_solver.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A reading counts only once it has stayed the same this long: a cell still pressed or a
// flood half drawn does not last that long.
constexpr auto STEADY_TIME = std::chrono::milliseconds(120);
// How long one move may take to show on a loaded machine before the robot looks again.
constexpr auto MOVE_TIMEOUT = std::chrono::seconds(15);

// What one number knows: its covered neighbours and how many of them still hide a mine.
struct Constraint {
    std::vector<int> covered; // indices into the reading, sorted
    int missing;
};

// Linear search, giving -1 for a cell that is not on the board. Callers here use the result as a
// subscript straight away, so they rely on neighbours() giving only cells that are also in
// cells().
int index_of(const BoardScreen& board, Cell cell) {
    const std::vector<Cell>& cells = board.cells();
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == cell)
            return static_cast<int>(i);
    return -1;
}

// Turns each open number into what is still unknown around it. A 3 with one flag and four covered
// neighbours becomes four indices with 2 missing.
std::vector<Constraint> constraints_of(const BoardScreen& board, const BoardReading& reading) {
    std::vector<Constraint> found;
    const std::vector<Cell>& cells = board.cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        const int number = picture_number(reading[i]);
        // Only positive numbers constrain their neighbours; every other picture is passed over
        // here.
        if (number <= 0)
            continue;
        Constraint c{{}, number};
        for (const Cell& n : board.neighbours(cells[i])) {
            const int k = index_of(board, n);
            if (reading[k] == PICTURE_COVERED)
                c.covered.push_back(k);
            else if (reading[k] == PICTURE_FLAG)
                --c.missing;
        }
        // std::includes and std::set_difference in proven_moves work only on sorted ranges, and
        // neighbours() need not follow index order.
        std::sort(c.covered.begin(), c.covered.end());
        // A number with no covered neighbour left can prove nothing and would divide by zero in
        // least_risky_cell.
        if (!c.covered.empty())
            found.push_back(c);
    }
    return found;
}

int count_of(const BoardReading& reading, int picture) {
    return static_cast<int>(std::count(reading.begin(), reading.end(), picture));
}

} // namespace

std::vector<RobotMove> proven_moves(const BoardScreen& board, const BoardReading& reading,
                                    int mine_count) {
    const std::vector<Cell>& cells = board.cells();
    std::vector<RobotMove> moves;
    std::vector<bool> taken(cells.size(), false);
    // The first proof of a cell wins. Several numbers often prove the same cell, and a second
    // right click on a flagged one would be a different move.
    const auto add = [&](const std::vector<int>& indices, bool flag) {
        for (int k : indices)
            if (!taken[k]) {
                taken[k] = true;
                moves.push_back({cells[k], flag});
            }
    };

    const std::vector<Constraint> constraints = constraints_of(board, reading);
    // With 2 missing among 2 covered neighbours both are mines; with 0 missing among 3 all three
    // are clear. Anything between proves nothing by itself.
    for (const Constraint& c : constraints) {
        if (c.missing == static_cast<int>(c.covered.size()))
            add(c.covered, true);
        else if (c.missing == 0)
            add(c.covered, false);
    }
    // Nested neighbourhoods: a's covered cells all lie around b.
    for (const Constraint& a : constraints)
        for (const Constraint& b : constraints) {
            // Requiring a to be strictly smaller skips comparing a number with itself and pairs
            // with equal sets, whose difference would be empty.
            if (a.covered.size() >= b.covered.size() ||
                !std::includes(b.covered.begin(), b.covered.end(), a.covered.begin(),
                               a.covered.end()))
                continue;
            std::vector<int> rest;
            std::set_difference(b.covered.begin(), b.covered.end(), a.covered.begin(),
                                a.covered.end(), std::back_inserter(rest));
            // a's cells hold exactly a.missing of b's mines, so the rest hold the others. With a =
            // {4, 5} missing 1 and b = {4, 5, 6} missing 1, cell 6 is clear; with b missing 2, it
            // is a mine.
            const int rest_mines = b.missing - a.missing;
            if (rest_mines == 0)
                add(rest, false);
            else if (rest_mines == static_cast<int>(rest.size()))
                add(rest, true);
        }
    // The whole board: every mine found, or every covered cell a mine.
    const int left = mine_count - count_of(reading, PICTURE_FLAG);
    std::vector<int> covered;
    for (size_t i = 0; i < cells.size(); ++i)
        if (reading[i] == PICTURE_COVERED)
            covered.push_back(static_cast<int>(i));
    // With 10 mines and 10 flags, every covered cell is clear. With 8 flags and 2 covered cells,
    // left is 2 and both are mines.
    if (!covered.empty() && left == 0)
        add(covered, false);
    else if (!covered.empty() && left == static_cast<int>(covered.size()))
        add(covered, true);
    return moves;
}

std::vector<RobotMove> solver_moves(const BoardScreen& board, const BoardReading& reading,
                                    int mine_count) {
    const std::vector<Cell>& cells = board.cells();
    BoardCells numbered;
    numbered.build(board.side());
    MineSolver solver;
    solver.start(numbered, mine_count);
    // The solver numbers the cells its own way, so index maps a place in the reading to the
    // solver's number. It is used forwards to feed the solver and searched backwards to turn its
    // results into cells.
    std::vector<int> index(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        index[i] = numbered.index_of({cells[i].x, cells[i].y});
        // Covered cells are not reported to the solver, which leaves them as the unknowns.
        if (reading[i] == PICTURE_FLAG)
            solver.mark_mine(index[i]);
        else if (is_open_picture(reading[i]))
            solver.uncover(index[i], picture_number(reading[i]));
    }
    std::vector<RobotMove> moves;
    // Stops at the first step that proves a clear cell, since uncovering it brings new numbers to
    // reason from. Steps that prove only mines feed them back, so later steps can build on them.
    // When no rule applies the result is empty and the robot guesses.
    while (moves.empty() && solver.step() != RULE_NONE) {
        for (const int16_t c : solver.proved_mines())
            solver.mark_mine(c);
        for (const int16_t c : solver.proved_clear())
            for (size_t i = 0; i < cells.size(); ++i)
                if (index[i] == c)
                    moves.push_back({cells[i], false});
    }
    return moves;
}

std::optional<Cell> least_risky_cell(const BoardScreen& board, const BoardReading& reading,
                                     int mine_count) {
    const std::vector<Cell>& cells = board.cells();
    const int covered = count_of(reading, PICTURE_COVERED);
    if (covered == 0)
        return std::nullopt;
    // The cast comes before the division, so the share is not cut to a whole number: 45 mines left
    // over 180 covered cells give 0.25.
    const double spread =
        static_cast<double>(mine_count - count_of(reading, PICTURE_FLAG)) / covered;
    // -1 marks a cell beside no number, which gets the spread instead. A cell beside several
    // numbers keeps the worst share: 1 of 4 and 2 of 3 give 0.67.
    std::vector<double> risk(cells.size(), -1.0);
    for (const Constraint& c : constraints_of(board, reading))
        for (int k : c.covered)
            risk[k] = std::max(risk[k], static_cast<double>(c.missing) / c.covered.size());
    std::optional<Cell> best;
    double best_risk = 2.0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (reading[i] != PICTURE_COVERED)
            continue;
        const double r = risk[i] < 0 ? spread : risk[i];
        // The strict comparison keeps the first of equal cells, so the same reading gives the same
        // guess.
        if (r < best_risk) {
            best_risk = r;
            best = cells[i];
        }
    }
    return best;
}

bool is_settled_picture(const BoardScreen& board, const BoardReading& reading) {
    const std::vector<Cell>& cells = board.cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (reading[i] < 0 || reading[i] == PICTURE_HINT)
            return false;
        if (reading[i] != PICTURE_OPEN)
            continue;
        // Flagged neighbours of an empty open cell are accepted; only covered ones make the frame
        // unfinished.
        for (const Cell& n : board.neighbours(cells[i]))
            if (reading[index_of(board, n)] == PICTURE_COVERED)
                return false;
    }
    return true;
}

RobotPlayer::RobotPlayer(XSession& x, int side, int mine_count, RobotRules rules)
    : x_(x), board_(side), mine_count_(mine_count), rules_(rules) {}

// Gives up at the first unreadable cell, so a reading that is returned has an entry for every cell
// and its indices match cells().
std::optional<BoardReading> RobotPlayer::read(const Picture& window) const {
    BoardReading reading;
    for (const Cell& cell : board_.cells()) {
        const int picture = board_.shown(window, cell);
        if (picture < 0)
            return std::nullopt;
        reading.push_back(picture);
    }
    return reading;
}

void RobotPlayer::note(const std::string& line) {
    log_ += "  " + line + "\n";
}

bool RobotPlayer::click(Cell cell, int button) {
    int x, y;
    board_.centre(cell, x, y);
    // The pointer is parked only after a click that succeeded, and both must succeed for the move
    // to count as made.
    return x_.click_on(x, y, button) && x_.park_pointer_seen();
}

// Writes to reading only when it returns READ; after WON or TIMED_OUT the caller still holds the
// older reading.
RobotPlayer::Look RobotPlayer::look(const std::function<bool(const Picture&)>& won,
                                    const std::function<bool(const BoardReading&)>& wanted,
                                    BoardReading& reading, std::chrono::milliseconds timeout) {
    bool seen_won = false;
    std::optional<BoardReading> last;
    Clock::time_point since{};
    const bool found = wait_until(
        [&] {
            const Picture window = x_.grab();
            if (window.empty())
                return false;
            // A win is taken from a single grab, before the cells are read, so it needs neither a
            // settled board nor the steady time.
            if (won(window)) {
                seen_won = true;
                return true;
            }
            std::optional<BoardReading> now = read(window);
            // An unreadable or unfinished frame throws away the candidate, so the steady time
            // starts afresh with the next good one.
            if (!now || !is_settled_picture(board_, *now)) {
                last.reset();
                return false;
            }
            // A changed reading becomes the new candidate and restarts the clock. If grabs at 0,
            // 50 and 130 ms agree, the third is accepted, since 130 is at least 120; wanted is
            // asked only then.
            if (!last || *last != *now) {
                last = std::move(now);
                since = Clock::now();
                return false;
            }
            return Clock::now() - since >= STEADY_TIME && wanted(*last);
        },
        timeout);
    if (seen_won)
        return Look::WON;
    if (!found)
        return Look::TIMED_OUT;
    reading = *last;
    return Look::READ;
}

bool RobotPlayer::play_until_won(const std::function<bool(const Picture&)>& won,
                                 std::chrono::milliseconds bound) {
    return play(
        won, [](const BoardReading&) { return false; }, bound);
}

bool RobotPlayer::play_until(const std::function<bool(const BoardReading&)>& enough,
                             std::chrono::milliseconds bound) {
    return play([](const Picture&) { return false; }, enough, bound);
}

bool RobotPlayer::play(const std::function<bool(const Picture&)>& won,
                       const std::function<bool(const BoardReading&)>& enough,
                       std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    // Clamped at zero so that a passed deadline never gives look a negative timeout.
    const auto time_left = [&] {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return std::max(std::chrono::milliseconds(0), left);
    };
    const auto lost = [](const BoardReading& r) {
        return count_of(r, PICTURE_MINE) > 0 || count_of(r, PICTURE_WRONG_FLAG) > 0;
    };
    const auto all_covered = [](const BoardReading& r) {
        return count_of(r, PICTURE_COVERED) == static_cast<int>(r.size());
    };
    const auto any = [](const BoardReading&) { return true; };

    BoardReading reading;
    bool new_game = true;
    while (time_left().count() > 0) {
        if (new_game) {
            ++games_;
            note("game " + std::to_string(games_));
            new_game = false;
        }
        Look seen =
            look(won, any, reading, std::min(time_left(), std::chrono::milliseconds(MOVE_TIMEOUT)));
        if (seen == Look::WON)
            return true;
        if (seen == Look::TIMED_OUT) {
            note("no settled board on the screen");
            continue;
        }

        // Tested before enough, so that a lost board cannot satisfy the caller.
        if (lost(reading)) {
            ++losses_;
            note("lost; F2 for a new game");
            if (!x_.tap_key(XK_F2))
                return false;
            seen = look(won, all_covered, reading,
                        std::min(time_left(), std::chrono::milliseconds(MOVE_TIMEOUT)));
            if (seen == Look::WON)
                return true;
            // The next game is counted only once a fully covered board has been seen. After a
            // timeout the loop looks again under the same game number.
            new_game = seen == Look::READ;
            continue;
        }
        if (enough(reading))
            return true;

        std::vector<RobotMove> moves = rules_ == RobotRules::SOLVER
                                           ? solver_moves(board_, reading, mine_count_)
                                           : proven_moves(board_, reading, mine_count_);
        if (moves.empty()) {
            const std::optional<Cell> guess = least_risky_cell(board_, reading, mine_count_);
            // Reached when a steady, not lost board has no covered cell and won did not hold for
            // it; no move is left to make.
            if (!guess) {
                note("nothing covered, and no win seen");
                return false;
            }
            const std::string where =
                "(" + std::to_string(guess->x) + ", " + std::to_string(guess->y) + ")";
            if (all_covered(reading)) {
                ++first_clicks_;
                note("first click " + where);
            } else {
                ++guesses_;
                note("guess " + where);
            }
            moves.push_back({*guess, false});
        }

        // The whole list comes from one reading, yet later moves stay valid, because earlier ones
        // only reveal more of the same board.
        for (const RobotMove& move : moves) {
            const std::vector<Cell>& cells = board_.cells();
            const size_t k = static_cast<size_t>(std::find(cells.begin(), cells.end(), move.cell) -
                                                 cells.begin());
            if (reading[k] != PICTURE_COVERED)
                continue; // an earlier move's flood got there first
            if (!click(move.cell, move.flag ? 3 : 1))
                return false;
            // Uncovering counts as shown for any picture but a covered one, a mine included, which
            // is why the loss check follows. A flag must appear as a flag.
            const auto done = [&](const BoardReading& r) {
                return move.flag ? r[k] == PICTURE_FLAG : r[k] != PICTURE_COVERED;
            };
            seen = look(won, done, reading,
                        std::min(time_left(), std::chrono::milliseconds(MOVE_TIMEOUT)));
            if (seen == Look::WON)
                return true;
            if (seen == Look::TIMED_OUT) {
                note("the move on (" + std::to_string(move.cell.x) + ", " +
                     std::to_string(move.cell.y) + ") did not show");
                // The remaining moves are dropped and the outer loop works them out again from a
                // new reading.
                break;
            }
            if (lost(reading))
                break;
            if (enough(reading))
                return true;
        }
    }
    note("out of time");
    return false;
}

} // namespace e2e
