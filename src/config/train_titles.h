#pragma once
// The names of the ten sequence trains, in a file of their own so that the
// code naming trains (the named fields, their fuzz targets) builds without
// the other panel texts.
#include <string_view>

namespace px3 {

// The menu text of train t (1..10), also its window title; empty otherwise.
std::string_view TrainTitle(int train);

}  // namespace px3
