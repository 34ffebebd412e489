#pragma once
// How the keys name the sequences and the trains.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace px3::fields {

// "identite", "etat", ..., "flotte", "speciale_1" .. "speciale_4" for the
// sequence numbers 1..12; the number itself for any other.
std::string SequenceKey(int number);
// "identité", ..., "spéciale 1": the names the screens give the sequences.
std::string SequenceLabel(int number);
// The number of a sequence key (lower case; the screens' names with their
// accents are taken too), or nothing.
std::optional<std::uint8_t> SequenceNumberOf(std::string_view name);

// "appel_standard", ..., "emission_fin_com" for the trains 1..10.
std::string TrainKey(int train);

}  // namespace px3::fields
