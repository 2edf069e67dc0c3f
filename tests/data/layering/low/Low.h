/*
 * Declares Low, so that High.cpp can call down into this layer.
 */
#pragma once
int Low();
