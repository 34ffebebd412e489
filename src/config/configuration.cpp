/*
 * Decodes an image when it is taken in and encodes it when handed out; Image keeps the encoded
 * bytes, while Encoded works on a copy.
 */
#include "config/configuration.h"

#include "image/codec.h"

namespace px3 {

void Configuration::Load(const EepromImage& file) {
  image_ = file;
  DecodeLoadedImage(image_, config_);
}

void Configuration::TakeRead(const EepromImage& read) {
  image_ = read;
  DecodeImage(image_, config_);
}

const EepromImage& Configuration::Image() {
  EncodeImage(config_, image_);
  return image_;
}

EepromImage Configuration::Encoded() const {
  EepromImage encoded = image_;
  EncodeImage(config_, encoded);
  return encoded;
}

}  // namespace px3
