#pragma once
// Key codes for the toolkit; they are the terminal's own.
#include "platform/keys.h"
