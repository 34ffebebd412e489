#include "fleet/set_recognition.h"

#include "journal/sha256.h"
#include "link/programmed_bytes.h"

namespace px3::fleet {

std::string ContentsDigest(const EepromImage& image) {
  std::string bytes;
  bytes.reserve(kProgrammedByteCount);
  for (const ImageRange& range : {kAccessCodeBytes, kConfigurationBytes})
    for (std::uint32_t address = range.first; address <= range.last; ++address)
      bytes.push_back(static_cast<char>(image[ImageIndex(static_cast<std::uint16_t>(address))]));
  return journal::Sha256Hex(bytes);
}

SetRecognition::SetRecognition(const Fleet& fleet, const std::vector<EepromImage>& newSets)
    : fleet_(fleet) {
  constexpr std::size_t kShared = static_cast<std::size_t>(-1);
  only_.reserve(fleet.sets.size());
  for (std::size_t i = 0; i < fleet.sets.size(); ++i) {
    const auto [at, fresh] = only_.emplace(fleet.sets[i].contents, i);
    if (!fresh) at->second = kShared;
  }
  std::erase_if(only_, [](const auto& entry) { return entry.second == kShared; });
  for (const EepromImage& image : newSets) newSets_.insert(ContentsDigest(image));
}

const FleetSet* SetRecognition::Recognise(const EepromImage& read) const {
  const std::string digest = ContentsDigest(read);
  const auto at = only_.find(digest);
  if (at == only_.end()) return nullptr;
  std::lock_guard lock(mutex_);
  if (newSets_.contains(digest)) return nullptr;
  return &fleet_.sets[at->second];
}

void SetRecognition::SeenOnNewSet(const EepromImage& read) {
  std::string digest = ContentsDigest(read);
  std::lock_guard lock(mutex_);
  newSets_.insert(std::move(digest));
}

bool SetRecognition::Tells(const FleetSet& set) const {
  if (!only_.contains(set.contents)) return false;
  std::lock_guard lock(mutex_);
  return !newSets_.contains(set.contents);
}

}  // namespace px3::fleet
