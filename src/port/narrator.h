// The game told in words, for players who cannot see the picture: every
// screen other than the board read as text when the game waits for a key,
// and in play, after each move, where the ball rests and what lies next to
// it in each direction. An inspector moves a cursor over the board and reads
// any cell, row or column. A hidden trap is never told before it springs,
// exactly as it is never drawn; one that has sprung is told from then on.
//
// Cells are told as players count them: columns 1 to 30 from the left, rows
// 1 to 19 from the top.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/game_state.h"
#include "host/host.h"
#include "play/watch.h"

namespace vt3 {

// What the inspector can be asked.
enum class Inspect {
    CursorUp,  // move the cursor one cell and tell that cell
    CursorDown,
    CursorLeft,
    CursorRight,
    Row,     // tell the cursor's row, left to right
    Column,  // tell the cursor's column, top to bottom
    Ball,    // the cursor to the ball; tell the ball and its neighbours again
    Status,  // the level, the lives and the level's password
    Help,    // the inspector's keys
};

// A cell's name as the inspector tells it: "wall", "open", "goal opening up",
// "portal", "funnel leading left", "trap" (a sprung one; an unsprung trap is
// "open").
std::string cellWords(TileCode code, bool sprungTrap);

// A screen's text as read aloud: each line's words with the picture's cells
// (¤) and runs of blanks taken out; lines with no words are left out.
std::vector<std::string> screenWords(const std::string& screenText);

class Narrator : public PlayWatcher {
public:
    using Say = std::function<void(const std::string& line)>;
    explicit Narrator(Say say);

    // The help line that names the inspector's keys, set by whoever binds
    // them (the words of Inspect::Help).
    void setInspectorHelp(std::string help) { inspectorHelp_ = std::move(help); }
    // The name the level on the board is told by, as the caption gives it
    // (a shared level's title in quotes); "" for "level N".
    void setLevelName(std::string name) { levelName_ = std::move(name); }

    // PlayWatcher
    void levelStarted() override;
    void rollStarting(Direction d) override;
    void rolled(Direction d, MoveOutcome outcome) override;
    void ballBackAtStart() override;
    void levelLeft(bool gameOver) override;

    // The game waits for a key: off the board, tell what changed on the
    // screen since it was last told; on it, what a practice aid did (the
    // ball put back, the hint).
    void waitingForKey(const PcView& pc);
    // True while a level is on the board (the inspector's keys work then).
    bool inPlay() const { return inPlay_; }
    void inspect(Inspect what);

    // What `inspect` and the watcher tell, for one direction from a cell:
    // "up: wall after 3 open cells".
    std::string lookFrom(Cell from, Direction d) const;

private:
    std::string cellName(Cell c) const;
    std::string ballAndNeighbours() const;
    std::string lineOf(bool row) const;
    bool sprung(Cell c) const;
    void tellAids();
    Cell ball() const;

    Say say_;
    std::string inspectorHelp_;
    std::string levelName_;
    std::string levelWords() const;  // "level 8", or the level's name
    bool inPlay_ = false;
    bool trapPending_ = false;
    bool hintTold_ = false;
    Cell cursor_;
    Cell before_;           // where the ball was when the move began
    int putBacksTold_ = 0;  // the practice's put-backs told so far
    std::vector<Cell> sprungTraps_;
    std::vector<std::string> spoken_;  // the screen's lines as last told
};

}  // namespace vt3
