/*
 * The exit status is High's result, Low's 1, hence nonzero.
 */
#include "High.h"

int main() { return High(); }
