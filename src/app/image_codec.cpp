/*
 * Holds one borrowed codec pointer, null at first and never deleted here.
 */
#include "app/image_codec.h"

namespace {

ImageCodec* huidige = nullptr;

}  // namespace

void SetImageCodec(ImageCodec* codec) { huidige = codec; }

ImageCodec* HuidigeImageCodec() { return huidige; }
