// Practice: what the aids do to the game's state, and what they draw.
#include "port/practice.h"

#include <array>
#include <cstdlib>

#include "pc/numbers.h"
#include "port/reached.h"
#include "port/solver.h"

namespace vt3 {

namespace {

Cell ballCell() {
    return {static_cast<int>(wholeNumber(game.ballColumn)),
            static_cast<int>(wholeNumber(game.ballRow))};
}

const char* arrowText(Direction d) {
    switch (d) {
        case Up: return "\u2191 up";
        case Down: return "\u2193 down";
        case Left: return "\u2190 left";
        case Right: return "\u2192 right";
    }
    return "";
}

// The hint's arrow, pointing right, in a board cell of 10 x 10 pixels.
constexpr std::array<const char*, 10> rightArrow = {
    "..........", ".....#....", ".....##...", ".#######..", ".########.",
    ".#######..", ".....##...", ".....#....", "..........", "..........",
};

// One picture serves all four directions: Left mirrors it, Down swaps x and y, Up does both. The
// tip at row 4, column 8 lands at x 4, y 8 for Down and at x 4, y 1 for Up. Both x and y must be 0
// to 9.
bool arrowPixel(Direction d, int x, int y) {
    switch (d) {
        case Right: return rightArrow[std::size_t(y)][x] == '#';
        case Left: return rightArrow[std::size_t(y)][9 - x] == '#';
        case Down: return rightArrow[std::size_t(x)][y] == '#';
        case Up: return rightArrow[std::size_t(x)][9 - y] == '#';
    }
    return false;
}

constexpr std::uint8_t markColour = 12;   // light red
constexpr std::uint8_t arrowColour = 14;  // yellow

// Matches one-character keys only, so a key the game writes with more characters never matches a
// letter inside it.
bool isKey(const std::string& key, const char* letters) {
    if (key.size() != 1) return false;
    for (const char* c = letters; *c; ++c)
        if (key[0] == *c) return true;
    return false;
}

const Practice* activePractice = nullptr;

}  // namespace

// Reads the level from the top line of the picture, and gives 0 whenever that line does not show
// the level being played.
int levelOnScreen() {
    const Pc& pc = Pc::current();
    if (pc.display().textMode) return 0;
    const std::string screen = pc.screenText();
    const std::string top = screen.substr(0, screen.find('\n'));
    const std::size_t at = top.find(" Level ");
    if (at == std::string::npos) return 0;
    // The 7 skips the characters of " Level ". Text that is not a number gives 0, which the next
    // check turns away.
    const int level = std::atoi(top.c_str() + at + 7);
    if (level < 1 || level > lastLevel || level != int(game.level)) return 0;
    return level;
}

const Practice* Practice::active() { return activePractice; }

// The solver runs for the whole way from this cell, but only its first move is kept. Empty when
// there is no solution or no move left to make.
std::optional<Direction> hintFrom(const Board& board, Cell from) {
    const levels::Solution solution = levels::solve(board, from);
    if (!solution.solved || solution.moves.empty()) return std::nullopt;
    return solution.moves.front();
}

// The extras, the watchers and the overlay all hold this object's address from here on, so it must
// stay in place until the destructor has taken them back.
Practice::Practice(Pc& pc) : pc_(pc) {
    attachExtras(this);
    addPlayWatcher(*this);
    pc_.setOverlay([this](Picture& picture) { drawOverlay(picture); });
    activePractice = this;
}

Practice::~Practice() {
    // A practice made later may have taken this place; its pointer must stay.
    if (activePractice == this) activePractice = nullptr;
    pc_.setOverlay({});
    removePlayWatcher(*this);
    detachExtras(this);
}

// A copy of the whole game state together with the machine's position, so restore brings back
// lives as well as the ball.
Practice::Saved Practice::save() const { return Saved{game, pc_.savePosition()}; }

void Practice::restore(const Saved& saved) {
    game = saved.game;
    pc_.restorePosition(saved.pc);
}

void Practice::told(const std::string& what) {
    if (aidTold_) aidTold_(what);
}

void Practice::clearHint() {
    if (!hintShown_) return;
    hintShown_ = false;
    hint_.reset();
    pc_.overlayChanged();
}

std::string Practice::captionText() const {
    if (!inLevel_) return {};
    std::string text =
        "rolls " + std::to_string(rolls()) + ", par " + (par_ ? std::to_string(*par_) : "-");
    // A shown hint without a direction means that no way was found; hintShown_ alone tells this
    // from no hint at all. A full text reads like "rolls 3, par 5; hint: ↑ up".
    if (hintShown_)
        text += std::string("; hint: ") +
                (hint_ ? arrowText(*hint_) : "no way on from here: undo or restart");
    return text;
}

// --- the title screen ---------------------------------------------------------------

void Practice::titleDrawn() {
    // Under the game's speed, clear of the title's picture and menu box.
    moveCursor(21, 12);
    printText("[G]o to level", LineEnd);
}

bool Practice::titleKey(const std::string& key, bool& startPlay) {
    // Down too, which the title screen leaves to nothing: a controller's
    // D-pad opens the level select.
    if (!isKey(key, "gG") && key != game.keyDown) return false;
    // False when the player backs out with Esc. The key counts as handled either way.
    startPlay = chooseLevel();
    return true;
}

void Practice::passwordKnown(int level) {
    std::set<int> reached = loadReachedLevels(nullptr);
    // The second value is true only for a level not yet in the set, so a known password causes no
    // write.
    if (reached.insert(level).second) saveReachedLevels(reached);
}

bool Practice::chooseLevel() {
    std::string problem;
    const std::set<int> reachedSet = loadReachedLevels(&problem);
    const std::vector<int> reached(reachedSet.begin(), reachedSet.end());
    // The list changes the text colour, so the old one is kept and set again on both ways out.
    const std::uint8_t colour = pc_.savePosition().colour;
    // The first level in the list stays chosen when the game's current level is not among those
    // reached.
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < reached.size(); ++i)
        if (reached[i] == int(wholeNumber(game.level))) chosen = i;
    constexpr std::size_t perRow = 6;
    const auto drawLevel = [&](std::size_t i) {
        // Six to a row: index 8 goes to screen row 5 + 2 * 1 = 7 and column 4 + 6 * 2 = 16.
        moveCursor(float(5 + 2 * (i / perRow)), float(4 + 6 * (i % perRow)));
        setTextColour(i == chosen ? 14 : 7);
        const std::string number = std::to_string(reached[i]);
        const std::string text = i == chosen ? ">" + number + "<" : " " + number + " ";
        // Blanks fill the text to five characters, ">12<" with one and " 7 " with two, so a redraw
        // covers the markers left from before.
        printText(text + std::string(4 - text.size() + 1, ' '), NoLineEnd);
    };
    clearScreen();
    setTextColour(15);
    moveCursor(2, 8);
    printText("Practice: go to a level", LineEnd);
    for (std::size_t i = 0; i < reached.size(); ++i) drawLevel(i);
    setTextColour(7);
    if (!problem.empty()) {
        moveCursor(17, 1);
        printText(problem.substr(0, 120), LineEnd);
    }
    moveCursor(22, 2);
    printText("Arrows choose, Enter plays, Esc goes", LineEnd);
    moveCursor(23, 2);
    printText("back. Levels show once you have seen", LineEnd);
    moveCursor(24, 2);
    printText("their password.", NoLineEnd);
    for (;;) {
        const std::string key = pollKey();
        if (key.empty()) continue;
        const std::size_t was = chosen;
        if (key == game.keyEscape) {
            setTextColour(colour);
            return false;
        }
        if (key == "\r") break;
        if (key == game.keyLeft && chosen > 0) chosen -= 1;
        if (key == game.keyRight && chosen + 1 < reached.size()) chosen += 1;
        if (key == game.keyUp && chosen >= perRow) chosen -= perRow;
        // A move past the end does nothing. With 8 levels, down from index 1 reaches 7, while down
        // from index 2 would need index 8 and stays.
        if (key == game.keyDown && chosen + perRow < reached.size()) chosen += perRow;
        if (chosen != was) {
            drawLevel(was);
            drawLevel(chosen);
        }
    }
    setTextColour(colour);
    game.level = static_cast<float>(reached[chosen]);
    // The theme belongs to the level and has to change with it.
    game.theme = themeOfLevel(game.level);
    told(std::string(aid::level) + " " + std::to_string(reached[chosen]));
    return true;
}

// --- play -------------------------------------------------------------------------------

void Practice::levelStarted() {
    inLevel_ = true;
    undo_.clear();
    rolling_.reset();
    marks_.clear();
    hintShown_ = false;
    hint_.reset();
    const levels::Solution solution = levels::solve(game.board, ballCell());
    // Par is the number of moves in the solver's way from the start. It stays empty for a level
    // without a solution, and the caption then shows "-".
    par_ = solution.solved ? std::optional<int>(int(solution.moves.size())) : std::nullopt;
    // The state that restart returns to, taken before the first roll.
    start_ = save();
    pc_.overlayChanged();
}

bool Practice::playKey(const std::string& key) {
    // A hint holds only for the position it was asked in, so any key in play takes it away first.
    clearHint();
    if (isKey(key, "rR")) {
        restore(start_);
        // The saved moves belong to the attempt just dropped, so undo cannot reach back past a
        // restart. Trap marks are not part of a saved state and stay.
        undo_.clear();
        // Narrator::tellAids compares this count to notice a put-back even when the ball ends on
        // the cell it was on.
        ++putBacks_;
        told(aid::restart);
        return true;
    }
    if (isKey(key, "uU\b")) {
        // Nothing to undo: the key does nothing.
        if (undo_.empty()) return true;
        restore(undo_.back());
        undo_.pop_back();
        ++putBacks_;
        told(aid::undo);
        return true;
    }
    if (isKey(key, "hH")) {
        hintShown_ = true;
        hintFrom_ = ballCell();
        hint_ = hintFrom(game.board, hintFrom_);
        pc_.overlayChanged();
        told(aid::hint);
        return true;
    }
    return false;
}

// Taken before the ball moves; rolled decides whether it becomes an undo step.
void Practice::rollStarting() { rolling_ = save(); }

void Practice::rolled(Direction, MoveOutcome outcome) {
    if (!rolling_) return;
    const Cell before{static_cast<int>(wholeNumber(rolling_->game.ballColumn)),
                      static_cast<int>(wholeNumber(rolling_->game.ballRow))};
    // An arrow against a wall is not a roll: there is nothing to undo.
    if (outcome == Stopped && ballCell() == before) {
        rolling_.reset();
        return;
    }
    // A fall into a trap is kept too, and since the state was saved before the roll, undoing it
    // gives the life back.
    undo_.push_back(std::move(*rolling_));
    rolling_.reset();
    if (outcome == FellInTrap) {
        const Cell trap = ballCell();
        marks_.insert({trap.column, trap.row});
        pc_.overlayChanged();
    }
}

// The undo steps and marks are left until the next levelStarted; inLevel_ keeps the marks from
// being drawn meanwhile.
void Practice::levelLeft(bool) {
    inLevel_ = false;
    hintShown_ = false;
    hint_.reset();
    pc_.overlayChanged();
}

void Practice::drawOverlay(Picture& picture) const {
    if (!inLevel_ || picture.width != Pc::width || picture.height != Pc::height) return;
    if (marks_.empty() && !hintShown_) return;
    // Another screen may cover the board while the level is still in play, and nothing may be
    // drawn over it. This check reads the screen's text, so it comes after the cheaper ones.
    if (levelOnScreen() == 0) return;
    const auto plot = [&](int x, int y, std::uint8_t colour) {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
            picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = colour;
    };
    for (const auto& [column, row] : marks_) {
        // Two diagonals make a cross inside the cell's border. For column 3, row 2 they run from
        // (31, 21) to (38, 28) and from (38, 21) to (31, 28).
        for (int i = 1; i <= 8; ++i) {
            plot(column * 10 + i, row * 10 + i, markColour);
            plot(column * 10 + 9 - i, row * 10 + i, markColour);
        }
    }
    if (hintShown_ && hint_) {
        // The arrow goes in the cell next to the ball, on the side to roll to: from column 4, row
        // 7 a hint to the right starts at pixel (50, 70). If that cell lies outside the picture,
        // plot drops its pixels.
        const int x0 = (hintFrom_.column + columnStep(*hint_)) * 10;
        const int y0 = (hintFrom_.row + rowStep(*hint_)) * 10;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (arrowPixel(*hint_, x, y)) plot(x0 + x, y0 + y, arrowColour);
    }
}

}  // namespace vt3
