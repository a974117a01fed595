#pragma once

// The names under which the analyses are registered on a study; views, the edited results
// ("<name>/<key>") and the report find them by these.
namespace zazudi::analysis::analysisNames {

inline constexpr const char* heartRate = "HEART_RATE";
inline constexpr const char* pvc = "PVC";
inline constexpr const char* psvc = "PSVC";
inline constexpr const char* st = "ST";
inline constexpr const char* bigeminy = "BIGEMINY";
inline constexpr const char* trigeminy = "TRIGEMINY";
inline constexpr const char* pause = "PAUSE";
inline constexpr const char* arrhythmia = "ARRHYTHMIA";
inline constexpr const char* pr = "PR";
inline constexpr const char* hrv = "HRV";
inline constexpr const char* qt = "QT";

} // namespace zazudi::analysis::analysisNames
