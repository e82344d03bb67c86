// The least a full-screen curses program does, as a yardstick for the program's start-up time
// and memory (bench/whole_process.py builds and runs it): the locale, the screen, colours, one
// framed line, then a key and the terminal restored.

#include <clocale>
#include <curses.h>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    start_color();
    init_pair(1, COLOR_BLACK, COLOR_WHITE);
    WINDOW* box = newwin(5, 40, 10, 20);
    wbkgd(box, COLOR_PAIR(1));
    ::box(box, 0, 0);
    mvwaddstr(box, 2, 15, "READY");
    refresh();
    wrefresh(box);
    wgetch(box);
    delwin(box);
    endwin();
    return 0;
}
