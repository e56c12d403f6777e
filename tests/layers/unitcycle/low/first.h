/*
 * Declares first(), which first.cpp defines and second.cpp includes.
 */
#pragma once
int first();
