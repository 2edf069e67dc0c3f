/*
 * Declares High, which main and both LowUp sources call.
 */
#pragma once
int High();
