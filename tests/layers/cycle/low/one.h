#pragma once
#include "low/two.h"
