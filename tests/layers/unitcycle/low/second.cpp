/*
 * Defines second() as 2, including first.h as first.cpp includes second.h.
 */
#include "low/second.h"

#include "low/first.h"

int second() { return 2; }
