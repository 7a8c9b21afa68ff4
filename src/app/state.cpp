/*
 * Defines four namespace-scope variables that live for the whole run, MenuIndex starting at 1.
 */
#include "app/state.h"

ShortText OwnDir;
ShortText GameDir;
char MenuKey = 0;
std::int16_t MenuIndex = 1;
