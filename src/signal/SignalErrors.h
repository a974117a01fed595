#pragma once

// The texts (ZazudiError::what()) with which the signal classes refuse what they cannot hold.
// File errors use the platform's texts ("error opening file", "error creating file", "error
// reading file", "error writing file").
namespace zazudi::signal::errors {

inline constexpr const char* kInvalidOpenMode = "invalid open mode";
inline constexpr const char* kInvalidChannelCount = "invalid channel count";
inline constexpr const char* kInvalidSamplingRate = "invalid sampling rate";
inline constexpr const char* kRecordingTooLong = "recording too long";

} // namespace zazudi::signal::errors
