// The engine's image interface (app/image_codec.h) over Qt's image readers
// and writers, with the image-format plug-ins for TIFF and the other formats.
// Main thread only.
#pragma once

#include "app/image_codec.h"

class QtImageCodec final : public ImageCodec {
 public:
  bool Size(const std::string& pad, int& breedte, int& hoogte) override;
  bool Decode(const std::string& pad, Beeld& beeld) override;
  bool EncodeJpeg(const Beeld& beeld, const std::string& pad, int kwaliteit) override;
};

// Installs one codec for the whole process; the process entry calls it at
// start-up, before any picture is handled.
void InstallQtImageCodec();
