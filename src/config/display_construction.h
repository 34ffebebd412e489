#pragma once
// The rules by which a layout is built symbol after symbol, without the
// screens: what each choice adds to the cells, what is refused and why, and
// when a finished construction may replace the layout.
#include <cstdint>
#include <optional>
#include <string_view>

#include "image/area_display.h"

namespace px3 {

// The two lines of the error window that tells why a choice was refused.
struct DisplayRefusal {
  std::string_view first;
  std::string_view second;
  friend bool operator==(const DisplayRefusal&, const DisplayRefusal&) = default;
};

namespace refusal {
// A symbol placed already, or one that does not fit in the cells left.
extern const DisplayRefusal kUsedOrTooLong;
extern const DisplayRefusal kChannelUsed;
extern const DisplayRefusal kChannelTooLong;
extern const DisplayRefusal kMandatoryMissing;
extern const DisplayRefusal kNoTelephoneMode;
}  // namespace refusal

class DisplayConstruction {
 public:
  explicit DisplayConstruction(DisplayConfig& display) : display_(display) {}

  // The standard layout is built from an empty one; symbols 1 to 9 count as
  // not placed.
  void StartStandard();
  // The telephone layout is built over the standard one: its cells up to the
  // first space or call code are kept and the construction starts after
  // them; the space and symbols 10 and 11 count as not placed.
  void StartTelephone();

  // Adds symbol k (1..9) of the standard list. The caller sets the length of
  // the channel symbol (3) before adding it.
  std::optional<DisplayRefusal> AddStandard(int k);
  // Adds the space (1), the interface number (10) or the subscriber number
  // (11) of the telephone list, then moves on over the standard cells kept.
  std::optional<DisplayRefusal> AddTelephone(int k);
  // "Fin de saisie".
  void Finish() { done_ = true; }

  // A finished construction whose mandatory symbols (1..9 for the standard
  // layout, 10 and 11 for the telephone one) are all placed replaces the
  // layout, the cells past the built ones becoming spaces. Otherwise the
  // layout stays as it was.
  std::optional<DisplayRefusal> CommitStandard();
  std::optional<DisplayRefusal> CommitTelephone();

  bool IsPlaced(int k) const;
  const DisplayLayout& cells() const { return cells_; }
  int length() const { return length_; }
  bool done() const { return done_; }

 private:
  // Puts symbol k on `count` cells after the built ones.
  void Append(std::uint8_t k, int count);
  void SkipKeptCells();
  bool MandatoryPlaced(int first, int last) const;
  std::optional<DisplayRefusal> Commit(DisplayLayout& layout, int firstMandatory,
                                       int lastMandatory);

  DisplayConfig& display_;
  DisplayLayout cells_ = DisplayConfig::FilledLayout();  // constructionCells
  int length_ = 0;                                       // constructionLength, 0..16
  bool done_ = false;                                    // constructionDone
};

}  // namespace px3
