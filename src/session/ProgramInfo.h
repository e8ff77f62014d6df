#pragma once

namespace ferlo {

inline constexpr const char* ProgramVersion = "1.0.2";
// "Ferlo Pro - " followed by the version: the main window's caption.
inline constexpr const char* ProgramTitle = "Ferlo Pro - 1.0.2";
// The application title; the single-instance lock is named after it.
inline constexpr const char* ApplicationTitle = "FerloPro";

} // namespace ferlo
