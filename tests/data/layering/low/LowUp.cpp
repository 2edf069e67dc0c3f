/*
 * Calls upward into High, which calls back down to Low, so the two folders depend on each other.
 */
#include "Low.h"
#include "High.h"

int LowUp() { return High(); }
