// The game in words.
#include "port/narrator.h"

#include <algorithm>
#include <cstddef>

#include "pc/numbers.h"
#include "port/practice.h"
#include "port/words.h"

namespace vt3 {

namespace {

const char* directionWord(Direction d) {
    switch (d) {
        case Up: return "up";
        case Down: return "down";
        case Left: return "left";
        case Right: return "right";
    }
    return "up";
}

// Only a first letter from a to z changes. An empty text, or one that begins with a quote mark, as
// a shared level's title does, comes back as it was.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

// The game counts cells from 0 and players count from 1, so Cell{0, 0} is told as "column 1, row
// 1".
std::string place(Cell c) {
    return "column " + std::to_string(c.column + 1) + ", row " + std::to_string(c.row + 1);
}

// An unsprung trap looks like the floor and is told as the floor.
bool isOpen(TileCode code, bool sprungTrap) {
    return code == Empty || code == BallStart || (code == HiddenTrap && !sprungTrap);
}

// A negative count of lives stands for endless lives and has to be caught before the number is
// turned into words.
std::string livesWords() {
    if (game.lives < 0) return "lives without end";
    const int lives = int(wholeNumber(game.lives));
    return std::to_string(lives) + (lives == 1 ? " life" : " lives");
}

}  // namespace

std::string cellWords(TileCode code, bool sprungTrap) {
    switch (code) {
        case Empty:
        case BallStart: return "open";
        case HiddenTrap: return sprungTrap ? "trap" : "open";
        case Wall: return "wall";
        // A goal takes the ball from one side: the side it opens to.
        case GoalUp: return "goal opening up";
        case GoalDown: return "goal opening down";
        case GoalLeft: return "goal opening left";
        case GoalRight: return "goal opening right";
        case Portal: return "portal";
        case FunnelUp: return "funnel leading up";
        case FunnelDown: return "funnel leading down";
        case FunnelLeft: return "funnel leading left";
        case FunnelRight: return "funnel leading right";
    }
    // Reached by a code with no case above, so the result is never an empty string;
    // Narrator::lineOf relies on that.
    return "open";
}

// Works line by line: drawn characters become blanks first, then the words are joined again. A
// line holding a frame, "Level 3" and "----" comes out as "Level 3", and a line of nothing but
// frame adds no entry.
std::vector<std::string> screenWords(const std::string& screenText) {
    std::vector<std::string> lines;
    const std::string cell = "\xc2\xa4";  // ¤ in UTF-8
    for (std::string line : piecesOf(screenText)) {
        // Each two-byte cell becomes one blank, so words on either side of it stay apart. The
        // blank cannot match again, so the search ends.
        for (std::size_t at; (at = line.find(cell)) != std::string::npos;)
            line.replace(at, cell.size(), 1, ' ');
        // Frames and rules are drawn, not read: the box-drawing characters
        // (U+2500 to U+257F, in UTF-8 E2 94 80 to E2 95 BF).
        for (std::size_t at = 0; at + 2 < line.size(); ++at) {
            // Plain char may be signed, and then 0xE2 would read as a negative number and never
            // match.
            const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
            // The three bytes shrink to one blank at this place, and the loop steps on to the byte
            // after it, so a run of frame characters is replaced one by one.
            if (byte(at) == 0xE2 && (byte(at + 1) == 0x94 || byte(at + 1) == 0x95))
                line.replace(at, 3, 1, ' ');
        }
        // The words, one blank between them; a rule of dashes is no word.
        std::string words;
        for (const std::string& part : wordsOf(line)) {
            // Drops a part made wholly of these characters, such as "---" or "=_=". A hyphen
            // inside a word stays.
            if (part.find_first_not_of("-=_") == std::string::npos) continue;
            words += (words.empty() ? "" : " ") + part;
        }
        if (!words.empty()) lines.push_back(words);
    }
    return lines;
}

Narrator::Narrator(Say say) : say_(std::move(say)) {}

Cell Narrator::ball() const {
    return {int(wholeNumber(game.ballColumn)), int(wholeNumber(game.ballRow))};
}

// Only levelStarted empties the list. A ball put back by restart or undo therefore leaves a trap
// that has sprung told as a trap.
bool Narrator::sprung(Cell c) const {
    return std::find(sprungTraps_.begin(), sprungTraps_.end(), c) != sprungTraps_.end();
}

// The order matters: the play area is checked before the board is read, and the ball is named
// before the cell it lies on.
std::string Narrator::cellName(Cell c) const {
    if (!Board::inPlayArea(c.column, c.row)) return "the edge of the board";
    if (c == ball()) return "ball";
    return cellWords(game.board.at(c.column, c.row), sprung(c));
}

// Walks in a straight line and stops at the first cell that is not open, without following portals
// or funnels. From column index 4 with a wall at index 8, going right passes 5, 6 and 7: "right:
// wall after 3 open cells". An unsprung trap counts as open here, so the words do not give it
// away.
std::string Narrator::lookFrom(Cell from, Direction d) const {
    int open = 0;
    Cell c = from;
    for (;;) {
        c = {c.column + columnStep(d), c.row + rowStep(d)};
        if (!Board::inPlayArea(c.column, c.row)) break;
        if (!isOpen(game.board.at(c.column, c.row), sprung(c))) break;
        ++open;
    }
    // The loop ends on the cell that stopped it or just past the edge, so the play area is checked
    // again before the board is read.
    const std::string thing = Board::inPlayArea(c.column, c.row)
                                  ? cellWords(game.board.at(c.column, c.row), sprung(c))
                                  : "the edge of the board";
    std::string words = std::string(directionWord(d)) + ": " + thing;
    if (open == 0) return words + " next to it";
    return words + " after " + std::to_string(open) + (open == 1 ? " open cell" : " open cells");
}

std::string Narrator::ballAndNeighbours() const {
    const Cell b = ball();
    return "The ball is at " + place(b) + ". " + capitalised(lookFrom(b, Up)) + "; " +
           lookFrom(b, Down) + "; " + lookFrom(b, Left) + "; " + lookFrom(b, Right) + ".";
}

// A row or column as runs of the same thing: "wall 1 to 3, open 4, ...".
std::string Narrator::lineOf(bool row) const {
    const int length = row ? Board::columns : Board::rows;
    std::string words = row ? "Row " + std::to_string(cursor_.row + 1) + ": "
                            : "Column " + std::to_string(cursor_.column + 1) + ": ";
    int runStart = 0;
    // An empty name means no run has begun. The first cell differs from it, so the loop calls
    // endRun(-1), which returns at once.
    std::string runName;
    const auto endRun = [&](int end) {
        if (runName.empty()) return;
        // Only the first run starts at index 0, so each later one gets the comma.
        if (runStart != 0) words += ", ";
        words += runName + " " + std::to_string(runStart + 1);
        if (end > runStart) words += " to " + std::to_string(end + 1);
    };
    for (int i = 0; i < length; ++i) {
        const Cell c = row ? Cell{i, cursor_.row} : Cell{cursor_.column, i};
        // The ball has a name of its own and splits the run it lies in: "open 1 to 4, ball 5, open
        // 6 to 9".
        const std::string name = cellName(c);
        if (name != runName) {
            endRun(i - 1);
            runName = name;
            runStart = i;
        }
    }
    // The loop ends a run only when the name changes, so the last run is still waiting here.
    endRun(length - 1);
    return words + ".";
}

std::string Narrator::levelWords() const {
    if (!levelName_.empty()) return levelName_;
    return "level " + std::to_string(int(wholeNumber(game.level)));
}

void Narrator::levelStarted() {
    inPlay_ = true;
    trapPending_ = false;
    sprungTraps_.clear();
    // Both start on the ball. With an old before_, tellAids would take the new level's start for a
    // ball put back.
    cursor_ = before_ = ball();
    spoken_.clear();
    // Put-backs from before this level count as told, or the next wait for a key would announce
    // them.
    if (const Practice* practice = Practice::active()) putBacksTold_ = practice->putBacks();
    say_(capitalised(levelWords()) + ", " + livesWords() + ". " + ballAndNeighbours());
}

// The ball may have been put elsewhere since the last move (a practice
// aid's restart or undo): the move begins where the ball is now.
void Narrator::rollStarting(Direction) { before_ = ball(); }

void Narrator::rolled(Direction d, MoveOutcome outcome) {
    const Cell from = before_;
    const Cell to = ball();
    // Set before any outcome returns, so the next tellAids finds the ball where it expects it and
    // does not tell a normal roll as a put-back.
    before_ = to;
    const std::string way = directionWord(d);
    switch (outcome) {
        case ReachedGoal:
            say_("Rolled " + way + " into the goal at " + place(to) + ": " + levelWords() +
                 " done.");
            return;
        case FellInTrap:
            // A ball may fall into the same trap again after an undo; the list keeps each cell
            // once. From here on the cell is told as "trap".
            if (!sprung(to)) sprungTraps_.push_back(to);
            trapPending_ = true;
            say_("Rolled " + way + ": the ball fell into a hidden trap at " + place(to) + ".");
            return;
        case Stopped: break;
    }
    if (to == from) {
        say_(capitalised(way) + ": the ball does not move. " + ballAndNeighbours());
        return;
    }
    // Through a portal or not: the ball's way, step by step, by the game's rule.
    bool jumped = false;
    Cell at = from;
    // The outcome does not say whether a portal was used, so the way is walked again from the old
    // cell to the new one. The step limit ends the walk if it should circle without meeting the
    // ball's cell.
    for (int steps = 0; steps < 10000 && !(at == to); ++steps) {
        const BallStep step = ballStep(game.board, at, d);
        if (step.kind == BallStep::Jump) {
            jumped = true;
            at = step.exit;
        } else if (step.kind == BallStep::Roll) {
            at = step.cell;
        } else {
            break;
        }
    }
    cursor_ = to;
    say_("Rolled " + way + (jumped ? " through a portal" : "") + ". " + ballAndNeighbours());
}

void Narrator::ballBackAtStart() {
    trapPending_ = false;
    // Moving before_ along keeps tellAids from telling this return a second time as a put-back.
    cursor_ = before_ = ball();
    say_(capitalised(livesWords()) + " left. Back at the start. " + ballAndNeighbours());
}

void Narrator::levelLeft(bool gameOver) {
    inPlay_ = false;
    trapPending_ = false;
    // With nothing remembered, the next screen off the board is told in full.
    spoken_.clear();
    if (!gameOver) return;
    std::string words = "Game over.";
    const int level = int(wholeNumber(game.level));
    if (level > 1 && level <= lastLevel && !game.passwordTable[std::size_t(level)].empty())
        words += " Password for level " + std::to_string(level) + ": " +
                 game.passwordTable[std::size_t(level)] + ".";
    say_(words);
}

void Narrator::waitingForKey(const PcView& pc) {
    if (inPlay_) {
        tellAids();
        return;
    }
    const std::vector<std::string> lines = screenWords(pc.screenText());
    // The game may wait for a key many times on one screen; an unchanged screen stays silent.
    if (lines == spoken_) return;
    // A line that was on the screen already is not told again (a screen
    // that scrolls tells only its new lines).
    for (const std::string& line : lines) {
        // Lines are compared by their text, not their place. If A, B, C were told and the screen
        // now shows B, C, D, only D is said.
        if (std::find(spoken_.begin(), spoken_.end(), line) == spoken_.end()) say_(line);
    }
    spoken_ = lines;
}

// What the practice aids did since the last key: a ball put back (restart,
// undo; told even when the ball stands where it stood, as after undoing a
// roll into a trap: the life comes back) and the hint.
void Narrator::tellAids() {
    const Practice* practice = Practice::active();
    // Without a practice the count equals the one already told, so only the ball's position can
    // show a change.
    const int putBacks = practice ? practice->putBacks() : putBacksTold_;
    if (!(ball() == before_) || putBacks != putBacksTold_) {
        before_ = cursor_ = ball();
        putBacksTold_ = putBacks;
        say_("The ball is put back, " + livesWords() + ". " + ballAndNeighbours());
    }
    const bool hint = practice && practice->hintShowing();
    // The hint is told when it first shows and not again at each wait while it stays; hintTold_
    // follows it back to false once it is gone.
    if (hint && !hintTold_) {
        say_(practice->hint() ? "Hint: roll " + std::string(directionWord(*practice->hint())) + "."
                              : "Hint: no way on from here without springing a trap.");
    }
    hintTold_ = hint;
}

void Narrator::inspect(Inspect what) {
    if (!inPlay_) return;
    const auto moveCursor = [&](int dc, int dr) {
        const Cell c{cursor_.column + dc, cursor_.row + dr};
        // The cursor moves only inside the play area, so lineOf and cellName can use it as it is.
        // At the edge it stays, and its cell is told again.
        if (Board::inPlayArea(c.column, c.row)) {
            cursor_ = c;
            say_(capitalised(place(c)) + ": " + cellName(c) + ".");
        } else {
            say_("The edge of the board. " + capitalised(place(cursor_)) + ": " +
                 cellName(cursor_) + ".");
        }
    };
    switch (what) {
        case Inspect::CursorUp: moveCursor(0, -1); break;
        case Inspect::CursorDown: moveCursor(0, 1); break;
        case Inspect::CursorLeft: moveCursor(-1, 0); break;
        case Inspect::CursorRight: moveCursor(1, 0); break;
        case Inspect::Row: say_(lineOf(true)); break;
        case Inspect::Column: say_(lineOf(false)); break;
        case Inspect::Ball:
            cursor_ = ball();
            say_(ballAndNeighbours());
            break;
        case Inspect::Status: {
            const int level = int(wholeNumber(game.level));
            std::string words = capitalised(levelWords()) + ", " + livesWords() + ".";
            // A level told by a name of its own gets no password here, and neither does level 1.
            if (levelName_.empty() && level >= 2 && level <= lastLevel)
                words += " Password: " + game.passwordTable[std::size_t(level)] + ".";
            say_(words);
            break;
        }
        case Inspect::Help: say_(inspectorHelp_); break;
    }
}

}  // namespace vt3
