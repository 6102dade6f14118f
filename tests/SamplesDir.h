// Where tests leave copies and screenshots for a person to look at.
#pragma once
#include <string>

// PAGORA_SAMPLES_DIR as a Windows path with a trailing backslash (created when missing), "" when
// it is not set.
std::wstring SamplesDir();
