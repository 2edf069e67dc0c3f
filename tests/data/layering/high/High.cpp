/*
 * High takes its value from Low, so this layer depends on the one below.
 */
#include "High.h"
#include "Low.h"
#include "ui_High.h"

int High() { return Low(); }
