// The library's X keyboard driver composes accented letters from dead keys through an X input
// method, which it opens right after setting the process's locale from the environment
// (setlocale(LC_ALL, "")). The input method then composes by the Compose table of that
// locale's character type, and under a character type that is not UTF-8 (the C locale of a
// session without LANG, a Latin-1 locale) that table knows no caron, ogonek, breve or macron:
// a dead caron types a 0 and the letter after it comes bare.
#pragma once

// Installs the keyboard (the library's install_keyboard, or a stand-in with its signature)
// with its input method opened under a UTF-8 character type whatever the environment says:
// the environment's own when it is UTF-8, else the same language's UTF-8 locale when the
// system has it, else C.UTF-8. The locale is then put back to the one that the environment
// gives, the one the library would have left: nothing else the program does sees a change,
// and the environment is as it was. Returns what the installer returned. Call it from the
// thread that starts the library, before any thread of the program's own reads the
// environment.
int install_composing_keyboard(int (*install)());
