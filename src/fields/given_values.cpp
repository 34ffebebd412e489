#include "fields/given_values.h"

#include <algorithm>
#include <map>
#include <optional>

#include "fields/catalogue_parts.h"
#include "fields/field_catalogue.h"

namespace px3::fields {
namespace {

// The place of each key in the catalogue.
const std::map<std::string, std::size_t, std::less<>>& CatalogueOrder() {
  static const auto order = [] {
    std::map<std::string, std::size_t, std::less<>> o;
    for (std::size_t i = 0; i < Catalogue().size(); ++i) o.emplace(Catalogue()[i].key, i);
    return o;
  }();
  return order;
}

ValueProblem ProblemOf(const GivenValue& g, std::string reason) {
  return {g.line, g.column, g.key, TomlText(g.value), std::move(reason)};
}

FieldValue NotRaw(FieldValue v) {
  v.raw = false;
  return v;
}

bool GivesFrequency(const FieldValue& v) {
  return v.kind == FieldValue::kList || !TrimmedBlanks(v.text).empty();
}

// A frequency given to a channel makes it present, as entering one on the
// screens does; a channel given absent takes none.
void DerivePresence(std::vector<GivenValue>& given, std::vector<ValueProblem>& problems) {
  for (int n = 1; n <= kChannelCount; ++n) {
    const std::string channel = "canal." + TwoDigits(n) + ".";
    const auto find = [&](std::string_view name) {
      return std::find_if(given.begin(), given.end(),
                          [&](const GivenValue& g) { return g.key == channel + std::string(name); });
    };
    const auto present = find("present");
    std::vector<const GivenValue*> frequencies;
    for (std::string_view name : {"emission", "reception"})
      if (const auto f = find(name); f != given.end() && GivesFrequency(f->value)) frequencies.push_back(&*f);
    if (frequencies.empty()) continue;
    if (present == given.end()) {
      given.push_back({channel + "present", FieldValue::Text("oui"), 0, 0, true});
    } else if (present->value.kind == FieldValue::kText && Folded(present->value.text) == "non") {
      for (const GivenValue* f : frequencies)
        problems.push_back(ProblemOf(*f, "le canal est donné absent (" + channel +
                                             "present = \"non\") : un canal absent n'a pas de "
                                             "fréquence"));
    }
  }
}

}  // namespace

std::string ValueProblem::Describe() const {
  return key + (value.empty() ? "" : " = " + value) + " : " + reason;
}

namespace {

struct SetValues {
  RadioConfig edited;
  std::vector<ValueProblem> problems;
  // Each value checked, as it stands once set: later values may not change it.
  std::vector<std::pair<GivenValue, FieldValue>> set;
};

SetValues SetGiven(const std::vector<GivenValue>& givenValues, const RadioConfig& config,
                   bool allProblems) {
  SetValues out{config, {}, {}};
  std::vector<ValueProblem>& problems = out.problems;
  const auto stop = [&] { return !problems.empty() && !allProblems; };
  std::vector<GivenValue> given;
  std::map<std::string, const GivenValue*, std::less<>> seen;
  for (const GivenValue& g : givenValues) {
    if (CatalogueOrder().find(g.key) == CatalogueOrder().end()) {
      problems.push_back({g.line, g.column, g.key, {}, "clé inconnue"});
    } else if (const auto [at, fresh] = seen.emplace(g.key, &g); !fresh) {
      problems.push_back(ProblemOf(
          g, at->second->line > 0 ? "clé déjà donnée ligne " + std::to_string(at->second->line)
                                  : "clé donnée deux fois"));
    } else {
      given.push_back(g);
    }
    if (stop()) return out;
  }
  DerivePresence(given, problems);
  if (stop()) return out;
  std::stable_sort(given.begin(), given.end(), [](const GivenValue& a, const GivenValue& b) {
    return CatalogueOrder().find(a.key)->second < CatalogueOrder().find(b.key)->second;
  });
  for (const GivenValue& g : given) {
    const Field& field = Catalogue()[CatalogueOrder().find(g.key)->second];
    if (std::string refused = field.set(out.edited, g.value); !refused.empty()) {
      problems.push_back(ProblemOf(g, std::move(refused)));
      if (stop()) return out;
      continue;
    }
    if (!g.derived) out.set.emplace_back(g, field.get(out.edited));
  }
  return out;
}

}  // namespace

RadioConfig WithGivenValues(const std::vector<GivenValue>& given, const RadioConfig& config) {
  return SetGiven(given, config, true).edited;
}

std::vector<ValueProblem> ApplyGivenValues(const std::vector<GivenValue>& givenValues,
                                           Configuration& configuration,
                                           const GivenOptions& options) {
  SetValues values = SetGiven(givenValues, configuration.config(), options.allProblems);
  std::vector<ValueProblem>& problems = values.problems;
  const auto stop = [&] { return !problems.empty() && !options.allProblems; };
  if (stop()) return problems;
  const RadioConfig& edited = values.edited;

  // What loading the saved image gives back.
  const EepromImage saved = Configuration(configuration.heldImage(), edited).Encoded();
  const RadioConfig loaded = Configuration(saved).config();
  for (const auto& [g, kept] : values.set) {
    const Field& field = Catalogue()[CatalogueOrder().find(g.key)->second];
    // Read back the same, whether or not it would now be written raw.
    const FieldValue back = field.get(loaded);
    if (PlainText(NotRaw(back)) == PlainText(NotRaw(kept))) continue;
    if (field.takenAsSaved && field.takenAsSaved(g.value, edited, loaded)) continue;
    std::string why = field.whyNotKept ? field.whyNotKept(edited) : std::string();
    if (why.empty()) why = "une autre valeur donnée la change";
    problems.push_back(ProblemOf(g, "serait relu " + TomlText(back) + " : " + why));
    if (stop()) return problems;
  }
  if (!problems.empty()) return problems;
  configuration = Configuration(saved, edited);
  return {};
}

}  // namespace px3::fields
