/*
 * Defines first() as second() minus one, so it returns 1.
 */
#include "low/first.h"

#include "low/second.h"

int first() { return second() - 1; }
