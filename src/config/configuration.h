#pragma once
// One configuration: the EEPROM image and its decoded form, owned together.
// The screens, the named fields and the commands edit the decoded form; the
// image is decoded when a configuration is taken in, and encoded from the
// decoded form in one place, whenever it is handed out to be saved, printed,
// programmed or verified, so that no caller has to remember to encode.
#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

class Configuration {
 public:
  // A zeroed image and the start-up values of the decoded form.
  Configuration() = default;
  // An image that comes whole from a file, decoded as Load does.
  explicit Configuration(const EepromImage& file) { Load(file); }
  // `config` edited over `image`, taken as they are: the bytes and bits that
  // encoding `config` does not write keep the values of `image`.
  Configuration(const EepromImage& image, const RadioConfig& config)
      : image_(image), config_(config) {}

  // Takes an image that comes whole from a file: the band values follow
  // from the file's own type alone, whatever was loaded before.
  void Load(const EepromImage& file);
  // Takes an image read from the set: decoded over the values held now, so
  // a type without a band of its own keeps the band it had.
  void TakeRead(const EepromImage& read);

  // The decoded form, edited in place by reference.
  RadioConfig& config() { return config_; }
  const RadioConfig& config() const { return config_; }

  // The image with the decoded form encoded in: what a save writes, a
  // printout shows and the set is programmed with or verified against. The
  // encoded bytes stay in the image, so a byte the configuration stops
  // owning (that of a channel made absent) keeps what was last encoded.
  const EepromImage& Image();
  // What Image() would give now, without keeping it: for a comparison.
  EepromImage Encoded() const;
  // The image as it was last taken in or encoded, without the edits made
  // since: what surrounds the bytes a read brings.
  const EepromImage& heldImage() const { return image_; }

 private:
  EepromImage image_{};
  RadioConfig config_;
};

}  // namespace px3
