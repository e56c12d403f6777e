/*
 * Declares second(), which first() calls and second.cpp defines.
 */
#pragma once
int second();
