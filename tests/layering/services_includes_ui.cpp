// The services reaching up into the controls: must not build.
#include "ui/hex_button.h"
