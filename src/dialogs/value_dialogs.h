#pragma once
// The modal dialogs through which every editing screen changes a value.
// They only ask: the caller passes the screen position of the item being
// edited and a variable that receives the answer.
#include "dialogs/number_dialogs.h"
#include "dialogs/option_dialogs.h"
#include "dialogs/tone_dialogs.h"
#include "dialogs/yes_no_dialogs.h"
