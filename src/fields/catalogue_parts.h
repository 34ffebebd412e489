#pragma once
// The catalogue's parts, one per area of the menu tree; each appends its
// fields in the order of its screens.
#include <vector>

#include "fields/field_catalogue.h"

namespace px3::fields {

void AddTypeAndCode(std::vector<Field>& fields);
void AddChannels(std::vector<Field>& fields);
void AddSelectiveCalls(std::vector<Field>& fields);
void AddFunctionalities(std::vector<Field>& fields);
void AddDisplay(std::vector<Field>& fields);

// The two-digit number of a channel in its keys: "03".
std::string TwoDigits(int n);

}  // namespace px3::fields
