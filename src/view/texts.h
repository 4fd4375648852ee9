// Every text the player sees, in English (ASCII), Portuguese (code page 850) and Slovak
// (ISO-8859-2). Non-ASCII letters are written as byte escapes; a string is split after an
// escape wherever the next letter could be read as another hex digit.
//
// Portuguese bytes: 0x82 é, 0xA0 á, 0xA1 í, 0xC6 ã.
// Slovak bytes:     0xA9 Š, 0xB5 ľ, 0xBB ť, 0xBE ž, 0xE1 á, 0xE8 č, 0xE9 é, 0xED í, 0xF3 ó.
#pragma once

#include "state/language.h"

struct TextTriple {
    const char* english;
    const char* portuguese;
    const char* slovak;
};

// The version of `text` for the current language.
inline const char* pick_text(const TextTriple& text) {
    return pick_text(text.english, text.portuguese, text.slovak);
}

// Buttons of the menu.
constexpr TextTriple TEXT_START{"Start",
                                "In\xA1"
                                "cio",
                                "\xA9tart"};
constexpr TextTriple TEXT_QUIT{"Quit", "Sair", "Koniec"};
constexpr TextTriple TEXT_EASY{"Easy",
                               "F\xA0"
                               "cil",
                               "Mal\xE9"};
constexpr TextTriple TEXT_MEDIUM{"Medium",
                                 "M\x82"
                                 "dio",
                                 "Stredn\xE9"};
constexpr TextTriple TEXT_HARD{"Hard",
                               "Dif\xA1"
                               "cil",
                               "Ve\xB5k\xE9"};
constexpr TextTriple TEXT_HEROES{"Heroes", "Melhores",
                                 "V\xED\xBB"
                                 "azi"};
constexpr TextTriple TEXT_ABOUT{"About", "Sobre", "O hre"};

// The side panel.
constexpr TextTriple TEXT_SIZE_LABEL{"Size: ", "Lado: ", "Ve\xB5k.: "};
constexpr TextTriple TEXT_CELL_COUNT{"          Hexagons: %d", "Total de hex\xA0gonos: %d",
                                     "         Hexagonov: %d"};

// The status line under the side panel.
constexpr TextTriple TEXT_CELLS_LEFT{"There are %d empty hexagons. ",
                                     " Faltam abrir %d hex\xA0gonos.   ",
                                     "Po\xE8"
                                     "et pr\xE1zdnych %d hexag\xF3nov.    "};

// The line under the status line in the mode of boards that need no guessing, and what it
// says when no such board was found in time. The Portuguese ones start under the first letter
// of the line above, which starts with a space.
constexpr TextTriple TEXT_GUESS_FREE{"No guessing", " Sem palpites",
                                     "Bez h\xE1"
                                     "dania"};
constexpr TextTriple TEXT_MAY_NEED_GUESS{"This board may need a guess",
                                         " Pode precisar de um palpite",
                                         "Mo\xBEno bude treba h\xE1"
                                         "da\xBB"};

// The about screen.
constexpr TextTriple TEXT_ABOUT_TITLE{"KALEVRIN", "KALEVRIN", "KALEVRIN"};
constexpr TextTriple TEXT_ABOUT_VERSION{"Version: 1.3 (Windows)", "Vers\xC6o 1.3 (Windows)",
                                        "Verzia: 1.3 (Windows)"};
constexpr TextTriple TEXT_ABOUT_BY{"by", "por", "nap\xEDsal"};
constexpr TextTriple TEXT_ABOUT_DATE{"October 2001", "Outubro de 2001", "October 2001"};

// The hall of fame and the name entry.
constexpr TextTriple TEXT_HALL_EASY{"Hall of fame (easy)",
                                    "Melhores tempos n\xA1vel F\xA0"
                                    "cil",
                                    "Pal\xE1"
                                    "c sl\xE1vy (mal\xE9)"};
constexpr TextTriple TEXT_HALL_MEDIUM{"Hall of fame (medium)",
                                      "Melhores tempos n\xA1vel M\x82"
                                      "dio",
                                      "Pal\xE1"
                                      "c sl\xE1vy (streadn\xE9)"};
constexpr TextTriple TEXT_HALL_HARD{"Hall of fame (hard)",
                                    "Melhores tempos n\xA1vel Dif\xA1"
                                    "cil",
                                    "Pal\xE1"
                                    "c sl\xE1vy (ve\xB5k\xE9)"};
// The halls of fame of the mode of boards that need no guessing.
constexpr TextTriple TEXT_GUESS_FREE_HALL_EASY{"Hall of fame, no guessing (easy)",
                                               "Melhores sem palpites, n\xA1vel F\xA0"
                                               "cil",
                                               "Pal\xE1"
                                               "c sl\xE1vy bez h\xE1"
                                               "dania (mal\xE9)"};
constexpr TextTriple TEXT_GUESS_FREE_HALL_MEDIUM{"Hall of fame, no guessing (medium)",
                                                 "Melhores sem palpites, n\xA1vel M\x82"
                                                 "dio",
                                                 "Pal\xE1"
                                                 "c sl\xE1vy bez h\xE1"
                                                 "dania (stredn\xE9)"};
constexpr TextTriple TEXT_GUESS_FREE_HALL_HARD{"Hall of fame, no guessing (hard)",
                                               "Melhores sem palpites, n\xA1vel Dif\xA1"
                                               "cil",
                                               "Pal\xE1"
                                               "c sl\xE1vy bez h\xE1"
                                               "dania (ve\xB5k\xE9)"};
constexpr TextTriple TEXT_NOBODY{"Nobody", "Ningu\x82m", "Nobody"};
constexpr TextTriple TEXT_NAME_PROMPT{"Enter your name and press ENTER",
                                      "Entre com o seu nome e tecle ENTER",
                                      "Vlo\xBE svoje meno a stla\xE8 ENTER"};
constexpr TextTriple TEXT_CLEAR{"Clear", "Apaga", "Zam\xBE"};
