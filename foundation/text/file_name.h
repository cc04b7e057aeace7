#pragma once
// The one rule that turns a typed or stored name into a file name.

#include <string>
#include <string_view>

/// Keeps the letters (of any script), decimal digits and blanks of a UTF-8 text and drops
/// everything else, bytes that are not UTF-8 included: the result can never name a folder,
/// carry a dot or climb out of the folder it is put in. Replays and custom levels are
/// named through it.
std::string KeepLettersDigitsAndBlanks(std::string_view text);
