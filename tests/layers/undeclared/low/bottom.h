#pragma once
// Reaches up to a subsystem it does not declare.
#include "high/top.h"
