// The board reaching up into the drawing: must not build.
#include "view/colour.h"
