#pragma once
#include "low/one.h"
