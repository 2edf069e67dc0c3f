// Built into velmora_low from outside its folder (a shared or generated source), and
// including a header of the layer above.
#include "Low.h"
#include "High.h"

int LowUp() { return High(); }
