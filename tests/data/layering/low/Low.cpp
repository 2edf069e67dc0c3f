/*
 * Ends the call chain from main through High with a constant.
 */
#include "Low.h"

#include <QString>

int Low() { return 1; }
