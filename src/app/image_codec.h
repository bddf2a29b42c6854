// Pictures as the engine handles them: decoded into plain 24-bit pixels,
// measured and written as JPEG through an interface that the ui layer
// implements over its image library (ui/qt_image_codec.h). Without an
// installed codec every call fails, so the engine treats every picture as
// unreadable. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A decoded picture: rows from the top, three bytes (red, green, blue) per
// pixel, no padding.
struct Beeld {
  int breedte = 0;
  int hoogte = 0;
  std::vector<uint8_t> rgb;
};

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // Width and height of the picture in the file, false when it is no
  // picture the codec can read. Reads the file header only where it can.
  virtual bool Size(const std::string& pad, int& breedte, int& hoogte) = 0;
  // The whole picture; false (beeld unchanged) when it cannot be read.
  virtual bool Decode(const std::string& pad, Beeld& beeld) = 0;
  // Writes a baseline JPEG of 24-bit colour at the quality (0-100). The file
  // is replaced whole or not at all; false when it could not be written.
  [[nodiscard]] virtual bool EncodeJpeg(const Beeld& beeld, const std::string& pad,
                                        int kwaliteit) = 0;
};

// Borrows the codec; null removes it.
void SetImageCodec(ImageCodec* codec);
ImageCodec* HuidigeImageCodec();
