// Stands alone, including no header and calling nothing from either layer.
int Other() { return 0; }
