#pragma once
// The modal dialogs through which every editing screen changes a value.
// They only ask: the caller passes the screen position of the item being
// edited and a variable that receives the answer.
#include "selcall/number_dialogs.h"
#include "selcall/option_dialogs.h"
#include "selcall/tone_dialogs.h"
#include "selcall/yes_no_dialogs.h"
