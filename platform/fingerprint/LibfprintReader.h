#pragma once
// The real reader: the first fingerprint device libfprint 2 finds (a USB or SPI sensor, or
// libfprint's virtual device when the environment variable FP_VIRTUAL_DEVICE names the socket
// that drives it). Its enrolment runs on GLib's main context, which the program's event loop runs.
// The template is libfprint's own serialised print.
#include "platform/fingerprint/FingerprintReader.h"
#include <memory>

namespace tallora {

// Whether the program was built with libfprint.
bool LibfprintBuiltIn();
// The reader of the first device libfprint finds; nullptr when it finds none, or when the program
// was built without libfprint.
std::unique_ptr<FingerprintReader> CreateLibfprintReader();

} // namespace tallora
