/*
 * Holds the one global datafile pointer, null until a load succeeds.
 */
#include "datafile.h"

DATAFILE* datafile = nullptr;
