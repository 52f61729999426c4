// The ending: credit lines scroll up over the last board while the tune
// plays in the background; Esc leaves.
#include "screens/ending.h"

#include "assets/game_state.h"

namespace vt3 {

namespace {

// Plays the credits from a script. showEnding walks creditScript in order, handing music entries
// to playMusic and text entries to printCreditLine, which sets the pace. After the last entry it
// waits for Escape and puts the level and theme back to 1 for the next game.
struct ScriptStep {
    bool music;
    const char* text;
};

// The order is also the timing: text entries each bring a wait, blank ones included, while music
// entries add none here. An empty line is therefore a pause as well as a gap, and moving a tune
// changes which credits it starts with.
const ScriptStep creditScript[] = {
    {true, "L6MB"},
    {true, "o1fgo2bdbo1go2cdfo1fd"},
    {false, "         You beat Vask Trolmy 3!"},
    {false, ""},
    {false, "               Producer:"},
    {true, "go2bbo1fo2do1edel4f"},
    {false, "             Dastrin Pelvar"},
    {false, ""},
    {false, "               Concept:"},
    {true, "o2l6ggggeao1eo2ao1g"},
    {false, "             Dastrin Pelvar"},
    {false, ""},
    {false, "               Designer:"},
    {true, "ffl3dl6"},
    {false, "             Dastrin Pelvar"},
    {false, ""},
    {false, "             Level Designer:"},
    {true, "o1fgo2bdbo1go2cdfo1fd"},
    {false, "             Dastrin Pelvar"},
    {false, ""},
    {false, "              Programmer:"},
    {true, "go2bbo1fo2do1edel4f"},
    {false, "             Dastrin Pelvar"},
    {false, ""},
    {false, "             Graphic Artist:"},
    {true, "o2l6ggggeao1eo2ao1g"},
    {false, "             Dastrin Pelvar"},
    {false, ""},
    {false, "             Sound effects:"},
    {true, "ffl2dl6"},
    {false, "             Dastrin Pelvar"},
    {false, ""},
    {false, "                 Music:"},
    {true, "o1fgo2bdbo1go2cdfo1fd"},
    {false, "             Dastrin Pelvar"},
    {false, ""},
    {false, ""},
    {true, "go2bbo1fo2do1edel4f"},
    {false, "           A Special Thanks To:"},
    {false, "             Dastrin Pelvar"},
    {false, "       for making this game possible."},
    {true, "o2l6ggggeao1eo2ao1g"},
    {false, ""},
    {false, ""},
    {false, "      And here's two little secrets:"},
    {true, "ffl2dl6"},
    {false, "  -Press m to skip the level you are on"},
    {false, "  -Press l on the welcome screen for"},
    {false, "   infinate lives"},
    {true, "o1fgo2bdbo1go2cdfo1fd"},
    {false, ""},
    {false, "           Thanks for playing"},
    {false, "               Press esc"},
    {true, "ffl2dl6"},
};

}  // namespace

// Waits first, so the line before stays readable. Each line is printed at row 24, so it is the
// line end there that has to push the older lines up.
void printCreditLine(const std::string& text) {
    waitSecondsOrKey(1);
    moveCursor(24);
    printText(text, LineEnd);
}

void showEnding() {
    setTextColour(7);
    for (const ScriptStep& step : creditScript) {
        if (step.music) {
            playMusic(step.text);
        } else {
            printCreditLine(step.text);
        }
    }
    // Other keys are ignored here, so the last credits stay up until Escape.
    while (pollKey() != game.keyEscape) {
    }
    // The lives are left as they are, whereas showGameOver also sets them to 5.
    game.level = 1;
    game.theme = 1;
}

}  // namespace vt3
