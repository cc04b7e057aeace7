#pragma once
// The picture of a QR code, made with libqrencode.

#include <string>

#include "engine/render/image.h"

/// Dark modules on white with a quiet zone of four modules, `moduleSize` pixels per
/// module. Throws std::runtime_error when the text cannot be encoded (too long).
engine::Image MakeQrCodeImage(const std::string& text, int moduleSize = 8);
